// Record layouts of every table of the planning data object and of the
// pegging work object. Fields are in record order; the trailing comment gives
// the caption (the name used by the table dumps and messages) and the meaning.
// Links are 32-bit indexes, -1 for none; days are serial days, -1 for none.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------- day table
struct Cal {
  int32_t y = 0;      // year offset from g.year0
  int8_t m = 0;       // month 1..12
  int8_t d = 0;       // day 1..31
  char text[9] = {};  // "yyyymmdd"
};

// ------------------------------------------------------------------ masters
struct Clm {
  const char* code = "";   // カレンダコード (hash key copy)
  uint8_t* day = nullptr;  // 稼働日、休日: g.endtd + 1 flags, 1 working day, 0 holiday
};

struct Org {
  const char* code = "";  // 組織コード
  const char* name = "";  // 組織名称
  int32_t yearend = 0;    // 年度末日付 month * 100 + day
  int32_t seasons = 0;    // 期末回数
  int8_t kind = 0;        // 組織種別 1..2
  int32_t topshm = -1;    // 先頭のショップ
};

struct Itm {
  const char* code = "";   // 品目コード (hash key copy)
  const char* name = "";   // 品目名称 (string pool 0)
  int32_t rnd_digits = 0;  // 数量まるめ桁数 0..8
  int32_t order = 0;       // 順序付け優先順位
  int8_t rnd_kind = 0;     // 数量まるめ種別 0 up, 1 half up, 2 down
  int8_t lotfc_off = 0;    // ロットまとめ抑止無効フラグ
  int8_t unreached = 0;    // no order reaches the item
  int32_t shelf = 0;       // 使用期限日数 shelf life in days
  int32_t attr[5] = {};    // 属性１..属性５ (stored only)
  int32_t ordpos = -1;     // item order position (item ordering)
  int32_t topkobom = -1;   // 先頭の子部品表: BOM rows without shop with this item as parent
  int32_t topoyabom = -1;  // 先頭の親部品表: BOM rows without shop with this item as child
  int32_t topnewubm =
      -1;  // 先頭の新品目ユースアップ部品表: use-up rows without shop with this item as old item
  int32_t topoldubm =
      -1;  // 先頭の旧品目ユースアップ部品表: use-up rows without shop with this item as new item
  int32_t topfsh = -1;  // 先頭の供給元ショップ情報
  int32_t toptsh = -1;  // 先頭の使用ショップ情報
  int32_t topigm = -1;  // first item-group member
};

struct Cpm {
  const char* code = "";  // 能力コード
  int32_t topcap = -1;    // 先頭の能力
};

struct Cap {
  int32_t cpm = -1;     // 能力コード (index)
  int32_t bgn = -1;     // 有効開始日
  int32_t end = -1;     // 有効終了日
  double regular = 0;   // 定時能力 per day
  double overtime = 0;  // 残業能力 per day
  int32_t next = -1;    // 同一能力コードの次の能力
  int32_t prev = -1;    // previous period (set by the load-time sort)
};

struct Shm {
  const char* code = "";     // ショップコード
  const char* name = "";     // ショップ名称
  int8_t kind = 0;           // ショップ区分 1 making, 2 warehouse, 3 vendor
  int8_t kuzusi = 0;         // 山崩し種別 0 none, 1 backward, 2 forward
  int8_t bm = 0;             // ＢＭ区分: a BOM row names the shop
  int8_t orgkind = 0;        // 組織種別
  int8_t interrupt = 0;      // 割込み可能種別 0..2
  int8_t kodate_sel = 0;     // 子品目要求日選択種別 0..1
  int8_t unreached = 0;      // no reached supply-shop or use-shop info at the shop
  int32_t nofwd = 0;         // 前倒し禁止日数
  int32_t yearend = 0;       // 年度末日付
  int32_t seasons = 0;       // 期末回数
  int32_t attr[3] = {};      // 属性１..属性３
  int32_t kimatu_first = 0;  // first period end in g.kimatu
  int32_t kimatu_last = -1;  // last period end in g.kimatu
  int32_t clm = -1;          // カレンダコード (index)
  int32_t cpm = -1;          // 能力コード (index), -1 none
  // Capacity and load of a shop with a capacity code: the start of its row of
  // g.endtd + 1 days in g.capa and in g.fuka (-1 without a code), and the
  // latest finish day of its open production orders booked into the load.
  int32_t capa_row = -1;
  int32_t fuka_row = -1;
  int32_t opo_fday = -1;
  // Transport-step memory of the shop as a use shop.
  int32_t wtpm2 = -1;  // transport period row to start the next search from
  int32_t widay = 0;   // receipt day last looked up
  int32_t woday = 0;   // issue day found for it
  // Work fields of the requirement steps (allocation, use-shop time lag).
  int32_t wrow = -1;        // period row cursor
  int32_t wday = -1;        // day last looked up
  int32_t wres = 0;         // result found for it
  double dwk1 = 0;          // allocation work value
  double dwk2 = 0;          // allocation work value: ratio or maximum of the current window
  double dwk3 = 0;          // allocation work value: yield factor
  double dwk4 = 0;          // allocation work value: cumulative supply
  double dwk5 = 0;          // allocation work value: balance
  int32_t topfsh = -1;      // 先頭の供給元ショップ
  int32_t toptsh = -1;      // 先頭の使用ショップ
  int32_t toptpm_dst = -1;  // 先頭の供給元輸送マスタ(このショップが使用先)
  int32_t toptpm_src = -1;  // 先頭の使用先輸送マスタ(このショップが供給元)
  int32_t topsgm = -1;      // 先頭のショップグループ
  int32_t nextorg = -1;     // 同一組織次ショップ
};

