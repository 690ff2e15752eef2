// Nothing is dropped without a word: where barter and cubesum stop before
// the end of their input (a byte where no number begins, a sign with no
// number, a lone first number of a pair), and where a counted program is
// given a negative count, one note on standard error says where and why,
// and where that ends the reading, each FILE named after it has a note of
// its own; the answers before them and the exit status 0 stay as they
// are. Clean input says nothing. The notes are the same, at the same
// place (its file and line), however the input arrives: standard input as
// a file or a pipe read in pieces, one FILE operand or two cut at any
// byte, one thread or several with small blocks.

#include <algorithm>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/run.h"

namespace {

using testing_run::Command;
using testing_run::Feed;
using testing_run::Outcome;
using testing_run::Scratch;

struct Case {
  const char* program;
  // The input, with '@' where the note stands (nowhere: no note).
  std::string input;
  std::string out;
  std::string note;  // after "<program>: <file>:<line>: "
  // Where the note ends the reading, the reason given in the note of each
  // FILE named after the one it stands in ({F} for that file): every one
  // for barter and cubesum, which do not open them, and those that are not
  // empty for the counted programs, which do.
  const char* later = nullptr;
  // Where the note hints at what the bytes from '@' are, the number of them
  // it looks at within their file, and the note where two FILEs cut them
  // apart (it says just the byte).
  size_t hinted = 0;
  std::string unhinted = {};
};

const char* const kStopped = "the reading stopped in {F}";

const Case kCases[] = {
    {"cubesum", "1\n2\n@x\n3\n", "1\n9\n", "stopped at 'x': not a number; the rest is not read",
     kStopped},
    {"cubesum",
     "@\xef\xbb\xbf"
     "5\n",
     "", "stopped at byte 0xef (a UTF-8 byte-order mark): not a number; the rest is not read",
     kStopped, 3, "stopped at byte 0xef: not a number; the rest is not read"},
    // A compressed file given by mistake.
    {"cubesum", std::string("@\x1f\x8b\x08\x00", 4) + "7\n", "",
     "stopped at byte 0x1f (gzip-compressed data): not a number; the rest is not read", kStopped, 2,
     "stopped at byte 0x1f: not a number; the rest is not read"},
    {"cubesum", "0@x10\n", "0\n", "stopped at 'x': not a number; the rest is not read", kStopped},
    // A zero byte is a byte like any other, not the end of the input.
    {"cubesum", std::string("7\n@\0 5\n", 7), "784\n",
     "stopped at byte 0x00: not a number; the rest is not read", kStopped},
    {"barter", std::string("4 3 @\0\n", 7), "5\n",
     "stopped at byte 0x00: not a number; the rest is not read", kStopped},
    {"cubesum", "7\n- @.5\n", "784\n",
     "stopped at '-' followed by '.': not a number; the rest is not read", kStopped},
    {"cubesum", "7\n+ \n@", "784\n",
     "stopped at '+' followed by the end of the input: not a number"},
    {"cubesum", "1\t2\r\n3 \n\n", "1\n9\n36\n", ""},
    {"barter", "4 3@,10 3\n", "5\n", "stopped at ',': not a number; the rest is not read",
     kStopped},
    {"barter", "10 3\n7@", "14\n",
     "pair 2: the input ends after its first number, which is not answered"},
    {"barter", "10 3\n7\n\n@", "14\n",
     "pair 2: the input ends after its first number, which is not answered"},
    {"barter", "10 3\n7 @x 3\n", "14\n",
     "pair 2: stopped at 'x': not a number; the rest is not read", kStopped},
    {"barter", "10 3\n- 5 3\n", "14\n-5\n", ""},
    {"aboveavg", "-2@\n3 1 2 3\n", "", "count -2 is negative: nothing is answered",
     "the count -2 in {F} is negative"},
    {"prodsum", "\n  -1@\n", "", "count -1 is negative: nothing is answered",
     "the count -1 in {F} is negative"},
    {"arrangements", "0\n", "", ""},
};

struct Source {
  std::string name;
  std::string bytes;
};

// Where a note at byte `at` of the whole input stands, as "<name>:<line>":
// at the end of the input, on the last line of the last file with bytes.
std::string place(const std::vector<Source>& files, size_t at) {
  size_t from = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& bytes = files[i].bytes;
    bool last_with_bytes = std::none_of(files.begin() + i + 1, files.end(),
                                        [](const Source& f) { return !f.bytes.empty(); });
    if (at < from + bytes.size() || (at == from + bytes.size() && last_with_bytes)) {
      auto before = std::count(bytes.begin(), bytes.begin() + (at - from), '\n');
      bool at_end_after_line_feed =
          at == from + bytes.size() && !bytes.empty() && bytes.back() == '\n';
      return files[i].name + ":" + std::to_string(before + (at_end_after_line_feed ? 0 : 1));
    }
    from += bytes.size();
  }
  return files.empty() ? "-:1" : files.back().name + ":1";
}

