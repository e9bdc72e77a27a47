// The one clock of the program: the run's start time, the process clock and
// the local date. Every phase that needs the time reads it here.
#pragma once

#include <cstdint>

// Seconds since the epoch.
int64_t zclock_time();
// Milliseconds since the process started (a steady clock read at start-up).
int64_t zclock_ms();
// The local date and time of a time in seconds since the epoch.
void zclock_local(int64_t t, int* year, int* month, int* day, int* hour, int* minute, int* second);
// The run's local date (the default base day).
void zclock_today(int* year, int* month, int* day);
