#!/usr/bin/env bash
# Benchmark of whole planning runs on generated worlds.
#
#   bench/run.sh [options] <preset>...        tiny small medium large huge,
#                                             leveled (medium with its leveled
#                                             end items all at one factory), or
#                                             fanout (one item from 100,000
#                                             vendors and to 100,000 warehouses,
#                                             one shop using 100,000 items)
#   bench/run.sh [options] --scale N [M]      N items (M orders, default 10 N)
#                                             and 5 N items (5 M orders), both
#                                             with the same BOM levels
# Options:
#   -r REPS    timed runs per world (default 5), after one untimed warm-up run
#   -b DIR     build folder holding zmrp, bench/gen_world and bench/floor
#              (default build/release of this checkout; it is built first)
#   -w DIR     world cache (default <build>/bench/worlds)
#   -n         do not build first
#   -l LEVELS  BOM levels of both scaling worlds (default 5, as large and huge)
#   -i         also count instructions (valgrind --tool=callgrind) of one run
#              and of the floor: a ratio that stays the same on a noisy
#              machine, and the functions that run the most instructions
#   -m MODES   the run modes measured, of "default" (the run policy of this
#              machine), "plain" (ZMRP_THREADS=1) and "without-DEVICE" (the
#              default with one speed device switched off by ZMRP_DEVICES_OFF,
#              see docs/performance.md); default: "default plain"
#   --cores N  run the engine on the first N CPUs only (taskset)
#
# Each world is generated once and kept in the cache (regenerated when the
# generator changes). For each world and mode the engine runs REPS times in
# the world's folder; the script shows the minimum and median wall time, where
# the time goes by phase (the timing lines the run prints), the peak resident
# memory, and the read-and-split floor over the same files. run time / floor
# time takes the speed of the processor out of the figure.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
reps=5
build="$root/build/release"
cache=""
do_build=1
count_instr=0
levels=5
modes="default plain"
cores=""
scale_n=""
scale_m=""
presets=()

die() {
  echo "run.sh: $*" >&2
  exit 2
}
usage() {
  sed -n '2,35p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

while [[ $# -gt 0 ]]; do
  case "$1" in
    -r) reps=${2:?}; shift 2 ;;
    -b) build=${2:?}; shift 2 ;;
    -w) cache=${2:?}; shift 2 ;;
    -n) do_build=0; shift ;;
    -i) count_instr=1; shift ;;
    -l) levels=${2:?}; shift 2 ;;
    -m) modes=${2:?}; shift 2 ;;
    --cores) cores=${2:?}; shift 2 ;;
    --scale)
      scale_n=${2:?}; shift 2
      if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then scale_m=$1; shift; fi ;;
    -h|--help) usage ;;
    -*) usage ;;
    *) presets+=("$1"); shift ;;
  esac
done
[[ $reps =~ ^[1-9][0-9]*$ ]] || die "REPS must be a positive number"
for m in $modes; do
  [[ $m == default || $m == plain || $m == without-* ]] || die "unknown mode $m"
done
if [[ -n $cores ]]; then
  [[ $cores =~ ^[1-9][0-9]*$ ]] || die "--cores takes a number of CPUs"
  command -v taskset >/dev/null || die "--cores needs taskset"
