// "%d" integers read ahead: the kernel takes every plain integer of the
// buffered block at once (never reading, so never waiting), and the
// program takes them from here one by one or as whole lists. Only where
// the kernel stops (the end of the block, an unusual integer, a fault)
// does the bytewise scanner take one integer, reading more input if it
// must.
//
// Reading ahead moves the input past integers the program has not taken
// yet. A fault the scanner finds is reported where it is, since every
// integer before it has been taken by then; for a fault in a value the
// program finds (a length out of range, say), settle() first puts the
// input back right after the integer last taken.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/input.h"
#include "io/scan.h"

namespace io {

class Ints {
 public:
  // The longest list view() returns.
  static constexpr size_t kMaxView = 1024;

  explicit Ints(Input& in) : in_(in) {}
  Ints(const Ints&) = delete;
  Ints& operator=(const Ints&) = delete;

  // The next integer, or why there is none (Scan::end at the end of the
  // input, the input then at the fault).
  Scan next(int32_t& value) {
    if (pos_ == len_ && !fill(1)) return result_;
    value = buf_[pos_++];
    return Scan::ok;
  }

  // The next n integers (n at most kMaxView) side by side, valid until the
  // next call; `got` is n, or how many there were before a fault, whose
  // result is left in `result`.
  const int32_t* view(size_t n, size_t& got, Scan& result);

  // Puts the input right after the integer last taken by next(), as a
  // message about that integer needs.
  void settle();

 private:
  // Reads ahead until at least `want` integers are buffered (want at most
  // kMaxView); false, with result_ set, if a fault comes first.
  bool fill(size_t want);

  static constexpr size_t kCapacity = 4096;

  Input& in_;
  int32_t buf_[kCapacity];
  size_t pos_ = 0;  // the next integer to take
  size_t len_ = 0;  // the integers buffered
  Scan result_ = Scan::ok;
  // Where in the block the integers read ahead from it begin, and where in
  // buf_ the first of them is (less than 0 once taken and moved out): the
  // integers from there on follow one another in the block.
  const char* block_from_ = nullptr;
  ptrdiff_t block_at_ = 0;
  uint64_t block_ = 0;  // which block that is (Input::blocks())
};

}  // namespace io
