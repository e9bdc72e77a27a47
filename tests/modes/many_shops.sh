#!/usr/bin/env bash
# One item bought from many shops and one item delivered to many shops plan
# in time: component C of item A is bought at factory F1 from N vendors, and
# A is moved from F1 to N warehouses. Every row lookup, owner lookup, table
# check and network record of these items once walked the item's chains, so
# such a world took minutes; it must plan within a generous bound, in the
# default mode and on the plain path alike, without an input error.
#
#   many_shops.sh ZMRP WORK [N]
set -euo pipefail
zmrp=$1 work=$2 n=${3:-50000}
source "$(dirname "$0")/common.sh"

# world DIR N: the world of bench/fanout_world.sh, without its many parts.
world() {
  bash "$(dirname "$0")/../../bench/fanout_world.sh" "$1" "$2"
}

rm -rf "$work"
mkdir -p "$work"
world "$work/world" "$n"
for mode in default plain; do
  cp -r "$work/world" "$work/$mode"
  (
    cd "$work/$mode"
    if [[ $mode == plain ]]; then export ZMRP_THREADS=1; else unset ZMRP_THREADS; fi
    rc=0
    timeout 60 "$zmrp" >stdout.txt 2>stderr.txt || rc=$?
    echo "$rc" >rc.txt
  )
  rc=$(cat "$work/$mode/rc.txt")
  [[ $rc != 124 ]] || fail "the $mode run did not plan $n vendors and $n warehouses within 60 s"
  [[ $rc == 0 ]] || fail "the $mode run ended with $rc"
  [[ ! -s $work/$mode/ZMRPERR.TXT ]] ||
    fail "the $mode run reported: $(head -3 "$work/$mode/ZMRPERR.TXT")"
  # Moves of C from vendors into F1 and of A from F1 to the warehouses.
  grep -q $'\tV0' "$work/$mode/out/PLANFTOD.TXT" || fail "the $mode run moved no C from a vendor"
  grep -q $'\tW0' "$work/$mode/out/PLANFTOD.TXT" || fail "the $mode run moved no A to a warehouse"
done
same_results "$work/default" "$work/plain" || fail "the plain path planned otherwise"
rm -rf "$work"
echo "$n vendors of one item and $n warehouses of another plan in time, both ways alike"
