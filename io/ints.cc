#include "io/ints.h"

#include <cstring>

#include "kernels/kernels.h"

namespace io {

bool Ints::fill(size_t want) {
  // What is left moves to the front, to make room.
  size_t left = len_ - pos_;
  std::memmove(buf_, buf_ + pos_, left * sizeof *buf_);
  block_at_ -= static_cast<ptrdiff_t>(pos_);
  pos_ = 0;
  len_ = left;
  const Kernels& k = kernels();
  while (len_ < want) {
    if (block_ != in_.blocks() || !block_from_) {
      block_ = in_.blocks();
      block_from_ = in_.begin();
      block_at_ = static_cast<ptrdiff_t>(len_);
    }
    const char* p = in_.begin();
    size_t got = k.scan_i32(p, in_.end(), buf_ + len_, kCapacity - len_);
    in_.advance(p);
    len_ += got;
    if (got > 0) continue;
    // An integer the kernel left, at the end of the block or unusual: read
    // a byte at a time, reading on into the next block if it must.
    result_ = scan_int(in_, buf_[len_]);
    if (result_ != Scan::ok) return false;
    ++len_;
    if (block_ != in_.blocks()) {
      // It ended in a new block: the integers read ahead from this block
      // begin after it.
      block_ = in_.blocks();
      block_from_ = in_.begin();
      block_at_ = static_cast<ptrdiff_t>(len_);
    }
  }
  return true;
}

const int32_t* Ints::view(size_t n, size_t& got, Scan& result) {
  result = len_ - pos_ >= n || fill(n) ? Scan::ok : result_;
  got = len_ - pos_ < n ? len_ - pos_ : n;
  const int32_t* list = buf_ + pos_;
  pos_ += got;
  return list;
}

void Ints::settle() {
  // The integer last read ahead is the last one the input has passed.
  if (pos_ == len_) return;
  // Otherwise it was read ahead from this block (next() reads only once
  // all that was read ahead is taken): the same scan again, from where
  // the block's integers begin, stops right after it.
  in_.advance(block_from_);
  int32_t scratch[kCapacity];
  Scan result;
  for (auto left = static_cast<size_t>(static_cast<ptrdiff_t>(pos_) - block_at_); left > 0;) {
    size_t n = left < kCapacity ? left : kCapacity;
    scan_ints(in_, scratch, n, result);
    left -= n;
  }
}

}  // namespace io
