# Shared by the scripts of this folder (sourced): running the program in a
# world's folder and the comparisons of its results.

# run DIR MODE: runs $zmrp in DIR, in MODE "default" (ZMRP_THREADS unset) or
# "plain" (ZMRP_THREADS=1); the console goes to DIR/stdout.txt and
# DIR/stderr.txt, the exit status to DIR/rc.txt.
run() {
  local dir=$1 mode=$2 rc=0
  (
    cd "$dir"
    if [[ $mode == plain ]]; then export ZMRP_THREADS=1; else unset ZMRP_THREADS; fi
    "$zmrp" >stdout.txt 2>stderr.txt
  ) || rc=$?
  echo "$rc" >"$dir/rc.txt"
}

# The log without the lines that change from run to run: timing lines,
# banner, memory report.
filtered_log() {
  LC_ALL=C grep -a -v -e '() end with rc(' -e '^command:' -e '^build  : ' -e '^run    : ' \
    -e 'total memory reserved(' -e '^[gs]\..* KB' -e ' bytes clock(' "$1" || true
}

# same_results A B: the result files, error file, log, console and exit
# status of the runs in folders A and B are the same (clocks aside).
same_results() {
  local a=$1 b=$2 f ok=0
  for f in out/PLANODER.TXT out/PLANFTOD.TXT out/PEGGING.TXT ZMRPERR.TXT rc.txt stderr.txt; do
    if ! cmp -s "$a/$f" "$b/$f"; then
      echo "$f differs between $a and $b" >&2
      ok=1
    fi
  done
  if ! diff <(filtered_log "$a/ZMRPDBG.TXT") <(filtered_log "$b/ZMRPDBG.TXT") >&2; then
    echo "ZMRPDBG.TXT differs between $a and $b" >&2
    ok=1
  fi
  if ! diff <(sed 's/ clock(.*//' "$a/stdout.txt") <(sed 's/ clock(.*//' "$b/stdout.txt") >&2; then
    echo "the console differs between $a and $b" >&2
    ok=1
  fi
  return $ok
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
