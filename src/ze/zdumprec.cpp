// Table dumps of the control values, the day table, the calendars, the input
// tables and the plan records.
//
// Each dump writes the header "<name>\t<count>", the table's caption line (its
// "%s" placeholders become TABs) and one line per record with the table's
// record format, every "%s" between two columns being a TAB. Lines are
// collected in a buffer and handed to the log writer in large pieces, so a big
// table does not reopen the log for every record.
#include "ze/zdumprec.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "ze/zmrpvrn.h"

namespace {

// Turns rows of in-memory planning tables into tab-separated log text. Both drivers call the
// per-table functions, which supply a name, a caption and a formatting lambda to one of two
// templates: one takes a bare array and a count, the other a range of a plan table. The template
// checks its arguments, creates a local text buffer, writes the heading and runs the lambda over
// the rows. The buffer's destructor hands over what is left, so a table's text has reached the log
// writer before its function returns. The tables themselves are only read, and links between rows
// appear as plain row numbers.
constexpr const char* T = "\t";  // the column separator of every dump line

// Passing a null pointer to "%s" is undefined, so a missing text becomes an empty column and the
// columns after it keep their places.
const char* txt(const char* s) { return s != nullptr ? s : ""; }

// Buffered log output of one dump.
class DumpOut {
 public:
  DumpOut() = default;
  // Copying is ruled out because the destructor flushes: a copy would write the same pending text
  // a second time.
  DumpOut(const DumpOut&) = delete;
  DumpOut& operator=(const DumpOut&) = delete;
  // The templates never flush by themselves; the tail of a dump, often the whole of a small one,
  // reaches the log through this call when the local buffer goes out of scope.
  ~DumpOut() { flush(); }

  // Formats into a stack array first and formats again straight into the buffer only when the text
  // does not fit. The attribute counts the hidden this pointer as argument 1, hence format 2 and
  // values from 3, and lets the compiler check each record format against its arguments.
  [[gnu::format(printf, 2, 3)]] void put(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    char small[512];
    va_list ap2;
    // The first vsnprintf uses up the list it is given, so it gets the copy, and ap stays unread
    // for a possible second pass.
    va_copy(ap2, ap);
    int n = std::vsnprintf(small, sizeof small, fmt, ap2);
    va_end(ap2);
    // The result n is the full text length without the terminator, even when the text was cut. A
    // length of 511 still fits into the 512 bytes; 512 does not and takes the second path. A
    // negative n means a formatting error, and then nothing is appended.
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
      buf_.append(small, static_cast<size_t>(n));
    } else if (n >= 0) {
      size_t at = buf_.size();
      // One byte more than the text is reserved because vsnprintf also writes a terminating zero.
      // With 100 bytes buffered and n = 600 the buffer grows to 701, and the second resize brings
      // it back to 700, so no zero byte stays between two lines.
      buf_.resize(at + static_cast<size_t>(n) + 1);
      std::vsnprintf(buf_.data() + at, static_cast<size_t>(n) + 1, fmt, ap);
      buf_.resize(at + static_cast<size_t>(n));
    }
    va_end(ap);
    // The size is tested after a whole piece has been appended, so the buffer can exceed the limit
    // by that piece, and one call's text is never split between two handovers.
    if (buf_.size() >= kFlushBytes) flush();
  }

  // A caption format: every "%s" is written as a TAB, everything else as is.
  void caption(const char* fmt) {
    // The caption is scanned by hand because it has placeholders but no arguments; given to put,
    // it would make vsnprintf read values that were never passed. "A%sB\n" becomes A, TAB, B and a
    // line end. There is no size test here, so the text waits for the next put or the final flush.
    for (const char* p = fmt; *p != '\0'; ++p) {
      if (p[0] == '%' && p[1] == 's') {
        buf_.push_back('\t');
        ++p;
      } else {
        buf_.push_back(*p);
      }
    }
  }

  void flush() {
    // Returning early on an empty buffer spares the log writer a call with no text, for instance
    // when the last put has just flushed and the destructor runs.
    if (buf_.empty()) return;
    zlog_text(buf_.c_str());
    buf_.clear();
  }

 private:
  // The threshold is 65536 bytes. Raising it means fewer log writes but more text held in memory
  // at a time.
  static constexpr size_t kFlushBytes = 1 << 16;
  std::string buf_;
};

// The count is the number of records that follow, not a line count, since a calendar takes several
// lines. The captions bring their own line end, so without g.msg2 the first record comes directly
// below the header.
void head(G& g, DumpOut& out, const char* name, int count, const char* caption) {
  out.put("%s%s%d\n", name, T, count);
  if (g.msg2) out.caption(caption);
}

// A dump of an input table: header, caption, then line(record, index) for
// records 0 .. n-1.
template <class Rec, class Line>
int dump_input(G& g, const char* name, const char* caption, const Rec* v, int n, Line line) {
  // The test comes before the buffer is created, so a refused call leaves no header behind. A
  // count of 0 with a valid array is accepted and gives a header with 0; a null array is refused
  // even when the count is 0.
  if (v == nullptr || n < 0) return -1;
  DumpOut out;
  head(g, out, name, n, caption);
  // The index is passed along because a day-table row does not hold its own serial number; the
  // other lambdas ignore it.
  for (int i = 0; i < n; ++i) line(out, v[i], i);
  return 0;
}

