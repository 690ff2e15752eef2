#include "parallel/read_ahead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace parallel {

ReadAhead::~ReadAhead() {
  if (file_.fd >= 0) ::close(file_.fd);
  close_retired();
}

Claim ReadAhead::claim() {
  Claim c{epoch_, file_.file, file_.fd, claimed_,
          static_cast<size_t>(std::min<uint64_t>(claim_size_, file_.size - claimed_))};
  claimed_ += c.n;
  ++claims_;
  return c;
}

size_t ReadAhead::read(const Claim& claim, char* to) {
  size_t got = 0;
  while (got < claim.n) {
    ssize_t n = ::pread(claim.fd, to + got, claim.n - got, static_cast<off_t>(claim.from + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

void ReadAhead::drop(const Claim& claim, size_t got) {
  if (claim.epoch != epoch_) return;
  ++epoch_;
  claimed_ = file_.offset;
  // Fewer bytes than the file's size promised (a file cut short meanwhile,
  // one of the kernel's that says its size wrong, a read error): no claim
  // beyond them; the input's own read finds out the rest.
  if (got < claim.n) file_.size = std::min(file_.size, claim.from + got);
}

void ReadAhead::done() {
  if (--claims_ == 0) close_retired();
}

void ReadAhead::after_cut(io::Input& in, bool on, const Claim* joined) {
  io::Source::Seekable now{};
  bool seekable = on && in.seekable(now);
  bool as_claimed = seekable && on_ && joined && now.file == joined->file &&
                    now.offset == joined->from + joined->n;
  if (!as_claimed) {
    ++epoch_;
    claimed_ = now.offset;
  }
  // A file not read ahead before: a descriptor of its own for the claims.
  if (seekable && (now.file != file_.file || file_.fd < 0)) {
    if (file_.fd >= 0) retired_.push_back(file_.fd);
    if (claims_ == 0) close_retired();
    // Above the standard descriptors, which may be closed: a copy taking
    // the place of standard output would receive the answers.
    file_.fd = ::fcntl(now.fd, F_DUPFD_CLOEXEC, 3);
    if (file_.fd < 0) seekable = false;
  }
  on_ = seekable;
  if (seekable) file_ = {file_.fd, now.file, now.offset, now.size};
}

void ReadAhead::close_retired() {
  for (int fd : retired_) ::close(fd);
  retired_.clear();
}

}  // namespace parallel
