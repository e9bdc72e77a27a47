#!/usr/bin/env bash
# Under an address-space limit (ulimit -v) the speed devices fall back without
# a word: at the smallest limit under which the default run plans a generated
# world, it leaves the error file empty and plans what an unlimited run plans;
# below it, every run still ends through its shut-down, and the only messages
# are those of a table or index that cannot have its memory. (The helpers'
# work overlaps differently from run to run, so the smallest limit moves by a
# few megabytes: the run is checked again 2 % above the limit found.)
#
#   address_limit.sh ZMRP GEN_WORLD PRESET WORK
set -euo pipefail
zmrp=$1 gen=$2 preset=$3 work=$4
source "$(dirname "$0")/common.sh"
command -v iconv >/dev/null || fail "iconv is needed"

rm -rf "$work"
mkdir -p "$work"
"$gen" "$preset" "$work/world" >/dev/null
cp -r "$work/world" "$work/unlimited"
run "$work/unlimited" default
[[ $(cat "$work/unlimited/rc.txt") == 0 ]] || fail "the unlimited run failed"

# limited KB: runs the default mode under a limit of KB kilobytes in a fresh
# copy of the world (folder $work/at-KB); true when it planned.
limited() {
  local dir=$work/at-$1
  rm -rf "$dir"
  cp -r "$work/world" "$dir"
  (
    ulimit -v "$1"
    run "$dir" default
  )
  [[ $(cat "$dir/rc.txt") == 0 ]]
}

# The smallest limit that plans, to 2 MB, between 16 MB and 4 GB.
low=16384 high=4194304
limited $high || fail "no run planned under 4 GB of address space"
while ((high - low > 2048)); do
  mid=$(((low + high) / 2))
  if limited $mid; then high=$mid; else low=$mid; fi
done
for kb in $high $((high + high / 50)); do
  [[ -f $work/at-$kb/rc.txt ]] || limited $kb || true
  at=$work/at-$kb
  [[ ! -s $at/ZMRPERR.TXT ]] || fail "at $kb KB the run reported: $(head -3 "$at/ZMRPERR.TXT")"
done
limited $((high + high / 50)) || fail "the run under $((high + high / 50)) KB did not plan"
for f in out/PLANODER.TXT out/PLANFTOD.TXT out/PEGGING.TXT; do
  cmp -s "$at/$f" "$work/unlimited/$f" || fail "at $((high + high / 50)) KB $f differs from the unlimited run's"
done

# Below it: the run ends through its shut-down, with allocation messages only.
# The lines that are not a message of an allocation the run needs (or a
# coded line that such a message follows). Room made ready ahead only saves
# time: a table's reserve that fails must not be reported. Pegging reports
# the steps that a failed allocation made fail (the link, the item, pegging):
# those follow an allocation message.
allocation='cannot allocate|cannot expand|ハッシュ表登録エラー|ペギングデータの登録エラー'
follows='リンク登録失敗|該当品目のペギング失敗|使用期限設定の失敗|関数の入力が不正です：aitm'
not_allocation() {
  iconv -f CP932 -t UTF-8 "$1" | tr -d '\r' | awk -v re="$allocation" -v after="$follows" '
    { line[NR] = $0 }
    END {
      seen = 0
      for (i = 1; i <= NR; i++) {
        if (line[i] ~ re && line[i] !~ /reserve\(\)/) { seen = 1; continue }
        if (seen && line[i] ~ after) continue
        if (line[i] ~ /^[a-z0-9_]+ [0-9][0-9][0-9][0-9] / && i < NR && (line[i + 1] ~ re || (seen && line[i + 1] ~ after))) { i++; continue }
        print line[i]
      }
    }'
}
for kb in $((high - 2048)) $(for k in $(seq 15 -1 1); do echo $((high * k / 16)); done); do
  ((kb >= 16384)) || continue
  if limited $kb; then continue; fi
  dir=$work/at-$kb
  grep -q 'zmrp rc(-' "$dir/ZMRPDBG.TXT" || fail "at $kb KB the run did not reach its shut-down"
  others=$(not_allocation "$dir/ZMRPERR.TXT")
  [[ -z $others ]] || fail "at $kb KB the run reported more than memory: $others"
  [[ -s $dir/ZMRPERR.TXT ]] || fail "at $kb KB the run failed without a word"
done
rm -rf "$work"
echo "$preset plans within $high KB of address space, with an empty error file"
