// String pools.
#include "ze/lbuf.h"

#include <cstdlib>
#include <cstring>

#include "ze/zmrpvrn.h"

namespace {

struct LbufBlock {
  LbufBlock* prev;
  LbufBlock* next;
  int used;
  char data[kLbufBlock];
};

struct LbufPool {
  LbufBlock* first = nullptr;
  LbufBlock* current = nullptr;
};

LbufPool pools[kLbufPools];

// Makes the next block of the pool current: the one after the current block
// if there is one (emptied), else a new block linked after it.
bool next_block(LbufPool& p) {
  if (p.current != nullptr && p.current->next != nullptr) {
    p.current = p.current->next;
    p.current->used = 0;
    return true;
  }
  auto* b = static_cast<LbufBlock*>(std::malloc(sizeof(LbufBlock)));
  if (b == nullptr) return false;
  b->prev = p.current;
  b->next = nullptr;
  b->used = 0;
  if (p.current != nullptr) {
    p.current->next = b;
  } else {
    p.first = b;
  }
  p.current = b;
  return true;
}

}  // namespace

const char* lbuf_add(int pool, const char* text, int length) {
  if (text == nullptr) return nullptr;
  if (length <= 0) {
    size_t len = std::strlen(text) + 1;
    length = len > static_cast<size_t>(kLbufBlock) ? kLbufBlock + 1 : static_cast<int>(len);
  }
  if (pool < 0 || pool >= kLbufPools || length > kLbufBlock) {
    CHK(0, 0, pool, kLbufPools);
    zlog("**** error lbuf_add() parameter error id(%d)len(%d)\n", pool, length);
    return nullptr;
  }
  LbufPool& p = pools[pool];
  if (p.current == nullptr || kLbufBlock - p.current->used < length) {
    if (!next_block(p)) {
      CHK(0, 0, length, 0);
      zlog("**** error lbuf.c malloc error。\n");
      return nullptr;
    }
  }
  char* dst = p.current->data + p.current->used;
  std::memcpy(dst, text, static_cast<size_t>(length));
  p.current->used += length;
  return dst;
}

const char* lbuf_str(int pool, const char* text) {
  if (text == nullptr) return nullptr;
  size_t len = std::strlen(text);
  if (len + 1 <= static_cast<size_t>(kLbufBlock)) return lbuf_add(pool, text, 0);
  // A text longer than one block is kept whole in a block of its own size,
  // owned by the pool like every other block.
  if (pool < 0 || pool >= kLbufPools) return lbuf_add(pool, text, 0);
  auto* b = static_cast<LbufBlock*>(std::malloc(sizeof(LbufBlock) - kLbufBlock + len + 1));
  if (b == nullptr) return nullptr;
  LbufPool& p = pools[pool];
  std::memcpy(b->data, text, len + 1);
  b->used = kLbufBlock;  // full: never written again
  b->prev = nullptr;
  b->next = p.first;
  if (p.first != nullptr) p.first->prev = b;
  p.first = b;
  if (p.current == nullptr) p.current = b;
  return b->data;
}

int lbuf_free(int pool) {
  if (pool < 0 || pool >= kLbufPools) {
    CHK(0, 0, pool, kLbufPools);
    zlog("**** lbuf_free()parameter error id(%d)\n", pool);
    return -1;
  }
  LbufBlock* b = pools[pool].first;
  while (b != nullptr) {
    LbufBlock* n = b->next;
    std::free(b);
    b = n;
  }
  pools[pool] = LbufPool{};
  return 0;
}

int lbuf_free_all() {
  for (int i = 0; i < kLbufPools; ++i) lbuf_free(i);
  return 0;
}