// A dump of a plan-record table: records first .. first + count - 1.
template <class Rec, class Line>
int dump_plan(G& g, const char* name, const char* caption, const Vrnvect<Rec>& t, int first,
              int count, Line line) {
  // The sum is formed in 64 bits, since first = 2147483647 with count = 1 would overflow an int
  // and could slip past the comparison. Once it has passed, first + count is at most t.n and the
  // loop bound below is safe in int. An empty range that starts right at the end, first = t.n with
  // count = 0, is accepted.
  if (first < 0 || count < 0 || static_cast<long long>(first) + count > t.n) return -1;
  DumpOut out;
  head(g, out, name, count, caption);
  // The lines carry no row number, so in a partial dump the reader must add first to the line's
  // position to resolve links that point into this table.
  for (int i = first; i < first + count; ++i) line(out, t.v[i]);
  return 0;
}

}  // namespace

// ------------------------------------------- control values, days, calendars

int zdump_sys_td(G& g, const Sys* v, int n) {
  return dump_input(
      g, "sys_td",
      "入力フォルダ%s出力フォルダ%s過去日数%s未来日数%s基準日%s引当タイプ%s年度末日付%s期末回数\n",
      v, n, [](DumpOut& o, const Sys& r, int) {
        // Year, month and day share one column, joined by slashes without padding, as in 2030/4/1.
        // Ten values therefore fill the eight columns that the caption names.
        o.put("%s%s%s%s%d%s%d%s%d/%d/%d%s%d%s%d%s%d\n", txt(r.indir), T, txt(r.outdir), T,
              r.pastdays, T, r.futuredays, T, r.base_y, r.base_m, r.base_d, T, r.eattype, T,
              r.yearend, T, r.seasons);
      });
}

int zdump_cal_td(G& g, const Cal* v, int n) {
  // The serial day is the position in v, so the array must start at day 0 for the first column to
  // be right. Day 5 prints as "(  5)", and a number above 999 simply widens the column.
  return dump_input(g, "cal_td", "通算日%s年%s月%s日\n", v, n,
                    [](DumpOut& o, const Cal& r, int td) {
                      o.put("(%3d)%s%d%s%d%s%d\n", td, T, r.y, T, r.m, T, r.d);
                    });
}

// The code on a line of its own, then one "%2d" flag per serial day, a blank
// after each and a line end instead after every thirtieth, and a line end
// after the last day.
int zdump_clm_td(G& g, const Clm* v, int n) {
  // The number of flags comes from g.endtd and not from the record, so a day array that is not
  // null must hold at least endtd + 1 entries.
  const int days = g.endtd + 1;
  return dump_input(g, "clm_td", "Kカレンダコード%s稼働日、休日\n", v, n,
                    [days](DumpOut& o, const Clm& r, int) {
                      o.put("%s\n", txt(r.code));
                      // A calendar without a day array still gets its code line, followed by an
                      // empty line.
                      if (r.day != nullptr) {
                        for (int td = 0; td < days; ++td) {
                          // With endtd = 59 there are 60 flags: the line ends fall after days 29
                          // and 59, and the closing one below then leaves an empty line. With
                          // endtd = 44 the second row stops at 15 flags and the closing line end
                          // finishes it.
                          o.put("%2d%s", r.day[td], (td + 1) % 30 == 0 ? "\n" : " ");
                        }
                      }
                      o.put("\n");
                    });
}

// ------------------------------------------------------------------ masters

int zdump_org_td(G& g, const Org* v, int n) {
  return dump_input(g, "org_td",
                    "K組織コード%s組織名称%s年度末日付%s期末回数%s組織種別%s先頭のショップ\n", v, n,
                    [](DumpOut& o, const Org& r, int) {
                      o.put("%s%s%s%s%d%s%d%s%d%s%d\n", txt(r.code), T, txt(r.name), T, r.yearend,
                            T, r.seasons, T, r.kind, T, r.topshm);
                    });
}

int zdump_itm_td(G& g, const Itm* v, int n) {
  return dump_input(
      g, "itm_td",
      "K品目コード%s品目名称%s数量まるめ桁数%s数量まるめ種別%s順序付け優先順位%s"
      "ロットまとめ抑止無効フラグ%s使用期限日数%s先頭の子部品表%s先頭の親部品表%s"
      "先頭の新品目ユースアップ部品表%s先頭の旧品目ユースアップ部品表%s先頭の供給元ショップ情報%s"
      "先頭の使用ショップ情報\n",
      v, n, [](DumpOut& o, const Itm& r, int) {
        // The top columns are row numbers that open chains in other tables. If topkobom is 4, the
        // fifth record of the bom dump is the first child row; its nextchild column names the next
        // one, and -1 ends the chain. In the same way topfsh and toptsh lead into fsh and tsh,
        // continued there by nextitm.
        o.put("%s%s%s%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d\n", txt(r.code), T, txt(r.name),
              T, r.rnd_digits, T, r.rnd_kind, T, r.order, T, r.lotfc_off, T, r.shelf, T, r.topkobom,
              T, r.topoyabom, T, r.topnewubm, T, r.topoldubm, T, r.topfsh, T, r.toptsh);
      });
}

int zdump_bom_td(G& g, const Bom* v, int n) {
  return dump_input(
      g, "bom_td",
      "Kショップコード%sK親品目コード%sK子品目コード%s員数%s子品目不良率%s手番ずらし種別%s"
      "手番ずらし単位%s手番ずらし時間%sK有効開始日%s有効終了日%s子品目ユースアップ旧品目%s"
      "ショップコード＋同親の次の子ＢＭ%sショップコード＋同子の次の親ＢＭ\n",
      v, n, [](DumpOut& o, const Bom& r, int) {
        // The item columns oy and ko hold rows of the item table, not code texts, so they have to
        // be looked up in the itm dump. Quantities use "%g", which keeps six significant digits:
        // 1234567 appears as 1.23457e+06, so a dump is no source for exact sums.
        o.put("%d%s%d%s%d%s%g%s%g%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d\n", r.shm, T, r.oy, T, r.ko, T,
              r.inzu, T, r.kobadr, T, r.mv_typ, T, r.mv_unit, T, r.mv_tim, T, r.bgn, T, r.end, T,
              r.useup, T, r.nextchild, T, r.nextparent);
      });
}

