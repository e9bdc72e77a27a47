// Load leveling of a capacity-leveled supply shop.
#include "zc/zfcmssla1.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "ze/zcalend.h"
#include "ze/zmrpvrn.h"
#include "ze/zsortdt.h"
#include "zf/zfdabgn.h"

namespace {

constexpr double kGap = 1.0;  // between consecutive plans, in capacity units
constexpr double kEps = 0.0001;

int level() { return DBGFLAG[163]; }

// C(d): the shop's capacity from the base day through day d (0 before it).
double cum(const G& g, int d) {
  if (d < g.today || d < 0) return 0;
  return g.capasum[std::min(d, g.endtd)];
}
// start(d): where day d begins.
double day_start(const G& g, int d) { return d <= g.today ? 0 : cum(g, d - 1); }

// The end of plan f's due day.
double due_end(const G& g, int f) { return cum(g, g.frp2[f].due); }

// A position or time as written into a plan: truncated, within an int.
int32_t as_time(double t) {
  if (!(t > INT32_MIN)) return INT32_MIN;
  if (!(t < INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(t);
}

// A day sum kept within the horizon (values a reader kept after a range
// error cannot overflow it).
int clamp_day(const G& g, long long d) {
  return static_cast<int>(std::clamp<long long>(d, 0, g.endtd));
}

int item_of(const G& g, int f) { return g.fsh[g.frp2[f].fsh].itm; }
int priority_of(const G& g, int f) { return g.itm[item_of(g, f)].order; }

}  // namespace

double zDayPos(G& g, int d, double t) {
  if (d < g.today) {
    CHK(1, g.today, d, g.endtd);
    return t;
  }
  if (d > g.endtd) {
    CHK(1, g.today, d, g.endtd);
    return cum(g, g.endtd) + t;
  }
  return day_start(g, d) + t;
}

int zPosDay(G& g, int ashm, int h, double p, double* time, bool end_flag) {
  if (h < g.today || h > g.endtd) CHK(1, g.today, h, g.endtd);
  h = std::clamp(h, g.today, g.endtd);
  if (p < day_start(g, h)) CHKBF(1, day_start(g, h), p, cum(g, g.endtd));
  int d = h;
  while (d <= g.endtd && !(p < cum(g, d))) ++d;
  if (d > g.endtd) d = g.endtd;
  if (end_flag && d > g.today && p == cum(g, d - 1)) {
    --d;
    const int clm = g.shm[ashm].clm;
    if (!zmd_isworkday(g, clm, d)) d = zmd_wdadd(g, clm, d, -1);
  }
  *time = p - day_start(g, d);
  return d;
}

double zYoyu(G& g, int x) {
  const Wmrp& r = g.wmrp[x];
  if (!g.frp2.valid(r.frp2)) return 0;
  const double own = due_end(g, r.frp2) - r.duetm;
  if (r.next == -1) return own;
  const Wmrp& y = g.wmrp[r.next];
  return std::min(own, y.bgntm - r.duetm + y.yoyu);
}

int zyoyu_chg(G& g, int x, double e) {
  // The records pushed, from x on, then the slack renewed from the last one
  // visited back to x: the records after a pushed one give way first.
  if (x == -1) return 0;
  int last = x;
  for (int r = x; r != -1; r = g.wmrp[r].next) {
    if (level() >= 9) zlog("zyoyu_chg awmrp(%d) maedue(%g)\n", r, e);
    last = r;
    Wmrp& w = g.wmrp[r];
    if (!(e >= w.bgntm)) break;
    w.bgntm = e + kGap;
    w.duetm = w.bgntm + w.st;
    e = w.duetm;
  }
  for (int r = last;; r = g.wmrp[r].prev) {
    g.wmrp[r].yoyu = zYoyu(g, r);
    if (level() >= 9) {
      const Wmrp& w = g.wmrp[r];
      zlog("zyoyu_chg bgntm(%g) duetm(%g) yoyu(%g)\n", w.bgntm, w.duetm, w.yoyu);
      zlog("zyoyu_chg rc(%d)\n", 0);
    }
    if (r == x) break;
  }
  return 0;
}

int zSelBest(G& g, int f, int y, int x) {
  if (level() >= 6) zlog("zSelBest selwmrp(%d) curwmrp(%d) frp2(%d)\n", y, x, f);
  if (y == -1) {
    if (level() >= 6) zlog("zSelBest rc(%d)\n", x);
    return x;
  }
  // The plan of a record; for the head, the plan of the first record after it.
  auto plan_of = [&g](int r) {
    const int p = g.wmrp[r].frp2;
    if (p >= 0 || g.wmrp[r].next == -1) return p;
    return g.wmrp[g.wmrp[r].next].frp2;
  };
  const int fx = plan_of(x), fy = plan_of(y);
  const int I = item_of(g, f), P = priority_of(g, f);
  const int Ix = fx >= 0 ? item_of(g, fx) : -1, Px = fx >= 0 ? priority_of(g, fx) : INT_MIN;
  const int Iy = fy >= 0 ? item_of(g, fy) : -1, Py = fy >= 0 ? priority_of(g, fy) : INT_MIN;
  if (level() >= 6) zlog("zSelBest cur(%d:%d) ins(%d:%d) sel(%d:%d)\n", Ix, Px, I, P, Iy, Py);
  const int fwd = g.frp2[f].fwdday;
  const bool y_not_later = fy >= 0 && g.frp2[fy].fwdday <= fwd;
  int rc = y;
  if (Ix == I) {
    rc = Iy == I && y_not_later ? y : x;
  } else if (Iy == I) {
    rc = y;
  } else if (Px == P) {
    rc = Py == P && y_not_later ? y : x;
  } else if (Py == P) {
    rc = y;
  } else if (Px < P) {
    rc = Py > P || Py < Px ? x : y;
  } else {
    rc = Py < P ? y : (Py < Px ? x : y);
  }
  if (level() >= 6) zlog("zSelBest rc(%d)\n", rc);
  return rc;
}

namespace {

void report_unplaceable(G& g, int ashm, int f, const char* code, double work) {
  const Frp2& p = g.frp2[f];
  const char* lot = g.odm.valid(p.lot) ? g.odm[p.lot].code : "";
  const char* item = g.itm[item_of(g, f)].code;
  const char* shop = g.shm[ashm].code;
  const char* fwd = zmd_td2str(g, nullptr, p.fwdday);
  const char* due = zmd_td2str(g, nullptr, p.due);
  if (code[0] == '2') {
    ZMSG(g, "zfcmssla1 0020 (%d) (%s) (%s) (%s) (%g) (%g) (%s) (%s) \n",
         "frp2[%d] 代表製番(%s)品目(%s)ショップ(%s)員数(%g)の供給ショップ山崩しで、作業時間(%g)"
         "が前倒し可能日(%s)～納期日(%s)の能力を超えています。\n",
         f, lot, item, shop, p.size, work, fwd, due);
  } else {
    ZMSG(g, "zfcmssla1 0010  (%d) (%s) (%s) (%s) (%g) (%s) (%s) \n",
         "frp2[%d] 代表製番(%s)品目(%s)ショップ(%s)員数(%g)前倒し可能日(%s)は能力不足のため、"
         "納期日(%s)迄に完成できません。\n",
         f, lot, item, shop, p.size, fwd, due);
  }
}

}  // namespace

int zGetBest(G& g, int ashm, int f, int last, int bd, double b, double* work, double L) {
  if (level() >= 3) zlog("zGetBest las(%d) bgn(%d) frp2(%d) bgntm(%g)\n", last, bd, f, b);
  if (!g.wmrp.valid(last)) CHK(0, 0, last, g.wmrp.n);
  if (b < 0 || b > L) CHKF(1, 0, b, L);
  if (bd < g.today || bd > g.endtd) CHK(1, g.today, bd, g.endtd);
  *work = 0;
  if (!CHK_RANGE(0, 0, f, g.frp2.n)) return -1;
  const Frp2& plan = g.frp2[f];
  if (plan.due < g.today || plan.due > g.endtd) CHK(1, g.today, plan.due, g.endtd);
  Fsh& fsh = g.fsh[plan.fsh];
  if (fsh.wk != -1 && !g.fsh2.valid(fsh.wk)) CHK(0, -1, fsh.wk, g.fsh2.n);
  if (plan.size <= kEps) CHKF(0, kEps, plan.size, 1e300);
  const int row = zfWorkTime(g, plan.fsh, fsh.wk, plan.size, bd, work);
  fsh.wk = row;
  if (row < 0) CHK(0, 0, row, g.fsh2.n);
  const double W = *work;
  const double D = due_end(g, f);
  // A pull-forward day before the base day may start at position 0 (as a
  // position it is the base day's start, without a report).
  if (zDayPos(g, std::clamp(plan.fwdday, g.today, g.endtd), 0) + W > D) {
    report_unplaceable(g, ashm, f, "20", W);
    if (level() >= 3) zlog("zGetBest rc(%d) st(%g)\n", -1, W);
    return -1;
  }
  if (b + W > L) CHKBF(1, 0, b + W, L);
  int best = -1;
  for (int x = last; x != -1; x = g.wmrp[x].prev) {
    const Wmrp& r = g.wmrp[x];
    const double sp = b <= r.duetm ? r.duetm + kGap : b;
    const double ep = sp + W;
    if (sp < r.duetm) CHKF(1, r.duetm, sp, L);
    if (sp > L || ep > L) CHKBF(1, 0, ep, L);
    if (ep > D) continue;  // it would end after its due day: an earlier place
    if (r.next == -1) {
      if (best != -1) CHK(1, -1, best, -1);
      best = x;
    } else {
      const Wmrp& y = g.wmrp[r.next];
      if (W < r.yoyu || y.bgntm - std::max(b, r.duetm) + y.yoyu >= W) {
        best = zSelBest(g, f, best, x);
      }
    }
    // No earlier place can be reached without pushing x beyond its slack.
    if (b >= r.bgntm && (b - r.bgntm) + W > r.yoyu) break;
  }
  if (best == -1) report_unplaceable(g, ashm, f, "10", W);
  if (level() >= 3) zlog("zGetBest rc(%d) st(%g)\n", best, W);
  return best;
}

int zInsWmrp(G& g, int a, Wmrp r, double b, int* last) {
  const int y = g.wmrp[a].next;
  r.bgntm = b <= g.wmrp[a].duetm ? g.wmrp[a].duetm + kGap : b;
  r.duetm = r.bgntm + r.st;
  r.next = y;
  r.prev = a;
  const int n = g.wmrp.n;
  if (g.wmrp.push_back(r) < 0) return -1;
  g.wmrp[a].next = n;
  if (y != -1) {
    g.wmrp[y].prev = n;
  } else {
    *last = n;
  }
  if (y != -1) zyoyu_chg(g, y, g.wmrp[n].duetm);
  g.wmrp[n].yoyu = zYoyu(g, n);
  // The records before it lose the slack the new one takes.
  for (int x = a; x != 0 && x != -1; x = g.wmrp[x].prev) {
    if (g.wmrp[x].yoyu <= 0) break;
    const double s = zYoyu(g, x);
    if (s >= g.wmrp[x].yoyu) break;
    g.wmrp[x].yoyu = s;
  }
  return n;
}

int zPutFrp2(G& g, int ashm, int first) {
  const int clm = g.shm[ashm].clm;
  int h = g.today;
  int steps = g.wmrp.n;
  for (int x = first; x != -1 && --steps >= 0; x = g.wmrp[x].next) {
    const Wmrp& r = g.wmrp[x];
    if (x == 0) continue;
    if (!g.frp2.valid(r.frp2)) {
      CHK(0, 0, r.frp2, g.frp2.n);
      continue;
    }
    double ts = 0, tf = 0;
    const int sd = zPosDay(g, ashm, h, r.bgntm, &ts, false);
    const int fd = zPosDay(g, ashm, sd, r.duetm, &tf, true);
    if (!zmd_isworkday(g, clm, sd)) CHK(1, 1, 0, 1);
    if (!zmd_isworkday(g, clm, fd)) CHK(1, 1, 0, 1);
    if (!(g.today <= sd && sd <= fd && fd <= g.endtd)) CHK(1, sd, fd, g.endtd);
    const double capa = cum(g, sd) - day_start(g, sd);
    if (ts < 0 || ts > capa) CHKBF(1, 0, ts, capa);
    Frp2& plan = g.frp2[r.frp2];
    if (sd < plan.wday) CHK(1, plan.wday, sd, g.endtd);
    plan.sday = sd;
    plan.stime = as_time(ts);
    plan.fday = fd;
    plan.ftime = as_time(tf);
    plan.wtime = r.st;
    h = fd;
  }
  return 0;
}

namespace {

// The plans of the shop of one kind (open orders or planned orders), with
// their earliest day for the leveling, in leveling order.
int collect(G& g, int ashm, bool open) {
  g.sortw.n = 0;
  const int clm = g.shm[ashm].clm;
  int rows = g.fsh.n;
  for (int s = g.shm[ashm].topfsh; s != -1 && --rows >= 0; s = g.fsh[s].nextshm) {
    if (!CHK_RANGE(0, 0, s, g.fsh.n)) break;
    const int item = g.fsh[s].itm;
    int left = g.frp2.n;
    for (int f = g.fsh[s].frp2; f != -1 && --left >= 0; f = g.frp2[f].next) {
      if (!CHK_RANGE(0, 0, f, g.frp2.n)) break;
      Frp2& p = g.frp2[f];
      if ((p.olot >= 0) != open) continue;
      if (open) {
        const bool order =
            g.odm.valid(p.olot) && g.odm[p.olot].kind == kOdmOpo && g.opo.valid(g.odm[p.olot].pos);
        if (!order) CHK(1, 0, p.olot, g.odm.n);
      }
      const long long shelf = g.itm.valid(item) ? g.itm[item].shelf : 0;
      int d = clamp_day(g, p.useday - shelf);
      if (d > p.due) CHK(1, 0, d, p.due);
      if (!zmd_isworkday(g, clm, d)) d = zmd_wdadd(g, clm, d, 1);
      p.wday = std::max(p.fwdday, d);
      if (g.sortw.push_back(f) < 0) return -1;
    }
  }
  zQsort(g, g.sortw.v, g.sortw.n, 4, [](G& gg, int a, int b) {
    const Frp2& x = gg.frp2[a];
    const Frp2& y = gg.frp2[b];
    if (int c = zcmp(x.wday, y.wday)) return c;
    if (int c = zcmp(x.sday, y.sday)) return c;
    if (int c = zcmp(x.stime, y.stime)) return c;
    if (int c = zcmp(x.fday, y.fday)) return c;
    if (int c = zcmp(x.ftime, y.ftime)) return c;
    if (int c = zcmp(priority_of(gg, a), priority_of(gg, b))) return c;
    return zcmp(a, b);
  });
  return 0;
}

void list_candidates(G& g) {
  if (g.msg2) zlog("    代表製番 fsh 品目 供給ショップ 数量 納期日 着可日 前倒し 工完日 着手日\n");
  for (int i = 0; i < g.sortw.n; ++i) {
    const int f = g.sortw[i];
    const Frp2& p = g.frp2[f];
    const Fsh& s = g.fsh[p.fsh];
    zlog("frp2(%4d) %d %d %s %s %g (%d:%s) (%d:%s) (%d:%s) (%d:%s) (%d:%s)\n", f, p.lot, p.fsh,
         g.itm[s.itm].code, g.shm[s.shm].code, p.size, p.due, zmd_td2str(g, nullptr, p.due),
         p.relday, zmd_td2str(g, nullptr, p.relday), p.fwdday, zmd_td2str(g, nullptr, p.fwdday),
         p.fday, zmd_td2str(g, nullptr, p.fday), p.sday, zmd_td2str(g, nullptr, p.sday));
  }
}

// The work list from the record after the head, checking the sequence's
// invariants.
void list_work(G& g, int ashm) {
  if (g.msg2) zlog("\nfrp2 fsh 品目 着手(日:時刻) 工完(日:時刻) 余裕 ST\n");
  int h = g.today;
  int prev = 0;
  int steps = g.wmrp.n;
  for (int x = g.wmrp[0].next; x != -1 && --steps >= 0; x = g.wmrp[x].next) {
    const Wmrp& r = g.wmrp[x];
    const Wmrp& p = g.wmrp[prev];
    if (r.prev != prev) CHK(1, prev, r.prev, prev);
    if (!(r.bgntm > p.duetm)) CHKF(1, p.duetm, r.bgntm, 1e300);
    if (g.frp2.valid(r.frp2)) {
      const Frp2& f = g.frp2[r.frp2];
      const double from = zDayPos(g, std::clamp(f.fwdday, g.today, g.endtd), 0);
      if (!(from <= r.bgntm && r.bgntm <= r.duetm && r.duetm <= due_end(g, r.frp2))) {
        CHKF(1, from, r.duetm, due_end(g, r.frp2));
      }
    }
    double t = 0;
    const int sd = zPosDay(g, ashm, h, r.bgntm, &t, false);
    const int fd = zPosDay(g, ashm, sd, r.duetm, &t, true);
    const int f = r.frp2;
    const int fsh = g.frp2.valid(f) ? g.frp2[f].fsh : -1;
    const char* item = fsh >= 0 ? g.itm[g.fsh[fsh].itm].code : "";
    zlog("%3d %d %s %s:%6g %s:%6g %6g %4g\n", f, fsh, item, zmd_td2str(g, nullptr, sd), r.bgntm,
         zmd_td2str(g, nullptr, fd), r.duetm, r.yoyu, r.st);
    h = fd;
    prev = x;
  }
}

// Places the collected plans from begin day pd and position pb on (0 for
// the open orders); the last record follows the sequence's end.
int place_all(G& g, int ashm, int pd, double pb, double total, int* last) {
  for (int i = 0; i < g.sortw.n; ++i) {
    const int f = g.sortw[i];
    int wd = g.frp2[f].wday;
    if (wd < 0 || wd > g.endtd) CHK(1, 0, wd, g.endtd);
    wd = std::clamp(wd, g.today, g.endtd);
    double b = zDayPos(g, wd, 0);
    if (b < 0 || b > total) CHKF(1, 0, b, total);
    if (pb > b) {
      b = pb;
      wd = pd;
    }
    double work = 0;
    int a = zGetBest(g, ashm, f, *last, wd, b, &work, total);
    if (a == -1) a = *last;
    Wmrp r;
    r.frp2 = f;
    r.st = work;
    if (int rc = zInsWmrp(g, a, r, b, last); rc < 0) return rc;
    if (pb > 0 && level() >= 3) list_work(g, ashm);
  }
  return 0;
}

bool shop_ok(G& g, int ashm) {
  const Shm& s = g.shm[ashm];
  bool ok = true;
  if (!g.cpm.valid(s.cpm)) {
    CHK(0, 0, s.cpm, g.cpm.n);
    ok = false;
  } else if (!g.cap.valid(g.cpm[s.cpm].topcap)) {
    CHK(0, 0, g.cpm[s.cpm].topcap, g.cap.n);
  }
  if (!g.clm.valid(s.clm)) {
    CHK(0, 0, s.clm, g.clm.n);
    ok = false;
  }
  if (s.kuzusi != 1 && s.kuzusi != 2) CHK(1, 1, s.kuzusi, 2);
  if (!g.capa.valid(s.capa_row) || s.capa_row + g.endtd >= g.capa.n) {
    CHK(0, 0, s.capa_row, g.capa.n);
    ok = false;
  }
  return ok;
}

// The day and position planned orders begin at, by the shop's interrupt
// kind; with kinds 1 and 2 no open order gives way to them.
void planned_begin(G& g, int ashm, int last, double total, int* pd, double* pb) {
  Shm& shop = g.shm[ashm];
  const int clm = shop.clm;
  const long long days = static_cast<long long>(g.today) + shop.nofwd;
  int frozen = clamp_day(g, days);
  if (!zmd_isworkday(g, clm, frozen)) frozen = zmd_wdadd(g, clm, frozen, 1);
  if (days < g.today || days > g.endtd || frozen > g.endtd) CHK(1, g.today, frozen, g.endtd);
  frozen = std::clamp(frozen, g.today, g.endtd);
  if (shop.interrupt <= 0) {
    *pd = frozen;
    *pb = zDayPos(g, frozen, 0);
  } else {
    for (int x = 0; x != -1; x = g.wmrp[x].next) g.wmrp[x].yoyu = 0;
    if (shop.interrupt == 1) {
      *pd = frozen;
      if (shop.opo_fday >= frozen) *pd = zmd_wdadd(g, clm, shop.opo_fday, 1);
      *pb = zDayPos(g, *pd, 0);
    } else {
      if (shop.interrupt != 2) CHK(1, 0, shop.interrupt, 2);
      *pb = g.wmrp[last].duetm + kGap;
      double t = 0;
      *pd = zPosDay(g, ashm, frozen, *pb, &t, false);
    }
  }
  if (*pb < 0 || *pb > total) CHKF(1, 0, *pb, total);
}

int level_shop(G& g, int ashm) {
  if (!shop_ok(g, ashm)) return 0;
  Shm& shop = g.shm[ashm];
  if (shop.kuzusi != 2) {
    ZMSG(g, "zfcmssla1 0030 (%d:)\n", "山崩し種別(%d:後詰め)は未サポートです。前詰めを行います。\n",
         shop.kuzusi);
  }
  if (g.capasum.resize_fill(std::max(g.cal.n, g.endtd + 1), 0.0) < 0) return -1;
  double sum = 0;
  for (int d = g.today; d <= g.endtd; ++d) {
    sum += g.capa[shop.capa_row + d];
    g.capasum[d] = sum;
  }
  const double total = cum(g, g.endtd);
  if (total <= 0) {
    ZMSG(g, "zfcmssla1 0040 (%s)\n", "指定ショップ(%s)の能力が０のため、山崩しを行えません。\n",
         shop.code);
    return 0;
  }
  int rows = g.fsh.n;
  for (int s = shop.topfsh; s != -1 && --rows >= 0; s = g.fsh[s].nextshm) {
    if (!CHK_RANGE(0, 0, s, g.fsh.n)) break;
    if (g.fsh[s].daysplit != 0) CHK(1, 0, g.fsh[s].daysplit, 0);
    g.fsh[s].wk = -1;
  }
  g.wmrp.n = 0;
  if (g.wmrp.push_back(Wmrp{}) < 0) return -1;
  int last = 0;
  if (int rc = collect(g, ashm, true); rc < 0) return rc;
  if (level() >= 2) list_candidates(g);
  if (int rc = place_all(g, ashm, g.today, 0, total, &last); rc < 0) return rc;
  if (g.wmrp[last].duetm > 0) {
    double t = 0;
    shop.opo_fday = zPosDay(g, ashm, g.today, g.wmrp[last].duetm, &t, true);
    if (shop.opo_fday < g.today || shop.opo_fday > g.endtd) {
      CHK(1, g.today, shop.opo_fday, g.endtd);
    }
  } else {
    shop.opo_fday = g.today;
  }
  int pd = g.today;
  double pb = 0;
  planned_begin(g, ashm, last, total, &pd, &pb);
  if (int rc = collect(g, ashm, false); rc < 0) return rc;
  if (level() >= 2) list_candidates(g);
  if (int rc = place_all(g, ashm, pd, pb, total, &last); rc < 0) return rc;
  if (level() >= 2) list_work(g, ashm);
  return zPutFrp2(g, ashm, 0);
}

}  // namespace

int zfCMSSLA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  const int trace = level();
  if (trace) {
    ZTRACE(kTraceIn);
    zlog("zfCMSSLA1 nodtyp(%d) ashm(%d) aitm(%d) afsh(%d)\n", nodtyp, ashm, aitm, afsh);
  }
  if (aitm != -1) CHK(1, -1, aitm, -1);
  int rc = 0;
  if (CHK_RANGE(0, 0, ashm, g.shm.n)) rc = level_shop(g, ashm);
  if (trace) {
    ZTRACE(kTraceOut);
    zlog("zfCMSSLA1 rc(%d)\n", rc);
  }
  return rc;
}
