// FILE operands that fail: the input ends where the failing file would
// begin, exactly as if the files before it were joined by cat. An instance
// that ends with the last byte before it (no line end) is answered, as is
// every other instance that input completes; then one line reports the
// failure, status 1, and says how many files after it are not read. The
// same for all eight programs, whether the input before the failure is a
// FILE operand, standard input as a file or as a pipe, with one thread,
// with several and small blocks, or line-buffered.

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"
#include "testing/run.h"

namespace {

using testing_run::Command;
using testing_run::Feed;
using testing_run::Outcome;
using testing_run::Scratch;

struct Program {
  const char* name;
  // Ends right after an instance, without a line end.
  const char* input;
  const char* answers;
  // The same input cut short inside its last instance, and the answers to
  // the instances before it.
  const char* short_input;
  const char* short_answers;
};

const Program kPrograms[] = {
    {"barter", "2 3 4 5", "2\n4\n", "2 3 4", "2\n"},
    {"cubesum", "1 2 7", "1\n9\n784\n", "1 2 -", "1\n9\n"},
    {"arrangements", "2\nab\naab", "Data set 1: 2\nData set 2: 3\n", "3\nab\naab",
     "Data set 1: 2\nData set 2: 3\n"},
    {"splice", "1\na<b>c<d>e\nx...y", "abcde\nxdcbe\n", "2\na<b>c<d>e\nx...y\np<q>r<s>t",
     "abcde\nxdcbe\n"},
    {"swapcount", "3 3 2 1\n2 2 1",
     "Minimum exchange operations : 3\nMinimum exchange operations : 1\n", "3 3 2 1\n2 2",
     "Minimum exchange operations : 3\n"},
    {"aboveavg", "2\n5 50 50 70 80 100\n3 70 90 81", "40.000%\n66.667%\n",
     "2\n5 50 50 70 80 100\n3 70", "40.000%\n"},
    {"subseq", "ab aabb\nba ab", "Yes\nNo\n", "ab aabb\nba", "Yes\n"},
    {"prodsum", "2\n1\n1 2 3\n1\n-2 7 3", "3\n-6\n", "2\n1\n1 2 3\n1\n-2 7", "3\n"},
};

// How the program is run: its options and environment.
struct Mode {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> env;
};

const Mode kModes[] = {
    {"one thread", {"--threads=1"}, {}},
    {"two threads, blocks of 4 bytes", {"--threads=2"}, {"FILTERS_BLOCK_BYTES=4"}},
    {"line-buffered", {"--line-buffered"}, {}},
};

// The input before the failure as a FILE operand, or as standard input
// ("-"): a file, or a pipe that delivers 3 bytes at a time.
enum class Before { operand, stdin_file, stdin_pipe };

Outcome run(const std::string& program, const Mode& mode, Before before, const Scratch& dir,
            const std::string& input, const std::vector<std::string>& after) {
  Command command{.args = mode.args, .dir = dir.path(), .env = mode.env};
  if (before == Before::operand) {
    dir.file("input", input);
    command.args.push_back("input");
  } else {
    command.args.push_back("-");
    command.input = input;
    command.feed = before == Before::stdin_pipe ? Feed::pipe : Feed::file;
    command.chunk = 3;
  }
  command.args.insert(command.args.end(), after.begin(), after.end());
  return testing_run::run(program, command);
}

TEST(FailingFile, EveryAnswerBeforeItIsWritten) {
  Scratch dir;
  for (const Program& p : kPrograms) {
    std::string err = p.name + std::string(": missing: No such file or directory\n");
    for (const Mode& mode : kModes) {
      for (Before before : {Before::operand, Before::stdin_file, Before::stdin_pipe}) {
        SCOPED_TRACE(std::string(p.name) + ", " + mode.name + ", input given as " +
                     std::to_string(static_cast<int>(before)));
        EXPECT_EQ(run(p.name, mode, before, dir, p.input, {"missing"}),
                  (Outcome{p.answers, err, 1}));
        // An instance cut short: the failure, not what the program says
        // of an input that ends inside an instance.
        EXPECT_EQ(run(p.name, mode, before, dir, p.short_input, {"missing"}),
                  (Outcome{p.short_answers, err, 1}));
      }
    }
  }
}

// A file that cannot be read, and the files after the one that fails.
TEST(FailingFile, SaysHowManyFilesAfterItAreNotRead) {
  struct Case {
    std::vector<std::string> after;  // the operands after the input
    std::string err;                 // after "<program>: "
  };
  const Case kCases[] = {
      {{"dir", "ok"}, "dir: Is a directory; the file after it is not read"},
      {{"empty", "missing", "ok", "-"},
       "missing: No such file or directory; the 2 files after it are not read"},
  };
  Scratch dir;
  dir.dir("dir");
  dir.file("empty", "");
  for (const Program& p : kPrograms) {
    dir.file("ok", p.input);
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(p.name) + " then " + testing::PrintToString(c.after));
      Outcome want{p.answers, p.name + (": " + c.err) + "\n", 1};
      EXPECT_EQ(run(p.name, kModes[0], Before::operand, dir, p.input, c.after), want);
      EXPECT_EQ(run(p.name, kModes[1], Before::operand, dir, p.input, c.after), want);
    }
  }
}

// What is not read is said, in notes after every answer, with status 0:
// the rest of a regular file where a counted program reached its count
// (a pipe is not read on), the FILEs named after it that may hold bytes,
// and the FILEs named after the one where barter or cubesum stopped.
struct Unread {
  const char* program;
  const char* input;
  const char* answers;
  // The note placed in the input (after "<file>:"), and whether it is
  // said where the input is a pipe too.
  const char* note;
  bool on_a_pipe;
  // The reason in the notes of the FILEs after it, {F} standing for the
  // file it is about.
  const char* later;
};

