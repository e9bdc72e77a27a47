// The page of the planner's report. This file is compiled with UTF-8 as its
// execution character set: every text here goes to the page as it reads.
#include "zr/zrpage.h"

namespace {

constexpr const char* kHead = R"ZR(<!DOCTYPE html>
<html lang="ja">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>計画レポート</title>
<style>
:root { --ink:#1f2328; --mute:#5f6b76; --line:#d0d7de; --soft:#f3f5f7; --open:#2f5d8a;
  --plan:#86b3e0; --over:#d1362f; --ok:#1a7f37; --warn:#b35900; }
* { box-sizing: border-box; }
body { margin: 0; color: var(--ink); background: #fff; font-size: 14px; line-height: 1.45;
  font-family: "Noto Sans CJK JP", "Noto Sans JP", "Hiragino Sans", "Yu Gothic UI", Meiryo, sans-serif; }
header { background: #24323f; color: #fff; padding: 10px 20px 0; }
header h1 { margin: 0; font-size: 20px; font-weight: 600; }
#hdr-info { color: #c9d4de; font-size: 13px; margin: 2px 0 8px; }
nav { display: flex; gap: 2px; }
nav a { color: #dbe4ec; text-decoration: none; padding: 7px 16px; border-radius: 6px 6px 0 0;
  font-size: 14px; }
nav a:hover { background: #34495b; }
nav a.active { background: #fff; color: var(--ink); font-weight: 600; }
main { padding: 4px 20px 28px; max-width: 1480px; }
h2 { font-size: 18px; margin: 16px 0 10px; }
h3 { font-size: 15px; margin: 18px 0 8px; }
table { border-collapse: collapse; }
th, td { border-bottom: 1px solid var(--line); padding: 4px 8px; text-align: left; vertical-align: top; }
#dem-table td { white-space: nowrap; } #dem-table td.why, #dem-table td.wrap { white-space: normal; }
th { background: var(--soft); font-weight: 600; white-space: nowrap; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }
.mute { color: var(--mute); }
.small { font-size: 12px; }
.cards { display: grid; grid-template-columns: repeat(auto-fill, minmax(150px, 1fr)); gap: 8px;
  max-width: 1100px; }
.card { border: 1px solid var(--line); border-radius: 6px; padding: 8px 10px; }
.card .v { font-size: 22px; font-weight: 600; font-variant-numeric: tabular-nums; }
.card .k { color: var(--mute); font-size: 12px; }
.card.bad .v { color: var(--over); }
.bar { display: inline-block; height: 10px; background: var(--plan); vertical-align: middle; }
.st { display: inline-block; padding: 0 7px; border-radius: 10px; font-size: 12px; white-space: nowrap; }
.st-late { background: #fde2df; color: #a1231c; }
.st-short { background: #fff0d6; color: #8a4600; }
.st-ok { background: #dcf3e3; color: #146c2e; }
button { font: inherit; cursor: pointer; }
.tog { border: 0; background: none; width: 22px; padding: 0; color: var(--mute); }
.filters { display: flex; flex-wrap: wrap; gap: 6px; align-items: center; margin: 6px 0 10px; }
.filters button { border: 1px solid var(--line); background: #fff; border-radius: 14px; padding: 2px 12px; }
.filters button.on { background: #24323f; color: #fff; border-color: #24323f; }
.filters input { padding: 3px 8px; border: 1px solid var(--line); border-radius: 4px; width: 220px; }
.pager { margin: 8px 0; display: flex; gap: 6px; align-items: center; }
.pager button { border: 1px solid var(--line); background: #fff; border-radius: 4px; padding: 1px 9px; }
th.sort { cursor: pointer; }
th.sort:after { content: " ⇅"; color: #9aa5b1; }
th.sort.up:after { content: " ▲"; color: var(--ink); }
th.sort.down:after { content: " ▼"; color: var(--ink); }
tr.treerow > td { background: #fafbfc; padding: 6px 8px 10px 30px; }
ul.tree { list-style: none; margin: 0; padding-left: 20px; }
ul.tree.root { padding-left: 0; }
li.node { margin: 1px 0; }
.nl { display: inline-flex; flex-wrap: wrap; gap: 4px 10px; align-items: baseline; }
.kb { display: inline-block; min-width: 72px; text-align: center; font-size: 12px; border-radius: 3px;
  padding: 0 5px; background: #e8eef4; color: #23425f; }
.kb.k2 { background: #dfeaf7; } .kb.k1 { background: #e6f2ea; color: #1d4d2c; }
.kb.k6, .kb.k7 { background: #f1ece0; color: #5a4514; } .kb.k4, .kb.k5 { background: #ece4f6; color: #45206b; }
.code { font-weight: 600; }
.qty { font-variant-numeric: tabular-nums; font-weight: 600; }
li.node.late > .nl .kb { background: #fde2df; color: #a1231c; }
.why { color: #a1231c; font-size: 12px; }
details.shop { border: 1px solid var(--line); border-radius: 6px; margin: 10px 0; padding: 0 12px 8px; }
details.shop > summary { cursor: pointer; padding: 8px 0; font-weight: 600; font-size: 15px; }
svg.cap-chart { display: block; max-width: 100%; height: auto; font-size: 11px; }
svg .axis { stroke: #8c959f; stroke-width: 1; }
svg .grid { stroke: #e5e9ed; stroke-width: 1; }
svg .hol { fill: #f0f1f3; }
svg .b-open { fill: var(--open); } svg .b-plan { fill: var(--plan); }
svg .over { fill: var(--over); } svg .capline { fill: none; stroke: #111; stroke-width: 2; }
svg .caparea { fill: #e4ebf2; } svg g.overday rect.b-open, svg g.overday rect.b-plan { stroke: var(--over); stroke-width: 1; }
svg .over-mark { fill: var(--over); }
svg text { fill: #3d4750; } svg text.overday { fill: var(--over); font-weight: 700; }
.legend { display: flex; flex-wrap: wrap; gap: 14px; margin: 4px 0 6px 56px; font-size: 12px; color: var(--mute); }
.legend i { display: inline-block; width: 12px; height: 12px; vertical-align: -1px; margin-right: 4px; }
.cols { display: flex; flex-wrap: wrap; gap: 24px; align-items: flex-start; }
.scroll { overflow-x: auto; max-width: 100%; }
table.tp td, table.tp th { white-space: nowrap; }
table.tp td.neg { color: var(--over); font-weight: 600; }
table.tp th.rowh { position: sticky; left: 0; z-index: 1; }
.chooser { display: flex; gap: 12px; align-items: flex-start; flex-wrap: wrap; margin-bottom: 10px; }
.chooser select { min-width: 340px; font: inherit; }
.chooser input { padding: 3px 8px; border: 1px solid var(--line); border-radius: 4px; width: 260px; }
.row-fields td { font-size: 12px; padding: 2px 6px; }
.errmsg { font-size: 13px; }
a.rowlink { cursor: pointer; color: #0b57a4; text-decoration: underline; }
.note { color: var(--mute); font-size: 12px; margin: 6px 0; }
@media screen { .off { display: none; } }
@media print {
  header { background: none; color: var(--ink); padding: 0; }
  #hdr-info { color: var(--mute); }
  nav, .filters, .pager, .chooser, .tog { display: none !important; }
  main { padding: 0; }
  section.tab { page-break-before: always; }
  section.tab:first-of-type { page-break-before: avoid; }
  details.shop { page-break-inside: avoid; }
  body { font-size: 11px; }
}
</style>
</head>
<body>
<header>
<h1>計画レポート</h1>
<div id="hdr-info"></div>
<nav id="tabs"><a href="#run">実行概要</a><a href="#demands">需要と引当</a><a href="#capacity">能力と負荷</a><a href="#items">品目の時系列</a></nav>
</header>
<main>
<section id="sec-run" class="tab"><h2>実行概要</h2><div id="run-body"></div></section>
<section id="sec-demands" class="tab"><h2>需要と引当</h2><div id="dem-body"></div></section>
<section id="sec-capacity" class="tab"><h2>能力と負荷</h2><div id="cap-body"></div></section>
<section id="sec-items" class="tab"><h2>品目の時系列</h2><div id="items-body"></div></section>
<noscript><p>このページの表とグラフはスクリプトで描かれます。スクリプトを有効にしてください。</p></noscript>
</main>
<script type="application/json" id="zdata">)ZR";

constexpr const char* kScript = R"ZR(</script>
<script>
"use strict";
(function () {
const D = JSON.parse(document.getElementById("zdata").textContent);
const DEM = 9, NODE = 13, LATE = 8, RDAY = 6, PEG = 3, PAGE = 100;
const KIND = {1: "移動計画", 2: "製造計画", 3: "製造オーダ", 4: "受注", 5: "見込生産", 6: "在庫", 7: "入出庫予定"};
const FILE = {1: "PLANFTOD.TXT", 2: "PLANODER.TXT", 3: "OPENODER.TXT", 4: "REVORDER.TXT",
  5: "MPSPLAN.TXT", 6: "ONH.TXT", 7: "FTORDER.TXT"};
const WHY = ["", "着手日が基準日より前", "納期までに完成できない", "展開ストップ"];
const WEEK = "日月火水木金土";
const PHASE = {zmrpargs: "起動引数", zdatard: "入力ファイルの読込み", zdchktbl: "表の整合性チェック",
  zgmake: "計画ネットワークの構築", zfukaini: "能力・負荷表の準備", zgexec_regen: "所要量計算と山崩し",
  zdchkrec: "計画レコードの検査", zfPEGGING01: "ペギング", zdataout: "結果ファイルの出力"};

// ------------------------------------------------------------ helpers
function el(tag, attrs, ...kids) {
  const e = document.createElement(tag);
  if (attrs) for (const k in attrs) {
    if (k === "class") e.className = attrs[k];
    else if (k === "text") e.textContent = attrs[k];
    else if (k.startsWith("on")) e.addEventListener(k.slice(2), attrs[k]);
    else e.setAttribute(k, attrs[k]);
  }
  for (const c of kids) if (c !== null && c !== undefined) e.append(c);
  return e;
}
function svg(tag, attrs, text) {
  const e = document.createElementNS("http://www.w3.org/2000/svg", tag);
  for (const k in attrs) e.setAttribute(k, attrs[k]);
  if (text !== undefined) e.textContent = text;
  return e;
}
function dt(d) { const t = D.days[d]; return t ? t.slice(0, 4) + "-" + t.slice(4, 6) + "-" + t.slice(6, 8) : ""; }
function ds(d) { const t = D.days[d]; return t ? t.slice(4, 6) + "/" + t.slice(6, 8) : ""; }
function wd(d) {
  const t = D.days[d]; if (!t) return -1;
  return new Date(Date.UTC(+t.slice(0, 4), +t.slice(4, 6) - 1, +t.slice(6, 8))).getUTCDay();
}
function dw(d) { const w = wd(d); return w < 0 ? "" : dt(d) + "(" + WEEK[w] + ")"; }
function num(q) { return (+q).toLocaleString("ja-JP", {maximumFractionDigits: 3}); }
function item(i) { return D.items[i] || ["?", ""]; }
function shop(s) { return D.shops[s] || ["?", "", 0]; }
function lot(l) { return l >= 0 ? D.lots[l] : ""; }
function td(text, cls) { return el("td", cls ? {class: cls, text: text} : {text: text}); }
function th(text, cls) { return el("th", cls ? {class: cls, text: text} : {text: text}); }

// ------------------------------------------------------------ tabs
const TABS = ["run", "demands", "capacity", "items"];
function showTab(id) {
  if (!TABS.includes(id)) id = "run";
  for (const t of TABS) document.getElementById("sec-" + t).classList.toggle("off", t !== id);
  for (const a of document.querySelectorAll("#tabs a")) a.classList.toggle("active", a.getAttribute("href") === "#" + id);
}
window.addEventListener("hashchange", () => { showTab(location.hash.slice(1)); window.scrollTo(0, 0); });

// ------------------------------------------------------------ demands: figures
const ND = D.dem.length / DEM;
function dstat(i) {
  const b = i * DEM;
  if (D.dem[b + 6] !== 0) return 0;
  if (D.dem[b + 4] - D.dem[b + 5] > D.tol) return 1;
  return 2;
}
const STAT = [["遅延", "st-late"], ["不足", "st-short"], ["納期内", "st-ok"]];
const statCount = [0, 0, 0];
for (let i = 0; i < ND; i++) statCount[dstat(i)]++;

// ------------------------------------------------------------ run
function renderRun() {
  const body = document.getElementById("run-body");
  const n = D.run.n;
  let overDays = 0;
  for (const c of D.cap) for (let d = D.today; d <= D.endtd; d++) {
    if (c.open[d] + c.plan[d] > c.capa[d] + D.tol) overDays++;
  }
  const cards = [
    ["品目", n.items], ["ショップ", n.shops], ["需要 (受注 " + num(n.rod) + " / 見込 " + num(n.pln) + ")", n.rod + n.pln],
    ["計画オーダ", n.planned], ["製造オーダ", n.open], ["移動計画", n.moves], ["ペギング", n.pegs],
    ["遅延の需要", statCount[0], statCount[0] > 0], ["不足のある需要", statCount[1], statCount[1] > 0],
    ["過負荷の日 (ショップ×日)", overDays, overDays > 0],
    ["入力エラー", D.run.nerr, D.run.nerr > 0], ["整合性エラー (CHK)", D.run.chk, D.run.chk > 0]];
  const grid = el("div", {class: "cards", id: "run-summary"});
  for (const [k, v, bad] of cards) grid.append(el("div", {class: "card" + (bad ? " bad" : "")},
    el("div", {class: "v", text: num(v)}), el("div", {class: "k", text: k})));
  body.append(grid);

  const info = el("table", {class: "small", style: "margin-top:12px"});
  info.append(el("tr", null, th("基準日"), td(dw(D.today))),
    el("tr", null, th("計画期間"), td(dt(0) + " 〜 " + dt(D.endtd) + " (" + (D.endtd + 1) + "日、基準日から " + (D.endtd - D.today + 1) + "日)")),
    el("tr", null, th("入力フォルダ"), td(D.run.indir || "(作業フォルダ)")),
    el("tr", null, th("出力フォルダ"), td(D.run.outdir || "(作業フォルダ)")));
  body.append(info);

  body.append(el("h3", {text: "フェーズごとの時間"}));
  const pt = el("table", {id: "phase-table"});
  pt.append(el("tr", null, th("フェーズ"), th("内容"), th("結果", "n"), th("秒", "n"), th("")));
  let most = 0;
  for (const p of D.run.phases) most = Math.max(most, p[2]);
  for (const p of D.run.phases) {
    const w = most > 0 ? Math.max(1, Math.round(260 * p[2] / most)) : 1;
    pt.append(el("tr", null, td(p[0]), td(PHASE[p[0]] || ""), td(String(p[1]), "n"), td(p[2].toFixed(3), "n"),
      el("td", null, el("span", {class: "bar", style: "width:" + w + "px"}))));
  }
  body.append(pt);

  body.append(el("h3", {text: "エラーファイル (ZMRPERR.TXT)"}));
  const E = D.errs;
  if (!E.read) { body.append(el("p", {class: "note", text: "エラーファイルを読めませんでした。"})); return; }
  if (E.messages === 0) { body.append(el("p", {id: "err-none", text: "エラーはありません。"})); return; }
  body.append(el("p", {class: "note", text: "メッセージ " + num(E.messages) + " 件を、ファイルとメッセージコードごとに件数の多い順に示します。" +
    "行番号をクリックすると、その入力行の項目が開きます。" + (E.leftOut > 0 ? " (グループの上限を超えた " + num(E.leftOut) + " 件は含まれていません)" : "")}));
  const et = el("table", {id: "err-table"});
  et.append(el("tr", null, th("ファイル"), th("コード"), th("件数", "n"), th("最初のメッセージ")));
  for (const [file, code, count, first] of E.groups) {
    const cell = el("td");
    for (const [coded, msg, path, line, fields] of first) {
      const box = el("div", {class: "errmsg"});
      box.append(el("div", {class: "mute small", text: coded}), el("div", {text: msg}));
      if (fields) {
        const caps = E.captions[path] || [];
        const ft = el("table", {class: "row-fields off"});
        const hr = el("tr"), vr = el("tr");
        fields.forEach((f, k) => { hr.append(th(caps[k] || String(k + 1))); vr.append(td(f)); });
        ft.append(hr, vr);
        const link = el("a", {class: "rowlink", text: path + ":" + line,
          onclick: () => ft.classList.toggle("off")});
        box.append(el("div", {class: "small"}, "入力行 ", link), el("div", {class: "scroll"}, ft));
      }
      cell.append(box);
    }
    if (count > first.length) cell.append(el("div", {class: "note", text: "ほか " + num(count - first.length) + " 件"}));
    et.append(el("tr", null, td(file || "(計画)"), td(code), td(num(count), "n"), cell));
  }
  body.append(et);
}

// ------------------------------------------------------------ demands
let demOrder = null;        // demand indexes in the current order and filter
let demFilter = -1, demText = "", demPage = 0, demSortKey = -1, demSortUp = true;
const opened = new Set();   // demands whose tree row is open

function demKey(i, key) {
  const b = i * DEM;
  switch (key) {
    case 0: return dstat(i);
    case 1: return D.dem[b];
    case 2: return D.demLot[i];
    case 3: return item(D.dem[b + 1])[0];
    case 4: return shop(D.dem[b + 2])[0];
    case 5: return D.dem[b + 3];
    case 6: return D.dem[b + 4];
    case 7: return D.dem[b + 4] - D.dem[b + 5];
  }
  return i;
}
function demSelect() {
  const out = [];
  const q = demText.toUpperCase();
  for (let i = 0; i < ND; i++) {
    if (demFilter >= 0 && dstat(i) !== demFilter) continue;
    if (q) {
      const b = i * DEM;
      if (!D.demLot[i].toUpperCase().includes(q) && !item(D.dem[b + 1])[0].toUpperCase().includes(q)) continue;
    }
    out.push(i);
  }
  if (demSortKey >= 0) {
    const k = demSortKey, s = demSortUp ? 1 : -1;
    out.sort((a, b) => { const x = demKey(a, k), y = demKey(b, k); return (x < y ? -s : x > y ? s : 0) || a - b; });
  }
  demOrder = out;
}
const DEM_COLS = [["", -1], ["状態", 0], ["種別", 1], ["オーダNo", 2], ["品目", 3], ["品名", -1], ["ショップ", 4],
  ["納期日", 5], ["数量", 6], ["引当済", -1], ["不足", 7], ["遅延の理由", -1]];
function renderDemands() {
  const body = document.getElementById("dem-body");
  body.textContent = "";
  const bar = el("div", {class: "filters"});
  const labels = [["すべて", -1, ND], ["遅延", 0, statCount[0]], ["不足", 1, statCount[1]], ["納期内", 2, statCount[2]]];
  for (const [t, f, c] of labels) {
    bar.append(el("button", {class: demFilter === f ? "on" : "", text: t + " " + num(c),
      onclick: () => { demFilter = f; demPage = 0; demSelect(); renderDemands(); }}));
  }
  const search = el("input", {type: "search", placeholder: "オーダNo・品目コードで絞り込み", value: demText});
  let timer = 0;
  search.addEventListener("input", () => {
    clearTimeout(timer);
    timer = setTimeout(() => { demText = search.value.trim(); demPage = 0; demSelect(); renderDemands();
      const s = document.querySelector("#dem-body input"); s.focus(); s.setSelectionRange(s.value.length, s.value.length); }, 250);
  });
  bar.append(search);
  body.append(bar);
  body.append(el("p", {class: "note", text: "遅延: 需要を満たす計画のどれかが基準日より前に着手する、納期までに完成できない、または展開ストップ。" +
    "不足: 数量の一部がどの供給にも引き当たっていない。▸ でペギングツリー (購入品と在庫まで) を開きます。"}));
  const pages = Math.max(1, Math.ceil(demOrder.length / PAGE));
  demPage = Math.min(demPage, pages - 1);
  const t = el("table", {id: "dem-table"});
  const hr = el("tr");
  for (const [name, key] of DEM_COLS) {
    const h = th(name, key >= 0 ? "sort" + (demSortKey === key ? (demSortUp ? " up" : " down") : "") : "");
    if ([6, 7].includes(key) || name === "引当済") h.classList.add("n");
    if (key >= 0) h.addEventListener("click", () => {
      if (demSortKey === key) demSortUp = !demSortUp; else { demSortKey = key; demSortUp = true; }
      demPage = 0; demSelect(); renderDemands();
    });
    hr.append(h);
  }
  t.append(el("thead", null, hr));
  const tb = el("tbody");
  const first = demPage * PAGE;
  for (const i of demOrder.slice(first, first + PAGE)) tb.append(...demRows(i));
  t.append(tb);
  body.append(t);
  body.append(pager(pages, demPage, p => { demPage = p; renderDemands(); }, demOrder.length));
  if (D.trees * 1 < ND) body.append(el("p", {class: "note", text: "ペギングツリーは一覧の順に最初の " + num(D.trees) +
    " 件の需要について含まれています (大きな計画でページを開ける大きさに保つため)。"}));
}
function pager(pages, page, go, total) {
  const p = el("div", {class: "pager"});
  p.append(el("button", {text: "«", onclick: () => go(0)}), el("button", {text: "‹", onclick: () => go(Math.max(0, page - 1))}),
    el("span", {text: (page + 1) + " / " + pages + " ページ (" + num(total) + " 件)"}),
    el("button", {text: "›", onclick: () => go(Math.min(pages - 1, page + 1))}), el("button", {text: "»", onclick: () => go(pages - 1)}));
  return p;
}
function lateText(e) {
  if (e < 0) return "";
  const b = e * LATE, k = D.late[b], r = D.late[b + 7];
  const it = item(D.late[b + 2])[0], sh = shop(D.late[b + 3])[0];
  let when = "";
  if (r === 1) when = " 着手 " + dt(D.late[b + 4] >= 0 ? D.late[b + 4] : D.late[b + 5]);
  if (r === 2) when = " 工完 " + dt(D.late[b + 5]) + " > 納期 " + dt(D.late[b + 6]);
  return KIND[k] + " " + it + "@" + sh + " (" + FILE[k] + ":" + D.late[b + 1] + ")" + when + ": " + WHY[r];
}
function demRows(i) {
  const b = i * DEM, s = dstat(i), short = D.dem[b + 4] - D.dem[b + 5];
  const it = item(D.dem[b + 1]), sh = shop(D.dem[b + 2]);
  const root = D.dem[b + 8];
  const tog = el("button", {class: "tog", text: root >= 0 ? (opened.has(i) ? "▾" : "▸") : "", title: "ペギングツリー"});
  const tr = el("tr", {class: "dem"}, el("td", null, tog), el("td", null, el("span", {class: "st " + STAT[s][1], text: STAT[s][0]})),
    td(KIND[D.dem[b]]), el("td", {class: "code", text: D.demLot[i]}), td(it[0]), td(it[1], "wrap"), td(sh[0]),
    td(dt(D.dem[b + 3])), td(num(D.dem[b + 4]), "n"), td(num(D.dem[b + 5]), "n"),
    td(short > D.tol ? num(short) : "", "n"), el("td", {class: "why", text: lateText(D.dem[b + 7])}));
  const rows = [tr];
  if (root >= 0 && opened.has(i)) rows.push(treeRow(i, root));
  tog.addEventListener("click", () => {
    if (root < 0) return;
    if (opened.has(i)) { opened.delete(i); tr.nextSibling.remove(); tog.textContent = "▸"; }
    else { opened.add(i); tr.after(treeRow(i, root)); tog.textContent = "▾"; }
  });
  return rows;
}
function treeRow(i, root) {
  const ul = el("ul", {class: "tree root"});
  ul.append(treeNode(root, D.nodes[root * NODE + 9], 0, 40));
  return el("tr", {class: "treerow"}, el("td", {colspan: DEM_COLS.length}, ul));
}
// One record of a tree: qty is the part of it that serves the tree's demand;
// its children are made when it is first opened (auto > 0 opens that many).
function treeNode(n, qty, depth, auto) {
  const b = n * NODE, k = D.nodes[b], size = D.nodes[b + 9], e0 = D.nodes[b + 11], en = D.nodes[b + 12];
  const late = D.nodes[b + 10];
  const it = item(D.nodes[b + 3]), sh = shop(D.nodes[b + 4]);
  const li = el("li", {class: "node" + (late ? " late" : "")});
  const tog = el("button", {class: "tog", text: en > 0 ? "▸" : "·"});
  const where = D.nodes[b + 5] >= 0 ? shop(D.nodes[b + 5])[0] + "→" + sh[0] : sh[0];
  const parts = [el("span", {class: "kb k" + k, text: KIND[k]})];
  if (k >= 3 && k <= 5 || k === 7) parts.push(el("span", {class: "code", text: lot(D.nodes[b + 2])}));
  parts.push(el("span", null, el("span", {class: "code", text: it[0]}), " ", el("span", {class: "mute", text: it[1]})));
  parts.push(el("span", {text: where}));
  parts.push(el("span", null, el("span", {class: "qty", text: num(qty)}),
    Math.abs(qty - size) > D.tol ? el("span", {class: "mute", text: " / " + num(size)}) : null));
  const d1 = D.nodes[b + 6], d2 = D.nodes[b + 7], d3 = D.nodes[b + 8];
  let days = "";
  if (k === 1 || k === 7) days = "出庫 " + ds(d1) + " → 入庫 " + ds(d2);
  else if (k === 2 || k === 3) days = "着手 " + ds(d1) + " → 工完 " + ds(d2) + "  納期 " + ds(d3);
  else if (k === 4 || k === 5) days = "納期 " + dt(d3);
  else if (k === 6) days = d2 >= 0 ? "使用期限 " + dt(d2) : "";
  if (days) parts.push(el("span", {text: days}));
  parts.push(el("span", {class: "mute small", text: FILE[k] + ":" + D.nodes[b + 1]}));
  if (late) parts.push(el("span", {class: "why", text: WHY[late]}));
  li.append(tog, el("span", {class: "nl"}, ...parts));
  let kids = null;
  const open = (a) => {
    if (!kids) {
      kids = el("ul", {class: "tree"});
      let left = a;
      for (let e = e0; e < e0 + en; e++) {
        const c = D.pegs[e * PEG], cq = D.pegs[e * PEG + 2];
        const part = size > 0 ? cq * qty / size : cq;
        const child = treeNode(c, part, depth + 1, left > 0 ? left - 1 : 0);
        left = Math.max(0, left - 1 - child.querySelectorAll("li").length);
        kids.append(child);
      }
      li.append(kids);
    }
    kids.classList.remove("off");
    tog.textContent = "▾";
  };
  tog.addEventListener("click", () => {
    if (en === 0) return;
    if (kids && !kids.classList.contains("off")) { kids.classList.add("off"); tog.textContent = "▸"; }
    else open(0);
  });
  if (auto > 0 && en > 0) open(auto);
  return li;
}

// ------------------------------------------------------------ capacity
function capFigures(c) {
  let capa = 0, load = 0, over = 0;
  for (let d = D.today; d <= D.endtd; d++) {
    capa += c.capa[d]; const l = c.open[d] + c.plan[d]; load += l;
    if (l > c.capa[d] + D.tol) over++;
  }
  let past = 0;
  for (let d = 0; d < D.today; d++) past += c.open[d] + c.plan[d];
  return {capa, load, over, past};
}
function renderCapacity() {
  const body = document.getElementById("cap-body");
  if (D.cap.length === 0) { body.append(el("p", {text: "能力を持つショップはありません。"})); return; }
  const shops = D.cap.map(c => ({c, f: capFigures(c)}));
  shops.sort((a, b) => b.f.over - a.f.over || a.c.s - b.c.s);
  body.append(el("p", {class: "note", text: "負荷は各製造計画の作業時間をその着手日から工完日まで日ごとの能力の範囲で前から積んだもの" +
    " (山崩しした計画はその着手時刻から)。工完日には残りを全て積むため、能力を超えた日が過負荷です。単位は能力マスタの単位です。"}));
  const t = el("table", {id: "cap-table"});
  t.append(el("tr", null, th("ショップ"), th("名称"), th("山崩し"), th("能力", "n"), th("負荷", "n"), th("負荷率", "n"),
    th("過負荷の日", "n"), th("基準日前の負荷", "n"), th("山崩しで動いた計画", "n")));
  for (const {c, f} of shops) {
    const s = shop(c.s);
    t.append(el("tr", null, td(s[0]), td(s[1]), td(c.lev > 0 ? "前詰め" : "なし"), td(num(Math.round(f.capa)), "n"),
      td(num(Math.round(f.load)), "n"), td(f.capa > 0 ? (100 * f.load / f.capa).toFixed(1) + "%" : "", "n"),
      td(num(f.over), "n" + (f.over > 0 ? " why" : "")), td(f.past > 0 ? num(f.past) : "", "n"), td(num(c.movedAll), "n")));
  }
  body.append(t);
  shops.forEach(({c, f}, k) => {
    const s = shop(c.s);
    const det = el("details", {class: "shop"});
    det.append(el("summary", {text: s[0] + " " + s[1] + (f.over > 0 ? " — 過負荷 " + f.over + " 日" : "")}));
    let done = false;
    const fill = () => { if (!done) { done = true; det.append(shopDetail(c, f)); } };
    det.addEventListener("toggle", () => { if (det.open) fill(); });
    if (k < 3) { det.open = true; fill(); }
    body.append(det);
  });
}
function niceStep(max) {
  const raw = max / 5, p = Math.pow(10, Math.floor(Math.log10(raw)));
  for (const m of [1, 2, 2.5, 5, 10]) if (m * p >= raw) return m * p;
  return 10 * p;
}
function chart(c, f) {
  // the load before the base day in a column of its own, one day's room apart
  const first = D.today, n = D.endtd - D.today + 1, past = f.past > 0 ? 2 : 0;
  const slots = n + past;
  const bw = Math.max(3, Math.min(14, Math.floor(1100 / slots)));
  const L = 58, R = 14, T = 22, B = 46, H = 240;
  const W = L + bw * slots + R;
  let top = 1;
  for (let d = first; d <= D.endtd; d++) top = Math.max(top, c.capa[d], c.open[d] + c.plan[d]);
  if (past) top = Math.max(top, f.past);
  const step = niceStep(top * 1.08), ymax = Math.ceil(top * 1.08 / step) * step;
  const y = v => T + H - H * v / ymax;
  const s = svg("svg", {class: "cap-chart", viewBox: "0 0 " + W + " " + (T + H + B), width: W, height: T + H + B,
    role: "img", "aria-label": "能力と負荷"});
  for (let v = 0; v <= ymax + 1e-9; v += step) {
    s.append(svg("line", {class: "grid", x1: L, x2: W - R, y1: y(v), y2: y(v)}));
    s.append(svg("text", {x: L - 6, y: y(v) + 4, "text-anchor": "end"}, num(v)));
  }
  s.append(svg("text", {x: 4, y: 12}, "作業時間 (能力の単位)"));
  const x = slot => L + slot * bw;
  // the capacity of every day as a light area, days without capacity shaded
  for (let d = first; d <= D.endtd; d++) {
    const x0 = x(d - first + past);
    if (c.capa[d] <= 0) s.append(svg("rect", {class: "hol", x: x0, y: T, width: bw, height: H}));
    else s.append(svg("rect", {class: "caparea", x: x0, y: y(c.capa[d]), width: bw, height: y(0) - y(c.capa[d])}));
  }
  const g = (slot, open, plan, capa, label) => {
    const grp = svg("g", {});
    const gap = bw > 4 ? 1 : 0;
    const x0 = x(slot) + gap / 2, w = bw - gap;
    if (open > 0) grp.append(svg("rect", {class: "b-open", x: x0, width: w, y: y(open), height: y(0) - y(open)}));
    if (plan > 0) grp.append(svg("rect", {class: "b-plan", x: x0, width: w, y: y(open + plan), height: y(open) - y(open + plan)}));
    const load = open + plan;
    const over = capa !== null && load > capa + D.tol;
    if (over) {
      grp.setAttribute("class", "overday");
      grp.append(svg("rect", {class: "over", x: x0, width: w, y: y(load), height: y(capa) - y(load)}));
      const cx = x(slot) + bw / 2, ty = y(load) - 3;
      grp.append(svg("path", {class: "over-mark", d: "M" + (cx - 4) + " " + (ty - 6) + "L" + (cx + 4) + " " + (ty - 6) + "L" + cx + " " + ty + "Z"}));
    }
    grp.append(svg("title", {}, label + "\n能力 " + (capa === null ? "-" : num(capa)) + " / 負荷 " + num(load) +
      " (製造オーダ " + num(open) + "、計画オーダ " + num(plan) + ")" + (over ? "\n能力超過 " + num(load - capa) : "")));
    s.append(grp);
  };
  if (past) {
    let po = 0, pp = 0;
    for (let d = 0; d < first; d++) { po += c.open[d]; pp += c.plan[d]; }
    g(0, po, pp, null, "基準日より前");
    s.append(svg("text", {x: x(0) + bw / 2, y: T + H + 16, "text-anchor": "middle"}, "前"));
  }
  for (let d = first; d <= D.endtd; d++) g(d - first + past, c.open[d], c.plan[d], c.capa[d], dw(d));
  // the capacity of every working day as its top edge
  let p = "";
  for (let d = first; d <= D.endtd; d++) {
    if (c.capa[d] <= 0) continue;
    const x0 = x(d - first + past), yv = y(c.capa[d]);
    p += "M" + x0 + " " + yv + "H" + (x0 + bw);
  }
  if (p) s.append(svg("path", {class: "capline", d: p}));
  s.append(svg("line", {class: "axis", x1: L, x2: W - R, y1: y(0), y2: y(0)}));
  s.append(svg("line", {class: "axis", x1: L, x2: L, y1: T, y2: y(0)}));
  // day labels on Mondays (every day when they fit), months below; overloaded days in red
  const every = bw >= 26 ? 1 : 0;
  let month = "";
  for (let d = first; d <= D.endtd; d++) {
    const slot = d - first + past, cx = x(slot) + bw / 2;
    const over = c.open[d] + c.plan[d] > c.capa[d] + D.tol;
    if (every || wd(d) === 1 || d === first) {
      s.append(svg("line", {class: "axis", x1: cx, x2: cx, y1: y(0), y2: y(0) + 4}));
      s.append(svg("text", {x: cx, y: T + H + 16, "text-anchor": "middle", class: over ? "overday" : ""},
        String(+D.days[d].slice(6, 8))));
    } else if (over) {
      s.append(svg("text", {x: cx, y: T + H + 16, "text-anchor": "middle", class: "overday"}, "▲"));
    }
    const m = D.days[d].slice(0, 6);
    if (m !== month) {
      month = m;
      s.append(svg("text", {x: x(slot), y: T + H + 34, "text-anchor": "start"}, m.slice(0, 4) + "年" + (+m.slice(4, 6)) + "月"));
      if (d !== first) s.append(svg("line", {class: "axis", x1: x(slot), x2: x(slot), y1: y(0), y2: y(0) + 22}));
    }
  }
  return s;
}
function shopDetail(c, f) {
  const box = el("div");
  box.append(el("div", {class: "scroll"}, chart(c, f)));
  box.append(el("div", {class: "legend"},
    el("span", null, el("i", {style: "background:var(--open)"}), "製造オーダの負荷"),
    el("span", null, el("i", {style: "background:var(--plan)"}), "計画オーダの負荷"),
    el("span", null, el("i", {style: "background:var(--over)"}), "能力超過 (▲ 過負荷の日)"),
    el("span", null, el("i", {style: "background:#e4ebf2;border-top:2px solid #111"}), "能力"),
    el("span", null, el("i", {style: "background:#f0f1f3;border:1px solid #ddd"}), "能力なしの日")));
  const cols = el("div", {class: "cols"});
  const ov = el("div");
  ov.append(el("h3", {text: "過負荷の日"}));
  const ot = el("table", {class: "overdays"});
  ot.append(el("tr", null, th("日付"), th("能力", "n"), th("製造オーダ", "n"), th("計画オーダ", "n"), th("超過", "n")));
  let any = false;
  for (let d = D.today; d <= D.endtd; d++) {
    const l = c.open[d] + c.plan[d];
    if (l > c.capa[d] + D.tol) {
      any = true;
      ot.append(el("tr", null, td(dw(d)), td(num(c.capa[d]), "n"), td(num(c.open[d]), "n"), td(num(c.plan[d]), "n"),
        td(num(l - c.capa[d]), "n why")));
    }
  }
  ov.append(any ? ot : el("p", {class: "note", text: "能力を超える日はありません。"}));
  cols.append(ov);
  if (c.lev > 0) {
    const mv = el("div");
    mv.append(el("h3", {text: "山崩しで動いた計画 (" + num(c.movedAll) + " 件)"}));
    if (c.moved.length === 0) mv.append(el("p", {class: "note", text: "山崩しで日が変わった計画はありません。"}));
    else {
      const holder = el("div");
      let page = 0;
      const MP = 30, pages = Math.ceil(c.moved.length / MP);
      const draw = () => {
        holder.textContent = "";
        const mt = el("table", {class: "moved"});
        mt.append(el("tr", null, th("品目"), th("代表製番"), th("数量", "n"), th("種別"), th("山崩し前 着手 → 工完"),
          th("山崩し後 着手 → 工完"), th("着手のずれ", "n"), th("納期")));
        for (const m of c.moved.slice(page * MP, page * MP + MP)) {
          const [it, lt, line, q, open, bs, bf, as, af, due] = m;
          const shift = as >= 0 && bs >= 0 ? as - bs : 0;
          mt.append(el("tr", null, td(item(it)[0]), td(lt), td(num(q), "n"), td(open ? "製造オーダ" : "計画オーダ"),
            td(ds(bs) + " → " + ds(bf)), td(ds(as) + " → " + ds(af), af > due ? "why" : ""),
            td((shift > 0 ? "+" : "") + shift + "日", "n"), td(ds(due))));
        }
        holder.append(mt);
        if (pages > 1) holder.append(pager(pages, page, p => { page = p; draw(); }, c.moved.length));
      };
      draw();
      mv.append(holder);
      if (c.movedAll > c.moved.length) mv.append(el("p", {class: "note", text: "一覧の上限のため " + num(c.movedAll - c.moved.length) + " 件は含まれていません。"}));
    }
    cols.append(mv);
  }
  box.append(cols);
  return box;
}

// ------------------------------------------------------------ items
const SIDE = ["供給側", "使用側"];
function rowTitle(r) {
  const it = item(r[1]), sh = shop(r[2]);
  return it[0] + " " + it[1] + " @ " + sh[0] + " " + sh[1] + " (" + SIDE[r[0]] + ")";
}
function renderItems() {
  const body = document.getElementById("items-body");
  if (D.rows.length === 0) { body.append(el("p", {text: "時系列を示す品目はありません。"})); return; }
  const order = D.rows.map((r, k) => k).sort((a, b) => {
    const ra = D.rows[a], rb = D.rows[b];
    const ia = item(ra[1])[0], ib = item(rb[1])[0];
    return ia < ib ? -1 : ia > ib ? 1 : shop(ra[2])[0] < shop(rb[2])[0] ? -1 : shop(ra[2])[0] > shop(rb[2])[0] ? 1 : ra[0] - rb[0];
  });
  const chooser = el("div", {class: "chooser"});
  const input = el("input", {type: "search", placeholder: "品目コードで絞り込み"});
  const sel = el("select", {size: 8, id: "row-select"});
  const view = el("div", {id: "row-view"});
  const fillSel = () => {
    const q = input.value.trim().toUpperCase();
    sel.textContent = "";
    let shown = 0;
    for (const k of order) {
      if (q && !item(D.rows[k][1])[0].toUpperCase().includes(q)) continue;
      sel.append(el("option", {value: k, text: rowTitle(D.rows[k])}));
      if (++shown >= 500) break;
    }
  };
  input.addEventListener("input", fillSel);
  sel.addEventListener("change", () => showRow(+sel.value));
  chooser.append(el("div", null, el("div", {class: "small mute", text: "品目とショップ"}), input, el("br"), sel));
  chooser.append(el("div", {class: "note", style: "max-width:520px", text:
    "総所要量: 需要 (受注・見込・移動・親品目の展開) の数量。予定入庫: 供給側は製造オーダ、使用側は入出庫予定。" +
    "計画入庫・計画着手: 計画オーダ (使用側は移動計画) の納期 (入庫日) と着手日 (出庫日)。" +
    "在庫: 初期在庫に予定入庫と計画入庫を足し総所要量を引いた見込み。正味所要量: 在庫と予定入庫を引き当てた後の所要量。" +
    (D.rowsIn < D.rowsAll ? " このレポートには " + num(D.rowsAll) + " 行のうち " + num(D.rowsIn) + " 行の時系列が含まれています。" : "")}));
  body.append(chooser, view);
  fillSel();
  // first: the item of the first demand at its shop, where it is stocked
  // and received (its use side) when it has one
  let start = order[0];
  if (ND > 0) {
    const it = D.dem[1], sh = D.dem[2];
    for (const side of [1, 0]) {
      const k = D.rows.findIndex(r => r[0] === side && r[1] === it && r[2] === sh);
      if (k >= 0) { start = k; break; }
    }
  }
  showRow(start);
  function showRow(k) {
    sel.value = String(k);
    const r = D.rows[k];
    view.textContent = "";
    view.append(el("h3", {text: rowTitle(r)}));
    const days = r[4], nd = days.length / RDAY;
    const t = el("table", {class: "tp"});
    const head = el("tr", null, th("", "rowh"), th("初期", "n"));
    for (let j = 0; j < nd; j++) {
      const d = days[j * RDAY];
      head.append(el("th", {class: "n" + (d < D.today ? " mute" : ""), title: dw(d), text: ds(d) + " " + (WEEK[wd(d)] || "")}));
    }
    t.append(head);
    const line = (name, f, first) => {
      const tr = el("tr", null, th(name, "rowh"), td(first, "n"));
      for (let j = 0; j < nd; j++) { const v = days[j * RDAY + f]; tr.append(td(v ? num(v) : "", "n")); }
      return tr;
    };
    t.append(line("総所要量", 1, ""), line("予定入庫", 2, ""), line("計画入庫", 4, ""), line("計画着手", 5, ""));
    const st = el("tr", null, th("在庫", "rowh"), td(num(r[3]), "n"));
    let bal = r[3];
    for (let j = 0; j < nd; j++) {
      const b = j * RDAY;
      bal += days[b + 2] + days[b + 4] - days[b + 1];
      st.append(td(num(Math.round(bal * 1000) / 1000), "n" + (bal < -D.tol ? " neg" : "")));
    }
    t.append(st, line("正味所要量", 3, ""));
    view.append(el("div", {class: "scroll"}, t));
    if (nd === 0) view.append(el("p", {class: "note", text: "この品目・ショップには所要も供給もありません。"}));
  }
}

// ------------------------------------------------------------ start
document.getElementById("hdr-info").textContent = "基準日 " + dw(D.today) + " ・ 計画期間 " + dt(0) + " 〜 " + dt(D.endtd) +
  " ・ 需要 " + num(ND) + " 件 (遅延 " + num(statCount[0]) + "、不足 " + num(statCount[1]) + ")";
renderRun();
demSelect();
// the first demand of the list opens its tree
if (ND > 0 && D.dem[8] >= 0) opened.add(0);
renderDemands();
renderCapacity();
renderItems();
showTab(location.hash.slice(1));
})();
</script>
</body>
</html>
)ZR";

}  // namespace

void zrHtmlHead(std::string* page) { page->append(kHead); }
void zrHtmlTail(std::string* page) { page->append(kScript); }