int zdump_shm_td(G& g, const Shm* v, int n) {
  return dump_input(
      g, "shm_td",
      "Kショップコード%sショップ名称%sショップ区分%s山崩し種別%sＢＭ区分%s年度末日付%s期末回数%s"
      "組織種別%sカレンダコード%s能力コード%s先頭の供給元ショップ%s先頭の使用ショップ%s"
      "同一組織次ショップ%s先頭の供給元輸送マスタ(このショップが使用先)%s"
      "先頭の使用先輸送マスタ(このショップが供給元)%s先頭のショップグループ\n",
      v, n, [](DumpOut& o, const Shm& r, int) {
        // Two transport chains start at a shop and their order matters: toptpm_dst, where this
        // shop receives, comes before toptpm_src, where it supplies. Swapping the two arguments
        // would still compile, since both are printed with "%d".
        o.put("%s%s%s%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d\n", txt(r.code), T,
              txt(r.name), T, r.kind, T, r.kuzusi, T, r.bm, T, r.yearend, T, r.seasons, T,
              r.orgkind, T, r.clm, T, r.cpm, T, r.topfsh, T, r.toptsh, T, r.nextorg, T,
              r.toptpm_dst, T, r.toptpm_src, T, r.topsgm);
      });
}

// ----------------------------------------------------------- supply network

int zdump_fsh_td(G& g, const Fsh* v, int n) {
  return dump_input(
      g, "fsh_td",
      "K品目コード%sK供給元ショップコード%s製造ロットまとめ情報%s安全在庫情報%s先頭の供給マスタ%s"
      "先頭の子部品表%s先頭の受注オーダ情報(納期日順)%s先頭の見込み生産(MPS)(納期日順)%s"
      "先頭の製造オーダ(納期日順)%s先頭の在庫%s同一品目次の供給元ショップ%s"
      "同一供給元ショップ次の品目%s先頭の供給元ショップ情報（期間別）%s通算日別先頭のFRP1%s"
      "通算日別先頭のFRP2\n",
      v, n, [](DumpOut& o, const Fsh& r, int) {
        // The last two columns are chain heads that move as planning runs: a new FRP1 or FRP2 goes
        // in front, so the head names the newest record linked. The values thus depend on when the
        // dump is taken. The chain tails kept in the same row are not printed.
        o.put("%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d\n", r.itm, T, r.shm, T,
              r.fls, T, r.saf, T, r.topdlm, T, r.topbom, T, r.toprod, T, r.toppln, T, r.topopo, T,
              r.toponh, T, r.nextitm, T, r.nextshm, T, r.topfsh2, T, r.frp1, T, r.frp2);
      });
}

int zdump_fsh2_td(G& g, const Fsh2* v, int n) {
  return dump_input(
      g, "fsh2_td",
      "K供給元ショップ情報%sK有効開始日%s有効終了日%sファントム品目識別フラグ%s不良率%s標準LT%s"
      "変動LT%s標準LT種別%s標準LTで使用するカレンダ%s標準LTまるめ種別%s標準作業時間%s"
      "サイクルタイム%s単位個数%s子品目要求日種別%s前倒し可能日数%s"
      "同一供給元ショップ情報次の開始日\n",
      v, n, [](DumpOut& o, const Fsh2& r, int) {
        o.put("%d%s%d%s%d%s%d%s%g%s%g%s%g%s%d%s%d%s%d%s%g%s%g%s%g%s%d%s%d%s%d\n", r.fsh, T, r.bgn,
              T, r.end, T, r.fant, T, r.badr, T, r.stdlt, T, r.varlt, T, r.lt_kind, T, r.lt_clm, T,
              r.lt_rnd, T, r.stdwork, T, r.cycle, T, r.unit, T, r.kodate_kind, T, r.fwddays, T,
              r.next);
      });
}

int zdump_tsh_td(G& g, const Tsh* v, int n) {
  return dump_input(
      g, "tsh_td",
      "K品目コード%sK使用ショップコード%s安全在庫情報%s先頭の供給マスタ%s先頭の入出庫予定%s"
      "最後の入出庫予定%s先頭の親部品表%s先頭の新品目ユースアップ部品表%s"
      "先頭の旧品目ユースアップ部品表%s先頭の在庫%s同一品目次の使用ショップ%s"
      "同一使用ショップ次の品目%s通算日別先頭のTRP1%s通算日別先頭のTRP2\n",
      v, n, [](DumpOut& o, const Tsh& r, int) {
        // The heads trp1 and trp2 change in the same way while requirements are added, whereas
        // nextitm and nextshm tie this row to others of the same item and of the same shop.
        o.put("%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d\n", r.itm, T, r.shm, T, r.saf,
              T, r.topdlm, T, r.topfto, T, r.lastfto, T, r.topoyabom, T, r.topnewubm, T,
              r.topoldubm, T, r.toponh, T, r.nextitm, T, r.nextshm, T, r.trp1, T, r.trp2);
      });
}

int zdump_dlm_td(G& g, const Dlm* v, int n) {
  return dump_input(
      g, "dlm_td",
      "K品目コード%sK供給ショップ情報%sK使用ショップ情報%s供給ロットまとめ情報%s"
      "同一品目+供給ショップ次の供給マスタ%s同一品目+使用ショップ次の供給マスタ%s"
      "先頭の供給マスタ（期間別）%s先頭の供給マスタ（製番別）%s先頭の入出庫予定(出庫日順)\n",
      v, n, [](DumpOut& o, const Dlm& r, int) {
        // The heads of the DRP1 and DRP2 chains also live in this row but have no column here;
        // those chains can be followed through the links in the drp1 and drp2 dumps.
        o.put("%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d\n", r.itm, T, r.fsh, T, r.tsh, T, r.dls, T,
              r.nextfsh, T, r.nexttsh, T, r.topdlm2, T, r.topdlm3, T, r.topfto);
      });
}