// ---------------------------------------------------------- supply network
struct Fsh {
  int32_t itm = -1;      // K品目コード
  int32_t shm = -1;      // K供給元ショップコード
  int32_t fls = -1;      // 製造ロットまとめ情報
  int32_t saf = -1;      // 安全在庫情報
  int32_t prio = 0;      // 優先順位 (of the period containing g.today)
  int32_t wk = 0;        // work field
  int8_t daysplit = 0;   // 日またがりロット分割指定フラグ
  int8_t unreached = 0;  // the item is not reached
  int32_t topdlm = -1;   // 先頭の供給マスタ
  int32_t topbom = -1;   // 先頭の子部品表 (BOM rows of the item as parent at the shop)
  int32_t toprod = -1;   // 先頭の受注オーダ情報(納期日順)
  int32_t toppln = -1;   // 先頭の見込み生産(MPS)(納期日順)
  int32_t topopo = -1;   // 先頭の製造オーダ(納期日順)
  int32_t toponh = -1;   // 先頭の在庫
  int32_t nextitm = -1;  // 同一品目次の供給元ショップ
  int32_t nextshm = -1;  // 同一供給元ショップ次の品目
  int32_t topfsh2 = -1;  // 先頭の供給元ショップ情報（期間別）
  int32_t frp1 = -1;     // 通算日別先頭のFRP1 (head)
  int32_t frp1t = -1;    // FRP1 tail
  int32_t frp2 = -1;     // 通算日別先頭のFRP2 (head of the due chain)
  int32_t frp2t = -1;    // FRP2 due-chain tail
  int32_t rfrp2 = -1;    // FRP2 release-chain head
  int32_t rfrp2t = -1;   // FRP2 release-chain tail
};

struct Fsh2 {
  int32_t fsh = -1;        // K供給元ショップ情報
  int32_t bgn = -1;        // K有効開始日
  int32_t end = -1;        // 有効終了日
  int8_t fant = 0;         // ファントム品目識別フラグ
  double badr = 0;         // 不良率 percent
  double stdlt = 0;        // 標準LT days
  double varlt = 0;        // 変動LT days per unit
  int8_t lt_kind = 0;      // 標準LT種別 0 calendar days, 1 working days
  int32_t lt_clm = -1;     // 標準LTで使用するカレンダ
  int8_t lt_rnd = 0;       // 標準LTまるめ種別 0 up, 1 half up, 2 down
  double stdwork = 0;      // 標準作業時間
  double cycle = 0;        // サイクルタイム
  double unit = 0;         // 単位個数
  int32_t wk = 0;          // work field
  int8_t kodate_kind = 0;  // 子品目要求日種別 0..2
  int32_t fwddays = 0;     // 前倒し可能日数
  int8_t inout = 0;        // 入/出オンリー種別 0..2
  int32_t next = -1;       // 同一供給元ショップ情報次の開始日
  int32_t prev = -1;       // previous period
};

