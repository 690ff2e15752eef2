// FILE operands that fail: the input ends where the failing file would
// begin, exactly as if the files before it were joined by cat. An instance
// that ends with the last byte before it (no line end) is answered, as is
// every other instance that input completes; then one line reports the
// failure, status 1, and says how many files after it are not read. The
// same for all eight programs, whether the input before the failure is a
// FILE operand, standard input as a file or as a pipe, with one thread,
// with several and small blocks, or line-buffered.

#include <string>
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
    command.args.push_back(dir.file("input", input));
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

}  // namespace