fi
[[ -n $modes ]] || die "no mode to measure"
[[ -n $scale_n || ${#presets[@]} -gt 0 ]] || usage
if [[ -n $scale_n ]]; then
  [[ $scale_n =~ ^[1-9][0-9]*$ ]] || die "N must be a positive number"
  [[ -z $scale_m ]] && scale_m=$((10 * scale_n))
fi

if [[ $do_build -eq 1 ]]; then
  [[ -f $build/CMakeCache.txt ]] || cmake --preset release -S "$root" >/dev/null
  cmake --build "$build" --target zmrp gen_world floor >/dev/null
fi
zmrp="$build/zmrp"
gen="$build/bench/gen_world"
floor="$build/bench/floor"
for b in "$zmrp" "$gen" "$floor"; do [[ -x $b ]] || die "missing $b (build it first)"; done
zmrp=$(realpath "$zmrp")
if [[ $count_instr -eq 1 ]] && ! command -v valgrind >/dev/null; then
  die "-i needs valgrind"
fi
[[ -n $cache ]] || cache="$build/bench/worlds"
mkdir -p "$cache"

# ---------------------------------------------------------------- helpers
# Nanoseconds of the wall clock; bash's own clock when it has one (no fork
# inside the timed interval), else date.
if [[ -n ${EPOCHREALTIME:-} ]]; then
  now_ns() { local t=${EPOCHREALTIME/[.,]/}; echo "${t}000"; }
else
  now_ns() { date +%s%N; }
fi

# min and median of the numbers on stdin (one a line): "min median"
min_median() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "- -"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.4f %.4f\n", v[1], m }'
}

# The world folder for gen_world's arguments, generated when missing or made
# by another generator binary.
world_for() {
  local name=$1
  shift
  local dir="$cache/$name"
  local stamp
  stamp="$(md5sum <"$gen" | cut -d' ' -f1) $*"
  if [[ ! -f $dir/.stamp || $(cat "$dir/.stamp") != "$stamp" ]]; then
    rm -rf "$dir"
    echo "generating $name: gen_world $*" >&2
    "$gen" "$@" "$dir" >&2
    echo "$stamp" >"$dir/.stamp"
  fi
  echo "$dir"
}

# The fan-out world of N (bench/fanout_world.sh), generated when missing or
# made by another version of its script.
fanout_world() {
  local dir="$cache/fanout-$1" stamp
  stamp="$(md5sum <"$here/fanout_world.sh" | cut -d' ' -f1) $1"
  if [[ ! -f $dir/.stamp || $(cat "$dir/.stamp") != "$stamp" ]]; then
    rm -rf "$dir"
    echo "generating fanout: fanout_world.sh $1 items" >&2
    bash "$here/fanout_world.sh" "$dir" "$1" items
    echo "$stamp" >"$dir/.stamp"
  fi
  echo "$dir"
}

# Runs the engine once in folder $1 in mode $3; writes wall seconds, peak KB
# and the console lines to $2.wall, $2.peak, $2.out. Returns the run's exit
# status.
# The environment of a mode: the threads and the devices switched off.
mode_env() {
  unset ZMRP_THREADS ZMRP_DEVICES_OFF
  case $1 in
    plain) export ZMRP_THREADS=1 ;;
    without-*) export ZMRP_DEVICES_OFF=${1#without-} ;;
  esac
}

# The engine, on the CPUs --cores names.
engine() {
  if [[ -n $cores ]]; then
    taskset -c "0-$((cores - 1))" "$zmrp"
  else
    "$zmrp"
  fi
}

run_once() {
  local dir=$1 out=$2 mode=$3 t0 t1 rc=0
  mode_env "$mode"
  if [[ -x /usr/bin/time ]]; then
    t0=$(now_ns)
    local cmd=("$zmrp")
    [[ -z $cores ]] || cmd=(taskset -c "0-$((cores - 1))" "$zmrp")
    (cd "$dir" && /usr/bin/time -f '%M' -o "$out.peak" "${cmd[@]}" >"$out.out" 2>&1) || rc=$?
    t1=$(now_ns)
  else
    # Without GNU time: the high-water mark of /proc, read until the end.
    t0=$(now_ns)
    (cd "$dir" && engine >"$out.out" 2>&1) &
    local pid=$! hwm=0 v
    while kill -0 "$pid" 2>/dev/null; do
      v=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
      [[ -n $v && $v -gt $hwm ]] && hwm=$v
      sleep 0.01
    done
    wait "$pid" || rc=$?
    t1=$(now_ns)
    echo "$hwm" >"$out.peak"
  fi
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", (b - a) / 1e9 }' >"$out.wall"
  return "$rc"
}

# The timing lines of a run's console: "phase clock-seconds", in order.
phase_clocks() {
  sed -n 's/^\([A-Za-z0-9_]*\) *() end with rc(-\{0,1\}[0-9]*) clock(\([0-9.]*\)).*/\1 \2/p' "$1"
}

# Measures one world: its floor, then each mode; prints the reports and
# leaves "key=value" results in $tmp/result.<label>.<mode>.
measure() {
  local label=$1 dir=$2
  local in_bytes rows
  in_bytes=$(cat "$dir"/in/*.TXT | wc -c)
  rows=$(cat "$dir"/in/*.TXT | wc -l)

  echo
  echo "== $label: $(sed -n 2p "$dir/KANRI.TXT" | tr -d '\r' | sed 's/^! *//')"
  echo "   input $((in_bytes / 1048576)) MB, $rows lines"
  # The floor on the same files.
  local floor_mm floor_min floor_med
  floor_mm=$("$floor" -r "$reps" "$dir" | sed -n 's/.* clock(\([0-9.]*\)).*/\1/p' | min_median)
  read -r floor_min floor_med <<<"$floor_mm"
  printf '   floor  min %.3f s  median %.3f s\n' "$floor_min" "$floor_med"
  local mode
  for mode in $modes; do
    measure_mode "$label" "$dir" "$mode" "$in_bytes" "$floor_min"
  done
}

# Measures one mode of a world (see measure).
measure_mode() {
  local label=$1 dir=$2 mode=$3 in_bytes=$4 floor_min=$5
  local work="$tmp/$label.$mode"
  mkdir -p "$work"
  echo "   -- $mode"

  # Warm-up (page cache, first-touch), then the timed runs.
  local rc=0
  run_once "$dir" "$work/warm" "$mode" || rc=$?
  [[ $rc -eq 0 ]] || echo "   warning: the run ended with status $rc"
  local errs
  errs=$(wc -c <"$dir/ZMRPERR.TXT" 2>/dev/null || echo 0)
  if [[ $errs -ne 0 ]]; then
    echo "   warning: ZMRPERR.TXT holds $errs bytes; first lines:"
    head -3 "$dir/ZMRPERR.TXT" | iconv -f CP932 -t UTF-8 2>/dev/null | sed 's/^/     /' || true
  fi
  local i
  for ((i = 1; i <= reps; i++)); do
    run_once "$dir" "$work/r$i" "$mode" || true
  done
  local run_mm peak_kb
  run_mm=$(cat "$work"/r*.wall | min_median)
  peak_kb=$(cat "$work"/r*.peak | sort -n | tail -1)

  # Where the time goes: each phase's clock over the timed runs, and what the
  # wall clock saw outside them (process start-up and exit).
  echo "   phase          min(s)   median(s)  share"
  local phases total_med p mm
  phases=$(phase_clocks "$work/r1.out" | awk '{ print $1 }')
  for i in $(seq 1 "$reps"); do
    phase_clocks "$work/r$i.out" | awk -v w="$(cat "$work/r$i.wall")" \
      '{ s += $2 } END { printf "%.4f\n", w - s }' >"$work/r$i.outside"
  done
  total_med=$(for p in $phases; do
    for i in $(seq 1 "$reps"); do
      phase_clocks "$work/r$i.out" | awk -v p="$p" '$1 == p { print $2 }'
    done | min_median | awk '{ print $2 }'
  done | awk '{ s += $1 } END { print s + 0 }')
  for p in $phases; do
    mm=$(for i in $(seq 1 "$reps"); do
      phase_clocks "$work/r$i.out" | awk -v p="$p" '$1 == p { print $2 }'
    done | min_median)
    awk -v p="$p" -v mm="$mm" -v t="$total_med" 'BEGIN {
      split(mm, a, " ")
      printf "   %-12s %8.3f %10.3f %5.1f%%\n", p, a[1], a[2], (t > 0 ? 100 * a[2] / t : 0) }'
    echo "$p ${mm%% *}" >>"$tmp/phases.$label.$mode"
  done
  mm=$(cat "$work"/r*.outside | min_median)
  awk -v mm="$mm" 'BEGIN { split(mm, a, " ")
    printf "   %-12s %8.3f %10.3f   (start-up and exit, not in the shares)\n", "(outside)", a[1], a[2] }'

  # What the run wrote, from its console summary.
  local counts
  counts=$(sed -n 's/^zmrp: \([0-9]*\) production plans\{0,1\}, \([0-9]*\) planned moves\{0,1\}, \([0-9]*\) pegs\{0,1\} .*/\1 \2 \3/p' "$work/r1.out")
  [[ -n $counts ]] || counts="0 0 0"
  printf '   wrote  %s production plans, %s planned moves, %s pegs\n' $counts
  local run_min run_med
  read -r run_min run_med <<<"$run_mm"
  local ratio
  ratio=$(awk -v r="$run_min" -v f="$floor_min" 'BEGIN { printf "%.2f", (f > 0 ? r / f : 0) }')
  printf '   run    min %.3f s  median %.3f s  (%d runs)\n' "$run_min" "$run_med" "$reps"
  printf '   ratio  run / floor = %s\n' "$ratio"
  printf '   peak   %d MB resident (%.1f x the input size)\n' "$((peak_kb / 1024))" \
    "$(awk -v k="$peak_kb" -v b="$in_bytes" 'BEGIN { print k * 1024 / b }')"
  local instr_ratio="" ir_run=""
  if [[ $count_instr -eq 1 ]]; then
    (cd "$dir" && mode_env "$mode" &&
      valgrind --tool=callgrind --callgrind-out-file="$work/cg.run" "$zmrp" >/dev/null 2>&1) || true
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.floor" "$floor" "$dir" \
      >/dev/null 2>&1 || true
    local ir_floor
    ir_run=$(sed -n 's/^summary: *//p' "$work/cg.run")
    ir_floor=$(sed -n 's/^summary: *//p' "$work/cg.floor")
    instr_ratio=$(awk -v r="$ir_run" -v f="$ir_floor" 'BEGIN { printf "%.2f", (f > 0 ? r / f : 0) }')
    printf '   instructions  run %s  floor %s  ratio %s\n' "$ir_run" "$ir_floor" "$instr_ratio"
    echo "   most instructions (own, not callees):"
    callgrind_annotate "$work/cg.run" 2>/dev/null |
      sed -n 's/^ *\([0-9,]*\) *( *\([0-9.]*%\)) *[^:]*:\([^[]*\).*/\2 \3/p' |
      awk 'NR <= 12 { $1 = sprintf("%7s", $1); print "     " $0 }'
  fi
  {
    echo "instr_ratio=$instr_ratio"
    echo "ir_run=$ir_run"
    echo "run_min=$run_min"
    echo "run_med=$run_med"
    echo "floor_min=$floor_min"
    echo "ratio=$ratio"
    echo "peak_kb=$peak_kb"
    echo "in_bytes=$in_bytes"
    echo "counts=$counts"
  } >"$tmp/result.$label.$mode"
}

