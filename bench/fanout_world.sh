#!/usr/bin/env bash
# A world of wide fan-outs, written with plain ASCII codes (every reader takes
# its caption lines as they come): component C of item A is bought at factory
# F1 from N vendors, and A is moved from F1 to N warehouses; with "items",
# also product P is made at factory F2 from N parts, each bought from one
# vendor. No lookup may walk an item's or a shop's chains for such a world.
#
#   fanout_world.sh DIR N [items]
set -euo pipefail
dir=$1 count=$2 items=0
[[ ${3:-} == items ]] && items=1
mkdir -p "$dir/in" "$dir/out"
printf '!V01\nINDIR=in\nOUTDIR=out\nBASEDAY=20250106\nPASTDAYS=30\nFUTUREDAYS=120\n' \
  >"$dir/KANRI.TXT"
awk -v n="$count" -v d="$dir/in" -v items="$items" 'BEGIN {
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
  if (items) {
    # P made at F2 from n parts, each bought from V000000 into F2.
    print "F2", "F2", 1, "", "", 0, "ORG1", 0, 1, 1, "", "", "", "", "", "" > sh
    print "P", "", "F2", "", "", 0, 0, 3, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 0, "", "", "", "" > fr
    print "F2", "V000000", 2, 0, 0, 5, 0, 0, "", "", "", "", "" > ys
    pt = d "/PTM.TXT"
    print "P", "", "P", 0, 0, 1, 0, "", "", "", "", "", "", "", "", "" > pt
    for (i = 0; i < n; i++) {
      k = sprintf("K%06d", i)
      print k, "", k, 0, 0, 3, 0, "", "", "", "", "", "", "", "", "" > pt
      print k, "", "V000000", "", "", 0, 0, 5, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, "", "", "", "" > fr
      print 1, k, "", "F2", "V000000", 100, 0, 0, 1, 0, 2, "", "", "", 0, 0, 0, 0, 0, 0, "", "", "" > fm
      print "", "F2", "P", "", k, "", 1, 0, 0, 0, 0, "", "", "", "", "" > f
    }
  }
  # Orders at the factory and at warehouses across the range.
  f = d "/REVORDER.TXT"; print head > f
  for (i = 0; i < 20; i++) {
    s = i % 2 == 1 ? sprintf("W%06d", int(i * n / 20)) : "F1"
    print i + 1, sprintf("R%04d", i), "A", "", s, 100 + i, 0, sprintf("202502%02d", i + 1), \
      1, 0, 0, "", "", "" > f
  }
  if (items) {
    for (i = 0; i < 5; i++) {
      print 21 + i, sprintf("P%04d", i), "P", "", "F2", 10 + i, 0, sprintf("202502%02d", 3 * i + 2), \
        1, 0, 0, "", "", "" > f
    }
  }
}'