TEST(Notes, SaidOnceWhereTheInputStops) {
  Scratch dir;
  for (const Case& c : kCases) {
    std::string input = c.input;
    size_t at = input.find('@');
    if (at != std::string::npos) input.erase(at, 1);
    auto want = [&](const std::vector<Source>& files, const std::string& note) {
      std::string err =
          note.empty() ? "" : std::string(c.program) + ": " + place(files, at) + ": " + note + "\n";
      // The FILEs after the one the note stands in.
      bool every_one = c.later == kStopped;
      size_t here = files.size();
      for (size_t i = 0; c.later && i < files.size(); ++i) {
        if (i > here && (every_one || !files[i].bytes.empty())) {
          std::string reason = c.later;
          reason.replace(reason.find("{F}"), 3, files[here].name);
          err += std::string(c.program) + ": " + files[i].name + ": not read: " + reason + "\n";
        }
        if (place(files, at).starts_with(files[i].name + ":")) here = i;
      }
      return Outcome{c.out, err, 0};
    };
    SCOPED_TRACE(std::string(c.program) + " on " + testing::PrintToString(input));
    const std::vector<Source> stdin_only = {{"-", input}};
    for (const char* threads : {"--threads=1", "--threads=2"}) {
      for (const Command& command : {
               Command{.args = {threads}, .input = input},
               Command{.args = {threads}, .input = input, .feed = Feed::pipe, .chunk = 3},
               Command{.args = {threads}, .input = input, .env = {"FILTERS_BLOCK_BYTES=4"}},
           }) {
        EXPECT_EQ(testing_run::run(c.program, command), want(stdin_only, c.note)) << threads;
      }
    }
    // As FILE operands: one, and two cut at every byte.
    for (size_t cut = 0; cut <= input.size(); ++cut) {
      std::vector<Source> files = {{"a", input.substr(0, cut)}, {"b", input.substr(cut)}};
      std::vector<std::string> args = {"--threads=2"};
      for (const Source& f : files) args.push_back(dir.file(f.name, f.bytes));
      for (Source& f : files) f.name = dir.path() + "/" + f.name;
      bool hint_cut = cut > at && cut < at + c.hinted;
      EXPECT_EQ(testing_run::run(c.program, Command{.args = args}),
                want(files, hint_cut ? c.unhinted : c.note))
          << "cut " << cut;
    }
  }
}

// Standard output and standard error on one pipe: every answer comes
// before the note, and the notes of the FILEs not read after it; so too
// before the line of a failure.
TEST(Notes, AfterEveryAnswerOnOnePipe) {
  struct Case {
    const char* program;
    std::string input;  // in the file "in"
    std::string more;   // in the file "more", named after it
    std::string want;   // {F} stands for the file the input is in
    int status;
  };
  const Case kCases[] = {
      {"cubesum", "1\n2\nx\n", "3\n",
       "1\n9\ncubesum: {F}:3: stopped at 'x': not a number; the rest is not read\n"
       "cubesum: more: not read: the reading stopped in {F}\n",
       0},
      {"barter", "4 3\n10 3\n7", "",
       "5\n14\nbarter: {F}:3: pair 3: the input ends after its first number, which is not "
       "answered\n",
       0},
      {"arrangements", "2\nab\nabc\nzz\n", "1",
       "Data set 1: 2\nData set 2: 6\narrangements: {F}:4: the count of 2 was reached; the "
       "rest is not read\narrangements: more: not read: the count of 2 was reached in {F}\n",
       0},
      {"swapcount", "3 3 2 1\n1 x", "",
       "Minimum exchange operations : 3\nswapcount: {F}:2: sequence 2: element 1: not an "
       "integer: 'x'\n",
       1},
  };
  Scratch dir;
  for (const Case& c : kCases) {
    dir.file("in", c.input);
    dir.file("more", c.more);
    for (const char* threads : {"--threads=1", "--threads=2"}) {
      SCOPED_TRACE(std::string(c.program) + " " + threads);
      for (std::string file : {"in", "-"}) {
        std::string want = c.want;
        want.replace(want.find("{F}"), 3, file);
        if (want.find("{F}") != std::string::npos) {
          want.replace(want.find("{F}"), 3, file == "-" ? "standard input" : file);
        }
        Command command{.args = {threads, file, "more"},
                        .input = c.input,
                        .dir = dir.path(),
                        .env = {"FILTERS_BLOCK_BYTES=4"},
                        .stderr_to_stdout = true};
        EXPECT_EQ(testing_run::run(c.program, command), (Outcome{want, "", c.status}));
      }
    }
  }
}

}  // namespace
