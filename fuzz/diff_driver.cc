// The target of fuzz/run --diff: one program and its plain version on one
// input, compared. Built by fuzz/run with afl-clang-fast++; afl-fuzz runs
// it with the input file in place of INPUT.
//
//   diff_driver PROGRAM PLAIN INPUT
//
// PROGRAM runs twice with INPUT as standard input: once as it is and once
// with FILTERS_SCALAR=1 (its portable scalar scanning). The two runs must
// agree on exit status, standard output and standard error, and must end
// well: status 0 with nothing on standard error, or status 1 with one line
// "<program>: ...". When PROGRAM exits 0 and the input is comparable (the
// rule below), PLAIN runs on it as well and must exit 0 with the same
// standard output, byte for byte.
//
// Comparable (the "plain-defined" rule): the plain versions read with
// scanf, fgets and C strings into fixed buffers, and on two kinds of input
// that PROGRAM accepts they have undefined behaviour, so they are not asked:
//   - empty batch: for the counted programs (arrangements, splice,
//     aboveavg, prodsum), an input of whitespace only (bytes 9 to 13 and
//     32), the empty input included: PROGRAM reads a count of 0, the plain
//     version's count is never set.
//   - zero byte: for splice and subseq, an input holding a zero byte
//     anywhere: PROGRAM keeps the byte in its line or word, the plain
//     version's C strings end there.
// Every other input the plain version cannot handle (no count, lines,
// words or lists over their buffers, integers outside scanf's range, a
// missing text or "...", k < 2, products and totals that overflow) is one
// PROGRAM rejects with status 1, and then only its two runs are compared.
// The plain swapcount's quadratic sort is slow, not undefined: about 1 s
// on the slowest input of 1 MB, within the limit fuzz/run gives afl-fuzz.
//
// A finding goes to standard error and ends the driver with abort(), so
// that afl-fuzz keeps the input as a crash. Otherwise one line on standard
// output says what was checked ("compared", "failed alike", "excluded:
// <reason>") and the status is 0. Status 2: the driver could not do its
// work (bad arguments, an unreadable input, no fork).
//
// The children inherit afl-fuzz's shared-memory id through the environment,
// so the coverage of PROGRAM's runs lands in the map that afl-fuzz reads.
// They must not inherit the fork server's descriptors, or they would take
// part in its protocol.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

// fuzz/run builds this file on its own, with no include path: hence the
// path from here.
#include "../testing/difference.h"

