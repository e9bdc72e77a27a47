// Entry and exit trace lines of the node functions: "name nodtyp(..) ashm(..)
// aitm(..) hint(..)", the hint named as the node's kind of info row names it
// (afsh for a supply-shop info, atsh for a use-shop info), and "name rc(..)".
#pragma once

#include "ze/zmrpvrn.h"

#define ZF_ENTER_HINT(level, name, hint, nodtyp, ashm, aitm, ahint)                            \
  do {                                                                                         \
    if (level) {                                                                               \
      ZTRACE(kTraceIn);                                                                        \
      zlog("%s nodtyp(%d) ashm(%d) aitm(%d) " hint "(%d)\n", name, nodtyp, ashm, aitm, ahint); \
    }                                                                                          \
  } while (0)
#define ZF_EXIT(level, name, rc)     \
  do {                               \
    if (level) {                     \
      ZTRACE(kTraceOut);             \
      zlog("%s rc(%d)\n", name, rc); \
    }                                \
  } while (0)
