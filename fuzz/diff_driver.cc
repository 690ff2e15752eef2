// The target of fuzz/run --diff: one program, run twice, and its plain
// version on one input, compared. Built by fuzz/run with afl-clang-fast++;
// afl-fuzz runs it with the input file in place of INPUT.
//
//   diff_driver [OPTION]... PROGRAM PLAIN INPUT
//
// PROGRAM runs twice with INPUT as standard input, run A and run B, each
// with its own kernel set and its own arguments:
//   --isa-a=SET, --isa-b=SET   run A, run B with FILTERS_ISA=SET; without
//                              it, FILTERS_ISA unset (the best set the
//                              processor runs). FILTERS_SCALAR is always
//                              unset.
//   --arg-a=ARG, --arg-b=ARG   ARG on run A's, run B's command line, after
//                              the program's name; repeated, in order.
// With no option at all, --isa-b=scalar: the program as it is against its
// portable scalar scanning. Two runs described alike are refused. fuzz/run
// compares a kernel set with the scalar one (--isa-a=SET --isa-b=scalar),
// or two command lines (--arg-a=... --arg-b=..., both runs with the same
// set).
//
// The two runs must agree on exit status, standard output and standard
// error, and must end well: status 0 with nothing on standard error or one
// line "<program>: ..." (a note of where the input stopped), or status 1
// with one line "<program>: ...". When run A exits 0 and the
// input is comparable (the rule below), PLAIN runs on it as well, without
// arguments, and must exit 0 with the same standard output, byte for byte.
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
// A finding goes to standard error, starting "ill-ended:", "runs differ:",
// "plain failed:" or "differs from plain:", and ends the driver with
// abort(), so that afl-fuzz keeps the input as a crash. Otherwise one line
// on standard output says what was checked ("compared", "failed alike",
// "excluded: <reason>") and the status is 0. Status 2: the driver could not
// do its work (bad arguments, two runs alike, an unreadable input, no
// fork).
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

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// fuzz/run builds this file on its own, with no include path: hence the
// path from here.
#include "../testing/difference.h"

namespace {

using testing_run::first_difference;
using testing_run::shown;

// No program writes more than a few bytes per input byte, and inputs stay
// within 1 MB; a run that writes more is killed with SIGXFSZ.
constexpr rlim_t kMaxOutput = rlim_t{64} << 20;

// How PROGRAM runs: FILTERS_ISA ("" for unset) and the arguments after its
// name.
struct Way {
  std::string isa;
  std::vector<std::string> args;
  bool operator==(const Way&) const = default;
};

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

// Runs `path` the `way` given with the file `input` as standard input, and
// collects what it writes.
Outcome run(const char* path, const char* input, const Way& way) {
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
    // Whatever the driver's environment says, the set is the one asked for.
    unsetenv("FILTERS_SCALAR");
    if (way.isa.empty()) {
      unsetenv("FILTERS_ISA");
    } else {
      setenv("FILTERS_ISA", way.isa.c_str(), 1);
    }
    std::vector<char*> argv{const_cast<char*>(path)};
    for (const std::string& arg : way.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(path, argv.data());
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

// The run in words: "cubesum --line-buffered with FILTERS_ISA=avx2".
std::string label(const std::string& program, const Way& way) {
  std::string text = program;
  for (const std::string& arg : way.args) text += " " + arg;
  if (!way.isa.empty()) text += " with FILTERS_ISA=" + way.isa;
  return text;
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

// Status 0 with nothing on standard error or one line "<program>: ...",
// or status 1 with one line "<program>: ...".
bool ends_well(const Outcome& o, const std::string& program) {
  if (!o.exited) return false;
  if (o.status == 0 && o.err.empty()) return true;
  if (o.status != 0 && o.status != 1) return false;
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
  Way way_a, way_b;
  int first = 1;
  for (; first < argc; ++first) {
    std::string_view arg = argv[first];
    std::string_view value = arg.substr(std::min(arg.size(), size_t{8}));
    if (arg.starts_with("--isa-a=")) {
      way_a.isa = value;
    } else if (arg.starts_with("--isa-b=")) {
      way_b.isa = value;
    } else if (arg.starts_with("--arg-a=")) {
      way_a.args.emplace_back(value);
    } else if (arg.starts_with("--arg-b=")) {
      way_b.args.emplace_back(value);
    } else {
      break;
    }
  }
  if (first == 1) way_b.isa = "scalar";
  if (argc - first != 3) {
    std::fprintf(stderr,
                 "usage: diff_driver [--isa-a=SET] [--isa-b=SET] [--arg-a=ARG]... [--arg-b=ARG]... "
                 "PROGRAM PLAIN INPUT\n");
    return 2;
  }
  const char* program_path = argv[first];
  const char* plain_path = argv[first + 1];
  const char* input_path = argv[first + 2];
  for (const char* path : {program_path, plain_path}) {
    if (access(path, X_OK) != 0) trouble(std::string("running ") + path);
  }
  std::string program = program_path;
  program = program.substr(program.rfind('/') + 1);
  std::string name_a = label(program, way_a), name_b = label(program, way_b);
  if (way_a == way_b) {
    std::fprintf(stderr, "diff_driver: runs A and B are the same: %s\n", name_a.c_str());
    return 2;
  }
  std::string input = read_file(input_path);

  Outcome ran_a = run(program_path, input_path, way_a);
  if (!ends_well(ran_a, program)) {
    finding("ill-ended: " + name_a + " ends with " + describe(ran_a) + ", standard error " +
            shown(ran_a.err));
  }
  Outcome ran_b = run(program_path, input_path, way_b);
  if (!ends_well(ran_b, program)) {
    finding("ill-ended: " + name_b + " ends with " + describe(ran_b) + ", standard error " +
            shown(ran_b.err));
  }
  std::string runs = "runs differ: " + name_a + " ";
  if (ran_a.exited != ran_b.exited || ran_a.status != ran_b.status) {
    finding(runs + "ends with " + describe(ran_a) + ", " + name_b + " with " + describe(ran_b) +
            "; standard error " + shown(ran_a.err) + " against " + shown(ran_b.err));
  }
  if (ran_a.out != ran_b.out) {
    finding(runs + "writes other output than " + name_b + ", " +
            first_difference(ran_a.out, ran_b.out));
  }
  if (ran_a.err != ran_b.err) {
    finding(runs + "writes other errors than " + name_b + ", " + shown(ran_a.err) + " against " +
            shown(ran_b.err));
  }

  if (ran_a.status != 0) {
    std::puts("failed alike");
    return 0;
  }
  if (const char* reason = excluded(program, input)) {
    std::printf("excluded: %s\n", reason);
    return 0;
  }
  Outcome plain = run(plain_path, input_path, Way{});
  if (!plain.exited || plain.status != 0) {
    finding("plain failed: the plain " + program + " ends with " + describe(plain) + " where " +
            name_a + " ends with status 0");
  }
  if (ran_a.out != plain.out) {
    finding("differs from plain: " + name_a + " against the plain " + program + ", " +
            first_difference(ran_a.out, plain.out));
  }
  std::puts("compared");
  return 0;
}
