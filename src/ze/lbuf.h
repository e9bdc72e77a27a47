// String pools: 50 pools of 32,768-byte blocks into which texts are copied
// once and live until the pool is freed. Pool 0 holds every name text (items,
// shops, organisations, folders).
#pragma once

inline constexpr int kLbufPools = 50;
inline constexpr int kLbufBlock = 32768;

// Copies length bytes of text (length <= 0: strlen + 1, the NUL included) into
// the pool; returns the copy, or null for a bad argument or no memory.
const char* lbuf_add(int pool, const char* text, int length);
// Copies a text and terminates it: the usual way to keep a field.
const char* lbuf_str(int pool, const char* text);
// Frees every block of the pool: 0, or -1 for a bad pool number.
int lbuf_free(int pool);
// Frees every pool. Returns 0.
int lbuf_free_all();
