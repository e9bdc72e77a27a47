// Table consistency checks: 23 checks over the tables the input filled.
//
// Each check walks its table in index order and returns 1 when it reported
// anything (a CHK line, or a message condition, also one whose report budget
// is spent), else 0. Chains are followed from their head through the next
// links; a walk stops at a member outside its table and at a chain longer than
// its table (a chain that runs into itself). Period chains are in start order
// (the load-time sort), with their previous links filled.
#include "zd/zdchktbl.h"

#include <algorithm>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "ze/zcalend.h"
#include "ze/zf1sub.h"
#include "ze/zmrpvrn.h"

namespace {

// The site number of a check written on this line (see the header).
#define AT (__LINE__ * 100)
constexpr int kSilent = 0;  // a walk or search that reports nothing itself

// One report budget per CHK site, kept for the whole run.
ZBudget& site_budget(int site) {
  static std::unordered_map<int, ZBudget> budgets;
  return budgets[site];
}

template <class Rec>
const char* code_of(const Vrnvect<Rec>& t, int i) {
  return t.valid(i) && t.v[i].code != nullptr ? t.v[i].code : "";
}

// The state of one check: its conditions, their reports, and its result.
class Chk {
 public:
  explicit Chk(G& gr) : g(gr), start_(zvrn_chkcount()) {}
  Chk(const Chk&) = delete;
  Chk& operator=(const Chk&) = delete;

  G& g;

  // 1 when the consistency error counter rose or a condition failed.
  int result() const { return found_ || zvrn_chkcount() != start_ ? 1 : 0; }
  // A message condition was met (whether or not its budget still lets it write).
  void found() { found_ = true; }

  // Integer conditions, each reported at its site when it fails; each returns
  // whether it held.
  bool in(int site, long long idx, long long n) { return test(site, 0, 0, idx, n); }
  bool in_or_none(int site, long long idx, long long n) { return test(site, 0, -1, idx, n); }
  bool range(int site, long long lo, long long v, long long hi) { return test(site, 1, lo, v, hi); }
  // lo <= v < hi.
  bool range0(int site, long long lo, long long v, long long hi) {
    return test(site, 0, lo, v, hi);
  }
  bool is(int site, long long v, long long want) { return test(site, 1, want, v, want); }
  bool at_least(int site, long long lo, long long v) { return test(site, 1, lo, v, v); }
  // A value that no range admits (0 <= v < 0).
  void fail(int site, long long v) { report(site, 0, 0, v, 0); }

  // Real conditions.
  bool rangef(int site, double lo, double v, double hi) { return testf(site, 1, lo, v, hi); }
  bool below(int site, double lo, double v, double hi) { return testf(site, 0, lo, v, hi); }
  bool at_leastf(int site, double lo, double v) { return testf(site, 1, lo, v, v); }
  bool isf(int site, double v, double want) { return testf(site, 1, want, v, want); }

  // Conditions whose site reports every failure.
  bool range_always(int site, long long lo, long long v, long long hi) {
    if (zvrn_inrange(1, lo, v, hi)) return true;
    found_ = true;
    zchk(1, lo, v, hi, __FILE__, site);
    return false;
  }
  bool in_always(int site, long long idx, long long n) {
    if (zvrn_inrange(0, 0, idx, n)) return true;
    found_ = true;
    zchk(0, 0, idx, n, __FILE__, site);
    return false;
  }

 private:
  bool test(int site, int kind, long long x, long long y, long long z) {
    if (zvrn_inrange(kind, x, y, z)) return true;
    report(site, kind, x, y, z);
    return false;
  }
  void report(int site, int kind, long long x, long long y, long long z) {
    found_ = true;
    if (site_budget(site).take()) zchk(kind, x, y, z, __FILE__, site);
  }
  bool testf(int site, int kind, double x, double y, double z) {
    if (zvrn_inrangef(kind, x, y, z)) return true;
    found_ = true;
    if (site_budget(site).take()) zchkf(kind, x, y, z, __FILE__, site);
    return false;
  }

