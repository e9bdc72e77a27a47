#!/usr/bin/env bash
# The planner's report of the example world in headless Chromium: the page's
# script runs and the DOM it leaves holds the run's summary, the demand list
# with the first demand's pegging tree open, and the capacity chart of F1
# with its overloaded day; a screenshot of every section is saved in WORK.
# Skipped (exit 77) when Chromium is not installed.
#   in_chromium.sh ZMRP WORLD WORK
set -euo pipefail
zmrp=$1 world=$2 work=$3
browser=$(command -v chromium || command -v chromium-browser || true)
if [[ -z $browser ]]; then
  echo "chromium is not installed: the report is not opened" >&2
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
cp -r "$world" "$work/world"
(cd "$work/world" && ZMRP_REPORT=../planner.html "$zmrp" >/dev/null)
page=$work/planner.html
[[ -s $page ]] || { echo "no report was written" >&2; exit 1; }

open_page() {  # open_page OUTPUT-OPTION URL-HASH: the page, its script run
  timeout 120 "$browser" --headless --disable-gpu --no-sandbox --disable-dev-shm-usage --hide-scrollbars \
    --user-data-dir="$work/profile" --virtual-time-budget=10000 --window-size=1280,900 \
    "$1" "file://$page$2" 2>>"$work/chromium.log"
}
open_page --dump-dom "" >"$work/dom.html"
# The data script (the JSON) would match anything: only the rendered part counts.
sed -e 's#<script type="application/json" id="zdata">.*</script>##' "$work/dom.html" >"$work/rendered.html"

ok=0
expect() {  # expect NAME MINIMUM PATTERN: the rendered page holds the pattern that often
  local n
  n=$({ grep -a -o -E -e "$3" "$work/rendered.html" || true; } | wc -l)
  if ((n < $2)); then
    echo "rendered page: $1: $n of $2 ($3)" >&2
    ok=1
  fi
}
expect "the summary" 1 'id="run-summary"'
expect "the summary's counts" 1 '<div class="v">41</div><div class="k">ペギング</div>'
expect "the phase times" 9 '<td>z[A-Za-z0-9_]+</td><td>[^<]+</td><td class="n">-?[0-9]+</td>'
expect "the demand list" 1 'id="dem-table"'
expect "the six demands" 6 '<tr class="dem">'
expect "the late demands" 5 'class="st st-late">遅延<'
expect "an open pegging tree" 1 '<ul class="tree root">'
expect "its records" 8 '<li class="node'
expect "a production plan in it" 1 'PLANODER\.TXT:15<'
expect "stock in it" 1 '>在庫<'
expect "the capacity chart" 1 '<svg class="cap-chart"'
expect "its overloaded day" 1 '<g class="overday"><rect class="b-open"|<g class="overday"><rect class="b-plan"'
expect "the capacity above its capacity" 1 '<rect class="over"'
expect "the overloaded day listed" 1 '<td>2025-01-23\(木\)</td><td class="n">480</td>'
expect "the moved plans" 7 '<td>(計画オーダ|製造オーダ)</td>'
expect "the time-phased view" 1 '<th class="rowh">在庫</th>'

for section in run demands capacity items; do
  open_page --screenshot="$work/$section.png" "#$section"
  if [[ ! -s $work/$section.png ]]; then
    echo "no screenshot of $section" >&2
    ok=1
  fi
done
exit $ok