int zdump_dlm2_td(G& g, const Dlm2* v, int n) {
  return dump_input(
      g, "dlm2_td",
      "K供給マスタ情報%sK有効開始日%s有効終了日%s配分率%s配分種別%s累計供給数%s入庫検査不良率%s"
      "入庫処理LT%s入庫処理ＬＴ種別%s入庫処理ＬＴで使用するカレンダ%s入庫処理ＬＴ単位%s"
      "同一供給マスタ次の開始日\n",
      v, n, [](DumpOut& o, const Dlm2& r, int) {
        // The eight values under r.t are the same group that the dlm3 dump prints, between a
        // validity period here and an order reference there. A change to that group has to be made
        // in both formats and both captions.
        o.put("%d%s%d%s%d%s%g%s%d%s%g%s%g%s%d%s%d%s%d%s%d%s%d\n", r.dlm, T, r.bgn, T, r.end, T,
              r.t.ratio, T, r.t.alloc_kind, T, r.t.cumsup, T, r.t.inspbad, T, r.t.rcvlt, T,
              r.t.rcvlt_kind, T, r.t.rcvlt_clm, T, r.t.rcvlt_unit, T, r.next);
      });
}

int zdump_dlm3_td(G& g, const Dlm3* v, int n) {
  return dump_input(
      g, "dlm3_td",
      "K供給マスタ情報%sK製番／受注オーダＮｏ%s配分率%s配分種別%s累計供給数%s入庫検査不良率%s"
      "入庫処理LT%s入庫処理ＬＴ種別%s入庫処理ＬＴで使用するカレンダ%s入庫処理ＬＴ単位%s"
      "同一供給マスタ次の製番\n",
      v, n, [](DumpOut& o, const Dlm3& r, int) {
        o.put("%d%s%d%s%g%s%d%s%g%s%g%s%d%s%d%s%d%s%d%s%d\n", r.dlm, T, r.odm, T, r.t.ratio, T,
              r.t.alloc_kind, T, r.t.cumsup, T, r.t.inspbad, T, r.t.rcvlt, T, r.t.rcvlt_kind, T,
              r.t.rcvlt_clm, T, r.t.rcvlt_unit, T, r.next);
      });
}

// ------------------------------------------------------------- lot grouping

namespace {

// Production and receipt lot rules share one record type, so both dumps use this one format. Its
// 15 columns must match both captions; a column added here needs a caption entry in each. The row
// number in head refers to fls or dls, depending on which table is being dumped.
void put_lot_rule(DumpOut& o, const LotRule& r) {
  o.put("%d%s%d%s%d%s%d%s%d%s%d%s%g%s%g%s%g%s%d%s%d%s%d%s%d%s%d%s%d\n", r.head, T, r.bgn, T, r.end,
        T, r.lotdays, T, r.day_typ, T, r.day_clm, T, r.lotsize, T, r.lotmin, T, r.lotmax, T,
        r.base_typ, T, r.base_day, T, r.tehai_typ, T, r.yend_typ, T, r.yend_rtyp, T, r.next);
}

}  // namespace

int zdump_fls_td(G& g, const Fls* v, int n) {
  // A row only ties its owner to the first dated rule; the rules themselves are in the fls2 dump,
  // chained by its last column.
  return dump_input(g, "fls_td", "K供給ショップ情報%s先頭の製造ロットまとめ情報（期間別） \n", v, n,
                    [](DumpOut& o, const Fls& r, int) { o.put("%d%s%d\n", r.fsh, T, r.topfls2); });
}

int zdump_fls2_td(G& g, const LotRule* v, int n) {
  return dump_input(
      g, "fls2_td",
      "K製造ロットまとめ情報%sK有効開始日%s有効終了日%sロットまとめ日数%sロットまとめ日数種別%s"
      "ロットまとめ日数で使用するカレンダ%sロットまとめ単位数量%sロットまとめ最小数量%s"
      "ロットまとめ最大数量%sロットまとめ基準日タイプ%sロットまとめ基準日%sロット手配日種別%s"
      "期末まとめ種別%s期末切上げ種別%s同一製造ロットまとめ情報次の開始日\n",
      v, n, [](DumpOut& o, const LotRule& r, int) { put_lot_rule(o, r); });
}

int zdump_dls_td(G& g, const Dls* v, int n) {
  return dump_input(g, "dls_td", "K供給マスタ情報%s先頭の入荷ロットまとめ情報（期間別） \n", v, n,
                    [](DumpOut& o, const Dls& r, int) { o.put("%d%s%d\n", r.dlm, T, r.topdls2); });
}

int zdump_dls2_td(G& g, const LotRule* v, int n) {
  return dump_input(
      g, "dls2_td",
      "K入荷ロットまとめ情報%sK有効開始日%s有効終了日%sロットまとめ日数%sロットまとめ日数種別%s"
      "ロットまとめ日数で使用するカレンダ%sロットまとめ単位数量%sロットまとめ最小数量%s"
      "ロットまとめ最大数量%sロットまとめ基準日タイプ%sロットまとめ基準日%sロット手配日種別%s"
      "期末まとめ種別%s期末切上げ種別%s同一入荷ロットまとめ情報次の開始日\n",
      v, n, [](DumpOut& o, const LotRule& r, int) { put_lot_rule(o, r); });
}