struct Tsh {
  int32_t itm = -1;        // K品目コード
  int32_t shm = -1;        // K使用ショップコード
  int32_t saf = -1;        // 安全在庫情報
  int32_t topdlm = -1;     // 先頭の供給マスタ
  int32_t topfto = -1;     // 先頭の入出庫予定
  int32_t lastfto = -1;    // 最後の入出庫予定
  int32_t topoyabom = -1;  // 先頭の親部品表 (BOM rows at the shop with this item as child)
  int32_t topnewubm =
      -1;  // 先頭の新品目ユースアップ部品表 (use-up rows at the shop, this item old)
  int32_t topoldubm =
      -1;  // 先頭の旧品目ユースアップ部品表 (use-up rows at the shop, this item new)
  int32_t toponh = -1;   // 先頭の在庫
  int32_t nextitm = -1;  // 同一品目次の使用ショップ
  int32_t nextshm = -1;  // 同一使用ショップ次の品目
  int32_t trp1 = -1;     // 通算日別先頭のTRP1 (head)
  int32_t trp2 = -1;     // 通算日別先頭のTRP2 (head)
  int32_t trp1t = -1;    // TRP1 tail
  int32_t trp2t = -1;    // TRP2 tail
  int32_t wk = 0;        // work field
  int8_t unreached = 0;  // the item is not reached
};

struct Dlm {
  int32_t itm = -1;      // K品目コード
  int32_t fsh = -1;      // K供給ショップ情報
  int32_t tsh = -1;      // K使用ショップ情報
  int32_t dls = -1;      // 供給ロットまとめ情報
  int32_t nextfsh = -1;  // 同一品目+供給ショップ次の供給マスタ
  int32_t nexttsh = -1;  // 同一品目+使用ショップ次の供給マスタ
  int32_t topdlm2 = -1;  // 先頭の供給マスタ（期間別）
  int32_t topdlm3 = -1;  // 先頭の供給マスタ（製番別）
  int32_t topfto = -1;   // 先頭の入出庫予定(出庫日順)
  int32_t ddrp1 = -1;    // DRP1 required-day chain head
  int32_t ddrp1t = -1;   // DRP1 required-day chain tail
  int32_t idrp1 = -1;    // DRP1 receipt-day chain head
  int32_t idrp1t = -1;   // DRP1 receipt-day chain tail
  int32_t idrp2 = -1;    // DRP2 receipt-day chain head
  int32_t idrp2t = -1;   // DRP2 receipt-day chain tail
  int32_t odrp2 = -1;    // DRP2 issue-day chain head
  int32_t odrp2t = -1;   // DRP2 issue-day chain tail
};

// Fields shared by the period rows and the order-number entries of a supply master.
struct DlmTerms {
  double maxq = 0;        // 最大数量
  double ratio = 0;       // 配分率 percent
  int8_t lotsplit = 0;    // ロット分割フラグ
  int8_t capflag = 0;     // 能力考慮フラグ
  int8_t maxflag = 0;     // 最大数量考慮フラグ
  int8_t unalloc = 0;     // 未引当在庫考慮フラグ
  int8_t alloc_kind = 0;  // 配分種別
  double cumsup = 0;      // 累計供給数
  double inspbad = 0;     // 入庫検査不良率
  int32_t rcvlt = 0;      // 入庫処理LT days
  int8_t rcvlt_kind = 0;  // 入庫処理ＬＴ種別 0 calendar days, 2 working days of the use shop
  int32_t rcvlt_clm = -1;  // 入庫処理ＬＴで使用するカレンダ
  int8_t rcvlt_unit = 0;   // 入庫処理ＬＴ単位
};

struct Dlm2 {
  int32_t dlm = -1;   // K供給マスタ情報
  int32_t bgn = -1;   // K有効開始日
  int32_t end = -1;   // 有効終了日
  int32_t wk = 0;     // work field
  DlmTerms t;         // 最大数量 .. 入庫処理ＬＴ単位
  int32_t next = -1;  // 同一供給マスタ次の開始日
  int32_t prev = -1;  // previous period
};

struct Dlm3 {
  int32_t dlm = -1;   // K供給マスタ情報
  int32_t odm = -1;   // K製番／受注オーダＮｏ
  DlmTerms t;         // 最大数量 .. 入庫処理ＬＴ単位
  int32_t next = -1;  // 同一供給マスタ次の製番
};

struct Tpm {
  int32_t dst = -1;      // K使用先ショップコード (destination)
  int32_t src = -1;      // K供給元ショップコード (source)
  int32_t toptpm2 = -1;  // 先頭の輸送マスタ（期間別）
  int32_t nextdst = -1;  // 同一使用先ショップ次の供給元輸送マスタ
  int32_t nextsrc = -1;  // 同一供給元ショップ次の使用先輸送マスタ
};

// A slot of the transport-master lookup by (source shop, destination shop):
// tpm -1 is a free slot.
struct TpmPair {
  int32_t src = -1;
  int32_t dst = -1;
  int32_t tpm = -1;
};

// The route of a supply master for the transport step: its use shop and the
// first period row of the transport master from its supplying shop to that
// shop (-1 for none).
struct DlmRoute {
  int32_t use = -1;
  int32_t toptpm2 = -1;
};