  int start_;
  bool found_ = false;
};

// Visits the members of the chain from head along next: visit(index, record).
// A member outside the table (site + 1) or a walk longer than the table
// (site + 2) ends the walk; with kSilent neither is reported. A visit that
// returns false ends the walk too.
template <class Rec, class Visit>
void walk(Chk& c, int site, const Vrnvect<Rec>& t, int head, int32_t Rec::*next, Visit visit) {
  int steps = 0;
  for (int i = head; i != -1; i = t.v[i].*next) {
    if (!t.valid(i)) {
      if (site != kSilent) c.in(site + 1, i, t.n);
      return;
    }
    if (++steps > t.n) {
      if (site != kSilent) c.fail(site + 2, steps);
      return;
    }
    if constexpr (std::is_same_v<decltype(visit(i, t.v[i])), bool>) {
      if (!visit(i, t.v[i])) return;
    } else {
      visit(i, t.v[i]);
    }
  }
}

// A check reads, for each row, records that sit anywhere in other large
// tables; they are fetched for the row kFetchAhead rows ahead. (Always
// inlined: GCC takes a function whose only effect is a prefetch for a pure
// one and drops its call.)
constexpr int kFetchAhead = 8;
template <class Rec>
[[gnu::always_inline]] inline void fetch(const Vrnvect<Rec>& t, int i) {
  if (t.valid(i)) __builtin_prefetch(&t.v[i]);
}

// Whether walking the chains of members from every owner's head (as walk()
// does) would find nothing to report: each member inside its table, each
// naming its owner in owner_of and passing sound(), and no chain running into
// itself. Proven with passes over the two tables in index order: no chain is
// followed through memory, which for a large member table costs a cache miss
// a member. Within the links from the heads and from members that name a
// valid owner, every member has at most one predecessor; a chain from a head
// then ends without repeating a member, so it is shorter than the table.
// False proves nothing: the chains are then walked one by one.
template <class Owner, class Rec, class Sound>
bool owned_chains_proven(const Vrnvect<Owner>& owners, int32_t Owner::*head, const Vrnvect<Rec>& t,
                         int32_t Rec::*next, int32_t Rec::*owner_of, Sound sound) {
  // One pass over the member records (the large table) copies the two links
  // and tests the members on an owner's chain; the rest reads the copies.
  std::vector<int32_t> owner(static_cast<size_t>(t.n));
  std::vector<int32_t> next_of(static_cast<size_t>(t.n));
  for (int j = 0; j < t.n; ++j) {
    const Rec& r = t.v[j];
    owner[j] = r.*owner_of;
    next_of[j] = r.*next;
    if (owner[j] >= 0 && owner[j] < owners.n && !sound(r)) return false;
  }
  std::vector<uint8_t> reached(static_cast<size_t>(t.n), 0);
  auto link = [&](int from_owner, int to) {
    if (to == -1) return true;
    if (to < 0 || to >= t.n || owner[to] != from_owner || reached[to] != 0) return false;
    reached[to] = 1;
    return true;
  };
  for (int i = 0; i < owners.n; ++i) {
    if (!link(i, owners.v[i].*head)) return false;
  }
  for (int j = 0; j < t.n; ++j) {
    if (owner[j] < 0 || owner[j] >= owners.n) continue;  // on no owner's chain
    if (!link(owner[j], next_of[j])) return false;
  }
  return true;
}

// owned_chains_proven, or false (nothing proven) when there is no memory for its copies.
template <class Owner, class Rec, class Sound>
bool owned_chains_sound(const Vrnvect<Owner>& owners, int32_t Owner::*head, const Vrnvect<Rec>& t,
                        int32_t Rec::*next, int32_t Rec::*owner_of, Sound sound) {
  try {
    return owned_chains_proven(owners, head, t, next, owner_of, sound);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The first member of the chain that matches, or -1 (walked as above).
template <class Rec, class Match>
int find(Chk& c, int site, const Vrnvect<Rec>& t, int head, int32_t Rec::*next, Match match) {
  int found = -1;
  walk(c, site, t, head, next, [&](int i, const Rec& r) {
    if (!match(r)) return true;
    found = i;
    return false;
  });
  return found;
}

// The members of every owner's chain, packed in chain order as (shop, index)
// pairs: "the owner's member at shop S" then reads a few neighbouring pairs
// instead of following the chain through a table far larger than the caches.
// An owner's run holds what a silent walk from its head visits; a chain that
// such a walk ends early (a member outside the table, or more members than
// the table has) is not clean, and a walk that reports is left to walk()
// there. When the runs would outgrow the table (chains sharing members), or
// there is no memory for them, nothing is packed and every search walks.
// "At shop" asks the table's index by (owner, shop) first: an owner may
// have a hundred thousand members, and a run is scanned member by member.
class PackedChains {
 public:
  template <class Owner, class Rec>
  PackedChains(const Vrnvect<Owner>& owners, int32_t Owner::*head, const Vrnvect<Rec>& t,
               int32_t Rec::*next, int32_t Rec::*shop, const PairIndex& index)
      : index_(index), rows_(t.n) {
    try {
      pack(owners, head, t, next, shop);
    } catch (const std::bad_alloc&) {
      packed_ = false;
      start_ = {};
      clean_ = {};
      members_ = {};
    }
  }
  bool packed() const { return packed_; }
  // A walk from the owner's head ends at -1 (owner valid).
  bool clean(int owner) const { return packed_ && clean_[owner] != 0; }
  // The first member of the owner's run at shop, or -1 (packed, owner valid).
  int at_shop(int owner, int shop) const {
    if (int k = zpair_find(index_, rows_, owner, shop); k != kPairWalk) return k;
    for (int k = start_[owner]; k < start_[owner + 1]; ++k) {
      if (members_[k].shop == shop) return members_[k].index;
    }
    return -1;
  }
  // Fetches the owner's run ahead of a search (owner valid).
  [[gnu::always_inline]] void fetch_run(int owner) const {
    if (packed_) __builtin_prefetch(members_.data() + start_[owner]);
  }
  // visit(index) for each member of the owner's run (packed, owner valid).
  template <class Visit>
  void each(int owner, Visit visit) const {
    for (int k = start_[owner]; k < start_[owner + 1]; ++k) visit(members_[k].index);
  }

 private:
  struct Member {
    int32_t shop;
    int32_t index;
  };

  template <class Owner, class Rec>
  void pack(const Vrnvect<Owner>& owners, int32_t Owner::*head, const Vrnvect<Rec>& t,
            int32_t Rec::*next, int32_t Rec::*shop) {
    start_.assign(static_cast<size_t>(owners.n) + 1, 0);
    clean_.assign(static_cast<size_t>(owners.n), 0);
    members_.reserve(static_cast<size_t>(t.n));
    for (int o = 0; o < owners.n; ++o) {
      start_[o] = static_cast<int32_t>(members_.size());
      int steps = 0;
      int i = owners.v[o].*head;
      for (; i != -1 && t.valid(i) && ++steps <= t.n; i = t.v[i].*next) {
        if (members_.size() >= static_cast<size_t>(t.n)) {
          members_.clear();
          return;
        }
        members_.push_back({t.v[i].*shop, i});
      }
      clean_[o] = i == -1 ? 1 : 0;
    }
    start_[owners.n] = static_cast<int32_t>(members_.size());
    packed_ = true;
  }

  const PairIndex& index_;      // the table's index by (owner, shop)
  int rows_;                    // the table's rows
  std::vector<int32_t> start_;  // per owner: its first member; one more: the end
  std::vector<uint8_t> clean_;
  std::vector<Member> members_;
  bool packed_ = false;
};

// Every item's use-shop and supply-shop infos, packed.
struct ItemInfos {
  PackedChains tsh;
  PackedChains fsh;
  explicit ItemInfos(const G& g)
      : tsh(g.itm, &Itm::toptsh, g.tsh, &Tsh::nextitm, &Tsh::shm, g.ix_tsh),
        fsh(g.itm, &Itm::topfsh, g.fsh, &Fsh::nextitm, &Fsh::shm, g.ix_fsh) {}
  // The item's use-shop info at shop as a silent walk finds it, or -1.
  int tsh_at(Chk& c, int item, int shop) const {
    if (tsh.packed()) return tsh.at_shop(item, shop);
    return find(c, kSilent, c.g.tsh, c.g.itm[item].toptsh, &Tsh::nextitm,
                [&](const Tsh& u) { return u.shm == shop; });
  }
};

// Walks the period chain of owner from head in start order, testing that each
// period names its owner (site + 3) and links back to the period before it
// (site + 4); visit(period, predecessor or nullptr). Returns the last period,
// -1 for none.
template <class P, class Visit>
int walk_periods(Chk& c, int site, const Vrnvect<P>& t, int head, int owner, int32_t P::*owner_of,
                 Visit visit) {
  int prev = -1;
  walk(c, site, t, head, &P::next, [&](int ip, const P& p) {
    c.is(site + 3, p.*owner_of, owner);
    c.is(site + 4, p.prev, prev);
    visit(p, prev < 0 ? nullptr : &t.v[prev]);
    prev = ip;
  });
  return prev;
}

// A period after the first must start after its predecessor's end and within
// the plan (site + 1); an overlap is also handed to overlap(first, last day).
template <class P, class Overlap>
void check_follows(Chk& c, int site, const P& p, const P* q, Overlap overlap) {
  if (q == nullptr) return;
  const long long after = static_cast<long long>(q->end) + 1;
  if (p.bgn < after) overlap(p.bgn, q->end);
  c.range(site + 1, after, p.bgn, c.g.endtd);
}

// The two dates of a period message, "yyyymmdd" each (blanks outside the plan).
struct Days {
  char a[16];
  char b[16];
  Days(G& g, long long from, long long to) {
    zmd_td2str(g, a, as_day(from));
    zmd_td2str(g, b, as_day(to));
  }
  static int as_day(long long td) { return static_cast<int>(std::clamp(td, -1LL, 1LL << 30)); }
};

// ------------------------------------------------------ 1 organisations

int check_org(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.org.n; ++i) {
    const Org& o = g.org[i];
    c.range(AT, 101, o.yearend, 1231);
    c.range(AT, 1, o.seasons, 12);
    c.range(AT, 1, o.kind, 2);
  }
  return c.result();
}

// --------------------------------------------------------------- 2 items

int check_itm(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.itm.n; ++i) {
    const Itm& it = g.itm[i];
    c.range(AT, 0, it.unreached, 1);
    if (it.unreached) continue;
    c.range(AT, 0, it.rnd_digits, 99);
    c.range(AT, 0, it.rnd_kind, 2);
    c.range(AT, 0, it.order, 999999999);
    c.range(AT, 0, it.lotfc_off, 1);
    c.range(AT, 1, it.shelf, g.endtd);
    walk(c, AT, g.bom, it.topkobom, &Bom::nextchild, [&](int, const Bom& b) { c.is(AT, b.oy, i); });
    walk(c, AT, g.bom, it.topoyabom, &Bom::nextparent,
         [&](int, const Bom& b) { c.is(AT, b.ko, i); });
    walk(c, AT, g.ubm, it.topnewubm, &Ubm::nextold, [&](int, const Ubm& u) {
      c.is(AT, u.olditm, i);
      c.is(AT, u.shm, -1);
    });
    walk(c, AT, g.ubm, it.topoldubm, &Ubm::nextnew, [&](int, const Ubm& u) {
      c.is(AT, u.newitm, i);
      c.is(AT, u.shm, -1);
    });
    walk(c, AT, g.fsh, it.topfsh, &Fsh::nextitm, [&](int, const Fsh& f) { c.is(AT, f.itm, i); });
    walk(c, AT, g.tsh, it.toptsh, &Tsh::nextitm, [&](int, const Tsh& t) { c.is(AT, t.itm, i); });
    walk(c, AT, g.igm, it.topigm, &Igm::nextitm, [&](int, const Igm& m) { c.is(AT, m.itm, i); });
  }
  return c.result();
}

// --------------------------------------------------------------- 3 shops

int check_shm(G& g, const ItemInfos&) {
  Chk c(g);
  // The shops' chains of supply-shop and use-shop infos that are proven sound
  // are not walked.
  auto any = [](const auto&) { return true; };
  const bool fsh_sound =
      owned_chains_sound(g.shm, &Shm::topfsh, g.fsh, &Fsh::nextshm, &Fsh::shm, any);
  const bool tsh_sound =
      owned_chains_sound(g.shm, &Shm::toptsh, g.tsh, &Tsh::nextshm, &Tsh::shm, any);
  for (int i = 0; i < g.shm.n; ++i) {
    const Shm& s = g.shm[i];
    c.range(AT, 0, s.unreached, 1);
    if (s.unreached) continue;
    c.range(AT, 1, s.kind, 3);
    if (s.kind == 3) c.is(AT, s.toptsh, -1);
    c.range(AT, 0, s.kuzusi, 2);
    c.range(AT, 0, s.bm, 1);
    if (s.bm == 1) c.is(AT, s.kind, 1);
    c.range(AT, 101, s.yearend, 1231);
    c.range(AT, 1, s.seasons, 12);
    c.range(AT, 0, s.nofwd, g.endtd);
    c.range(AT, 0, s.interrupt, 2);
    if (g.kimatu.n == 0) {
      c.is(AT, s.kimatu_first, 0);
      c.is(AT, s.kimatu_last, -1);
    } else {
      c.in(AT, s.kimatu_first, g.kimatu.n);
      c.range0(AT, static_cast<long long>(s.kimatu_first) - 1, s.kimatu_last, g.kimatu.n);
    }
    c.range(AT, 1, s.orgkind, 2);
    c.in(AT, s.clm, g.clm.n);
    c.in_or_none(AT, s.cpm, g.cpm.n);
    if (!fsh_sound) {
      walk(c, AT, g.fsh, s.topfsh, &Fsh::nextshm, [&](int, const Fsh& f) { c.is(AT, f.shm, i); });
    }
    if (!tsh_sound) {
      walk(c, AT, g.tsh, s.toptsh, &Tsh::nextshm, [&](int, const Tsh& t) { c.is(AT, t.shm, i); });
    }
    walk(c, AT, g.tpm, s.toptpm_dst, &Tpm::nextdst, [&](int, const Tpm& t) { c.is(AT, t.dst, i); });
    walk(c, AT, g.tpm, s.toptpm_src, &Tpm::nextsrc, [&](int, const Tpm& t) { c.is(AT, t.src, i); });
    walk(c, AT, g.sgm, s.topsgm, &Sgm::nextshm, [&](int, const Sgm& m) { c.is(AT, m.shm, i); });
  }
  return c.result();
}

// ------------------------------------------------------ 4 supply-shop info

// A making shop: every child of the item's rows (the shop's own rows when a
// BOM row names the shop, else the rows without shop) needs use-shop info at
// the same shop.
void fsh_children_used_here(Chk& c, const ItemInfos& infos, int ifsh) {
  G& g = c.g;
  const Fsh& f = g.fsh[ifsh];
  const bool own = g.shm[f.shm].bm == 1;
  const int head = own ? f.topbom : g.itm[f.itm].topkobom;
  walk(c, kSilent, g.bom, head, &Bom::nextchild, [&](int, const Bom& b) {
    if ((!own && b.shm != -1) || !g.itm.valid(b.ko)) return;
    const int t = infos.tsh_at(c, b.ko, f.shm);
    if (t >= 0) return;
    c.in(AT, t, g.tsh.n);
    c.found();
    const char* item = code_of(g.itm, f.itm);
    const char* shop = code_of(g.shm, f.shm);
    const char* child = code_of(g.itm, b.ko);
    static ZBudget b0010, b0020;
    if (own) {
      if (b0010.take()) zrep(g, "zdchktbl 0010 (%s) (%s) (%s)\n", item, shop, child);
    } else {
      if (b0020.take()) zrep(g, "zdchktbl 0020 (%s) (%s) (%s)\n", item, shop, child);
    }
    zrep2(g,
          "供給元ショップ情報の品目(%s)ショップ(%s)の子品目(%s)"
          "の同ショップの使用ショップ情報が存在しません。\n",
          item, shop, child);
  });
}

// A warehouse: the in/out-only kind of the first period against the item's
// use-shop info at the same shop.
void fsh_inout_against_tsh(Chk& c, const ItemInfos& infos, int ifsh) {
  G& g = c.g;
  const Fsh& f = g.fsh[ifsh];
  if (!g.fsh2.valid(f.topfsh2)) return;
  const int k = g.fsh2[f.topfsh2].inout;
  const int kind = g.shm[f.shm].kind;
  const int t = infos.tsh_at(c, f.itm, f.shm);
  const char* item = code_of(g.itm, f.itm);
  const char* shop = code_of(g.shm, f.shm);
  if (t < 0 && k != 1) {
    c.found();
    static ZBudget b0030;
    if (b0030.take()) zrep(g, "zdchktbl 0030 (%s) (%s) (%d) (%d)\n", item, shop, kind, k);
    zrep2(g,
          "供給元ショップ情報の品目(%s)ショップ(%s)ショップ区分(%d)入/出オンリー種別(%d)"
          "の同ショップの使用ショップ情報が存在しません。\n",
          item, shop, kind, k);
  } else if (t >= 0 && k == 1) {
    c.found();
    static ZBudget b0040;
    if (b0040.take()) zrep(g, "zdchktbl 0040 (%s) (%s) (%d) (%d: )\n", item, shop, kind, 1);
    zrep2(g,
          "供給元ショップ情報の品目(%s)ショップ(%s)ショップ区分(%d)入/出オンリー種別(%d:出オンリー)"
          "の同ショップの使用ショップ情報が存在します。\n",
          item, shop, kind, 1);
  }
}

void fsh2_fields(Chk& c, const Fsh2& p, int shop_kind) {
  c.below(AT, 0, p.badr, 100);
  c.at_leastf(AT, 0, p.stdlt);
  c.at_leastf(AT, 0, p.varlt);
  c.at_leastf(AT, 0, p.stdwork);
  c.at_leastf(AT, 0, p.cycle);
  c.range(AT, 0, p.lt_kind, 1);
  c.in(AT, p.lt_clm, c.g.clm.n);
  c.range(AT, 0, p.lt_rnd, 2);
  c.at_leastf(AT, 0.00001, p.unit);
  c.range(AT, 0, p.kodate_kind, 2);
  c.at_least(AT, 0, p.fwddays);
  if (shop_kind == 2) {
    c.range(AT, 0, p.inout, 2);
  } else {
    c.is(AT, p.inout, 0);
  }
}

// Supply-shop periods cover every day of the plan exactly once. The first
// starts on day 0 (message 0050) ...
void fsh_first_period(Chk& c, const Fsh2& p, const char* item, const char* shop) {
  G& g = c.g;
  if (p.bgn == 0) return;
  c.found();
  static ZBudget b0050;
  Days d(g, 0, p.bgn - 1LL);
  if (b0050.take()) {
    ZMSG(g, "zdchktbl 0050 (%s) (%s) (%s..%s) \n",
         "供給元ショップ情報の品目(%s)ショップ(%s)の有効期間[%s～%s]のデータが抜けています。\n",
         item, shop, d.a, d.b);
  }
  c.is(AT, p.bgn, 0);
}

// ... each later one starts the day after its predecessor q ends (a gap is
// message 0060, an overlap 0070) ...
void fsh_next_period(Chk& c, const Fsh2& p, const Fsh2& q, const char* item, const char* shop) {
  G& g = c.g;
  const long long after = q.end + 1LL;
  if (p.bgn == after) return;
  c.found();
  if (p.bgn > after) {
    static ZBudget b0060;
    Days d(g, after, p.bgn - 1LL);
    if (b0060.take()) {
      ZMSG(g, "zdchktbl 0060 (%s) (%s) (%s..%s)\n",
           "供給元ショップ情報の品目(%s)ショップ(%s)の有効期間[%s～%s]のデータが抜けています。\n",
           item, shop, d.a, d.b);
    }
  } else {
    static ZBudget b0070;
    Days d(g, p.bgn, q.end);
    if (b0070.take()) {
      ZMSG(g, "zdchktbl 0070 (%s) (%s) (%s..%s)\n",
           "供給元ショップ情報の品目(%s)ショップ(%s)の有効期間[%s～%s]のデータが重複しています。\n",
           item, shop, d.a, d.b);
    }
  }
  c.is(AT, p.bgn, after);
}

// ... and the last ends on g.endtd (message 0080).
void fsh_last_period(Chk& c, const Fsh2& p, const char* item, const char* shop) {
  G& g = c.g;
  if (p.end == g.endtd) return;
  c.found();
  static ZBudget b0080;
  Days d(g, p.end + 1LL, g.endtd);
  if (b0080.take()) {
    ZMSG(g, "zdchktbl 0080 (%s) (%s) (%s..%s)\n",
         "供給元ショップ情報の品目(%s)ショップ(%s)の有効期間[%s～%s]のデータが抜けています。\n",
         item, shop, d.a, d.b);
  }
  c.is(AT, p.end, g.endtd);
}

// The periods in start order: coverage, the phantom flag of the first period
// in all of them, and their fields.
void fsh_periods(Chk& c, int ifsh) {
  G& g = c.g;
  const Fsh& f = g.fsh[ifsh];
  const int shop_kind = g.shm[f.shm].kind;
  const int fant0 = g.fsh2.valid(f.topfsh2) ? g.fsh2[f.topfsh2].fant : 0;
  const char* item = code_of(g.itm, f.itm);
  const char* shop = code_of(g.shm, f.shm);
  auto visit = [&](const Fsh2& p, const Fsh2* q) {
    if (q == nullptr) {
      fsh_first_period(c, p, item, shop);
    } else {
      fsh_next_period(c, p, *q, item, shop);
    }
    c.is(AT, p.fant, fant0);
    fsh2_fields(c, p, shop_kind);
  };
  const int last = walk_periods(c, AT, g.fsh2, f.topfsh2, ifsh, &Fsh2::fsh, visit);
  if (last >= 0) fsh_last_period(c, g.fsh2[last], item, shop);
}

struct FshOrderChains {
  bool dlm = false, rod = false, pln = false, opo = false, onh = false;
};

// The record's own fields and the chains it heads (those of `sound` are known
// to hold nothing to report).
void fsh_links(Chk& c, int ifsh, const FshOrderChains& sound) {
  G& g = c.g;
  const Fsh& f = g.fsh[ifsh];
  const Shm& s = g.shm[f.shm];
  c.range(AT, 0, f.daysplit, 1);
  if (c.in_or_none(AT, f.fls, g.fls.n) && f.fls != -1) {
    c.is(AT, g.fls[f.fls].fsh, ifsh);
  }
  if (c.in_or_none(AT, f.saf, g.saf.n) && f.saf != -1) {
    c.is(AT, g.saf[f.saf].fsh, ifsh);
    c.is(AT, g.saf[f.saf].tsh, -1);
  }
  if (!sound.dlm) {
    walk(c, AT, g.dlm, f.topdlm, &Dlm::nextfsh, [&](int, const Dlm& d) {
      c.is(AT, d.fsh, ifsh);
      c.is(AT, d.itm, f.itm);
    });
  }
  c.in_or_none(AT, f.topbom, g.bom.n);
  if (s.bm == 1 && f.topbom == -1) c.in(AT, f.topbom, g.bom.n);
  if (f.topbom != -1) c.is(AT, s.bm, 1);
  walk(c, AT, g.bom, f.topbom, &Bom::nextchild, [&](int, const Bom& b) {
    c.is(AT, b.oy, f.itm);
    c.is(AT, b.shm, f.shm);
  });
  if (!sound.rod) {
    walk(c, AT, g.rod, f.toprod, &Rod::next, [&](int, const Rod& r) { c.is(AT, r.fsh, ifsh); });
  }
  if (!sound.pln) {
    walk(c, AT, g.pln, f.toppln, &Pln::next, [&](int, const Pln& p) { c.is(AT, p.fsh, ifsh); });
  }
  if (!sound.opo) {
    walk(c, AT, g.opo, f.topopo, &Opo::next, [&](int, const Opo& o) { c.is(AT, o.fsh, ifsh); });
  }
  if (!sound.onh) {
    walk(c, AT, g.onh, f.toponh, &Onh::next, [&](int, const Onh& o) {
      c.is(AT, o.fsh, ifsh);
      c.is(AT, o.tsh, -1);
    });
  }
}

// Which of the supply-master, order and stock chains of the supply-shop
// infos are proven to hold nothing to report (those are not walked).
FshOrderChains fsh_order_chains(const G& g) {
  auto any = [](const auto&) { return true; };
  FshOrderChains s;
  s.dlm = owned_chains_sound(g.fsh, &Fsh::topdlm, g.dlm, &Dlm::nextfsh, &Dlm::fsh,
                             [&g](const Dlm& d) { return d.itm == g.fsh[d.fsh].itm; });
  s.rod = owned_chains_sound(g.fsh, &Fsh::toprod, g.rod, &Rod::next, &Rod::fsh, any);
  s.pln = owned_chains_sound(g.fsh, &Fsh::toppln, g.pln, &Pln::next, &Pln::fsh, any);
  s.opo = owned_chains_sound(g.fsh, &Fsh::topopo, g.opo, &Opo::next, &Opo::fsh, any);
  s.onh = owned_chains_sound(g.fsh, &Fsh::toponh, g.onh, &Onh::next, &Onh::fsh,
                             [](const Onh& o) { return o.tsh == -1; });
  return s;
}

int check_fsh(G& g, const ItemInfos& infos) {
  Chk c(g);
  const FshOrderChains sound = fsh_order_chains(g);
  for (int i = 0; i < g.fsh.n; ++i) {
    const Fsh& f = g.fsh[i];
    c.range(AT, 0, f.unreached, 1);
    if (f.unreached) continue;
    const bool item_ok = c.in(AT, f.itm, g.itm.n);
    const bool shop_ok = c.in(AT, f.shm, g.shm.n);
    c.in(AT, f.topfsh2, g.fsh2.n);
    if (!item_ok || !shop_ok) continue;
    const int kind = g.shm[f.shm].kind;
    if (kind == 1) fsh_children_used_here(c, infos, i);
    if (kind == 2) fsh_inout_against_tsh(c, infos, i);
    fsh_periods(c, i);
    fsh_links(c, i, sound);
  }
  return c.result();
}

// -------------------------------------------------------- 5 use-shop info

// A making shop: at least one parent of the item's rows (the shop's own rows
// when a BOM row names the shop, else the rows without shop) must be made at
// the same shop.
void tsh_parents_made_here(Chk& c, const ItemInfos& infos, int itsh) {
  G& g = c.g;
  const Tsh& t = g.tsh[itsh];
  const bool own = g.shm[t.shm].bm == 1;
  const int head = own ? t.topoyabom : g.itm[t.itm].topoyabom;
  c.in_or_none(AT, head, g.bom.n);
  int rows = 0;
  int made = 0;
  walk(c, kSilent, g.bom, head, &Bom::nextparent, [&](int, const Bom& b) {
    if (!own && b.shm != -1) return;
    ++rows;
    if (!g.itm.valid(b.oy)) return;
    const int f = infos.fsh.clean(b.oy) ? infos.fsh.at_shop(b.oy, t.shm)
                                        : find(c, AT, g.fsh, g.itm[b.oy].topfsh, &Fsh::nextitm,
                                               [&](const Fsh& x) { return x.shm == t.shm; });
    if (f >= 0) ++made;
  });
  if (rows == 0 || made > 0) return;
  c.found();
  const char* item = code_of(g.itm, t.itm);
  const char* shop = code_of(g.shm, t.shm);
  static ZBudget b0090, b0100;
  if (own) {
    if (b0090.take()) zrep(g, "zdchktbl 0090 (%s) (%s)\n", item, shop);
  } else {
    if (b0100.take()) zrep(g, "zdchktbl 0100 (%s) (%s)\n", item, shop);
  }
  zrep2(g,
        "使用先ショップ情報の品目(%s)ショップ(%s)"
        "の親品目の同ショップの供給ショップ情報が１つも存在しません。\n",
        item, shop);
}

// A warehouse: use-shop info where the first period of the item's supply-shop
// info at the same shop is out only.
void tsh_inout(Chk& c, const ItemInfos& infos, int itsh) {
  G& g = c.g;
  const Tsh& t = g.tsh[itsh];
  const int f = infos.fsh.clean(t.itm) ? infos.fsh.at_shop(t.itm, t.shm)
                                       : find(c, AT, g.fsh, g.itm[t.itm].topfsh, &Fsh::nextitm,
                                              [&](const Fsh& x) { return x.shm == t.shm; });
  if (f < 0 || !c.in(AT, g.fsh[f].topfsh2, g.fsh2.n)) return;
  const int k = g.fsh2[g.fsh[f].topfsh2].inout;
  c.range(AT, 0, k, 2);
  if (k != 1) return;
  c.found();
  const char* item = code_of(g.itm, t.itm);
  const char* shop = code_of(g.shm, t.shm);
  const int kind = g.shm[t.shm].kind;
  static ZBudget b0110;
  if (b0110.take()) zrep(g, "zdchktbl 0110 (%s) (%s) (%d) (%d: )\n", item, shop, kind, 1);
  zrep2(g,
        "品目(%s)ショップ(%s)ショップ区分(%d)入/出オンリー種別(%d:出オンリー)"
        "の使用先ショップ情報が存在します。\n",
        item, shop, kind, 1);
}

void tsh_links(Chk& c, int itsh) {
  G& g = c.g;
  const Tsh& t = g.tsh[itsh];
  if (c.in_or_none(AT, t.saf, g.saf.n) && t.saf != -1) {
    c.is(AT, g.saf[t.saf].tsh, itsh);
    c.is(AT, g.saf[t.saf].fsh, -1);
  }
  walk(c, AT, g.dlm, t.topdlm, &Dlm::nexttsh, [&](int, const Dlm& d) {
    c.is(AT, d.tsh, itsh);
    c.is(AT, d.itm, t.itm);
  });
  c.in_or_none(AT, t.topoyabom, g.bom.n);
  if (t.topoyabom != -1) c.is(AT, g.shm[t.shm].bm, 1);
  walk(c, AT, g.bom, t.topoyabom, &Bom::nextparent, [&](int, const Bom& b) {
    c.is(AT, b.ko, t.itm);
    c.is(AT, b.shm, t.shm);
  });
  walk(c, AT, g.fto, t.topfto, &Fto::next, [&](int, const Fto& f) { c.is(AT, f.tsh, itsh); });
  walk(c, AT, g.ubm, t.topnewubm, &Ubm::nextold, [&](int, const Ubm& u) {
    c.is(AT, u.olditm, t.itm);
    c.is(AT, u.shm, t.shm);
  });
  walk(c, AT, g.ubm, t.topoldubm, &Ubm::nextnew, [&](int, const Ubm& u) {
    c.is(AT, u.newitm, t.itm);
    c.is(AT, u.shm, t.shm);
  });
  walk(c, AT, g.onh, t.toponh, &Onh::next, [&](int, const Onh& o) {
    c.is(AT, o.tsh, itsh);
    c.is(AT, o.fsh, -1);
  });
}

int check_tsh(G& g, const ItemInfos& infos) {
  Chk c(g);
  for (int i = 0; i < g.tsh.n; ++i) {
    const Tsh& t = g.tsh[i];
    c.range(AT, 0, t.unreached, 1);
    if (t.unreached) continue;
    const bool item_ok = c.in(AT, t.itm, g.itm.n);
    const bool shop_ok = c.in(AT, t.shm, g.shm.n);
    if (!item_ok || !shop_ok) continue;
    const int kind = g.shm[t.shm].kind;
    if (kind == 1) {
      tsh_parents_made_here(c, infos, i);
    } else if (kind == 2) {
      tsh_inout(c, infos, i);
    } else {
      c.range(AT, 1, kind, 2);
    }
    tsh_links(c, i);
  }
  return c.result();
}

// --------------------------------------------------------- 6 supply masters

// The terms of a supply-master period or order-number entry.
void dlm_terms(Chk& c, int site, const DlmTerms& t) {
  c.rangef(site + 1, 0, t.ratio, 100);
  c.range(site + 2, 0, t.lotsplit, 1);
  c.range(site + 3, 0, t.capflag, 1);
  c.range(site + 4, 0, t.maxflag, 1);
  c.range(site + 5, 0, t.unalloc, 1);
  c.range(site + 6, 0, t.alloc_kind, 1);
  c.at_leastf(site + 7, 0, t.cumsup);
  c.below(site + 8, 0, t.inspbad, 100);
  c.at_least(site + 9, 0, t.rcvlt);
  if (t.rcvlt_kind == 0) {
    c.is(site + 10, t.rcvlt_clm, 0);
  } else if (t.rcvlt_kind != 2) {
    c.fail(site + 11, t.rcvlt_kind);
  }
  c.in(site + 12, t.rcvlt_clm, c.g.clm.n);
  c.is(site + 13, t.rcvlt_unit, 0);
}

// The supply master's item and its two infos with their shops.
void dlm_owner(Chk& c, int site, const Dlm& d) {
  G& g = c.g;
  c.in(site + 1, d.itm, g.itm.n);
  if (c.in(site + 2, d.fsh, g.fsh.n)) c.in(site + 3, g.fsh[d.fsh].shm, g.shm.n);
  if (c.in(site + 4, d.tsh, g.tsh.n)) c.in(site + 5, g.tsh[d.tsh].shm, g.shm.n);
}

// Item, use-shop and supply-shop codes of a supply master (empty when absent).
struct DlmCodes {
  const char* item;
  const char* use;
  const char* supply;
  DlmCodes(const G& g, const Dlm& d)
      : item(code_of(g.itm, d.itm)),
        use(code_of(g.shm, g.tsh.valid(d.tsh) ? g.tsh[d.tsh].shm : -1)),
        supply(code_of(g.shm, g.fsh.valid(d.fsh) ? g.fsh[d.fsh].shm : -1)) {}
};

// Supply-master periods may leave gaps but must not overlap (message 0120).
void dlm_overlap(Chk& c, const Dlm& m, int from, int to) {
  c.found();
  static ZBudget b0120;
  if (!b0120.take()) return;
  const DlmCodes k(c.g, m);
  Days d(c.g, from, to);
  ZMSG(c.g, "zdchktbl 0120 (%s) (%s) (%s) (%s..%s)\n",
       "供給マスタの品目(%s)使用ショップ(%s)供給ショップ(%s)"
       "の有効期間[%s～%s]のデータが重複しています。\n",
       k.item, k.use, k.supply, d.a, d.b);
}

int check_dlm(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.dlm.n; ++i) {
    if (i + kFetchAhead < g.dlm.n) {
      const Dlm& ahead = g.dlm[i + kFetchAhead];
      fetch(g.fsh, ahead.fsh);
      fetch(g.tsh, ahead.tsh);
      fetch(g.dlm2, ahead.topdlm2);
    }
    const Dlm& d = g.dlm[i];
    dlm_owner(c, AT, d);
    if (c.in_or_none(AT, d.dls, g.dls.n) && d.dls != -1) {
      c.is(AT, g.dls[d.dls].dlm, i);
    }
    walk(c, AT, g.fto, d.topfto, &Fto::nextdlm, [&](int, const Fto& f) { c.is(AT, f.dlm, i); });
    c.in_or_none(AT, d.topdlm2, g.dlm2.n);
    c.in_or_none(AT, d.topdlm3, g.dlm3.n);
    if (d.topdlm2 == -1 && d.topdlm3 == -1) c.fail(AT, -1);
    auto visit = [&](const Dlm2& p, const Dlm2* q) {
      check_follows(c, AT, p, q, [&](int from, int to) { dlm_overlap(c, d, from, to); });
      dlm_terms(c, AT, p.t);
    };
    walk_periods(c, AT, g.dlm2, d.topdlm2, i, &Dlm2::dlm, visit);
    walk(c, AT, g.dlm3, d.topdlm3, &Dlm3::next, [&](int, const Dlm3& e) {
      c.is(AT, e.dlm, i);
      c.in(AT, e.odm, g.odm.n);
      dlm_terms(c, AT, e.t);
    });
  }
  return c.result();
}

