// What a message shows: where an integer was wanted, the run of bytes
// around the one found ('.' in '1.5'), or a hint of what was given by
// mistake (a UTF-8 byte-order mark, gzip-compressed data); file names as
// the shell takes them back ('a b', ''); and the whole of a long name with
// the cause after it. The same however the input arrives: a file, a pipe
// that delivers 5 bytes at a time (the run of bytes across reads), two
// threads with small blocks.

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/run.h"

namespace {

using testing_run::Command;
using testing_run::Feed;
using testing_run::Outcome;
using testing_run::Scratch;

TEST(Messages, ShowWhatWasFoundWhereAnIntegerWasWanted) {
  struct Case {
    const char* program;
    std::string input;
    const char* out;
    const char* err;  // after "<program>: -:"
  };
  const Case kCases[] = {
      {"aboveavg", "1\n3 1 1.5 2\n", "", "2: list 1: element 3: not an integer: '.' in '1.5'"},
      {"swapcount", "3 3 2 1\n2 1 abc\n", "Minimum exchange operations : 3\n",
       "2: sequence 2: element 2: not an integer: 'a' in 'abc'"},
      {"prodsum", "1\n1\n1 2x 3\n", "",
       "3: case 1: record 1: third value: not an integer: 'x' in '2x'"},
      // The byte alone, where nothing else runs on with it.
      {"swapcount", "2 1 x 5\n", "", "1: sequence 1: element 2: not an integer: 'x'"},
      // A long run, cut short where it is looked at.
      {"aboveavg", "1\n3 1 0123456789abcdefghijklmnopqrstuvwxyz 5\n", "",
       "2: list 1: element 3: not an integer: 'a' in '0123456789abcdefghijklmnopqrstuvwx'..."},
      {"aboveavg", "1\n3 1 00000000000000000001x 5\n", "",
       "2: list 1: element 3: not an integer: 'x' in ...'0000000000000001x'"},
      {"arrangements",
       "\xef\xbb\xbf"
       "2\nab\naab\n",
       "", "1: count: not an integer: byte 0xef (a UTF-8 byte-order mark)"},
      {"splice", std::string("\x1f\x8b\x08\x00\x00", 5), "",
       "1: count: not an integer: byte 0x1f (gzip-compressed data)"},
      // Not the whole mark: the byte alone.
      {"prodsum",
       "\xef\xbb"
       "1\n",
       "", "1: count: not an integer: byte 0xef"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.program) + " on " + testing::PrintToString(c.input));
    const Outcome want{c.out, c.program + (": -:" + std::string(c.err)) + "\n", 1};
    for (const Command& command : {
             Command{.input = c.input},
             Command{.input = c.input, .feed = Feed::pipe, .chunk = 5},
             Command{.args = {"--threads=2"}, .input = c.input, .env = {"FILTERS_BLOCK_BYTES=4"}},
         }) {
      EXPECT_EQ(testing_run::run(c.program, command), want);
    }
  }
}

TEST(Messages, NameFilesAsTheShellTakesThemBack) {
  Scratch dir;
  const std::string long_dir = std::string(200, 'd') + "/" + std::string(200, 'e');
  const std::string long_name = long_dir + "/" + std::string(200, 'f');
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
  };
  const Case kCases[] = {
      {{"a b"}, "", "cubesum: 'a b': No such file or directory\n", 1},
      {{""}, "", "cubesum: '': No such file or directory\n", 1},
      {{"it's"}, "", "cubesum: \"it's\": No such file or directory\n", 1},
      {{"$HOME"}, "", "cubesum: '$HOME': No such file or directory\n", 1},
      {{"a,b.txt"}, "", "cubesum: a,b.txt: No such file or directory\n", 1},
      // A name of 600 bytes and more, whole, and the cause after it.
      {{"x" + long_name}, "", "cubesum: x" + long_name + ": No such file or directory\n", 1},
      {{long_name, "one two"},
       "1\n",
       "cubesum: " + long_name + ":2: stopped at 'x': not a number; the rest is not read\n" +
           "cubesum: 'one two': not read: the reading stopped in " + long_name + "\n",
       0},
  };
  dir.dir(std::string(200, 'd'));
  dir.dir(long_dir);
  dir.file(long_name, "1\nx\n");
  dir.file("one two", "");
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(testing_run::run("cubesum", Command{.args = c.args, .dir = dir.path()}),
              (Outcome{c.out, c.err, c.status}));
  }
}

}  // namespace
