#!/usr/bin/env bash
# The plain path plans a generated world exactly as the default run does:
# the same result files, error file, log and console, clocks aside.
#
#   same_plan.sh ZMRP GEN_WORLD PRESET WORK
set -euo pipefail
zmrp=$1 gen=$2 preset=$3 work=$4
source "$(dirname "$0")/common.sh"

rm -rf "$work"
mkdir -p "$work"
"$gen" "$preset" "$work/world" >/dev/null
for mode in default plain; do
  cp -r "$work/world" "$work/$mode"
  run "$work/$mode" "$mode"
done
[[ $(cat "$work/default/rc.txt") == 0 ]] || fail "the default run ended with $(cat "$work/default/rc.txt")"
[[ ! -s $work/default/ZMRPERR.TXT ]] || fail "the default run reported input errors"
[[ -s $work/default/out/PLANODER.TXT ]] || fail "the default run planned nothing"
same_results "$work/default" "$work/plain" || fail "the plain path planned otherwise"
# Each device switched off alone plans the same too (the benchmark measures so).
for device in read-ahead empty-files memory-ahead; do
  rm -rf "$work/off"
  cp -r "$work/world" "$work/off"
  ZMRP_DEVICES_OFF=$device run "$work/off" default
  same_results "$work/default" "$work/off" || fail "the run without $device planned otherwise"
done
rm -rf "$work"
echo "the plain path plans $preset as the default run does"