struct Tpm2 {
  int32_t tpm = -1;        // K輸送マスタ
  int32_t bgn = -1;        // K有効開始日
  int32_t end = -1;        // 有効終了日
  int32_t trlt = 0;        // 輸送LT days
  int8_t trlt_unit = 0;    // 輸送ＬＴ単位
  int8_t trlt_kind = 0;    // 輸送ＬＴ種別 0 calendar, 2 destination, 3 source calendar
  int32_t trlt_clm = -1;   // 輸送ＬＴで使用するカレンダ
  int32_t purlt = 0;       // 購買LT days
  int8_t purlt_unit = 0;   // 購買ＬＴ単位
  int8_t purlt_kind = 0;   // 購買ＬＴ種別 0 calendar, 2 destination calendar
  int32_t purlt_clm = -1;  // 購買ＬＴで使用するカレンダ
  int32_t next = -1;       // 同一輸送マスタ次の開始日
  int32_t prev = -1;       // previous period
};

// ------------------------------------------------------- bills of material
struct Bom {
  int32_t shm = -1;         // Kショップコード, -1 every shop
  int32_t oy = -1;          // K親品目コード parent
  int32_t ko = -1;          // K子品目コード child
  int32_t wk = 0;           // work field
  double inzu = 0;          // 員数 quantity per parent unit
  double kobadr = 0;        // 子品目不良率 percent
  int8_t mv_typ = 0;        // 手番ずらし種別
  int8_t mv_unit = 0;       // 手番ずらし単位
  int32_t mv_tim = 0;       // 手番ずらし時間 days
  int32_t bgn = -1;         // K有効開始日
  int32_t end = -1;         // 有効終了日
  int8_t useup = 0;         // 子品目ユースアップ旧品目
  int8_t unreached = 0;     // the parent is not reached
  int32_t nextchild = -1;   // ショップコード＋同親の次の子ＢＭ
  int32_t nextparent = -1;  // ショップコード＋同子の次の親ＢＭ
  int32_t wk2 = 0;          // work field
};

struct Ubm {
  int32_t shm = -1;      // K使用先ショップコード, -1 every shop
  int32_t newitm = -1;   // K新品目コード
  int32_t olditm = -1;   // K旧品目コード
  int32_t wk = 0;        // work field
  double inzu = 0;       // 員数
  int8_t oldkind = 0;    // 旧品目手配種別
  int8_t unreached = 0;  // the old item is not reached
  int32_t nextold = -1;  // ショップコード＋同旧品目の次の新品目ＢＭ
  int32_t nextnew = -1;  // ショップコード＋同新品目の次の旧品目ＢＭ
  int32_t wk2 = 0;       // work field
};

// ----------------------------------------------- lot grouping, safety, groups
struct Fls {
  int32_t fsh = -1;      // K供給ショップ情報
  int32_t topfls2 = -1;  // 先頭の製造ロットまとめ情報（期間別）
};

struct Dls {
  int32_t dlm = -1;      // K供給マスタ情報
  int32_t topdls2 = -1;  // 先頭の入荷ロットまとめ情報（期間別）
};

// A period rule of production (g.fls2) or receiving (g.dls2) lot grouping.
struct LotRule {
  int32_t head = -1;     // K製造ロットまとめ情報 / K入荷ロットまとめ情報
  int32_t bgn = -1;      // K有効開始日
  int32_t end = -1;      // 有効終了日
  int32_t wk = 0;        // work field
  int32_t lotdays = 0;   // ロットまとめ日数
  int32_t day_clm = -1;  // ロットまとめ日数で使用するカレンダ
  double lotsize = 0;    // ロットまとめ単位数量
  double lotmin = 0;     // ロットまとめ最小数量
  double lotmax = 0;     // ロットまとめ最大数量 (0 no maximum)
  int8_t day_typ = 0;    // ロットまとめ日数種別
  int8_t base_typ = 0;   // ロットまとめ基準日タイプ 0 none, 1 M, 2 J, 3 W, 4 R
  int8_t base_day = 0;   // ロットまとめ基準日
  int8_t tehai_typ = 0;  // ロット手配日種別
  int8_t yend_typ = 0;   // 期末まとめ種別
  int8_t yend_rtyp = 0;  // 期末切上げ種別
  int8_t eqsplit = 0;    // 均等分割フラグ
  int32_t next = -1;     // 同一...ロットまとめ情報次の開始日
  int32_t prev = -1;     // previous period
};