// ------------------------------------------------- 7, 8 lot grouping

// The fields of a production (receiving false) or receiving lot-grouping period.
void lot_fields(Chk& c, int site, const LotRule& p, bool receiving) {
  c.at_least(site + 1, 0, p.lotdays);
  if (!receiving) {
    c.range(site + 2, 0, p.day_typ, 1);
  } else if (p.day_typ == 0) {
    c.is(site + 3, p.day_clm, 0);
  } else if (p.day_typ != 2) {
    c.fail(site + 4, p.day_typ);
  }
  c.in(site + 5, p.day_clm, c.g.clm.n);
  c.at_leastf(site + 6, 0, p.lotsize);
  c.at_leastf(site + 7, 0, p.lotmin);
  if (p.lotmax > 0) {
    c.at_leastf(site + 8, p.lotmin, p.lotmax);
  } else {
    c.at_leastf(site + 9, 0, p.lotmax);  // 0: no maximum
  }
  c.range_always(site + 10, 0, p.base_typ, 4);
  if (p.base_typ == 1) {
    c.range(site + 11, 1, p.base_day, 31);
  } else if (p.base_typ == 3) {
    c.range(site + 12, 1, p.base_day, 7);
  } else {
    c.is(site + 13, p.base_day, 0);
  }
  c.range(site + 14, 0, p.tehai_typ, 1);
  c.range(site + 15, 0, p.yend_typ, 1);
  c.range(site + 16, 0, p.yend_rtyp, 1);
  c.range(site + 17, 0, p.eqsplit, 1);
}

