// Rows of an input file, read and split ahead of their records.
#include "zd/zdrowfeed.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "ze/zbunkatu.h"
#include "ze/zpolicy.h"

namespace {

// Blocks in flight when the file is read ahead: one the frame reads, one the
// feed reads into, one for each splitter, and some to spare so that no thread
// waits on another's pace.
constexpr size_t kAheadBlocks = 8;

// The size of the file at path, or -1 when it cannot be told.
int64_t file_bytes(const char* path) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(n);
}

}  // namespace

ZdFeedSizes& zdFeedSizes() {
  static ZdFeedSizes sizes;
  return sizes;
}

ZdRowFeed::ZdRowFeed(const char* path, int nfields)
    : nfields_(std::max(nfields, 1)), sizes_(zdFeedSizes()), lines_(path) {
  if (!ok()) return;
  const int64_t bytes = file_bytes(path);
  bool ahead =
      bytes >= sizes_.ahead_from && zpolicy().read_ahead() && zpolicy().on(ZDevice::kReadAhead);
  // A file has at most one line per byte, and a small one fits in one block.
  size_t text = sizes_.block_bytes;
  size_t rows = static_cast<size_t>(std::max(sizes_.block_rows, 1));
  if (bytes >= 0) {
    text = std::min(text, static_cast<size_t>(bytes) + 1);
    rows = std::min(rows, static_cast<size_t>(bytes) + 1);
  }
  if (ahead && !make_blocks(kAheadBlocks, text, rows)) {
    ahead = false;  // no memory for the blocks in flight: the frame reads alone
    blocks_.clear();
  }
  if (!ahead) {
    // One block, which the frame cannot do without (out of memory, the
    // exception ends the run).
    if (!make_blocks(1, text, rows)) throw std::bad_alloc();
    return;
  }
  try {
    block_split_.assign(blocks_.size(), 0);
    // The splitters first: the reader takes lines from the file, which the
    // frame could not take again if a thread were missing.
    const unsigned splitters = splitters_wanted();
    for (unsigned w = 0; w < splitters; ++w) {
      splitters_.emplace_back(&ZdRowFeed::split_ahead, this, w, splitters);
    }
    reader_ = std::thread(&ZdRowFeed::read_ahead, this);
  } catch (const std::exception&) {  // no thread or no memory for one
    stop_threads();
    splitters_.clear();
    blocks_.resize(1);  // no threads to be had: the frame fills the blocks itself
  }
}

bool ZdRowFeed::make_blocks(size_t count, size_t text, size_t rows) {
  try {
    // The blocks of the files before serve again: their pages are present.
    std::vector<Block>& spare = spare_blocks();
    while (blocks_.size() < count && !spare.empty()) {
      blocks_.push_back(std::move(spare.back()));
      spare.pop_back();
    }
    blocks_.resize(count);
    for (Block& b : blocks_) {
      if (b.text.size() < text) b.text.resize(text);
      if (b.fields.size() < rows * static_cast<size_t>(nfields_)) {
        b.fields.resize(rows * static_cast<size_t>(nfields_));
      }
      b.rows.reserve(rows);
      b.max_rows = rows;
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

unsigned ZdRowFeed::splitters_wanted() {
  return std::min(static_cast<unsigned>(zpolicy().splitters()), kSplitters);
}

void ZdRowFeed::stop_threads() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  free_cv_.notify_all();
  read_cv_.notify_all();
  if (reader_.joinable()) reader_.join();
  for (std::thread& t : splitters_) {
    if (t.joinable()) t.join();
  }
  stop_ = false;
}

ZdRowFeed::~ZdRowFeed() {
  stop_threads();
  std::vector<Block>& spare = spare_blocks();
  for (Block& b : blocks_) spare.push_back(std::move(b));
}

std::vector<ZdRowFeed::Block>& ZdRowFeed::spare_blocks() {
  static std::vector<Block> spare;
  return spare;
}

const ZdRow* ZdRowFeed::next() {
  for (;;) {
    if (started_) {
      Block& b = block_of(taking_);
      if (row_ < b.rows.size()) {
        ZdRow& row = b.rows[row_++];
        if (row.fields != nullptr && !row.split) split_row(row);
        return &row;
      }
      if (b.last) return nullptr;
      if (reads_ahead()) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          freed_ = taking_ + 1;
        }
        free_cv_.notify_one();
      }
      ++taking_;
    }
    if (reads_ahead()) {
      // The block is ready once it and every block before it are split.
      std::unique_lock<std::mutex> lock(mutex_);
      split_cv_.wait(lock, [&] { return split_ > taking_ || failure_ != nullptr; });
      if (split_ <= taking_) std::rethrow_exception(failure_);
    } else {
      Block& b = block_of(taking_);
      fill_lines(b, b.max_rows);
      split_block(b);
    }
    started_ = true;
    row_ = 0;
  }
}

