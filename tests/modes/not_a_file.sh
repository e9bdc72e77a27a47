#!/usr/bin/env bash
# FIFOs where input files should be (git keeps no FIFO, so they are made
# here): nothing is read from them and the run never waits for a writer.
#
#   - in/ONH.TXT (optional) and in/BOM.TXT (mandatory) as FIFOs: the run of
#     the golden case input_path_not_a_file (where they are folders), with its
#     error file and plan;
#   - KANRI.TXT as a FIFO: reported, and the run goes on with the defaults.
#
# Each run is bounded by a generous timeout, which only a run that waits on a
# FIFO reaches, and runs by default and on the plain path alike.
#
#   not_a_file.sh ZMRP GOLDEN_DIR WORK
set -euo pipefail
zmrp=$1 golden=$2 work=$3
source "$(dirname "$0")/common.sh"
command -v iconv >/dev/null || fail "iconv is needed"

rm -rf "$work"
mkdir -p "$work"

# world NAME: a copy of the world of plan_stock_and_open_order.
world() {
  local dir=$work/$1
  mkdir -p "$dir/out"
  cp -r "$golden/plan_stock_and_open_order/in" "$golden/plan_stock_and_open_order/KANRI.TXT" "$dir/"
  echo "$dir"
}

# bounded DIR MODE: runs the program in DIR as run() does, within 120 s.
bounded() {
  local dir=$1 mode=$2 rc=0
  (
    cd "$dir"
    if [[ $mode == plain ]]; then export ZMRP_THREADS=1; else unset ZMRP_THREADS; fi
    timeout 120 "$zmrp" </dev/null >stdout.txt 2>stderr.txt
  ) || rc=$?
  [[ $rc != 124 ]] || fail "$dir: the run waited on a FIFO"
  echo "$rc" >"$dir/rc.txt"
}

# expect_err DIR TEXT: the error file of DIR is TEXT (UTF-8 here, CP932 there,
# every line ending in CR LF).
expect_err() {
  local dir=$1 text=$2
  printf '%s' "$text" | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 >"$dir/want-err.txt"
  cmp -s "$dir/want-err.txt" "$dir/ZMRPERR.TXT" ||
    fail "$dir: ZMRPERR.TXT is $(iconv -f CP932 -t UTF-8 "$dir/ZMRPERR.TXT" | od -c | head -20)"
}

for mode in default plain; do
  dir=$(world "inputs-$mode")
  rm "$dir/in/ONH.TXT" "$dir/in/BOM.TXT"
  mkfifo "$dir/in/ONH.TXT" "$dir/in/BOM.TXT"
  bounded "$dir" "$mode"
  [[ $(cat "$dir/rc.txt") == 0 ]] || fail "$dir: the run ended with $(cat "$dir/rc.txt")"
  expect_err "$dir" "$(cat <<'EOF'
zdatardbom 0090 (in/BOM.TXT)
必須の部品表ファイル(in/BOM.TXT)が開けません
zdatard 0160 (in/ONH.TXT)
入力ファイル(in/ONH.TXT)は存在しますが読めません
EOF
)
"
  for f in PLANODER.TXT PLANFTOD.TXT PEGGING.TXT; do
    cmp -s "$golden/input_path_not_a_file/expected/out/$f" "$dir/out/$f" ||
      fail "$dir: out/$f is not the plan of input_path_not_a_file"
  done

  dir=$(world "control-$mode")
  rm "$dir/KANRI.TXT"
  mkfifo "$dir/KANRI.TXT"
  bounded "$dir" "$mode"
  [[ $(cat "$dir/rc.txt") == 255 ]] || fail "$dir: the run ended with $(cat "$dir/rc.txt")"
  expect_err "$dir" "$(cat <<'EOF'
zdatardkan 0030 (./KANRI.TXT)
コントロールファイル(./KANRI.TXT)が読めないため、既定値で処理を続けます
zdatardptm 0030 (PTM.TXT)
必須の品目マスタファイル(PTM.TXT)が開けません
zdatardsho 0070 (SHOPM.TXT)
必須のショップマスタファイル(SHOPM.TXT)が開けません
zdatardfrs 0060 (FRSHOP.TXT)
必須の供給元ショップ情報ファイル(FRSHOP.TXT)が開けません
zdatardfro 0200 (FROMTOM.TXT)
必須の供給マスタファイル(FROMTOM.TXT)が開けません
zdatardbom 0090 (BOM.TXT)
必須の部品表ファイル(BOM.TXT)が開けません
zdatard 0150 
受注オーダ及び見込み生産の入力データ件数が共に０件のため、プログラムを終了します
EOF
)
"
done
same_results "$work/inputs-default" "$work/inputs-plain" || fail "the FIFO inputs were read otherwise"
rm -rf "$work"
echo "FIFOs in place of ONH.TXT, BOM.TXT and KANRI.TXT: reported, never waited on"
