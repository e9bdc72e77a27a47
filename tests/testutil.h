// Helpers shared by the unit tests: a temporary working folder, file access,
// and a planning object with a day table.
#pragma once

#include <filesystem>
#include <string>

#include "ze/zmrp.h"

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

std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& text);

// Sets the horizon of g (base day, PASTDAYS, FUTUREDAYS) the way the control
// file reader does and builds the day table; returns zmd_calinit's result.
int make_horizon(G& g, int year, int month, int day, int pastdays, int futuredays);