// Lot-grouping periods may leave gaps but must not overlap (messages 0130 and 0140).
void fls_overlap(Chk& c, const char* item, const char* shop, int from, int to) {
  c.found();
  static ZBudget b0130;
  if (!b0130.take()) return;
  Days d(c.g, from, to);
  ZMSG(c.g, "zdchktbl 0130 (%s) (%s) (%s..%s)\n",
       "製造ロットまとめの品目(%s)供給ショップ(%s)"
       "の有効期間[%s～%s]のデータが重複しています。\n",
       item, shop, d.a, d.b);
}

void dls_overlap(Chk& c, const Dlm& m, int from, int to) {
  c.found();
  static ZBudget b0140;
  if (!b0140.take()) return;
  const DlmCodes k(c.g, m);
  Days d(c.g, from, to);
  ZMSG(c.g, "zdchktbl 0140 (%s) (%s) (%s) (%s..%s)\n",
       "入荷ロットまとめの品目(%s)使用ショップ(%s)供給ショップ(%s)"
       "の有効期間[%s～%s]のデータが重複しています。\n",
       k.item, k.use, k.supply, d.a, d.b);
}

int check_fls(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.fls.n; ++i) {
    const Fls& h = g.fls[i];
    const char* item = "";
    const char* shop = "";
    if (c.in(AT, h.fsh, g.fsh.n)) {
      const Fsh& f = g.fsh[h.fsh];
      c.in(AT, f.itm, g.itm.n);
      c.in(AT, f.shm, g.shm.n);
      item = code_of(g.itm, f.itm);
      shop = code_of(g.shm, f.shm);
    }
    auto visit = [&](const LotRule& p, const LotRule* q) {
      check_follows(c, AT, p, q, [&](int from, int to) { fls_overlap(c, item, shop, from, to); });
      lot_fields(c, AT, p, false);
    };
    walk_periods(c, AT, g.fls2, h.topfls2, i, &LotRule::head, visit);
  }
  return c.result();
}

