// Network debug output: network debug flags and the network dump file.
#include "zg/zgvrndbg.h"

#include <cstdio>

#include "ze/zmrpvrn.h"
#include "zg/zg.h"

int zgvrn_readflags(bool first) {
  Dinitflag(kZgFlagName);
  if (first && DBG[0] && zg.zgout == nullptr) zg.zgout = std::fopen(kZgOutName, "wb");
  return 0;
}

int Dpclose() { return 0; }

void zgvrn_closeout() {
  if (zg.zgout != nullptr) std::fclose(zg.zgout);
  zg.zgout = nullptr;
}
