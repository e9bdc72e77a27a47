// Helpers of the use-side node functions: the entry and exit trace lines
// (their hint is a use-shop info), the lookup of the node's use-shop info and
// the supply-master period row that covers a day.
#pragma once

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"

// Entry and exit trace lines of a use-side node function named name.
#define ZFU_ENTER(level, name, nodtyp, ashm, aitm, atsh)                                  \
  do {                                                                                    \
    if (level) {                                                                          \
      ZTRACE(kTraceIn);                                                                   \
      zlog("%s nodtyp(%d) ashm(%d) aitm(%d) atsh(%d)\n", name, nodtyp, ashm, aitm, atsh); \
    }                                                                                     \
  } while (0)
#define ZFU_EXIT(level, name, rc)    \
  do {                               \
    if (level) {                     \
      ZTRACE(kTraceOut);             \
      zlog("%s rc(%d)\n", name, rc); \
    }                                \
  } while (0)

// The use-shop info of the node (item aitm at shop ashm, hint atsh), after
// the range checks of item and shop; -1 after a CHK when there is none.
int zfuse_tsh(G& g, int ashm, int aitm, int atsh);

// The period row of supply master idlm whose validity holds day td, or -1.
int zfuse_dlm2_at(const G& g, int idlm, int td);