int check_dls(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.dls.n; ++i) {
    const Dls& h = g.dls[i];
    const Dlm none;
    const bool master_ok = c.in(AT, h.dlm, g.dlm.n);
    if (master_ok) dlm_owner(c, AT, g.dlm[h.dlm]);
    const Dlm& master = master_ok ? g.dlm[h.dlm] : none;
    auto visit = [&](const LotRule& p, const LotRule* q) {
      check_follows(c, AT, p, q, [&](int from, int to) { dls_overlap(c, master, from, to); });
      lot_fields(c, AT, p, true);
    };
    walk_periods(c, AT, g.dls2, h.topdls2, i, &LotRule::head, visit);
  }
  return c.result();
}

// ------------------------------------------------------------ 9 capacity

// Capacity periods cover the plan: a missing start (message 0170), a gap
// (0150) and a missing end (0180) are messages only; an overlap (0160) is
// also a CHK.
void cap_first_period(Chk& c, const Cap& p, const char* code) {
  G& g = c.g;
  if (p.bgn == 0) return;
  c.found();
  static ZBudget b0170;
  Days d(g, 0, p.bgn - 1LL);
  if (!b0170.take()) return;
  ZMSG(g, "zdchktbl 0170 (%s) (%s..%s)\n",
       "能力マスタの能力コード(%s)の有効期間[%s～%s]のデータが抜けています。\n", code, d.a, d.b);
}

