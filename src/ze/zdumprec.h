// Table dumps: listings of the control values, the day table, the calendars,
// every master and transaction table and the plan-record tables in the log.
//
// Every dump writes one header line (dump name, TAB, number of records), the
// caption line of the table (only when g.msg2 is set; a caption starting with
// "K" marks a key column) and one line per record, columns separated by TAB.
// The dumps only read; they change nothing and never stop the run.
//
// The dumps of the input tables take the record array and the count and return
// -1 without writing anything for a missing array or a negative count. The
// plan-record dumps take the first index and the count and return -1 for a
// negative index or count or a range beyond the table. Otherwise they return 0.
#pragma once

#include "ze/zmrp.h"

// --- control values, day table, calendars -------------------------------------
int zdump_sys_td(G& g, const Sys* v, int n);
int zdump_cal_td(G& g, const Cal* v, int n);
// Per calendar: its code on a line, then its day flags 0..g.endtd, 30 a line.
int zdump_clm_td(G& g, const Clm* v, int n);

// --- masters and transactions ---------------------------------------------------
int zdump_org_td(G& g, const Org* v, int n);
int zdump_itm_td(G& g, const Itm* v, int n);
int zdump_bom_td(G& g, const Bom* v, int n);
int zdump_shm_td(G& g, const Shm* v, int n);
int zdump_fsh_td(G& g, const Fsh* v, int n);
int zdump_fsh2_td(G& g, const Fsh2* v, int n);
int zdump_tsh_td(G& g, const Tsh* v, int n);
int zdump_dlm_td(G& g, const Dlm* v, int n);
int zdump_dlm2_td(G& g, const Dlm2* v, int n);
int zdump_dlm3_td(G& g, const Dlm3* v, int n);
int zdump_fls_td(G& g, const Fls* v, int n);
int zdump_fls2_td(G& g, const LotRule* v, int n);
int zdump_dls_td(G& g, const Dls* v, int n);
int zdump_dls2_td(G& g, const LotRule* v, int n);
int zdump_odm_td(G& g, const Odm* v, int n);
int zdump_rod_td(G& g, const Rod* v, int n);
int zdump_pln_td(G& g, const Pln* v, int n);
int zdump_fto_td(G& g, const Fto* v, int n);
int zdump_opo_td(G& g, const Opo* v, int n);
int zdump_onh_td(G& g, const Onh* v, int n);
int zdump_saf_td(G& g, const Saf* v, int n);
int zdump_cpm_td(G& g, const Cpm* v, int n);
int zdump_cap_td(G& g, const Cap* v, int n);
int zdump_tpm_td(G& g, const Tpm* v, int n);
int zdump_tpm2_td(G& g, const Tpm2* v, int n);
int zdump_grm_td(G& g, const Grm* v, int n);
int zdump_igm_td(G& g, const Igm* v, int n);
int zdump_sgm_td(G& g, const Sgm* v, int n);
int zdump_isg_td(G& g, const Isg* v, int n);
int zdump_ubm_td(G& g, const Ubm* v, int n);

// --- plan records: records first .. first + count - 1 -----------------------------
int zdump_zhi_td(G& g, int first, int count);
int zdump_lsz_td(G& g, int first, int count);
int zdump_trp1_td(G& g, int first, int count);
int zdump_trp2_td(G& g, int first, int count);
int zdump_drp1_td(G& g, int first, int count);
int zdump_drp2_td(G& g, int first, int count);
int zdump_frp1_td(G& g, int first, int count);
int zdump_frp2_td(G& g, int first, int count);

// Dumps the control values, the day table, the calendars and every master and
// transaction table, in that order; a table that never received a record is
// skipped without a line. Returns 0.
int zdump_tables(G& g);
// Dumps the eight plan-record tables (zhi, lsz, TRP1, TRP2, DRP1, DRP2, FRP1,
// FRP2) in full, empty ones included. Returns 0.
int zdump_plan_records(G& g);
