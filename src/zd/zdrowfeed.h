// Rows of an input file, read and split into fields ahead of their records.
//
// A feed reads an input file line by line, copies each line into a row block
// (every line followed by a NUL, as a line buffer holds it) and splits every
// data row with the field splitter, writing nothing. A row in which the
// splitter meets a character code error is left whole, and next() splits it
// on the caller's thread, which writes the splitter's log lines there. So the
// log and the error file come out the same whether the rows were split on the
// frame's own thread or ahead of it, which a large file gets where the run
// policy reads ahead: there one thread reads the file into blocks and a few
// others split them, block by block, while the frame registers the rows
// before.
//
// Owns its row blocks, its reading thread and its splitting threads; it
// touches nothing of the run.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zd/zdatard.h"

// One line of the file.
struct ZdRow {
  char* text = nullptr;     // the line and its line end, NUL-terminated; cut in place when split
  char** fields = nullptr;  // the fields of a data row; null for a line left whole
  size_t bytes = 0;         // the line's length with its line end (it may hold NULs)
  int32_t lineno = 0;       // line number in the file, from 1
  int32_t found = 0;        // fields the splitter found
  int32_t codeerr = 0;      // the splitter met a character code error
  bool split = false;       // a data row already split (else next() splits it)
};

// Sizes of the feed; the defaults serve the run, tests make them small.
struct ZdFeedSizes {
  int64_t ahead_from = 1 << 20;  // files of at least this many bytes are read ahead
  size_t block_bytes = 256 * 1024;
  int block_rows = 2048;
};
ZdFeedSizes& zdFeedSizes();

class ZdRowFeed {
 public:
  // Opens path. The first line and "!" lines are left whole; every other row
  // is split into nfields fields.
  ZdRowFeed(const char* path, int nfields);
  ~ZdRowFeed();
  ZdRowFeed(const ZdRowFeed&) = delete;
  ZdRowFeed& operator=(const ZdRowFeed&) = delete;

  bool ok() const { return lines_.ok(); }
  // The path names something that cannot be read (see ZdLines).
  bool unreadable() const { return lines_.unreadable(); }
  bool reads_ahead() const { return reader_.joinable(); }
  // The next row in file order, valid until the next call; null at the end.
  const ZdRow* next();

 private:
  // Each block, and each thread's own state below, has cache lines of its
  // own: the feed's threads write their line and block on every row, and a
  // line shared with what the frame reads would travel between the cores.
  struct alignas(64) Block {
    std::vector<char> text;
    size_t used = 0;
    std::vector<char*> fields;
    std::vector<ZdRow> rows;
    size_t max_rows = 0;
    bool last = false;    // no rows follow this block's
    std::string scratch;  // the line being split, as read
  };
  // Splitting threads at most.
  static constexpr unsigned kSplitters = 4;
  static unsigned splitters_wanted();
  // Blocks of feeds that ended, kept for the next feed (the frame reads one
  // file at a time, on one thread).
  static std::vector<Block>& spare_blocks();

  // Makes count blocks for lines of text bytes in rows of rows; false when
  // there is no memory for them.
  bool make_blocks(size_t count, size_t text, size_t rows);
  // Reads lines into b: rows of them at most, as many as it holds.
  void fill_lines(Block& b, size_t rows);
  static size_t rows_at(uint64_t serial);
  void split_block(Block& b);
  bool take_line();
  void split_row(ZdRow& row);
  void read_ahead();
  void split_ahead(unsigned first, unsigned step);
  void fail_with(std::exception_ptr failure);
  void stop_threads();
  Block& block_of(uint64_t serial) { return blocks_[serial % blocks_.size()]; }

  const int nfields_;
  const ZdFeedSizes sizes_;
  std::vector<Block> blocks_;

  // Reading the file (the feed's thread, or the frame's when there is none).
  alignas(64) ZdLines lines_;
  std::string line_;     // the line read but not yet put into a block
  bool held_ = false;    // line_ holds such a line
  bool at_end_ = false;  // the file has no more lines
  int32_t lineno_ = 0;   // lines read from the file

  // The frame's place: the block it reads and the row it handed over last.
  alignas(64) uint64_t taking_ = 0;
  size_t row_ = 0;
  bool started_ = false;

  // Between the threads: blocks read, blocks split (each splitter takes
  // every n-th block; the frame takes them in file order), blocks handed back.
  alignas(64) std::mutex mutex_;
  std::condition_variable read_cv_, split_cv_, free_cv_;
  uint64_t read_ = 0;
  bool all_read_ = false;
  std::vector<uint64_t> block_split_;  // per block: 1 + the serial of the block split there last
  uint64_t split_ = 0;                 // blocks from the first that are all split
  uint64_t freed_ = 0;
  bool stop_ = false;
  std::exception_ptr failure_;
  std::thread reader_;                  // reads the file into blocks
  std::vector<std::thread> splitters_;  // split the blocks
};