void cap_next_period(Chk& c, const Cap& p, const Cap& q, const char* code) {
  G& g = c.g;
  if (p.bgn > q.end + 1LL) {
    c.found();
    static ZBudget b0150;
    Days d(g, q.end + 1LL, p.bgn - 1LL);
    if (b0150.take()) {
      ZMSG(g, "zdchktbl 0150 (%s) (%s..%s)\n",
           "能力マスタの能力コード(%s)の有効期間[%s～%s]のデータが抜けています。\n", code, d.a,
           d.b);
    }
  }
  check_follows(c, AT, p, &q, [&](int from, int to) {
    c.found();
    static ZBudget b0160;
    Days d(g, from, to);
    if (!b0160.take()) return;
    ZMSG(g, "zdchktbl 0160 (%s) (%s..%s)\n",
         "能力マスタの能力コード(%s)の有効期間[%s～%s]のデータが重複しています。\n", code, d.a,
         d.b);
  });
}

void cap_last_period(Chk& c, const Cap& p, const char* code) {
  G& g = c.g;
  if (p.end == g.endtd) return;
  c.found();
  static ZBudget b0180;
  Days d(g, p.end + 1LL, g.endtd);
  if (!b0180.take()) return;
  ZMSG(g, "zdchktbl 0180 (%s) (%s..%s)\n",
       "能力マスタの能力コード(%s)の有効期間[%s～%s]のデータが抜けています。\n", code, d.a, d.b);
}

int check_cpm(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.cpm.n; ++i) {
    const char* code = code_of(g.cpm, i);
    auto visit = [&](const Cap& p, const Cap* q) {
      if (q == nullptr) {
        cap_first_period(c, p, code);
      } else {
        cap_next_period(c, p, *q, code);
      }
      c.rangef(AT, 0, p.regular, 1440);
      c.rangef(AT, 0, p.overtime, 1440);
    };
    const int last = walk_periods(c, AT, g.cap, g.cpm[i].topcap, i, &Cap::cpm, visit);
    if (last >= 0) cap_last_period(c, g.cap[last], code);
  }
  return c.result();
}

// ---------------------------------------------------------- 10 transport

void tpm2_fields(Chk& c, const Tpm2& p) {
  c.at_least(AT, 0, p.trlt);
  c.at_least(AT, 0, p.purlt);
  c.is(AT, p.trlt_unit, 0);
  c.is(AT, p.purlt_unit, 0);
  c.in(AT, p.trlt_clm, c.g.clm.n);
  c.in(AT, p.purlt_clm, c.g.clm.n);
  if (p.trlt_kind == 0) {
    c.is(AT, p.trlt_clm, 0);
  } else if (p.trlt_kind != 2 && p.trlt_kind != 3) {
    c.fail(AT, p.trlt_kind);
  }
  if (p.purlt_kind == 0) {
    c.is(AT, p.purlt_clm, 0);
  } else if (p.purlt_kind != 2) {
    c.fail(AT, p.purlt_kind);
  }
}

