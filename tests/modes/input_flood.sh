#!/usr/bin/env bash
# Input that reports on every line neither stalls the run nor makes the log
# grow without bound:
# - an optional order file with a million empty lines more: the run ends in
#   time (a generous limit, not a measure of speed) and the error file and the
#   log hold the field count report of every one of those lines;
# - a control file with more unknown keys than a CHK site may write lines: the
#   log holds the site's first 10,000 lines and, at the end before the run's
#   last lines, the count of those it left out.
#
#   input_flood.sh ZMRP GEN_WORLD WORK
set -euo pipefail
zmrp=$1 gen=$2 work=$3
source "$(dirname "$0")/common.sh"

rows=1000000
cap=10000
over=5
limit=60  # seconds

rm -rf "$work"
mkdir -p "$work"
"$gen" small "$work/world" >/dev/null

# flooded NAME: runs the program in NAME under the time limit; fails unless
# it ends of itself with status 0.
flooded() {
  local dir=$work/$1 rc=0
  (cd "$dir" && timeout "$limit" "$zmrp" >stdout.txt 2>stderr.txt) || rc=$?
  [[ $rc != 124 ]] || fail "$1: the run did not end within $limit s"
  [[ $rc == 0 ]] || fail "$1: the run ended with $rc"
}

# count FILE TEXT: the lines of FILE holding TEXT (bytes, no pattern).
count() { LC_ALL=C grep -c -F -- "$2" "$1" || true; }

# --- a million empty lines in FTORDER.TXT ------------------------------------
cp -r "$work/world" "$work/empty_lines"
head -c "$rows" /dev/zero | tr '\0' '\n' >>"$work/empty_lines/in/FTORDER.TXT"
flooded empty_lines
err=$work/empty_lines/ZMRPERR.TXT
log=$work/empty_lines/ZMRPDBG.TXT
coded="zdatard 0090 (in/FTORDER.TXT) (1) (15)"$'\r'
message=$(printf '%s\r' 'ファイル(in/FTORDER.TXT)の項目数(1)が(15)でありません' | iconv -f UTF-8 -t CP932)
[[ $(count "$err" "$coded") == "$rows" ]] || fail "ZMRPERR.TXT holds $(count "$err" "$coded") field count lines, not $rows"
[[ $(count "$err" "$message") == "$rows" ]] || fail "ZMRPERR.TXT holds $(count "$err" "$message") field count messages, not $rows"
[[ $(count "$log" "*** $coded") == "$rows" ]] || fail "the log holds $(count "$log" "*** $coded") field count lines, not $rows"
[[ -s $work/empty_lines/out/PLANODER.TXT ]] || fail "the run with empty lines planned nothing"
count "$log" "zmrp rc(0)" | grep -qx 1 || fail "the run with empty lines did not reach its shut-down"

# --- unknown keys in KANRI.TXT: one CHK site over its cap ---------------------
cp -r "$work/world" "$work/unknown_keys"
for ((i = 0; i < cap + over; ++i)); do echo "NOSUCHKEY=$i"; done >>"$work/unknown_keys/KANRI.TXT"
flooded unknown_keys
log=$work/unknown_keys/ZMRPDBG.TXT
site=$(LC_ALL=C grep -a -m1 -o 'CHKA error <== zdatardkan.cpp([0-9]*)' "$log" | sed 's/.*<== //') ||
  fail "the log holds no CHK line of the unknown keys"
[[ $(count "$log" "CHKA error <== $site ") == "$cap" ]] || fail "the log holds $(count "$log" "CHKA error <== $site ") lines of $site, not $cap"
summary=$(LC_ALL=C grep -a -A1 -F 'CHK lines left out' "$log" | tr -d '\r')
[[ $summary == "*** CHK lines left out: $site $over"$'\n'"zmrp rc(0)" ]] ||
  fail "the log ends its run with '$summary', not the lines left out of $site"

rm -rf "$work"
echo "a million reported lines and a CHK site over its cap: the run ends, every report kept"
