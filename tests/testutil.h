// Helpers shared by the unit tests: a temporary working folder, file access,
// and a planning object with a day table.
#pragma once

#include <filesystem>
#include <string>

#include "ze/zmrp.h"
#include "ze/zpolicy.h"

// Runs a test inside a fresh temporary folder (the log and the error file are
// written relative to the current folder) and resets the diagnostic state.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path old_;
};

// Runs a test under another run policy, restoring the one before at its end.
class PolicyScope {
 public:
  explicit PolicyScope(const ZRunPolicy& p) : old_(zpolicy()) { zpolicy_set_for_test(p); }
  ~PolicyScope() { zpolicy_set_for_test(old_); }
  PolicyScope(const PolicyScope&) = delete;
  PolicyScope& operator=(const PolicyScope&) = delete;

 private:
  ZRunPolicy old_;
};
// The plain path, and the fast path of a machine with enough CPUs for every device.
ZRunPolicy plain_policy();
ZRunPolicy fast_policy();

std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& text);

// Sets the horizon of g (base day, PASTDAYS, FUTUREDAYS) the way the control
// file reader does and builds the day table; returns zmd_calinit's result.
int make_horizon(G& g, int year, int month, int day, int pastdays, int futuredays);
