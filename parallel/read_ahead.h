// Reading a regular file ahead of the input, in parallel: a thread that
// does not hold the input claims the next block of the file and reads it
// with pread(2) while others cut and answer; the block joins the input in
// its turn, when the input stands where the block begins.
//
// A block read ahead is used only where the input still stands where it
// was when the block was claimed: where the input was read otherwise
// meanwhile (an instance answered alone, a read of its own), every claim
// made before belongs to an old epoch and is dropped, to be read again.
//
// Claims read through a descriptor of their own, a copy of the input's:
// the input closes its file when it moves on to the next, perhaps while a
// claim is still being read. A copy no longer needed waits until no claim
// is left to read through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/input.h"

namespace parallel {

// The next bytes of a regular file, claimed to be read ahead.
struct Claim {
  uint64_t epoch;  // claims since the input was last read otherwise
  size_t file;     // which file, as io::Source counts them
  int fd;
  uint64_t from;
  size_t n;
};

class ReadAhead {
 public:
  ReadAhead() = default;
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  ~ReadAhead();

  // The bytes a claim takes: a block, less the room the input's buffered
  // bytes take before it.
  void set_claim_size(size_t n) { claim_size_ = n; }

  // Whether a thread may claim the next bytes: the input is a regular
  // file with bytes left past the claims, and fewer than `most` claims
  // are being read.
  bool claimable(unsigned most) const {
    return on_ && claimed_ < file_.size && claims_ < static_cast<int>(most);
  }
  // The next claim, to be read by the caller.
  Claim claim();
  // Reads a claim's bytes into `to`, without any lock held: how many came
  // (fewer than claimed at the file's real end or on an error).
  static size_t read(const Claim& claim, char* to);

  // Whether a claim read `got` bytes for nothing: the input no longer
  // stands where it was when it was claimed (or it came short).
  bool stale(const Claim& claim, size_t got) const {
    return claim.epoch != epoch_ || claim.from < file_.offset || got < claim.n;
  }
  // Whether it is the claim's turn: the input stands where it begins.
  bool turn(const Claim& claim) const { return claim.from == file_.offset; }
  // A stale claim read for nothing: whoever reads on reads its bytes
  // again, and every claim made after it is for nothing too.
  void drop(const Claim& claim, size_t got);
  // A claim no longer being read (joined or dropped).
  void done();
  // How many claims are being read.
  int outstanding() const { return claims_; }

  // After a cut: where the input stands now. Unless the cut joined exactly
  // the bytes of its claim (`joined`), the input was read otherwise and
  // the claims made before are for nothing. `on` is false where no more
  // is to be read ahead (the input is done, or read alone for a while).
  void after_cut(io::Input& in, bool on, const Claim* joined);

 private:
  void close_retired();

  size_t claim_size_ = 0;
  // The file read ahead, where the input stands in it, and its size: valid
  // while on_.
  bool on_ = false;
  io::Source::Seekable file_{-1, 0, 0, 0};
  std::vector<int> retired_;
  uint64_t claimed_ = 0;  // where the next claim begins
  int claims_ = 0;        // claims being read
  uint64_t epoch_ = 0;
};

}  // namespace parallel