# value LABEL MODE KEY: a result of measure.
value() { sed -n "s/^$3=//p" "$tmp/result.$1.$2"; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "zmrp benchmark  $(date -u '+%Y-%m-%d %H:%M UTC')  $(git -C "$root" rev-parse --short HEAD 2>/dev/null || true)"
echo "machine: $(nproc) cpus, $(awk '/MemTotal/ { printf "%d GB", $2 / 1048576 }' /proc/meminfo)"

if [[ ${#presets[@]} -gt 0 ]]; then
  for p in "${presets[@]}"; do
    if [[ $p == leveled ]]; then
      measure "$p" "$(world_for "$p" medium --leveled-shops 1)"
    elif [[ $p == fanout ]]; then
      measure "$p" "$(fanout_world 100000)"
    else
      measure "$p" "$(world_for "$p" "$p")"
    fi
  done
  echo
  echo "| preset | mode | input (MB) | plans / moves / pegs | run min (s) | floor min (s) | run / floor | instructions run / floor | peak memory (MB) |"
  echo "|---|---|---:|---:|---:|---:|---:|---:|---:|"
  for p in "${presets[@]}"; do
    for m in $modes; do
      printf '| %s | %s | %d | %s | %.3f | %.4f | %s | %s | %d |\n' "$p" "$m" \
        "$(($(value "$p" "$m" in_bytes) / 1048576))" "$(value "$p" "$m" counts | tr ' ' '/')" \
        "$(value "$p" "$m" run_min)" \
        "$(value "$p" "$m" floor_min)" "$(value "$p" "$m" ratio)" \
        "$(value "$p" "$m" instr_ratio)" "$(($(value "$p" "$m" peak_kb) / 1024))"
    done
  done
  if [[ $modes == *default* && $modes == *plain* ]]; then
    echo
    echo "plain / default (minimum run times):"
    for p in "${presets[@]}"; do
      awk -v p="$p" -v d="$(value "$p" default run_min)" -v s="$(value "$p" plain run_min)" \
        'BEGIN { printf "   %-8s %.3f s / %.3f s = %.2f\n", p, s, d, (d > 0 ? s / d : 0) }'
    done
  fi
fi

if [[ -n $scale_n ]]; then
  n5=$((5 * scale_n))
  m5=$((5 * scale_m))
  a="n$scale_n"
  b="n$n5"
  measure "$a" "$(world_for "items$scale_n-orders$scale_m-levels$levels" \
    --items "$scale_n" --orders "$scale_m" --levels "$levels")"
  measure "$b" "$(world_for "items$n5-orders$m5-levels$levels" \
    --items "$n5" --orders "$m5" --levels "$levels")"
  for m in $modes; do
    echo
    awk -v ta="$(value "$a" "$m" run_min)" -v tb="$(value "$b" "$m" run_min)" \
      -v fa="$(value "$a" "$m" floor_min)" -v fb="$(value "$b" "$m" floor_min)" \
      -v ma="$(value "$a" "$m" peak_kb)" -v mb="$(value "$b" "$m" peak_kb)" \
      -v ia="$(value "$a" "$m" ir_run)" -v ib="$(value "$b" "$m" ir_run)" \
      -v n="$scale_n" -v m="$scale_m" -v mode="$m" 'BEGIN {
        r = (ta > 0 ? tb / ta : 0)
        printf "scaling %d items / %d orders -> 5x, %s mode:\n", n, m, mode
        printf "   t(5N) / t(N)       = %.2f  (target <= 5.0: %s)\n", r, (r <= 5.0 ? "met" : "MISSED")
        printf "   floor(5N)/floor(N) = %.2f  (the world itself grows by this)\n", (fa > 0 ? fb / fa : 0)
        printf "   peak(5N)/peak(N)   = %.2f\n", (ma > 0 ? mb / ma : 0)
        if (ia > 0) printf "   instructions(5N)/instructions(N) = %.2f\n", ib / ia }'
    echo "   by phase (minimum clocks):"
    awk 'NR == FNR { t[$1] = $2; next }
      $1 in t { printf "     %-12s %8.3f s -> %8.3f s  %5.2f\n", $1, t[$1], $2, (t[$1] > 0 ? $2 / t[$1] : 0) }' \
      "$tmp/phases.$a.$m" "$tmp/phases.$b.$m"
  done
fi