struct Saf {
  int32_t tsh = -1;        // K1使用ショップ情報
  int32_t fsh = -1;        // K2供給ショップ情報
  int8_t method = 0;       // 安全在庫補充方式 1..2
  double qty = 0;          // 安全在庫量
  int32_t shiftdays = 0;   // 補充MPSずらし日数
  int8_t shift_kind = 0;   // 補充MPSずらし日数稼働日考慮種別
  int32_t shift_clm = -1;  // 補充MPSずらし日数で使用するカレンダ
};

struct Grm {
  const char* code = "";  // Kグループコード
  int8_t kind = 0;        // グループ種別
  int8_t loadkind = 0;    // 負荷割付種別
  int8_t kuzusi = 0;      // 山崩し種別
  int32_t topigm = -1;    // 先頭の品目グループ
  int32_t topsgm = -1;    // 先頭のショップグループ
};

struct Igm {
  int32_t itm = -1;      // K品目コード
  int32_t grm = -1;      // Kグループコード
  int32_t prio = 0;      // 優先度
  int32_t topisg = -1;   // first item-shop-group member of this item group
  int32_t nextgrm = -1;  // 同一グループ次の品目グループ
  int32_t nextitm = -1;  // next item group of the same item
};

struct Sgm {
  int32_t shm = -1;      // Kショップコード
  int32_t grm = -1;      // Kグループコード
  int32_t prio = 0;      // 優先度
  int32_t topisg = -1;   // first item-shop-group member of this shop group
  int32_t nextgrm = -1;  // 同一グループ次のショップグループ
  int32_t nextshm = -1;  // next shop group of the same shop
};

struct Isg {
  int32_t itm = -1;      // K品目コード
  int32_t shm = -1;      // Kショップコード
  int32_t grm = -1;      // Kグループコード
  int32_t igm = -1;      // 品目グループ情報
  int32_t sgm = -1;      // ショップグループ情報
  int32_t prio = 0;      // 優先度
  int32_t nextigm = -1;  // 同一品目グループ次の品目ショップグループ
  int32_t nextsgm = -1;  // 同一ショップグループ次の品目ショップグループ
};

// ------------------------------------------------------- orders and stock
// Order-number kinds.
enum : int8_t {
  kOdmFromtomOnly = -1,  // known only from a FROMTOM.TXT order-number entry
  kOdmRod = 1,           // customer order
  kOdmPln = 2,           // forecast production
  kOdmFto = 3,           // scheduled move or purchase
  kOdmOpo = 4,           // open production order
};

struct Odm {
  const char* code = "";  // K製番／オーダNo
  int8_t kind = -1;       // 種別
  int32_t pos = -1;       // それぞれの配列中位置
  int32_t prio = 0;       // 優先順位
  int8_t nosup = 0;       // No.指定供給マスタ有無
};

struct Rod {
  int32_t odm = -1;      // K受注オーダNo
  int32_t fsh = -1;      // 供給ショップ情報
  double qty = 0;        // 命令数
  double inzu = 0;       // 員数: open quantity
  int32_t due = -1;      // 納期日
  int32_t prio = 0;      // 優先順位
  int8_t lotfc = 0;      // ロットまとめ抑止フラグ
  int8_t nosup = 0;      // No.指定供給マスタ有無
  int8_t done = 0;       // 完了フラグ
  int32_t lineno = 0;    // 行番号
  int32_t frp1 = -1;     // the FRP1 made from the order
  int32_t next = -1;     // 同一品目＋供給ショップの次受注オーダ
  int32_t pegnode = -1;  // pegging: work node
  int32_t pegpar = -1;   // pegging: first peg as parent
  int32_t pegchi = -1;   // pegging: first peg as child
};

struct Pln {
  int32_t odm = -1;      // K製番
  int32_t fsh = -1;      // 供給ショップ情報
  double qty = 0;        // 命令数
  double inzu = 0;       // 員数: open quantity
  double rest = 0;       // remaining quantity of the netting
  int32_t due = -1;      // 納期日
  int32_t prio = 0;      // 優先順位
  int8_t lotfc = 0;      // ロットまとめ抑止フラグ
  int8_t nosup = 0;      // No.指定供給マスタ有無
  int8_t done = 0;       // 完了フラグ
  int32_t frp1 = -1;     // 供給ショップＦＲＰ１
  int32_t expiry = -1;   // 使用期限
  int32_t useday = -1;   // day of use: the due day, raised by netting
  int32_t lineno = 0;    // 行番号
  int32_t topzhi = -1;   // 先頭の在庫引当情報
  int32_t next = -1;     // 同一供給元ショップ次の見込み生産(納期日順)
  int32_t prev = -1;     // previous forecast of the chain (set by the chain sort)
  int32_t pegnode = -1;  // pegging: work node
  int32_t pegpar = -1;   // pegging: first peg as parent
  int32_t pegchi = -1;   // pegging: first peg as child
};