// ------------------------------------------------------- orders and stock

int zdump_odm_td(G& g, const Odm* v, int n) {
  return dump_input(
      g, "odm_td", "K製番／オーダNo%s種別%sそれぞれの配列中位置%s優先順位%sNo.指定供給マスタ有無\n",
      v, n, [](DumpOut& o, const Odm& r, int) {
        // Orders are referred to elsewhere by their row in this table, so a lot or odm column in
        // another dump is resolved by counting records here from 0.
        o.put("%s%s%d%s%d%s%d%s%d\n", txt(r.code), T, r.kind, T, r.pos, T, r.prio, T, r.nosup);
      });
}

int zdump_rod_td(G& g, const Rod* v, int n) {
  return dump_input(
      g, "rod_td",
      "行番号%sK受注オーダNo%s供給ショップ情報%s員数%s納期日%s優先順位%sロットまとめ抑止フラグ%s"
      "No.指定供給マスタ有無%s同一品目＋供給ショップの次受注オーダ\n",
      v, n, [](DumpOut& o, const Rod& r, int) {
        o.put("%d%s%d%s%d%s%g%s%d%s%d%s%d%s%d%s%d\n", r.lineno, T, r.odm, T, r.fsh, T, r.inzu, T,
              r.due, T, r.prio, T, r.lotfc, T, r.nosup, T, r.next);
      });
}

int zdump_pln_td(G& g, const Pln* v, int n) {
  return dump_input(
      g, "pln_td",
      "行番号%sK製番%s供給ショップ情報%s員数%s納期日%s優先順位%sロットまとめ抑止フラグ%s"
      "No.指定供給マスタ有無%s使用期限%s供給ショップＦＲＰ１%s先頭の在庫引当情報%s"
      "同一供給元ショップ次の見込み生産(納期日順)\n",
      v, n, [](DumpOut& o, const Pln& r, int) {
        // The topzhi column names the newest allocation drawn from this receipt. The older ones
        // follow through the inext column of the zhi dump until -1, and this holds for the topzhi
        // columns of fto, opo and onh as well.
        o.put("%d%s%d%s%d%s%g%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d\n", r.lineno, T, r.odm, T, r.fsh, T,
              r.inzu, T, r.due, T, r.prio, T, r.lotfc, T, r.nosup, T, r.expiry, T, r.frp1, T,
              r.topzhi, T, r.next);
      });
}

int zdump_fto_td(G& g, const Fto* v, int n) {
  return dump_input(
      g, "fto_td",
      "行番号%sK発注オーダNo%s供給マスタ%s使用ショップ情報%s員数%s引当後の残量%s使用先入庫日%s"
      "供給元出庫日%s使用期限%s同一品目＋使用ショップの次の入出庫予定%s"
      "同一品目＋使用ショップの前の入出庫予定%s先頭の在庫引当情報%s同一供給マスタ次の入出庫予定\n",
      v, n, [](DumpOut& o, const Fto& r, int) {
        // Both the full quantity and what allocation has left of it are printed. This chain is
        // linked in both directions, so the next of one row can be checked against the prev of the
        // other.
        o.put("%d%s%d%s%d%s%d%s%g%s%g%s%d%s%d%s%d%s%d%s%d%s%d%s%d\n", r.lineno, T, r.odm, T, r.dlm,
              T, r.tsh, T, r.inzu, T, r.rest, T, r.iday, T, r.oday, T, r.expiry, T, r.next, T,
              r.prev, T, r.topzhi, T, r.nextdlm);
      });
}

int zdump_opo_td(G& g, const Opo* v, int n) {
  return dump_input(
      g, "opo_td",
      "行番号%sK製造オーダNo%s供給ショップ情報%s員数%s納期日%s着可日%s工完予定日%s着手予定日%s"
      "使用期限%s先頭の在庫引当情報%s同一供給ショップ次製造オーダ(納期日順)\n",
      v, n, [](DumpOut& o, const Opo& r, int) {
        o.put("%d%s%d%s%d%s%g%s%d%s%d%s%d%s%d%s%d%s%d%s%d\n", r.lineno, T, r.odm, T, r.fsh, T,
              r.inzu, T, r.due, T, r.relday, T, r.fday, T, r.sday, T, r.expiry, T, r.topzhi, T,
              r.next);
      });
}

int zdump_onh_td(G& g, const Onh* v, int n) {
  return dump_input(g, "onh_td",
                    "行番号%s使用ショップ情報%s供給ショップ情報%s使用期限%s在庫量%s引当後の残量%s"
                    "先頭の在庫引当情報%s同一品目＋ショップ次の初期在庫\n",
                    v, n, [](DumpOut& o, const Onh& r, int) {
                      // A stock row belongs to either a use-shop or a supply-shop info; the
                      // allocation code expects -1 in the column of the other side.
                      o.put("%d%s%d%s%d%s%d%s%g%s%g%s%d%s%d\n", r.lineno, T, r.tsh, T, r.fsh, T,
                            r.expiry, T, r.qty, T, r.rest, T, r.topzhi, T, r.next);
                    });
}

int zdump_saf_td(G& g, const Saf* v, int n) {
  return dump_input(
      g, "saf_td",
      "K1使用ショップ情報%sK2供給ショップ情報%s安全在庫補充方式%s安全在庫量%s補充MPSずらし日数%s"
      "補充MPSずらし日数稼働日考慮種別%s補充MPSずらし日数で使用するカレンダ\n",
      v, n, [](DumpOut& o, const Saf& r, int) {
        o.put("%d%s%d%s%d%s%g%s%d%s%d%s%d\n", r.tsh, T, r.fsh, T, r.method, T, r.qty, T,
              r.shiftdays, T, r.shift_kind, T, r.shift_clm);
      });
}