void ZdRowFeed::split_row(ZdRow& row) {
  row.codeerr = 0;
  row.found = bunkatu(row.text, row.fields, nfields_, &row.codeerr);
  row.split = true;
}

bool ZdRowFeed::take_line() {
  if (held_) return true;
  if (at_end_ || !lines_.next(line_)) {
    at_end_ = true;
    return false;
  }
  held_ = true;
  return true;
}

void ZdRowFeed::fill_lines(Block& b, size_t rows) {
  b.used = 0;
  b.rows.clear();
  rows = std::min(rows, b.max_rows);
  while (b.rows.size() < rows && take_line()) {
    const size_t need = line_.size() + 1;
    if (b.used + need > b.text.size()) {
      if (!b.rows.empty()) break;  // the line starts the next block
      b.text.resize(need);         // a line longer than a block; nothing points into it yet
    }
    char* text = b.text.data() + b.used;
    std::memcpy(text, line_.data(), line_.size());
    text[line_.size()] = '\0';
    b.used += need;
    held_ = false;
    ZdRow& row = b.rows.emplace_back();
    row.text = text;
    row.bytes = line_.size();
    row.lineno = ++lineno_;
    if (row.lineno == 1 || text[0] == '!') continue;  // the version line, captions, comments
    row.fields = b.fields.data() + (b.rows.size() - 1) * static_cast<size_t>(nfields_);
  }
  b.last = at_end_;
}

void ZdRowFeed::split_block(Block& b) {
  for (ZdRow& row : b.rows) {
    if (row.fields == nullptr) continue;
    // The line as read, kept until the split is known to have met no code error.
    b.scratch.assign(row.text, row.bytes);
    row.found = bunkatu_unlogged(row.text, row.fields, nfields_, &row.codeerr);
    row.split = row.codeerr == 0;
    // A code error: the line as read, for the caller's thread to split and log.
    if (!row.split) std::memcpy(row.text, b.scratch.data(), row.bytes);
  }
}

size_t ZdRowFeed::rows_at(uint64_t serial) {
  // The first blocks of a file are small, each twice the one before, so that
  // the frame starts on the file once a few rows are split and finds the
  // next rows ready while the splitters get to whole blocks.
  constexpr size_t kFirstRows = 128;
  constexpr uint64_t kSmallBlocks = 5;
  return serial < kSmallBlocks ? kFirstRows << serial : SIZE_MAX;
}

void ZdRowFeed::fail_with(std::exception_ptr failure) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failure_ == nullptr) failure_ = failure;
  }
  read_cv_.notify_all();
  split_cv_.notify_all();
}

void ZdRowFeed::read_ahead() {
  for (uint64_t serial = 0;; ++serial) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      free_cv_.wait(lock, [&] { return stop_ || serial - freed_ < blocks_.size(); });
      if (stop_) return;
    }
    Block& b = block_of(serial);
    try {
      fill_lines(b, rows_at(serial));
    } catch (...) {
      fail_with(std::current_exception());
      return;
    }
    const bool last = b.last;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      read_ = serial + 1;
      all_read_ = last;
    }
    read_cv_.notify_all();
    if (last) return;
  }
}

void ZdRowFeed::split_ahead(unsigned first, unsigned step) {
  for (uint64_t serial = first;; serial += step) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      read_cv_.wait(lock,
                    [&] { return stop_ || failure_ != nullptr || read_ > serial || all_read_; });
      if (stop_ || failure_ != nullptr || read_ <= serial) return;
    }
    Block& b = block_of(serial);
    try {
      split_block(b);
    } catch (...) {
      fail_with(std::current_exception());
      return;
    }
    const bool last = b.last;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      block_split_[serial % blocks_.size()] = serial + 1;
      while (split_ < read_ && block_split_[split_ % blocks_.size()] == split_ + 1) ++split_;
    }
    split_cv_.notify_all();
    if (last) return;
  }
}