struct Opo {
  int32_t odm = -1;      // K製造オーダNo
  int32_t fsh = -1;      // 供給ショップ情報
  double qty = 0;        // 命令数
  double inzu = 0;       // 員数: open quantity
  double rest = 0;       // remaining quantity of the netting
  int32_t due = -1;      // 納期日
  int32_t relday = -1;   // 着可日
  int32_t fwdday = -1;   // 前倒し可能日
  int32_t fday = -1;     // 工完予定日
  int32_t sday = -1;     // 着手予定日
  int32_t ftime = 0;     // 工完予定時刻 minutes
  int32_t stime = 0;     // 着手予定時刻 minutes
  int8_t done = 0;       // 完了フラグ
  int32_t frp2 = -1;     // the FRP2 made from the order
  int32_t expiry = -1;   // 使用期限
  int32_t useday = -1;   // day of use: the due day, raised by netting
  int32_t lineno = 0;    // 行番号
  int32_t topzhi = -1;   // 先頭の在庫引当情報
  int32_t next = -1;     // 同一供給ショップ次製造オーダ(納期日順)
  int32_t prev = -1;     // previous order of the chain (set by the chain sort)
  int32_t pegnode = -1;  // pegging: work node
  int32_t pegpar = -1;   // pegging: first peg as parent
  int32_t pegchi = -1;   // pegging: first peg as child
};

struct Fto {
  int32_t odm = -1;      // K発注オーダNo
  int32_t dlm = -1;      // 供給マスタ
  int32_t tsh = -1;      // 使用ショップ情報
  int32_t wk = 0;        // work field
  double qty = 0;        // 命令数
  double inzu = 0;       // 員数: open quantity
  double rest = 0;       // 引当後の残量
  int8_t done = 0;       // 完了フラグ
  int32_t iday = -1;     // 使用先入庫日
  int32_t oday = -1;     // 供給元出庫日, -1 none
  int32_t iday2 = -1;    // the receipt day again (working copy)
  int32_t frp1 = -1;     // the FRP1 made from the move
  int32_t expiry = -1;   // 使用期限
  int32_t useday = -1;   // day of use: the receipt day, raised by netting
  int32_t lineno = 0;    // 行番号
  int32_t topzhi = -1;   // 先頭の在庫引当情報
  int32_t next = -1;     // 同一品目＋使用ショップの次の入出庫予定
  int32_t prev = -1;     // 同一品目＋使用ショップの前の入出庫予定
  int32_t nextdlm = -1;  // 同一供給マスタ次の入出庫予定
  int32_t pegnode = -1;  // pegging: work node
  int32_t pegpar = -1;   // pegging: first peg as parent
  int32_t pegchi = -1;   // pegging: first peg as child
};

struct Onh {
  int32_t tsh = -1;       // 使用ショップ情報
  int32_t fsh = -1;       // 供給ショップ情報
  int32_t expiry = -1;    // 使用期限
  int32_t wk = 0;         // work field
  int32_t lineno = 0;     // 行番号
  int32_t wk2 = 0;        // work field
  double qty = 0;         // 在庫量
  double rest = 0;        // 引当後の残量
  const char* text = "";  // the text of column 7
  int32_t topzhi = -1;    // 先頭の在庫引当情報
  int32_t next = -1;      // 同一品目＋ショップ次の初期在庫
  int32_t pegnode = -1;   // pegging: work node
  int32_t pegpar = -1;    // pegging: first peg as parent
  int32_t pegchi = -1;    // pegging: first peg as child
};

// -------------------------------------------------------------- plan records
// Record kind codes of pegging and its listings.
enum : int {
  kKindDrp2 = 1,
  kKindFrp2 = 2,
  kKindOpo = 3,
  kKindRod = 4,
  kKindPln = 5,
  kKindOnh = 6,
  kKindFto = 7,
  kKindTrp1 = 8,
  kKindTrp2 = 9,
  kKindDrp1 = 10,
  kKindFrp1 = 11,
};

// Receipt kinds of an allocation (zhi.ityp).
enum : uint8_t {
  kZhiOnhUse = 1,  // on-hand stock at a use shop
  kZhiFto = 2,     // scheduled move
  kZhiPln = 3,     // forecast production plan
  kZhiOpo = 4,     // open production order
  kZhiOnhSup = 5,  // on-hand stock at a supply shop
};
// Demand kinds of an allocation (zhi.otyp).
enum : uint8_t { kZhiTrp1 = 1, kZhiFrp1 = 2 };
// Lot-link kinds (lsz.kind).
enum : uint8_t { kLszTrp = 1, kLszDrp = 2, kLszFrp = 3 };

