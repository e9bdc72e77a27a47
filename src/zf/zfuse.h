// Helpers of the use-side node functions: the entry trace line (its hint is
// a use-shop info), the lookup of the node's use-shop info and the
// supply-master period row that covers a day.
#pragma once

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "zf/zftrace.h"

// Entry trace line of a use-side node function named name.
#define ZFU_ENTER(level, name, nodtyp, ashm, aitm, atsh) \
  ZF_ENTER_HINT(level, name, "atsh", nodtyp, ashm, aitm, atsh)

// The use-shop info of the node (item aitm at shop ashm, hint atsh), after
// the range checks of item and shop; -1 after a CHK when there is none.
int zfuse_tsh(G& g, int ashm, int aitm, int atsh);

// The period row of supply master idlm whose validity holds day td, or -1.
int zfuse_dlm2_at(const G& g, int idlm, int td);
