#include "testing/run.h"

#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "testing/difference.h"

namespace testing_run {
namespace {

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + strerror(errno));
}

long long now_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// Starts the program at `path` with `args` after its name, in `dir` (if
// not empty), with the given descriptors as its standard input, output and
// error (-1 for output: closed).
pid_t spawn(std::string path, const std::vector<std::string>& args, const std::string& dir, int in,
            int out, int err, bool sigpipe_ignored = false,
            const std::vector<std::string>& env = {}, bool one_process = false,
            size_t address_space = 0) {
  std::vector<char*> argv = {path.data()};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  check(pid >= 0, "fork");
  if (pid == 0) {
    signal(SIGPIPE, sigpipe_ignored ? SIG_IGN : SIG_DFL);
    dup2(in, 0);
    if (out >= 0) {
      dup2(out, 1);
    } else {
      close(1);
    }
    dup2(err, 2);
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    for (const std::string& setting : env) {
      size_t equals = setting.find('=');
      if (equals == std::string::npos) {
        unsetenv(setting.c_str());
      } else {
        setenv(setting.substr(0, equals).c_str(), setting.c_str() + equals + 1, 1);
      }
    }
    if (one_process) {
      constexpr uid_t kNobody = 65534;
      if (geteuid() == 0 &&
          (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
        _exit(125);
      }
      rlimit one = {1, 1};
      if (setrlimit(RLIMIT_NPROC, &one) != 0) _exit(125);
      // A build below a directory only its owner may enter (mktemp -d):
      // the other user cannot run the program at all.
      if (access(path.c_str(), X_OK) != 0) _exit(125);
    }
    if (address_space > 0) {
      rlimit limit = {address_space, address_space};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
    }
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

pid_t spawn(std::string_view program, int in, int out, int err, bool sigpipe_ignored = false) {
  return spawn(program_path(program), {}, "", in, out, err, sigpipe_ignored);
}

// Fills a pipe from `input`, a chunk at a time, each chunk once the pipe
// is empty again; closes it at the end of the input.
class Feeder {
 public:
  Feeder(int fd, std::string_view input, size_t chunk) : fd_(fd), input_(input), chunk_(chunk) {
    check(fcntl(fd_, F_SETFL, O_NONBLOCK) == 0, "fcntl");
    // A program that stops reading must not end the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
  }
  ~Feeder() { stop(); }

  bool done() const { return fd_ < 0; }
  int fd() const { return fd_; }
  // Whether the chunk in hand still has bytes to write.
  bool writing() const { return sent_ < chunk_end_; }

  // Moves on: writes what the pipe takes, and starts the next chunk once
  // the pipe is empty. Between chunks, neither done() nor writing().
  void step() {
    if (done()) return;
    if (sent_ == chunk_end_) {
      if (sent_ == input_.size()) return stop();
      int queued = 0;
      check(ioctl(fd_, FIONREAD, &queued) == 0, "FIONREAD");
      if (queued > 0) return;
      chunk_end_ = std::min(input_.size(), sent_ + chunk_);
    }
    ssize_t n = write(fd_, input_.data() + sent_, chunk_end_ - sent_);
    if (n > 0) {
      sent_ += n;
    } else if (errno != EAGAIN && errno != EINTR) {
      stop();  // the program closed its input
    }
    // The last chunk written: nothing to wait for.
    if (sent_ == input_.size()) stop();
  }

  void stop() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  std::string_view input_;
  size_t chunk_;
  size_t sent_ = 0, chunk_end_ = 0;
};

// Collects both outputs until they close, then the exit status; feeds
// standard input meanwhile, if there is a `feeder`.
Outcome collect(pid_t pid, int out, int err, int timeout_ms, Feeder* feeder = nullptr) {
  Outcome outcome;
  long long deadline = now_ms() + timeout_ms;
  bool killed = false;
  for (;;) {
    std::vector<pollfd> fds;
    if (out >= 0) fds.push_back({out, POLLIN, 0});
    if (err >= 0) fds.push_back({err, POLLIN, 0});
    if (fds.empty()) break;
    bool waiting = false;  // for the program to empty the pipe
    if (feeder && !feeder->done()) {
      feeder->step();
      if (feeder->writing()) fds.push_back({feeder->fd(), POLLOUT, 0});
      waiting = !feeder->done() && !feeder->writing();
    }
    long long left = deadline - now_ms();
    if (left <= 0 && !killed) {
      kill(pid, SIGKILL);
      killed = true;
      if (feeder) feeder->stop();
    }
    // While the program empties the pipe, look again soon.
    long long wait_us = waiting ? 100 : left > 0 ? left * 1000 : 100000;
    timespec wait = {static_cast<time_t>(wait_us / 1000000),
                     static_cast<long>(wait_us % 1000000) * 1000};
    int ready = ppoll(fds.data(), fds.size(), &wait, nullptr);
    if (ready < 0 && errno == EINTR) continue;
    check(ready >= 0, "poll");
    for (const pollfd& fd : fds) {
      if (fd.revents == 0 || fd.events == POLLOUT) continue;
      char buf[65536];
      ssize_t n = read(fd.fd, buf, sizeof buf);
      if (n > 0) {
        (fd.fd == out ? outcome.out : outcome.err).append(buf, n);
      } else {
        close(fd.fd);
        (fd.fd == out ? out : err) = -1;
      }
    }
  }
  if (feeder) feeder->stop();
  int status;
  while (waitpid(pid, &status, 0) < 0) check(errno == EINTR, "waitpid");
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

void make_pipe(int fds[2], int flags = 0) {
  check(pipe2(fds, O_CLOEXEC | flags) == 0, "pipe");
}

// A file in memory holding `input`, positioned at its start.
int input_file(std::string_view input) {
  int in = memfd_create("input", MFD_CLOEXEC);
  check(in >= 0, "memfd_create");
  for (size_t done = 0; done < input.size();) {
    ssize_t n = write(in, input.data() + done, input.size() - done);
    check(n > 0, "write");
    done += n;
  }
  lseek(in, 0, SEEK_SET);
  return in;
}

Outcome run_from(std::string_view program, int in, Sink sink, int timeout_ms) {
  int out[2] = {-1, -1}, err[2];
  make_pipe(err);
  int out_fd = -1;
  if (sink == Sink::pipe) {
    make_pipe(out);
    out_fd = out[1];
  } else if (sink == Sink::dev_full) {
    out_fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    check(out_fd >= 0, "/dev/full");
  }
  pid_t pid = spawn(program, in, out_fd, err[1]);
  close(in);
  if (out_fd >= 0) close(out_fd);
  close(err[1]);
  return collect(pid, out[0], err[0], timeout_ms);
}

}  // namespace

void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "{out: \"" << o.out << "\", err: \"" << o.err << "\", status: " << o.status << "}";
}

std::string program_path(std::string_view program) {
  return std::string(BIN_DIR) + "/" + std::string(program);
}

void expect_answers(std::string_view program, std::span<const Case> cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(run(program, c.input), (Outcome{std::string(c.output), std::string(c.note), 0}))
        << program << " on " << shown(c.input);
  }
}

Outcome run(std::string_view program, std::string_view input, Sink sink, int timeout_ms) {
  return run_from(program, input_file(input), sink, timeout_ms);
}

Outcome run_with_stdin(std::string_view program, const char* path) {
  int in = open(path, O_RDONLY | O_CLOEXEC);
  check(in >= 0, path);
  return run_from(program, in, Sink::pipe, 20000);
}

bool address_space_limit_holds() {
  pid_t pid = fork();
  check(pid >= 0, "fork");
  if (pid == 0) {
    rlimit limit = {64 << 20, 64 << 20};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(1);
    void* map = mmap(nullptr, 256 << 20, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    _exit(map == MAP_FAILED ? 0 : 1);
  }
  int status = 0;
  check(waitpid(pid, &status, 0) == pid, "waitpid");
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Outcome run(std::string_view program, const Command& command) {
  int in = -1;
  std::optional<Feeder> feeder;
  if (command.feed == Feed::file) {
    in = input_file(command.input);
  } else {
    int fds[2];
    make_pipe(fds);
    in = fds[0];
    feeder.emplace(fds[1], command.input, command.chunk);
  }
  int out[2], err[2];
  make_pipe(out);
  make_pipe(err);
  std::string path = program_path(program);
  std::vector<std::string> env = command.env;
  std::optional<Scratch> copy;
  if (command.one_process) {
    // LeakSanitizer's check at exit starts a thread of its own: in a
    // sanitizer build it would fail for want of one.
    const char* options = getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (options ? std::string(options) + ":" : "") +
                  "detect_leaks=0");
    // The program runs as another user, who may not reach the build (a
    // checkout below a directory only its owner may enter, as mktemp -d
    // makes): that user runs a copy in a directory open to all.
    copy.emplace();
    check(chmod(copy->path().c_str(), 0755) == 0, "chmod");
    std::string copied = copy->path() + "/" + std::string(program);
    std::filesystem::copy_file(path, copied);
    path = copied;
  }
  int err_fd = command.stderr_to_stdout ? out[1] : err[1];
  pid_t pid = spawn(path, command.args, command.dir, in, out[1], err_fd, false, env,
                    command.one_process, command.address_space);
  close(out[1]);
  close(err[1]);
  if (command.stderr_to_stdout) close(err[0]);
  if (feeder) close(in);
  Outcome outcome = collect(pid, out[0], command.stderr_to_stdout ? -1 : err[0], command.timeout_ms,
                            feeder ? &*feeder : nullptr);
  if (!feeder) {
    if (command.input_read) *command.input_read = lseek(in, 0, SEEK_CUR);
    close(in);
  }
  return outcome;
}

Scratch::Scratch() {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/filters-test-XXXXXX";
  check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  path_ = pattern;
}

Scratch::~Scratch() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string Scratch::file(std::string_view name, std::string_view bytes) const {
  std::string path = path_ + "/" + std::string(name);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  check(fd >= 0, "open");
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    check(n > 0, "write");
    done += n;
  }
  close(fd);
  return path;
}

std::string Scratch::dir(std::string_view name) const {
  std::string path = path_ + "/" + std::string(name);
  check(mkdir(path.c_str(), 0755) == 0, "mkdir");
  return path;
}

Outcome run_into_closing_reader(std::string_view program, std::string_view input, size_t keep,
                                bool sigpipe_ignored, int timeout_ms) {
  int in = input_file(input);
  int out[2], err[2];
  make_pipe(out);
  make_pipe(err);
  pid_t pid = spawn(program, in, out[1], err[1], sigpipe_ignored);
  close(in);
  close(out[1]);
  close(err[1]);
  // Take at most `keep` bytes, then go away.
  long long deadline = now_ms() + timeout_ms;
  std::string kept;
  while (kept.size() < keep) {
    long long left = deadline - now_ms();
    pollfd fd = {out[0], POLLIN, 0};
    if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) break;
    char buf[4096];
    ssize_t n = read(out[0], buf, std::min(sizeof buf, keep - kept.size()));
    if (n <= 0) break;
    kept.append(buf, n);
  }
  close(out[0]);
  long long left = deadline - now_ms();
  Outcome outcome = collect(pid, -1, err[0], left > 0 ? static_cast<int>(left) : 0);
  outcome.out = kept;
  return outcome;
}

