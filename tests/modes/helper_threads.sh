#!/usr/bin/env bash
# The threads a run starts follow the run policy: none on one usable CPU
# (taskset) or with ZMRP_THREADS=1, some by default on several CPUs,
# and the plan is the same each way. The threads are counted by a library
# preloaded into the program.
#
#   helper_threads.sh ZMRP GEN_WORLD COUNT_THREADS_LIBRARY WORK
set -euo pipefail
zmrp=$1 gen=$2 counter=$3 work=$4
source "$(dirname "$0")/common.sh"
command -v taskset >/dev/null || fail "taskset (util-linux) is needed"

rm -rf "$work"
mkdir -p "$work"
"$gen" medium "$work/world" >/dev/null

# counted NAME MODE [COMMAND...]: runs the program in a copy of the world
# under COMMAND (e.g. taskset) and prints the number of threads it started.
counted() {
  local name=$1 mode=$2
  shift 2
  cp -r "$work/world" "$work/$name"
  (
    cd "$work/$name"
    if [[ $mode == plain ]]; then export ZMRP_THREADS=1; else unset ZMRP_THREADS; fi
    # The sanitizers' runtime would insist on coming first.
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
      LD_PRELOAD=$counter ZMRP_TEST_THREADS_FILE=threads.txt "$@" "$zmrp" >stdout.txt 2>stderr.txt
  ) || fail "$name: the run ended with $?"
  echo 0 >"$work/$name/rc.txt"
  [[ -s $work/$name/threads.txt ]] || fail "$name: no thread count (is the library preloaded?)"
  cat "$work/$name/threads.txt"
}

# The first CPU the process may use, and how many it may.
cpu=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*\([0-9]*\).*/\1/p' /proc/self/status)
one_cpu=$(counted one_cpu default taskset -c "${cpu:-0}")
plain=$(counted plain plain)
[[ $one_cpu == 0 ]] || fail "on one CPU the run started $one_cpu threads"
[[ $plain == 0 ]] || fail "with ZMRP_THREADS=1 the run started $plain threads"
same_results "$work/one_cpu" "$work/plain" || fail "one CPU and the plain path planned otherwise"
if [[ $(nproc) -ge 2 ]]; then
  several=$(counted several default)
  [[ $several -gt 0 ]] || fail "on $(nproc) CPUs the run started no thread"
  same_results "$work/several" "$work/plain" || fail "the default run and the plain path planned otherwise"
fi
rm -rf "$work"
echo "threads started: $one_cpu on one CPU, $plain on the plain path, ${several:-(one CPU only)} on $(nproc) CPUs"