// ------------------------------------------------- capacity and transport

int zdump_cpm_td(G& g, const Cpm* v, int n) {
  return dump_input(
      g, "cpm_td", "K能力コード%s先頭の能力\n", v, n,
      [](DumpOut& o, const Cpm& r, int) { o.put("%s%s%d\n", txt(r.code), T, r.topcap); });
}

int zdump_cap_td(G& g, const Cap* v, int n) {
  return dump_input(
      g, "cap_td",
      "K能力コード%sK有効開始日%s有効終了日%s定時能力%s残業能力%s同一能力コードの次の能力\n", v, n,
      [](DumpOut& o, const Cap& r, int) {
        o.put("%d%s%d%s%d%s%g%s%g%s%d\n", r.cpm, T, r.bgn, T, r.end, T, r.regular, T, r.overtime, T,
              r.next);
      });
}

int zdump_tpm_td(G& g, const Tpm* v, int n) {
  return dump_input(
      g, "tpm_td",
      "K使用先ショップコード%sK供給元ショップコード%s先頭の輸送マスタ（期間別）%s"
      "同一使用先ショップ次の供給元輸送マスタ%s同一供給元ショップ次の使用先輸送マスタ\n",
      v, n, [](DumpOut& o, const Tpm& r, int) {
        // A transport row sits in two chains at once: nextdst stays with the same destination and
        // moves to its next source, nextsrc stays with the same source.
        o.put("%d%s%d%s%d%s%d%s%d\n", r.dst, T, r.src, T, r.toptpm2, T, r.nextdst, T, r.nextsrc);
      });
}

int zdump_tpm2_td(G& g, const Tpm2* v, int n) {
  return dump_input(
      g, "tpm2_td",
      "K輸送マスタ%sK有効開始日%s有効終了日%s輸送LT%s輸送ＬＴ単位%s輸送ＬＴ種別%s"
      "輸送ＬＴで使用するカレンダ%s購買LT%s購買ＬＴ単位%s購買ＬＴ種別%s購買ＬＴで使用するカレンダ%s"
      "同一輸送マスタ次の開始日\n",
      v, n, [](DumpOut& o, const Tpm2& r, int) {
        // Transport and purchase lead time are two groups of four values in the same inner order:
        // value, unit, kind, calendar. All eight are integers, so the compiler cannot notice a
        // mix-up between the groups.
        o.put("%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d\n", r.tpm, T, r.bgn, T, r.end, T,
              r.trlt, T, r.trlt_unit, T, r.trlt_kind, T, r.trlt_clm, T, r.purlt, T, r.purlt_unit, T,
              r.purlt_kind, T, r.purlt_clm, T, r.next);
      });
}

// ------------------------------------------------------- groups and use-up

int zdump_grm_td(G& g, const Grm* v, int n) {
  return dump_input(g, "grm_td",
                    "Kグループコード%sグループ種別%s負荷割付種別%s山崩し種別%s先頭の品目グループ%s"
                    "先頭のショップグループ\n",
                    v, n, [](DumpOut& o, const Grm& r, int) {
                      o.put("%s%s%d%s%d%s%d%s%d%s%d\n", txt(r.code), T, r.kind, T, r.loadkind, T,
                            r.kuzusi, T, r.topigm, T, r.topsgm);
                    });
}

int zdump_igm_td(G& g, const Igm* v, int n) {
  return dump_input(g, "igm_td",
                    "K品目コード%sKグループコード%s優先度%s同一グループ次の品目グループ\n", v, n,
                    [](DumpOut& o, const Igm& r, int) {
                      o.put("%d%s%d%s%d%s%d\n", r.itm, T, r.grm, T, r.prio, T, r.nextgrm);
                    });
}

int zdump_sgm_td(G& g, const Sgm* v, int n) {
  return dump_input(g, "sgm_td",
                    "Kショップコード%sKグループコード%s優先度%s同一グループ次のショップグループ\n",
                    v, n, [](DumpOut& o, const Sgm& r, int) {
                      o.put("%d%s%d%s%d%s%d\n", r.shm, T, r.grm, T, r.prio, T, r.nextgrm);
                    });
}

int zdump_isg_td(G& g, const Isg* v, int n) {
  return dump_input(
      g, "isg_td",
      "K品目コード%sKショップコード%sKグループコード%s品目グループ情報%sショップグループ情報%s"
      "優先度%s同一品目グループ次の品目ショップグループ%s"
      "同一ショップグループ次の品目ショップグループ\n",
      v, n, [](DumpOut& o, const Isg& r, int) {
        o.put("%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d\n", r.itm, T, r.shm, T, r.grm, T, r.igm, T, r.sgm, T,
              r.prio, T, r.nextigm, T, r.nextsgm);
      });
}

int zdump_ubm_td(G& g, const Ubm* v, int n) {
  return dump_input(
      g, "ubm_td",
      "K使用先ショップコード%sK新品目コード%sK旧品目コード%s員数%s"
      "ショップコード＋同旧品目の次の新品目ＢＭ%sショップコード＋同新品目の次の旧品目ＢＭ\n",
      v, n, [](DumpOut& o, const Ubm& r, int) {
        // The nextold link stays with the same old item and leads to its next new item; it is the
        // one followed when items are marked as reached. The nextnew link stays with the new item
        // instead.
        o.put("%d%s%d%s%d%s%g%s%d%s%d\n", r.shm, T, r.newitm, T, r.olditm, T, r.inzu, T, r.nextold,
              T, r.nextnew);
      });
}

// ------------------------------------------------------------- plan records