Session::Session(std::string_view program, const std::vector<std::string>& args,
                 bool separate_writes) {
  int in[2], out[2], err[2];
  make_pipe(in);
  make_pipe(out, separate_writes ? O_DIRECT : 0);
  make_pipe(err);
  pid_ = spawn(program_path(program), args, "", in[0], out[1], err[1]);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  in_ = in[1];
  out_ = out[0];
  err_ = err[0];
}

Session::~Session() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    close();
  }
}

void Session::send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(in_, bytes.data(), bytes.size());
    check(n > 0, "write");
    bytes.remove_prefix(n);
  }
}

std::string Session::line(int timeout_ms) {
  long long deadline = now_ms() + timeout_ms;
  for (;;) {
    size_t lf = pending_.find('\n');
    if (lf != std::string::npos) {
      std::string line = pending_.substr(0, lf + 1);
      pending_.erase(0, lf + 1);
      return line;
    }
    long long left = deadline - now_ms();
    pollfd fd = {out_, POLLIN, 0};
    if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) break;
    char buf[4096];
    ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) break;
    pending_.append(buf, n);
  }
  return std::exchange(pending_, "");
}

std::string Session::chunk(int timeout_ms) {
  pollfd fd = {out_, POLLIN, 0};
  if (poll(&fd, 1, timeout_ms) <= 0) return "";
  // A packet is at most PIPE_BUF bytes; a shorter read would drop the rest.
  char buf[PIPE_BUF];
  ssize_t n = read(out_, buf, sizeof buf);
  return n > 0 ? std::string(buf, n) : "";
}

testing::AssertionResult Session::ended() {
  auto start = std::chrono::steady_clock::now();
  std::string more = line(10000);
  auto waited = std::chrono::steady_clock::now() - start;
  if (!more.empty()) return testing::AssertionFailure() << "it wrote " << shown(more);
  if (waited > std::chrono::seconds(5)) {
    return testing::AssertionFailure()
           << "its output stayed open for "
           << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count() << " ms";
  }
  return testing::AssertionSuccess();
}

Outcome Session::close() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
  Outcome outcome = collect(pid_, out_, err_, 20000);
  outcome.out.insert(0, pending_);
  pid_ = -1;
  return outcome;
}

}  // namespace testing_run