struct Trp1 {
  int32_t lot = -1;      // 代表製番
  int32_t tsh = -1;      // 使用ショップ情報
  double gross = 0;      // 総所要量
  double net = 0;        // 正味所要量
  double useup = 0;      // ユースアップ所要量
  int32_t due = -1;      // 所要日
  int32_t useday = -1;   // day of use
  int32_t bom = -1;      // 展開に使ったＢＭ情報
  int32_t ubm = -1;      // use-up BOM row of the explosion
  int32_t pfrp2 = -1;    // 親ＭＲＰ情報: parent FRP2
  int32_t ptrp1 = -1;    // parent TRP1
  int32_t lsz = -1;      // 子ＭＲＰ情報: lot links as parent (cnext)
  int32_t ctrp1 = -1;    // TRP1 made from this one (tsib)
  int32_t zhi = -1;      // 先頭の在庫引当情報 (onext)
  int32_t fsib = -1;     // 同一親次の子TRP1
  int32_t tsib = -1;     // next child of the same parent TRP1
  int32_t next = -1;     // 同一所要日同一使用ショップ次のTRP1
  int32_t prev = -1;     // 同一所要日同一使用ショップ前のTRP1
  int32_t pegnode = -1;  // pegging: work node
};

struct Trp2 {
  int32_t lot = -1;      // 代表製番
  int32_t tsh = -1;      // 使用ショップ情報
  double size = 0;       // 数量
  double rest = 0;       // quantity not yet allocated to supply masters
  int32_t due = -1;      // 所要日
  int32_t useday = -1;   // day of use
  int32_t lsz = -1;      // 親ＭＲＰ情報: lot links as child (pnext)
  int32_t cdrp1 = -1;    // 子ＭＲＰ情報: DRP1 made from this one (sib)
  int32_t next = -1;     // 同一所要日同一使用ショップ次のTRP2
  int32_t prev = -1;     // 同一所要日同一使用ショップ前のTRP2
  int32_t pegnode = -1;  // pegging: work node
};

struct Drp1 {
  int32_t lot = -1;      // 代表製番
  int32_t dlm = -1;      // 供給マスタ情報
  double size = 0;       // 数量
  int32_t due = -1;      // 所要日
  int32_t iday = -1;     // 入庫日
  int32_t useday = -1;   // day of use
  int32_t ptrp2 = -1;    // 親ＭＲＰ情報: parent TRP2
  int32_t lsz = -1;      // 子ＭＲＰ情報: lot links as parent
  int32_t sib = -1;      // 同一親次の子DRP1
  int32_t inext = -1;    // 同一供給マスタ入庫日順次のDRP1
  int32_t iprev = -1;    // 同一供給マスタ入庫日順前のDRP1
  int32_t dnext = -1;    // 同一供給マスタ所要日順次のDRP1
  int32_t dprev = -1;    // 同一供給マスタ所要日順前のDRP1
  int32_t pegnode = -1;  // pegging: work node
};

struct Drp2 {
  int32_t lot = -1;      // 代表製番
  int32_t dlm = -1;      // 供給マスタ情報
  double size = 0;       // 数量
  int32_t iday = -1;     // 入庫日
  int32_t oday = -1;     // 出庫日
  int32_t useday = -1;   // day of use
  int32_t pegday = -1;   // pegging: use-by day
  int32_t pegnode = -1;  // pegging: work node
  int32_t pegpar = -1;   // pegging: first peg as parent
  int32_t pegchi = -1;   // pegging: first peg as child
  int32_t outline = -1;  // line number in PLANFTOD.TXT
  int32_t cfrp1 = -1;    // 子ＭＲＰ情報: the FRP1 made from this move
  int32_t lsz = -1;      // 親ＭＲＰ情報: lot links as child
  int32_t onext = -1;    // 同一供給マスタ出庫日順次のDRP2
  int32_t oprev = -1;    // 同一供給マスタ出庫日順前のDRP2
  int32_t inext = -1;    // 同一供給マスタ入庫日順次のDRP2
  int32_t iprev = -1;    // 同一供給マスタ入庫日順前のDRP2
  uint8_t stop = 0;      // 展開ストップ
};

struct Frp1 {
  int32_t lot = -1;      // 代表製番
  int32_t fsh = -1;      // 供給ショップ情報
  double gross = 0;      // 総所要量
  double net = 0;        // 正味所要量
  int32_t due = -1;      // 出庫日
  int32_t useday = -1;   // day of use
  int32_t pdrp2 = -1;    // 親ＭＲＰ情報: parent DRP2, -1 for an order
  int32_t srclot = -1;   // 作成元製番情報
  int32_t lsz = -1;      // 子ＭＲＰ情報: lot links as parent
  int32_t zhi = -1;      // 先頭の在庫引当情報。net計算の詳細
  int32_t next = -1;     // 同一所要日同一供給ショップ次のFRP1
  int32_t prev = -1;     // 同一所要日同一供給ショップ前のFRP1
  int32_t pegnode = -1;  // pegging: work node
};

