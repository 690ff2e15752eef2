#include "io/source.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace io {

void Source::open(const char* const* names, size_t count) {
  named_ = {names, count};
  names_ = names;
  names_left_ = count;
  if (count > 0) {
    fd_ = -1;  // opened when the first byte is wanted
    file_ = 0;
    next_file();
  }
}

// Moves on to the next file named; false when there is none. The file is
// opened here, when the input before it has all been taken.
bool Source::next_file() {
  if (names_left_ == 0) {
    ended_ = true;
    return false;
  }
  if (fd_ > STDIN_FILENO) ::close(fd_);
  reading_ = *names_++;
  --names_left_;
  ++file_;
  kind_ = Kind::unknown;
  seek_ = false;
  offset_ = 0;
  opened_ = std::strcmp(reading_, "-") != 0;
  if (!opened_) {
    fd_ = STDIN_FILENO;
  } else {
    while ((fd_ = ::open(reading_, O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
    }
    if (fd_ < 0) error_ = errno;
  }
  return true;
}

ssize_t Source::read_file(char* to, size_t n, size_t& file, const char*& name, Message& why) {
  if (ended_) return 0;
  ssize_t got = -1;
  if (fd_ >= 0) {
    if (seek_ && ::lseek(fd_, static_cast<off_t>(offset_), SEEK_SET) >= 0) seek_ = false;
    while ((got = ::read(fd_, to, n)) < 0 && errno == EINTR) {
    }
    if (got < 0) error_ = errno;
    if (got > 0) offset_ += static_cast<uint64_t>(got);
  }
  if (got < 0) {
    // The file could not be opened or read.
    failed(why, reading_, error_);
    return -1;
  }
  file = file_;
  name = reading_;
  return got;
}

ssize_t Source::read(char* to, size_t n, size_t& file, const char*& name, Message& why) {
  for (;;) {
    ssize_t got = read_file(to, n, file, name, why);
    if (got != 0 || ended_) return got;
    if (!next_file()) {
      ended_ = true;
      return 0;
    }
  }
}

bool Source::open_the_rest(Message& why, std::vector<const char*>& unread) {
  for (; names_left_ > 0; --names_left_, ++names_) {
    const char* name = *names_;
    struct stat st;
    if (std::strcmp(name, "-") == 0) {
      // Standard input, as it stands: a regular file may have been read
      // to its end already. One closed has nothing to say.
      off_t at = 0;
      if (::fstat(STDIN_FILENO, &st) != 0) continue;
      bool regular = S_ISREG(st.st_mode) && (at = ::lseek(STDIN_FILENO, 0, SEEK_CUR)) >= 0;
      if (!regular || st.st_size > at) unread.push_back(name);
      continue;
    }
    int fd;
    while ((fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == EINTR) {
    }
    int error = fd < 0 ? errno : 0;
    if (fd >= 0 && ::fstat(fd, &st) != 0) error = errno;
    if (error == 0 && S_ISDIR(st.st_mode)) error = EISDIR;
    if (fd >= 0) ::close(fd);
    if (error != 0) {
      --names_left_;
      failed(why, name, error);
      return false;
    }
    // A FIFO, a terminal or a device may hold bytes: they are not read.
    if (!S_ISREG(st.st_mode) || st.st_size > 0) unread.push_back(name);
  }
  return true;
}

std::span<const char* const> Source::named_after(const char* name) const {
  for (size_t i = 0; i < named_.size(); ++i) {
    if (named_[i] == name) return named_.subspan(i + 1);
  }
  return {};
}

void Source::failed(Message& why, const char* name, int error) const {
  why << shown(name) << ": " << std::strerror(error);
  if (names_left_ == 1) why << "; the file after it is not read";
  if (names_left_ > 1) why << "; the " << names_left_ << " files after it are not read";
}

bool Source::seekable(Seekable& s) {
  if (ended_ || fd_ < 0 || kind_ == Kind::other) return false;
  if (kind_ == Kind::unknown) {
    struct stat st;
    off_t at = -1;
    // A file opened here is read from its start: where it stands is
    // known; standard input may have been read before.
    bool regular = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) &&
                   (at = opened_ ? static_cast<off_t>(offset_) : ::lseek(fd_, 0, SEEK_CUR)) >= 0;
    kind_ = regular ? Kind::regular : Kind::other;
    if (!regular) return false;
    size_ = static_cast<uint64_t>(st.st_size);
    offset_ = static_cast<uint64_t>(at);
  }
  s = {fd_, file_, offset_, size_};
  return true;
}

void Source::skip_to(uint64_t offset) {
  offset_ = offset;
  seek_ = true;
}

bool Source::would_wait() const {
  if (ended_ || fd_ < 0 || kind_ == Kind::regular) return false;
  pollfd ready = {fd_, POLLIN, 0};
  int n;
  while ((n = ::poll(&ready, 1, 0)) < 0 && errno == EINTR) {
  }
  return n == 0;
}

}  // namespace io