const Unread kUnread[] = {
    {"arrangements", "2\nab\nabc\nabcd\nzz\n", "Data set 1: 2\nData set 2: 6\n",
     "4: the count of 2 was reached; the rest is not read", false,
     "the count of 2 was reached in {F}"},
    {"splice", "1\na<b>c<d>e\nx...y\n\n p<q>r<s>t\n...\n", "abcde\nxdcbe\n",
     "5: the count of 1 was reached; the rest is not read", false,
     "the count of 1 was reached in {F}"},
    {"aboveavg", "1\n3 70 90 81\n\n\t2 1 2\n", "66.667%\n",
     "4: the count of 1 was reached; the rest is not read", false,
     "the count of 1 was reached in {F}"},
    {"prodsum", "1\n1\n1 2 3 1\n4 5 6\n", "3\n",
     "3: the count of 1 was reached; the rest is not read", false,
     "the count of 1 was reached in {F}"},
    // Whitespace alone after the count: nothing to say of it.
    {"arrangements", "2\nab\nabc\n \r\n\t\n", "Data set 1: 2\nData set 2: 6\n", nullptr, false,
     "the count of 2 was reached in {F}"},
    {"prodsum", "0 1\n", "", "1: the count of 0 was reached; the rest is not read", false,
     "the count of 0 was reached in {F}"},
    {"aboveavg", "-2\n1 5\n", "", "1: count -2 is negative: nothing is answered", true,
     "the count -2 in {F} is negative"},
    {"barter", "4 3\n10 3\nx 5\n", "5\n14\n",
     "3: stopped at 'x': not a number; the rest is not read", true, "the reading stopped in {F}"},
    {"cubesum", "1\n2\n\n- x\n3\n", "1\n9\n",
     "4: stopped at '-' followed by 'x': not a number; the rest is not read", true,
     "the reading stopped in {F}"},
};

TEST(NotRead, SaidOnceForTheRestAndForEachFileAfter) {
  Scratch dir;
  dir.file("more", "1 2 3\n");
  dir.file("empty", "");
  for (const Unread& u : kUnread) {
    // The counted programs open the FILEs after the count to check them:
    // an empty one has nothing left unread. barter and cubesum name every
    // FILE they did not open.
    bool counted = std::string_view(u.later).starts_with("the count");
    for (const Mode& mode : kModes) {
      for (Before before : {Before::operand, Before::stdin_file, Before::stdin_pipe}) {
        SCOPED_TRACE(std::string(u.program) + " on " + testing::PrintToString(u.input) + ", " +
                     mode.name + ", input given as " + std::to_string(static_cast<int>(before)));
        std::string name = before == Before::operand ? "input" : "-";
        std::string in_words = before == Before::operand ? "input" : "standard input";
        std::string err;
        if (u.note && (u.on_a_pipe || before != Before::stdin_pipe)) {
          err += u.program + (": " + name + ":" + u.note) + "\n";
        }
        for (const char* later : {"more", "empty"}) {
          if (counted && std::string_view(later) == "empty") continue;
          std::string reason = u.later;
          reason.replace(reason.find("{F}"), 3, in_words);
          err += u.program + (": " + std::string(later) + ": not read: " + reason) + "\n";
        }
        EXPECT_EQ(run(u.program, mode, before, dir, u.input, {"more", "empty"}),
                  (Outcome{u.answers, err, 0}));
      }
    }
  }
}

// A FILE after the count that cannot be opened: the answers, then one
// line, the failure's, where there would be notes (a negative count's
// too).
TEST(NotRead, OneLineWhereAFileAfterTheCountFails) {
  Scratch dir;
  for (const Unread& u : kUnread) {
    if (!std::string_view(u.later).starts_with("the count")) continue;
    SCOPED_TRACE(std::string(u.program) + " on " + testing::PrintToString(u.input));
    EXPECT_EQ(run(u.program, kModes[1], Before::operand, dir, u.input, {"missing", "more"}),
              (Outcome{u.answers,
                       u.program + std::string(": missing: No such file or directory; the file "
                                               "after it is not read\n"),
                       1}));
  }
}

// A FIFO named after the count, with no writer: opened without waiting
// for one, and not read. The answers, the FIFO's note and status 0, at
// once.
TEST(NotRead, AFifoAfterTheCountIsNotWaitedFor) {
  Scratch dir;
  ASSERT_EQ(mkfifo((dir.path() + "/fifo").c_str(), 0600), 0);
  for (const Unread& u : kUnread) {
    if (!std::string_view(u.later).starts_with("the count")) continue;
    std::string err = u.note ? u.program + (": input:" + std::string(u.note)) + "\n" : "";
    std::string reason = u.later;
    reason.replace(reason.find("{F}"), 3, "input");
    err += u.program + (": fifo: not read: " + reason) + "\n";
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(std::string(u.program) + " on " + testing::PrintToString(u.input) + ", " +
                   mode.name);
      dir.file("input", u.input);
      std::vector<std::string> args = mode.args;
      args.insert(args.end(), {"input", "fifo"});
      auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(testing_run::run(
                    u.program,
                    Command{.args = args, .dir = dir.path(), .env = mode.env, .timeout_ms = 5000}),
                (Outcome{u.answers, err, 0}));
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
      if (HasFailure()) return;  // each run that waits takes the whole time
    }
  }
}

}  // namespace