struct Frp2 {
  int32_t lot = -1;      // 代表製番
  int32_t fsh = -1;      // 供給ショップ情報
  double size = 0;       // 数量
  int32_t due = -1;      // 納期日
  int32_t relday = -1;   // 着可日
  int32_t fwdday = -1;   // 前倒し日
  int32_t useday = -1;   // day of use
  int32_t wday = -1;     // earliest start day of the load leveling
  int32_t fday = -1;     // 工完日
  int32_t sday = -1;     // 着手日
  int32_t ftime = 0;     // 工完時刻 minutes
  int32_t stime = 0;     // 着手時刻 minutes
  int32_t pegday = -1;   // pegging: use-by day
  int32_t pegnode = -1;  // pegging: work node
  int32_t pegpar = -1;   // pegging: first peg as parent
  int32_t pegchi = -1;   // pegging: first peg as child
  int32_t outline = -1;  // line number in PLANODER.TXT
  double wtime = 0;      // work time (load leveling)
  int32_t olot = -1;     // the open order's own order number, -1 for a planned order
  int32_t lsz = -1;      // 親ＭＲＰ情報: lot links as child
  int32_t ctrp1 = -1;    // 子ＭＲＰ情報: TRP1 exploded from this plan (fsib)
  int32_t next = -1;     // 同一納期日同一供給ショップ次のFRP2
  int32_t prev = -1;     // 同一納期日同一供給ショップ前のFRP2
  int32_t rnext = -1;    // next FRP2 of the row in release-day order
  int32_t rprev = -1;    // previous FRP2 in release-day order
  uint8_t stop = 0;      // 展開ストップ
};

struct Zhi {
  int32_t oidx = -1;   // K需要側がTRP1またはFRP1
  int32_t iidx = -1;   // K入庫側情報
  double size = 0;     // 引当量
  int32_t inext = -1;  // 同一入庫次のMRP
  int32_t onext = -1;  // 同一MRP次の入庫側情報
  uint8_t otyp = 0;    // 出庫側 1 TRP1, 2 FRP1
  uint8_t ityp = 0;    // 入庫側 receipt kind
};

struct Lsz {
  int32_t parent = -1;  // Kまとめ前の親MRP
  int32_t child = -1;   // Kまとめ後の子MRP
  double size = 0;      // 引当量
  int32_t pnext = -1;   // 同一子MRP次の親MRP
  int32_t cnext = -1;   // 同一親MRP次の子MRP
  uint8_t kind = 0;     // 引当区分 1 TRP1->TRP2, 2 DRP1->DRP2, 3 FRP1->FRP2
};

// Work record of the load leveling: one placed plan in the shop's production
// sequence, positions on the shop's cumulative capacity.
struct Wmrp {
  int32_t frp2 = -1;  // the FRP2 placed; -1 for the head record
  int32_t next = -1;  // next record in production sequence
  int32_t prev = -1;  // previous record; -1 for the head
  double yoyu = 0;    // 余裕: how far the record may still move later
  double bgntm = 0;   // start position
  double duetm = 0;   // end position
  double st = 0;      // work time of the plan
};

// ------------------------------------------------------------------ pegging
struct Wpegnode {
  int32_t kind = 0;     // record kind
  int32_t idx = -1;     // record index
  int32_t day = -1;     // the node's use-by day
  int32_t nchild = 0;   // links as parent still to count down
  int32_t nchild0 = 0;  // child count when the use-by step began
  int32_t topchi = -1;  // first work link in which the node is the child
  int32_t toppar = -1;  // first work link in which the node is the parent
};

struct Wpeg {
  int32_t pkind = 0, pidx = -1, ckind = 0, cidx = -1;
  int32_t state = 0;  // 0 live, 1 removed, 2 marked
  double pqty = 0, cqty = 0;
  int32_t topchi = -1, nextchi = -1, toppar = -1, nextpar = -1;
};

struct Peg {
  int32_t pkind = 0, pidx = -1, ckind = 0, cidx = -1;
  double pqty = 0, cqty = 0;
  int32_t topoya = -1;   // 頭親
  int32_t nextoya = -1;  // 次親
  int32_t topko = -1;    // 頭子
  int32_t nextko = -1;   // 次子
};
