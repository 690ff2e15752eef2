// Runs a built program the way a user would: a command line, exact bytes
// on standard input, everything it writes and its exit status collected.
#pragma once

#include <sys/types.h>

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"

namespace testing_run {

struct Outcome {
  std::string out;
  std::string err;
  int status = 0;  // the exit status, or 128 + the signal that ended it
  bool operator==(const Outcome&) const = default;
};
void PrintTo(const Outcome& outcome, std::ostream* os);

// One row of a table of runs: an input, the standard output that answers
// it, and what the program says on standard error (a note), if anything.
struct Case {
  std::string_view input;
  std::string_view output;
  std::string_view note = {};
};

// Runs `program` on each case's input: each must be answered with exactly
// the case's output and note, with status 0.
void expect_answers(std::string_view program, std::span<const Case> cases);

// Where standard output goes.
enum class Sink { pipe, dev_full, closed };

// The path of a program built in this tree.
std::string program_path(std::string_view program);

// Runs `program` with `input` as standard input (a file, so the whole
// input is there at once). A program still running after `timeout_ms` is
// killed and reported with status 128 + SIGKILL.
Outcome run(std::string_view program, std::string_view input, Sink sink = Sink::pipe,
            int timeout_ms = 20000);

// Runs `program` with standard input opened from `path` (a directory, say).
Outcome run_with_stdin(std::string_view program, const char* path);

// How standard input reaches the program.
enum class Feed {
  // A regular file holding the whole input: reads return full blocks.
  file,
  // A pipe, filled `Command::chunk` bytes at a time, each chunk only once
  // the program has taken the one before: every read returns at most one
  // chunk, and (the chunks being no larger than the pipe) in practice all
  // of it.
  pipe,
};

// A whole invocation: the arguments after the program's name, standard
// input, and the directory it runs in.
struct Command {
  std::vector<std::string> args = {};
  std::string_view input = {};
  Feed feed = Feed::file;
  size_t chunk = 1 << 16;
  std::string dir = {};  // the working directory; empty: the test's own
  // Changes to the environment: "NAME=value" sets, "NAME" removes.
  std::vector<std::string> env = {};
  int timeout_ms = 20000;
  // With Feed::file, if set: receives how many bytes of its standard input
  // the program read (the file offset it left).
  off_t* input_read = nullptr;
  // Standard error goes to the pipe of standard output: Outcome::out then
  // holds both, in the order the program wrote them, and err nothing.
  bool stderr_to_stdout = false;
  // The program may start no thread: it runs limited to one process of
  // its user (RLIMIT_NPROC), as the user nobody when started as root (the
  // limit does not hold for root). Status 125 where that cannot be done.
  bool one_process = false;
  // If set: the most bytes of address space the program may map
  // (RLIMIT_AS), as `prlimit --as` sets it.
  size_t address_space = 0;
};
Outcome run(std::string_view program, const Command& command);

// Whether a limit on the address space holds for a process started here:
// not under an emulator that keeps the limit for itself.
bool address_space_limit_holds();

// A fresh directory for a test's files, removed with its contents when the
// Scratch goes away.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::string& path() const { return path_; }
  // Writes `bytes` to the file `name` in the directory; returns its path.
  std::string file(std::string_view name, std::string_view bytes) const;
  // Makes the directory `name` in the directory; returns its path.
  std::string dir(std::string_view name) const;

 private:
  std::string path_;
};

// Runs `program` with `input` as standard input while a reader takes the
// first `keep` bytes of its standard output and then closes the pipe, as
// `program | head -c keep` does; `out` holds the bytes taken. With
// `sigpipe_ignored` the program starts with SIGPIPE ignored, so writing to
// the closed pipe fails with EPIPE instead of ending the program.
Outcome run_into_closing_reader(std::string_view program, std::string_view input, size_t keep,
                                bool sigpipe_ignored = false, int timeout_ms = 20000);

// A program driven interactively: its standard input is a pipe that stays
// open until close().
class Session {
 public:
  // With `separate_writes`, standard output is a pipe in packet mode, which
  // keeps the program's writes apart: each write() then ends up in its own
  // chunk().
  explicit Session(std::string_view program, const std::vector<std::string>& args = {},
                   bool separate_writes = false);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void send(std::string_view bytes);
  // The next line of output with its line feed, or what arrived before
  // the time ran out.
  std::string line(int timeout_ms = 5000);
  // The bytes of one read of standard output, or "" if none came in time.
  // Not to be mixed with line().
  std::string chunk(int timeout_ms = 5000);
  // Whether the program has ended by itself, its input still open: its
  // output closes with nothing more written, well before a wait of 10 s
  // runs out. For a program that is done after the last instance it
  // announced.
  testing::AssertionResult ended();
  // Closes standard input and waits for the program to end.
  Outcome close();

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  std::string pending_;
};

}  // namespace testing_run
