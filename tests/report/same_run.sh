#!/usr/bin/env bash
# The planner's report of the example world: a run that writes it leaves the
# same result files, error file, log, console and exit status as a run
# without it; the page is one self-contained UTF-8 file; a report that
# cannot be written, or that names a file the run reads or writes, is told in
# the log only and the run ends as before.
#   same_run.sh ZMRP WORLD WORK
set -euo pipefail
zmrp=$1 world=$2 work=$3
source "$(dirname "$0")/../modes/common.sh"

rm -rf "$work"
mkdir -p "$work"
for d in plain report unwritable on-plan on-input on-fifo; do cp -r "$world" "$work/$d"; done
mkfifo "$work/on-fifo/planner.fifo"

run "$work/plain" default
(export ZMRP_REPORT=planner.html; run "$work/report" default)
(export ZMRP_REPORT=no/such/folder/planner.html; run "$work/unwritable" default)
(export ZMRP_REPORT=out/PLANODER.TXT; run "$work/on-plan" default)
(export ZMRP_REPORT=./in/../in/PTM.TXT; run "$work/on-input" default)
# A FIFO nobody reads is refused at once, never waited on (the test's own
# time limit would end a run that waits).
(export ZMRP_REPORT=planner.fifo; run "$work/on-fifo" default)

ok=0
same_results "$work/plain" "$work/report" || ok=1
page=$work/report/planner.html
if [[ ! -s $page ]]; then
  echo "no report was written" >&2
  exit 1
fi
# The report is the only file the run added.
extra=$(cd "$work/report" && find . -newer "$work/plain/rc.txt" -type f ! -name 'stdout.txt' \
  ! -name 'stderr.txt' ! -name 'rc.txt' ! -name 'ZMRP*.TXT' ! -path './out/*' | sort)
if [[ $extra != "./planner.html" ]]; then
  echo "files written besides the report: $extra" >&2
  ok=1
fi
if ! iconv -f UTF-8 -t UTF-8 "$page" >/dev/null; then
  echo "the report is not UTF-8" >&2
  ok=1
fi
# Self-contained: nothing is fetched from anywhere.
if grep -E -i -q '<link|<img|<iframe|src=|@import|url\(|fetch\(|XMLHttpRequest' "$page"; then
  echo "the report refers to something outside itself:" >&2
  grep -E -i -o '<link[^>]*|<img[^>]*|src=[^ >]*|@import[^;]*|url\([^)]*\)|fetch\(|XMLHttpRequest' "$page" >&2
  ok=1
fi
# The run's texts come out in UTF-8 (the item names and a shop name of the world).
for text in '製品Ｂ（髙﨑仕様）' '第一工場' '"R0004"'; do
  if ! grep -q -F "$text" "$page"; then
    echo "the report lacks $text" >&2
    ok=1
  fi
done

# A report that cannot be written: the same files and exit status, the log
# tells it (and nothing else changes in it).
same_files=0
for f in out/PLANODER.TXT out/PLANFTOD.TXT out/PEGGING.TXT ZMRPERR.TXT rc.txt stdout.txt stderr.txt; do
  if [[ $f == stdout.txt ]]; then
    cmp -s <(sed 's/ clock(.*//' "$work/plain/$f") <(sed 's/ clock(.*//' "$work/unwritable/$f") || same_files=1
  else
    cmp -s "$work/plain/$f" "$work/unwritable/$f" || same_files=1
  fi
done
if [[ $same_files != 0 ]]; then
  echo "a report that cannot be written changed the run" >&2
  ok=1
fi
bad=no/such/folder/planner.html
coded=$(printf '*** zreport 0010 (%s)' "$bad")
message=$(printf '*** 計画レポート(%s)を書き込めません' "$bad" | iconv -f UTF-8 -t CP932)
if [[ $(grep -c -F -e "$coded" -e "$message" "$work/unwritable/ZMRPDBG.TXT") != 2 ]]; then
  echo "the log does not tell the report that could not be written" >&2
  ok=1
fi
if ! diff <(filtered_log "$work/plain/ZMRPDBG.TXT") \
  <(filtered_log "$work/unwritable/ZMRPDBG.TXT" | LC_ALL=C grep -a -v -F -e "$coded" -e "$message") >&2; then
  echo "the log changed beyond the report's lines" >&2
  ok=1
fi
# A report that names the plan or an input file writes nothing there.
for f in out/PLANODER.TXT out/PLANFTOD.TXT out/PEGGING.TXT ZMRPERR.TXT rc.txt; do
  cmp -s "$work/plain/$f" "$work/on-plan/$f" || {
    echo "a report named after the plan changed $f" >&2
    ok=1
  }
done
cmp -s "$world/in/PTM.TXT" "$work/on-input/in/PTM.TXT" || {
  echo "a report named after an input file overwrote it" >&2
  ok=1
}
for d in on-plan on-input; do
  if ! grep -q -F '*** zreport 0030 (' "$work/$d/ZMRPDBG.TXT"; then
    echo "the log of $d does not tell the report that was not written" >&2
    ok=1
  fi
done
if [[ $(cat "$work/on-fifo/rc.txt") != 0 ]] ||
  ! grep -q -F '*** zreport 0010 (planner.fifo)' "$work/on-fifo/ZMRPDBG.TXT"; then
  echo "a report named after a FIFO was not refused as a file that cannot be written" >&2
  ok=1
fi
exit $ok