// Transport periods may leave gaps but must not overlap (message 0190).
void tpm_overlap(Chk& c, const char* use, const char* supply, int from, int to) {
  c.found();
  static ZBudget b0190;
  if (!b0190.take()) return;
  Days d(c.g, from, to);
  ZMSG(c.g, "zdchktbl 0190 (%s) (%s) (%s..%s)\n",
       "輸送マスタの使用ショップ(%s)供給ショップ(%s)"
       "の有効期間[%s～%s]のデータが重複しています。\n",
       use, supply, d.a, d.b);
}

int check_tpm(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.tpm.n; ++i) {
    const Tpm& t = g.tpm[i];
    c.in(AT, t.dst, g.shm.n);
    c.in(AT, t.src, g.shm.n);
    const char* use = code_of(g.shm, t.dst);
    const char* supply = code_of(g.shm, t.src);
    auto visit = [&](const Tpm2& p, const Tpm2* q) {
      check_follows(c, AT, p, q, [&](int from, int to) { tpm_overlap(c, use, supply, from, to); });
      tpm2_fields(c, p);
    };
    walk_periods(c, AT, g.tpm2, t.toptpm2, i, &Tpm2::tpm, visit);
  }
  return c.result();
}

// ------------------------------------------------------- 11 to 14 groups

int check_grm(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.grm.n; ++i) {
    const Grm& m = g.grm[i];
    c.is(AT, m.kind, 0);
    c.range(AT, 0, m.loadkind, 1);
    c.range(AT, 0, m.kuzusi, 1);
    walk(c, AT, g.igm, m.topigm, &Igm::nextgrm, [&](int, const Igm& x) { c.is(AT, x.grm, i); });
    walk(c, AT, g.sgm, m.topsgm, &Sgm::nextgrm, [&](int, const Sgm& x) { c.is(AT, x.grm, i); });
  }
  return c.result();
}

int check_igm(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.igm.n; ++i) {
    const Igm& m = g.igm[i];
    c.in(AT, m.itm, g.itm.n);
    c.in(AT, m.grm, g.grm.n);
    c.range(AT, 0, m.prio, 9999999);
    walk(c, AT, g.isg, m.topisg, &Isg::nextigm, [&](int, const Isg& x) {
      c.is(AT, x.igm, i);
      c.is(AT, x.grm, m.grm);
      c.is(AT, x.itm, m.itm);
    });
  }
  return c.result();
}

int check_sgm(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.sgm.n; ++i) {
    const Sgm& m = g.sgm[i];
    c.in(AT, m.shm, g.shm.n);
    c.in(AT, m.grm, g.grm.n);
    c.range(AT, 0, m.prio, 9999999);
    walk(c, AT, g.isg, m.topisg, &Isg::nextsgm, [&](int, const Isg& x) {
      c.is(AT, x.sgm, i);
      c.is(AT, x.grm, m.grm);
      c.is(AT, x.shm, m.shm);
    });
  }
  return c.result();
}

int check_isg(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.isg.n; ++i) {
    const Isg& m = g.isg[i];
    c.in(AT, m.itm, g.itm.n);
    c.in(AT, m.shm, g.shm.n);
    c.in(AT, m.grm, g.grm.n);
    c.in(AT, m.sgm, g.sgm.n);
    c.in(AT, m.igm, g.igm.n);
    c.range(AT, 0, m.prio, 9999999);
  }
  return c.result();
}

// ------------------------------------------------------ 15 use-up rows

int check_ubm(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.ubm.n; ++i) {
    const Ubm& u = g.ubm[i];
    c.range(AT, 0, u.unreached, 1);
    if (u.unreached) continue;
    c.in_or_none(AT, u.shm, g.shm.n);
    const bool new_ok = c.in(AT, u.newitm, g.itm.n);
    const bool old_ok = c.in(AT, u.olditm, g.itm.n);
    c.at_leastf(AT, 0.00001, u.inzu);
    c.is(AT, u.oldkind, 0);
    if (u.shm != -1 || !new_ok || !old_ok) continue;
    // Wherever the old item is used at a making shop, the new item must be too.
    walk(c, kSilent, g.tsh, g.itm[u.olditm].toptsh, &Tsh::nextitm, [&](int, const Tsh& t) {
      if (!c.in(AT, t.shm, g.shm.n)) return;
      const Shm& s = g.shm[t.shm];
      if (s.kind != 1) return;
      const int n = find(c, kSilent, g.tsh, s.toptsh, &Tsh::nextshm,
                         [&](const Tsh& x) { return x.itm == u.newitm; });
      c.in(AT, n, g.tsh.n);
    });
  }
  return c.result();
}

// ------------------------------------------------------------ 16 BOM rows

// The time offset of row b against the lead time of supply-shop info ifsh in
// the period that holds the row's start day: a longer offset is message 0200.
void offset_test(Chk& c, int site, const Bom& b, int ifsh) {
  G& g = c.g;
  const Fsh& f = g.fsh[ifsh];
  c.in(site + 1, f.shm, g.shm.n);
  const int hold = find(c, kSilent, g.fsh2, f.topfsh2, &Fsh2::next,
                        [&](const Fsh2& p) { return p.end >= b.bgn; });
  if (hold < 0) {
    c.fail(site + 2, b.bgn);
    return;
  }
  const Fsh2& p = g.fsh2[hold];
  if (p.bgn > b.bgn) {  // the start day lies in a gap between periods
    c.range(site + 3, p.bgn, b.bgn, p.end);
    return;
  }
  if (static_cast<double>(b.mv_tim) <= p.stdlt) return;
  c.found();
  static ZBudget b0200;
  if (!b0200.take()) return;
  const char* child = code_of(g.itm, b.ko);
  const char* parent = code_of(g.itm, b.oy);
  const char* shop = code_of(g.shm, f.shm);
  ZMSG(g, "zdchktbl 0200 (%s) (%d) (%s) (%s) (%g)\n",
       "部品表の子品目(%s)の手番ずらし(%d)"
       "は親品目(%s)ショップ(%s)のリードタイム(%g)を超えています\n",
       child, b.mv_tim, parent, shop, p.stdlt);
}

int check_bom(G& g, const ItemInfos& infos) {
  Chk c(g);
  for (int i = 0; i < g.bom.n; ++i) {
    if (i + kFetchAhead < g.bom.n) {
      const Bom& ahead = g.bom[i + kFetchAhead];
      if (ahead.shm == -1) {
        fetch(g.itm, ahead.ko);
      } else if (g.itm.valid(ahead.ko)) {
        infos.tsh.fetch_run(ahead.ko);
      }
    }
    const Bom& b = g.bom[i];
    c.range(AT, 0, b.unreached, 1);
    if (b.unreached) continue;
    const bool shop_ok = c.in_or_none(AT, b.shm, g.shm.n);
    const bool parent_ok = c.in(AT, b.oy, g.itm.n);
    const bool child_ok = c.in(AT, b.ko, g.itm.n);
    c.at_leastf(AT, 0.00001, b.inzu);
    c.below(AT, 0, b.kobadr, 100);
    c.range(AT, 0, b.mv_typ, 1);
    c.is(AT, b.mv_unit, 0);
    c.range(AT, 0, b.bgn, b.end);
    c.range(AT, b.bgn, b.end, g.endtd);
    c.range(AT, 0, b.useup, 1);
    if (!shop_ok || !parent_ok || !child_ok) continue;
    if (b.shm == -1) {
      if (b.mv_tim > 0) {
        auto test = [&](int f) { offset_test(c, AT, b, f); };
        if (infos.fsh.packed()) {
          infos.fsh.each(b.oy, test);
        } else {
          walk(c, kSilent, g.fsh, g.itm[b.oy].topfsh, &Fsh::nextitm,
               [&](int f, const Fsh&) { test(f); });
        }
      }
      if (b.useup == 1) {
        c.in(AT, g.itm[b.ko].topnewubm, g.ubm.n);
      } else if (b.useup == 0) {
        c.is(AT, g.itm[b.ko].topnewubm, -1);
      }
      continue;
    }
    c.is(AT, g.shm[b.shm].bm, 1);
    const int t =
        infos.tsh.clean(b.ko) ? infos.tsh.at_shop(b.ko, b.shm) : zfGetTsh(g, b.ko, b.shm, -1);
    const bool tsh_ok = c.in_always(AT, t, g.tsh.n);
    if (b.mv_tim > 0) {
      const int f =
          infos.fsh.clean(b.oy) ? infos.fsh.at_shop(b.oy, b.shm) : zfGetFsh(g, b.oy, b.shm, -1);
      if (c.in_always(AT, f, g.fsh.n)) offset_test(c, AT, b, f);
    }
    if (!tsh_ok) continue;
    if (b.useup == 1) {
      c.in(AT, g.tsh[t].topnewubm, g.ubm.n);
    } else {
      c.is(AT, g.tsh[t].topnewubm, -1);
    }
  }
  return c.result();
}

