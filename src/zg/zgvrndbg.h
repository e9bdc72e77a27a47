// Network debug output: the network debug flags DBG from "VRNLog/dbg.flg" and
// the network dump file "VRNLog/zgout.txt", which is created on the first
// build when DBG[0] is set and stays open (nothing is written to it) until the
// network is released.
#pragma once

inline constexpr const char* kZgFlagName = "VRNLog/dbg.flg";
inline constexpr const char* kZgOutName = "VRNLog/zgout.txt";
inline constexpr const char* kZgDbgName = "VRNLog/zg.dbg";

// Reads DBG; on the first build of the run with DBG[0] set also creates the dump file.
int zgvrn_readflags(bool first);
// Closes the network debug output (end of execution, release): nothing to flush.
int Dpclose();
// Closes the dump file when it is open.
void zgvrn_closeout();
