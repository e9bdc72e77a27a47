// Load leveling of a capacity-leveled supply shop (node type 63 [複供山崩1]).
//
// All production plans of the shop (open orders first, then planned orders)
// are laid one after another on the shop's cumulative capacity, each as early
// as its earliest day allows, into the sequence of the plans already placed,
// pushing later plans back within their slack ("余裕"); the start and finish
// days and times and the work time are then written back into the plans. A
// position on the capacity axis counts capacity units from the start of the
// base day; its time of day is the capacity already used that day before it.
//
// Owns, for one call, the cumulative capacity g.capasum and the sequence
// g.wmrp (record 0 is the head); both are refilled on every call.
#pragma once

#include "ze/zmrp.h"

// Levels shop ashm (item and hint are -1). Returns 0, or a negative code when a
// work table cannot grow.
[[nodiscard]] int zfCMSSLA1(G& g, int nodtyp, int ashm, int aitm, int afsh);

// The pieces of the leveling, over the tables the call of zfCMSSLA1 (or a test)
// prepared: g.capasum for the shop, g.wmrp with its head record.

// Position of time t into day d.
double zDayPos(G& g, int d, double t);
// The day of position p, searched from day h on, and its time into the day;
// with end_flag a position at the end of a day belongs to that day (the
// working day before when it is a holiday) instead of the next one.
int zPosDay(G& g, int ashm, int h, double p, double* time, bool end_flag);
// Slack of record x: how far it may move later, ending within its due day and
// as far as the records after it give way.
double zYoyu(G& g, int x);
// Pushes record x and those after it behind end position e where needed and
// renews their slack.
int zyoyu_chg(G& g, int x, double e);
// The better of two places (records after which the plan f would go): the
// selection so far y and the current candidate x, earlier in the sequence.
int zSelBest(G& g, int f, int y, int x);
// The record after which plan f is to be placed, searched backwards from the
// last record, from begin day bd and position b, within limit L; *work gets
// the plan's work time. -1 (reported) when no place ends by its due day.
int zGetBest(G& g, int ashm, int f, int last, int bd, double b, double* work, double L);
// Inserts record r (its frp2 and st set) after record a, from position b on;
// *last follows the end of the sequence. Returns the new index or a negative code.
int zInsWmrp(G& g, int a, Wmrp r, double b, int* last);
// Writes the sequence from record first back into the plans of shop ashm.
int zPutFrp2(G& g, int ashm, int first);