// -------------------------------------------------- 17 to 23 stock, orders

// Stock and safety stock belong to a use-shop info or, without one, to a
// supply-shop info.
void check_owner_info(Chk& c, int tsh, int fsh) {
  c.in_or_none(AT, tsh, c.g.tsh.n);
  c.in_or_none(AT, fsh, c.g.fsh.n);
  if (tsh != -1) {
    c.is(AT, fsh, -1);
  } else {
    c.in(AT, fsh, c.g.fsh.n);
  }
}

int check_onh(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.onh.n; ++i) {
    const Onh& o = g.onh[i];
    check_owner_info(c, o.tsh, o.fsh);
    c.range(AT, 0, o.expiry, g.endtd);
    c.at_leastf(AT, 0.00001, o.qty);
    c.isf(AT, o.rest, o.qty);
  }
  return c.result();
}

int check_saf(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.saf.n; ++i) {
    const Saf& s = g.saf[i];
    check_owner_info(c, s.tsh, s.fsh);
    c.range(AT, 1, s.method, 2);
    c.at_least(AT, 0, s.shiftdays);
    c.in(AT, s.shift_clm, g.clm.n);
    c.range(AT, 0, s.shift_kind, 1);
    if (s.shift_kind == 0) c.is(AT, s.shift_clm, 0);
    c.at_leastf(AT, 0.00001, s.qty);
  }
  return c.result();
}

int check_odm(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.odm.n; ++i) {
    const Odm& o = g.odm[i];
    c.range(AT, -1, o.kind, 4);
    if (o.kind == 0) c.fail(AT, o.kind);
    if (o.kind == kOdmFromtomOnly) {
      c.is(AT, o.pos, -1);
    } else if (o.kind == kOdmRod || o.kind == kOdmPln) {
      c.in(AT, o.pos, o.kind == kOdmRod ? g.rod.n : g.pln.n);
      c.range(AT, 0, o.prio, 9999999);
      c.range(AT, 0, o.nosup, 1);
    } else if (o.kind == kOdmFto || o.kind == kOdmOpo) {
      c.in(AT, o.pos, o.kind == kOdmFto ? g.fto.n : g.opo.n);
      c.is(AT, o.prio, 0);
      c.is(AT, o.nosup, 0);
    }
  }
  return c.result();
}

int check_rod(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.rod.n; ++i) {
    const Rod& r = g.rod[i];
    const bool odm_ok = c.in(AT, r.odm, g.odm.n);
    c.in(AT, r.fsh, g.fsh.n);
    if (odm_ok) {
      c.is(AT, g.odm[r.odm].pos, i);
      c.is(AT, g.odm[r.odm].kind, kOdmRod);
    }
    c.at_leastf(AT, 0.00001, r.inzu);
    c.range(AT, 0, r.due, g.endtd);
    if (odm_ok) {
      c.is(AT, r.prio, g.odm[r.odm].prio);
      c.is(AT, r.nosup, g.odm[r.odm].nosup);
    }
    c.range(AT, 0, r.lotfc, 1);
    c.is(AT, r.done, 0);
  }
  return c.result();
}

int check_pln(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.pln.n; ++i) {
    const Pln& p = g.pln[i];
    const bool odm_ok = c.in(AT, p.odm, g.odm.n);
    c.in(AT, p.fsh, g.fsh.n);
    if (odm_ok) {
      c.is(AT, g.odm[p.odm].pos, i);
      c.is(AT, g.odm[p.odm].kind, kOdmPln);
    }
    c.at_leastf(AT, 0.00001, p.inzu);
    c.range(AT, 0, p.due, g.endtd);
    if (odm_ok) {
      c.is(AT, p.prio, g.odm[p.odm].prio);
      c.is(AT, p.nosup, g.odm[p.odm].nosup);
    }
    c.is(AT, p.done, 0);
    c.range(AT, p.due, p.expiry, g.endtd);
  }
  return c.result();
}

int check_fto(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.fto.n; ++i) {
    const Fto& f = g.fto[i];
    const bool odm_ok = c.in(AT, f.odm, g.odm.n);
    c.in(AT, f.tsh, g.tsh.n);
    c.in(AT, f.dlm, g.dlm.n);
    if (odm_ok) {
      c.is(AT, g.odm[f.odm].pos, i);
      c.is(AT, g.odm[f.odm].kind, kOdmFto);
    }
    c.at_leastf(AT, 0.00001, f.inzu);
    c.range(AT, 0, f.iday, g.endtd);
    c.range(AT, -1, f.oday, f.iday);
    c.range(AT, static_cast<long long>(f.iday) + 1, f.expiry, g.endtd);
    if (odm_ok) {
      c.is(AT, g.odm[f.odm].prio, 0);
      c.is(AT, g.odm[f.odm].nosup, 0);
    }
    c.is(AT, f.done, 0);
  }
  return c.result();
}

int check_opo(G& g, const ItemInfos&) {
  Chk c(g);
  for (int i = 0; i < g.opo.n; ++i) {
    const Opo& o = g.opo[i];
    const bool odm_ok = c.in(AT, o.odm, g.odm.n);
    c.in(AT, o.fsh, g.fsh.n);
    if (odm_ok) {
      c.is(AT, g.odm[o.odm].pos, i);
      c.is(AT, g.odm[o.odm].kind, kOdmOpo);
    }
    c.at_leastf(AT, 0.00001, o.inzu);
    c.range(AT, 0, o.due, g.endtd);
    c.range(AT, -1, o.relday, o.due);
    c.range(AT, 0, o.fday, g.endtd);
    c.range(AT, -1, o.sday, o.fday);
    c.range(AT, 0, o.ftime, 1440);
    c.range(AT, 0, o.stime, 1440);
    if (o.sday == -1) c.is(AT, o.stime, 0);
    c.range(AT, static_cast<long long>(o.fday) + 1, o.expiry, g.endtd);
    if (odm_ok) {
      c.is(AT, g.odm[o.odm].prio, 0);
      c.is(AT, g.odm[o.odm].nosup, 0);
    }
    c.is(AT, o.done, 0);
  }
  return c.result();
}

using Check = int (*)(G&, const ItemInfos&);
constexpr Check kChecks[] = {
    check_org, check_itm, check_shm, check_fsh, check_tsh, check_dlm, check_fls, check_dls,
    check_cpm, check_tpm, check_grm, check_igm, check_sgm, check_isg, check_ubm, check_bom,
    check_onh, check_saf, check_odm, check_rod, check_pln, check_fto, check_opo,
};

}  // namespace

int zdchktbl(G& g) {
  const ItemInfos infos(g);
  int rc = 0;
  for (const Check check : kChecks) {
    if (int r = check(g, infos); r != 0) rc = r;
  }
  return rc;
}
