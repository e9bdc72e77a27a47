// Serial days and working calendars.
//
// Every date is a serial day td counted from the first day of the horizon
// (base day - PASTDAYS); valid days run from 0 to g.endtd and -1 means none.
// Owns the day table g.cal (day -> year offset, month, day, "yyyymmdd") and the
// period-end table g.kimatu (one ascending run per shop). Years are stored as
// offsets from g.year0. Calendars (g.clm) are filled by the calendar reader;
// this module only reads their day flags.
#pragma once

struct G;

// Builds g.cal for days 0..g.endtd and sets g.today = PASTDAYS. Returns the
// number of records, or a negative code (an empty or inverted horizon, or a
// table that cannot grow).
int zmd_calinit(G& g);
// Serial day -> year offset, month, day (an out-of-range day is reported and
// clamped). Returns 0.
int td2ymd1(G& g, int td, int* y, int* m, int* d);
// Date -> serial day. The year may be a full year or an offset. Returns 0, -1
// (no such date: *td = -1) or -2 (outside the horizon: *td = -1 or g.endtd + 1).
int zmd_td1(G& g, int* td, int year, int month, int day);
// "yyyymmdd" -> serial day; *td starts at deftd. Returns 0 or negative.
int zmd_str2td(G& g, const char* text, int* td, int deftd);
// Reads year, month and day from the beginning of text exactly as
// sscanf(text, "%4d%2d%2d", ...) does, and returns what that returns (3 for a
// complete date). Eight leading digits, the form of every date in the files,
// are read directly; any other text goes through sscanf.
int zmd_scan_ymd(const char* text, int* y, int* m, int* d);
// Serial day -> "yyyymmdd", eight blanks outside the horizon. Without buf the
// text goes to one of five rotating internal buffers.
const char* zmd_td2str(G& g, char* buf, int td);
// Days of the month (February by the leap rule).
int zmd_mdays(int year, int month);
// Weekday 0 (Sunday) .. 6 (Saturday).
int zmd_yobi(int year, int month, int day);
// Offsets td by n working days of calendar clm (the day itself never counts).
int zmd_wdadd(G& g, int clm, int td, int n);
// Appends the period ends of one fiscal-year end and period count to g.kimatu.
// Returns the number appended, or a negative code.
int zmd_kimatu1(G& g, int month, int day, int periods);
// Builds g.kimatu for every shop; every shop gets at least one period end.
int zmd_kimatu(G& g);

// True when td is a working day of calendar clm (out-of-range arguments: false).
bool zmd_isworkday(const G& g, int clm, int td);