int zdump_zhi_td(G& g, int first, int count) {
  return dump_plan(
      g, "zhi_td",
      "K需要側がTRP1またはFRP1%sK入庫側情報%s引当量%s同一入庫次のMRP%s同一MRP次の入庫側情報%s"
      "出庫側%s入庫側\n",
      g.zhi, first, count, [](DumpOut& o, const Zhi& r) {
        // Row numbers alone are ambiguous here: otyp tells whether oidx is a row of trp1 or frp1,
        // and ityp selects stock, planned moves, planned production or production orders for iidx.
        // The inext link stays with the same receipt, onext with the same demand. The one-byte
        // kinds are promoted to int in the variable argument list, so "%d" fits.
        o.put("%d%s%d%s%g%s%d%s%d%s%d%s%d\n", r.oidx, T, r.iidx, T, r.size, T, r.inext, T, r.onext,
              T, r.otyp, T, r.ityp);
      });
}

int zdump_lsz_td(G& g, int first, int count) {
  return dump_plan(
      g, "lsz_td",
      "Kまとめ前の親MRP%sKまとめ後の子MRP%s引当量%s同一子MRP次の親MRP%s同一親MRP次の子MRP%s"
      "引当区分\n",
      g.lsz, first, count, [](DumpOut& o, const Lsz& r) {
        // The kind selects the tables of parent and child: trp1 and trp2, drp1 and drp2, or frp1
        // and frp2. If TRP1 rows 3 and 5 are merged into TRP2 row 2 by links 0 and 1, link 1 shows
        // pnext 0 and link 0 shows pnext -1, while both have cnext -1 because neither parent was
        // split.
        o.put("%d%s%d%s%g%s%d%s%d%s%d\n", r.parent, T, r.child, T, r.size, T, r.pnext, T, r.cnext,
              T, r.kind);
      });
}

int zdump_trp1_td(G& g, int first, int count) {
  return dump_plan(
      g, "trp1_td",
      "代表製番%s使用ショップ情報%s総所要量%s正味所要量%sユースアップ所要量%s所要日%s"
      "展開に使ったＢＭ情報%s親ＭＲＰ情報%s子ＭＲＰ情報%s先頭の在庫引当情報%s同一親次の子TRP1%s"
      "同一所要日同一使用ショップ次のTRP1%s同一所要日同一使用ショップ前のTRP1\n",
      g.trp1, first, count, [](DumpOut& o, const Trp1& r) {
        // The parent column shows the FRP2 parent; a requirement that hangs under another TRP1 has
        // a negative number here. The fsib column leads to the child that was added to the same
        // FRP2 before this one.
        o.put("%d%s%d%s%g%s%g%s%g%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d\n", r.lot, T, r.tsh, T, r.gross,
              T, r.net, T, r.useup, T, r.due, T, r.bom, T, r.pfrp2, T, r.lsz, T, r.zhi, T, r.fsib,
              T, r.next, T, r.prev);
      });
}

int zdump_trp2_td(G& g, int first, int count) {
  return dump_plan(g, "trp2_td",
                   "代表製番%s使用ショップ情報%s数量%s所要日%s親ＭＲＰ情報%s子ＭＲＰ情報%s"
                   "同一所要日同一使用ショップ次のTRP2%s同一所要日同一使用ショップ前のTRP2\n",
                   g.trp2, first, count, [](DumpOut& o, const Trp2& r) {
                     // The lsz column leads to the merged TRP1 parents through the lot links,
                     // while cdrp1 is the DRP1 added last, whose sib column names the earlier
                     // ones.
                     o.put("%d%s%d%s%g%s%d%s%d%s%d%s%d%s%d\n", r.lot, T, r.tsh, T, r.size, T, r.due,
                           T, r.lsz, T, r.cdrp1, T, r.next, T, r.prev);
                   });
}

int zdump_drp1_td(G& g, int first, int count) {
  return dump_plan(
      g, "drp1_td",
      "代表製番%s供給マスタ情報%s数量%s所要日%s入庫日%s親ＭＲＰ情報%s子ＭＲＰ情報%s"
      "同一親次の子DRP1%s同一供給マスタ入庫日順次のDRP1%s同一供給マスタ入庫日順前のDRP1%s"
      "同一供給マスタ所要日順次のDRP1%s同一供給マスタ所要日順前のDRP1\n",
      g.drp1, first, count, [](DumpOut& o, const Drp1& r) {
        // Each record lies in two chains of its supply row, one by receipt day and one by required
        // day, and the receipt pair is printed first. A receipt day of -1 is the state in which a
        // DRP1 is created.
        o.put("%d%s%d%s%g%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d\n", r.lot, T, r.dlm, T, r.size, T,
              r.due, T, r.iday, T, r.ptrp2, T, r.lsz, T, r.sib, T, r.inext, T, r.iprev, T, r.dnext,
              T, r.dprev);
      });
}

// The columns follow the caption: the parent links (lsz) before the child (cfrp1).
int zdump_drp2_td(G& g, int first, int count) {
  return dump_plan(
      g, "drp2_td",
      "代表製番%s供給マスタ情報%s数量%s入庫日%s出庫日%s展開ストップ%s親ＭＲＰ情報%s子ＭＲＰ情報%s"
      "同一供給マスタ出庫日順次のDRP2%s同一供給マスタ出庫日順前のDRP2%s"
      "同一供給マスタ入庫日順次のDRP2%s 同一供給マスタ入庫日順前のDRP2\n",
      g.drp2, first, count, [](DumpOut& o, const Drp2& r) {
        // Here the issue-day pair comes before the receipt-day pair, unlike the drp1 dump, where
        // the receipt pair leads.
        o.put("%d%s%d%s%g%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d\n", r.lot, T, r.dlm, T, r.size, T,
              r.iday, T, r.oday, T, r.stop, T, r.lsz, T, r.cfrp1, T, r.onext, T, r.oprev, T,
              r.inext, T, r.iprev);
      });
}

