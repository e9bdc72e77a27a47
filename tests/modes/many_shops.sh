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

# world DIR N: the world, written with plain ASCII codes (every reader takes
# its caption lines as they come).
world() {
  local dir=$1 count=$2
  mkdir -p "$dir/in" "$dir/out"
  printf '!V01\nINDIR=in\nOUTDIR=out\nBASEDAY=20250106\nPASTDAYS=30\nFUTUREDAYS=120\n' \
    >"$dir/KANRI.TXT"
  awk -v n="$count" -v d="$dir/in" 'BEGIN {
    OFS = "\t"
    head = "!V01\tX\n!X"
    f = d "/PTM.TXT"; print head > f
    print "A", "", "A", 0, 0, 1, 0, "", "", "", "", "", "", "", "", "" > f
    print "C", "", "C", 0, 0, 2, 0, "", "", "", "", "", "", "", "", "" > f
    f = d "/SOSIKIM.TXT"; print head > f
    print "ORG1", "ORG1", 331, 4, 1, "", "", "" > f
    sh = d "/SHOPM.TXT"; print head > sh
    fr = d "/FRSHOP.TXT"; print head > fr
    fm = d "/FROMTOM.TXT"; print head > fm
    ys = d "/YUSOM.TXT"; print head > ys
    print "F1", "F1", 1, "", "", 0, "ORG1", 0, 1, 1, "", "", "", "", "", "" > sh
    print "A", "", "F1", "", "", 0, 0, 3, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 0, "", "", "", "" > fr
    for (i = 0; i < n; i++) {
      v = sprintf("V%06d", i)
      print v, v, 3, "", "", 0, "", 0, 1, 0, "", "", "", "", "", "" > sh
      print "C", "", v, "", "", 0, 0, 5, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, "", "", "", "" > fr
      print 1, "C", "", "F1", v, 1, 0, 0, 1, 0, 2, "", "", "", 0, 0, 0, 0, 0, 0, "", "", "" > fm
      print "F1", v, 2, 0, 0, 5, 0, 0, "", "", "", "", "" > ys
      w = sprintf("W%06d", i)
      print w, w, 2, "", "", 0, "ORG1", 0, 1, 0, "", "", "", "", "", "" > sh
      print "A", "", w, "", "", 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 0, "", "", "", "" > fr
      print 1, "A", "", w, "F1", 100, 0, 0, 1, 0, 2, "", "", "", 0, 0, 0, 0, 0, 0, "", "", "" > fm
      print w, "F1", 1, 0, 2, 0, 0, 0, "", "", "", "", "" > ys
    }
    f = d "/BOM.TXT"; print head > f
    print "", "F1", "A", "", "C", "", 1, 0, 0, 0, 0, "", "", "", "", "" > f
    # Orders at the factory and at warehouses across the range.
    f = d "/REVORDER.TXT"; print head > f
    for (i = 0; i < 20; i++) {
      s = i % 2 == 1 ? sprintf("W%06d", int(i * n / 20)) : "F1"
      print i + 1, sprintf("R%04d", i), "A", "", s, 100 + i, 0, sprintf("202502%02d", i + 1), \
        1, 0, 0, "", "", "" > f
    }
  }'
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