namespace {

using testing_run::first_difference;
using testing_run::shown;

// No program writes more than a few bytes per input byte, and inputs stay
// within 1 MB; a run that writes more is killed with SIGXFSZ.
constexpr rlim_t kMaxOutput = rlim_t{64} << 20;

struct Outcome {
  bool exited = false;
  int status = 0;  // the exit status, or the signal when !exited
  std::string out, err;
};

[[noreturn]] void trouble(const std::string& what) {
  std::fprintf(stderr, "diff_driver: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(2);
}

std::string read_all(int fd) {
  std::string text;
  char block[1 << 16];
  ssize_t n;
  while ((n = pread(fd, block, sizeof block, static_cast<off_t>(text.size()))) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      trouble("reading back an output");
    }
    text.append(block, static_cast<size_t>(n));
  }
  return text;
}

// Runs `path` with the file `input` as standard input, FILTERS_SCALAR=1
// set or unset, and collects what it writes.
Outcome run(const char* path, const char* input, bool scalar) {
  int out = memfd_create("stdout", MFD_CLOEXEC);
  int err = memfd_create("stderr", MFD_CLOEXEC);
  if (out < 0 || err < 0) trouble("memfd_create");
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) trouble("fork");
  if (pid == 0) {
    // Dies with the driver, when afl-fuzz kills it for taking too long.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    int in = open(input, O_RDONLY);
    if (in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    close_range(3, ~0U, 0);  // afl-fuzz's fork server uses 198 and 199
    rlimit size{kMaxOutput, kMaxOutput}, core{0, 0};
    setrlimit(RLIMIT_FSIZE, &size);
    setrlimit(RLIMIT_CORE, &core);
    // The programs start as usual: they find no fork server and just run.
    unsetenv("__AFL_DEFER_FORKSRV");
    if (scalar) {
      setenv("FILTERS_SCALAR", "1", 1);
    } else {
      unsetenv("FILTERS_SCALAR");
    }
    execl(path, path, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) trouble("waitpid");
  }
  Outcome o;
  o.exited = WIFEXITED(status);
  o.status = o.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  o.out = read_all(out);
  o.err = read_all(err);
  close(out);
  close(err);
  return o;
}

std::string describe(const Outcome& o) {
  return o.exited ? "status " + std::to_string(o.status)
                  : "signal " + std::to_string(o.status) + " (" + strsignal(o.status) + ")";
}

[[noreturn]] void finding(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// Status 0 with nothing on standard error, or status 1 with one line
// "<program>: ...".
bool ends_well(const Outcome& o, const std::string& program) {
  if (!o.exited) return false;
  if (o.status == 0) return o.err.empty();
  if (o.status != 1) return false;
  std::string prefix = program + ": ";
  return o.err.size() > prefix.size() && o.err.compare(0, prefix.size(), prefix) == 0 &&
         o.err.find('\n') == o.err.size() - 1;
}

bool is_space(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Why the plain version is not asked about `input` (the rule above), or
// nullptr when it is.
const char* excluded(const std::string& program, std::string_view input) {
  bool counted = program == "arrangements" || program == "splice" || program == "aboveavg" ||
                 program == "prodsum";
  if (counted) {
    bool blank = true;
    for (char c : input) blank = blank && is_space(static_cast<unsigned char>(c));
    if (blank) return "empty batch";
  }
  if ((program == "splice" || program == "subseq") && input.find('\0') != std::string_view::npos) {
    return "zero byte";
  }
  return nullptr;
}

std::string read_file(const char* path) {
  int fd = open(path, O_RDONLY);
  if (fd < 0) trouble(std::string("opening ") + path);
  std::string text = read_all(fd);
  close(fd);
  return text;
}

}  // namespace

#ifdef __AFL_HAVE_MANUAL_CONTROL
// Only the programs' coverage goes to afl-fuzz's map: each binary numbers
// its edges from the start of the map, and the driver's own would collide
// with theirs. And the map is as large as afl-fuzz allows, not just as
// large as the driver's few hundred edges, as it would otherwise announce.
__AFL_COVERAGE();
extern "C" unsigned __afl_map_size;
#endif

int main(int argc, char** argv) {
#ifdef __AFL_HAVE_MANUAL_CONTROL
  __afl_map_size = 1 << 16;
  __AFL_INIT();
  __AFL_COVERAGE_OFF();
#endif
  if (argc != 4) {
    std::fprintf(stderr, "usage: diff_driver PROGRAM PLAIN INPUT\n");
    return 2;
  }
  const char* program_path = argv[1];
  const char* plain_path = argv[2];
  const char* input_path = argv[3];
  for (const char* path : {program_path, plain_path}) {
    if (access(path, X_OK) != 0) trouble(std::string("running ") + path);
  }
  std::string program = program_path;
  program = program.substr(program.rfind('/') + 1);
  std::string input = read_file(input_path);

  Outcome usual = run(program_path, input_path, false);
  if (!ends_well(usual, program)) {
    finding("ill-ended: " + program + " ends with " + describe(usual) + ", standard error " +
            shown(usual.err));
  }
  Outcome scalar = run(program_path, input_path, true);
  if (!ends_well(scalar, program)) {
    finding("ill-ended: " + program + " with FILTERS_SCALAR=1 ends with " + describe(scalar) +
            ", standard error " + shown(scalar.err));
  }
  std::string paths = "paths differ: " + program + " with FILTERS_SCALAR=1 ";
  if (scalar.exited != usual.exited || scalar.status != usual.status) {
    finding(paths + "ends with " + describe(scalar) + ", without it " + describe(usual) +
            "; standard error " + shown(scalar.err) + " against " + shown(usual.err));
  }
  if (scalar.out != usual.out) {
    finding(paths + "writes other output, " + first_difference(scalar.out, usual.out));
  }
  if (scalar.err != usual.err) {
    finding(paths + "writes other errors, " + shown(scalar.err) + " against " + shown(usual.err));
  }

  if (usual.status != 0) {
    std::puts("failed alike");
    return 0;
  }
  if (const char* reason = excluded(program, input)) {
    std::printf("excluded: %s\n", reason);
    return 0;
  }
  Outcome plain = run(plain_path, input_path, false);
  if (!plain.exited || plain.status != 0) {
    finding("plain failed: the plain " + program + " ends with " + describe(plain) + " where " +
            program + " ends with status 0");
  }
  if (usual.out != plain.out) {
    finding("differs from plain: " + program + " against its plain version, " +
            first_difference(usual.out, plain.out));
  }
  std::puts("compared");
  return 0;
}