int zdump_frp1_td(G& g, int first, int count) {
  return dump_plan(
      g, "frp1_td",
      "代表製番%s供給ショップ情報%s総所要量%s正味所要量%s出庫日%s親ＭＲＰ情報%s作成元製番情報%s"
      "子ＭＲＰ情報%s先頭の在庫引当情報。net計算の詳細%s同一所要日同一供給ショップ次のFRP1%s"
      "同一所要日同一供給ショップ前のFRP1\n",
      g.frp1, first, count, [](DumpOut& o, const Frp1& r) {
        // A requirement stems either from a planned move or from an order, so one of pdrp2 and
        // srclot is expected to be -1. The net quantity starts out equal to the gross one, which
        // is what a dump taken before netting shows.
        o.put("%d%s%d%s%g%s%g%s%d%s%d%s%d%s%d%s%d%s%d%s%d\n", r.lot, T, r.fsh, T, r.gross, T, r.net,
              T, r.due, T, r.pdrp2, T, r.srclot, T, r.lsz, T, r.zhi, T, r.next, T, r.prev);
      });
}

int zdump_frp2_td(G& g, int first, int count) {
  return dump_plan(
      g, "frp2_td",
      "代表製番%s供給ショップ情報%s数量%s納期日%s着可日%s前倒し日%s工完日%s工完時刻%s着手日%s"
      "着手時刻%s展開ストップ%s親ＭＲＰ情報%s子ＭＲＰ情報%s同一納期日同一供給ショップ次のFRP2%s"
      "同一納期日同一供給ショップ前のFRP2\n",
      g.frp2, first, count, [](DumpOut& o, const Frp2& r) {
        // The times ftime and stime are plain minute counts, expected between 0 and 1440, and each
        // follows its day. Days that may be unset, such as relday, fwdday and sday, appear as -1.
        // The second chain that these records belong to, rnext and rprev, is not printed.
        o.put("%d%s%d%s%g%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d%s%d\n", r.lot, T, r.fsh, T,
              r.size, T, r.due, T, r.relday, T, r.fwdday, T, r.fday, T, r.ftime, T, r.sday, T,
              r.stime, T, r.stop, T, r.lsz, T, r.ctrp1, T, r.next, T, r.prev);
      });
}

// ---------------------------------------------------------------- drivers

namespace {

// An input table is dumped only when some file put a record into it.
template <class Rec>
void dump_filled(G& g, const Vrnvect<Rec>& t, int (*dump)(G&, const Rec*, int)) {
  if (t.used) dump(g, t.v, t.n);
}

}  // namespace

int zdump_tables(G& g) {
  // The control values are a single record and not a table, so they are passed as an array of one
  // and have no used flag to test.
  zdump_sys_td(g, &g.sys, 1);
  dump_filled(g, g.cal, zdump_cal_td);
  dump_filled(g, g.clm, zdump_clm_td);
  dump_filled(g, g.org, zdump_org_td);
  dump_filled(g, g.itm, zdump_itm_td);
  dump_filled(g, g.bom, zdump_bom_td);
  dump_filled(g, g.shm, zdump_shm_td);
  dump_filled(g, g.fsh, zdump_fsh_td);
  dump_filled(g, g.fsh2, zdump_fsh2_td);
  dump_filled(g, g.tsh, zdump_tsh_td);
  dump_filled(g, g.dlm, zdump_dlm_td);
  dump_filled(g, g.dlm2, zdump_dlm2_td);
  dump_filled(g, g.dlm3, zdump_dlm3_td);
  dump_filled(g, g.fls, zdump_fls_td);
  dump_filled(g, g.fls2, zdump_fls2_td);
  dump_filled(g, g.dls, zdump_dls_td);
  dump_filled(g, g.dls2, zdump_dls2_td);
  dump_filled(g, g.odm, zdump_odm_td);
  dump_filled(g, g.rod, zdump_rod_td);
  dump_filled(g, g.pln, zdump_pln_td);
  dump_filled(g, g.fto, zdump_fto_td);
  dump_filled(g, g.opo, zdump_opo_td);
  dump_filled(g, g.onh, zdump_onh_td);
  dump_filled(g, g.saf, zdump_saf_td);
  dump_filled(g, g.cpm, zdump_cpm_td);
  dump_filled(g, g.cap, zdump_cap_td);
  dump_filled(g, g.tpm, zdump_tpm_td);
  dump_filled(g, g.tpm2, zdump_tpm2_td);
  dump_filled(g, g.grm, zdump_grm_td);
  dump_filled(g, g.igm, zdump_igm_td);
  dump_filled(g, g.sgm, zdump_sgm_td);
  dump_filled(g, g.isg, zdump_isg_td);
  dump_filled(g, g.ubm, zdump_ubm_td);
  return 0;
}

int zdump_plan_records(G& g) {
  // The full range is given each time, so an empty table passes the range check and leaves a
  // header with the count 0, which shows that the step produced no records.
  zdump_zhi_td(g, 0, g.zhi.n);
  zdump_lsz_td(g, 0, g.lsz.n);
  zdump_trp1_td(g, 0, g.trp1.n);
  zdump_trp2_td(g, 0, g.trp2.n);
  zdump_drp1_td(g, 0, g.drp1.n);
  zdump_drp2_td(g, 0, g.drp2.n);
  zdump_frp1_td(g, 0, g.frp1.n);
  zdump_frp2_td(g, 0, g.frp2.n);
  return 0;
}
