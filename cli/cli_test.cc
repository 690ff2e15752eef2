// The command line every program shares, PROG [OPTION]... [FILE]...: one
// table of invocations run against each of the eight programs. Each program
// brings a small valid input, split in two inside an instance and inside a
// token, and an input it refuses at a known line; the table says which
// files the invocation names and what it must write.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"
#include "kernels/isa.h"
#include "testing/run.h"

namespace {

using testing_run::Command;
using testing_run::Outcome;
using testing_run::Scratch;
using testing_run::Session;

struct Program {
  const char* name;
  // A valid input ending in a line feed, with '|' where it is split inside
  // an instance and '^' where it is split inside a token.
  const char* input;
  // Its answers, with '|' after those that the input before '|' completes.
  const char* output;
  int lines_per_answer;
  // An input refused on line `bad_line` (3 or later; nullptr: the program
  // refuses no input), the answers before the fault and the message.
  const char* bad;
  const char* bad_output;
  int bad_line;
  const char* bad_message;
};

const Program kPrograms[] = {
    {"barter", "4 3\n10 |3\n-^5 3\n100 5\n", "5\n|14\n-5\n124\n", 1,  //
     "4 3\n10 3\n7 1\n", "5\n14\n", 3, "pair 3: trade size 1 is less than 2"},
    // An instance is one number: '|' falls between two.
    {"cubesum", "0\n7 |2\n1^00\n", "0\n784\n|9\n25502500\n", 1, nullptr, nullptr, 0, nullptr},
    // An instance is one word: '|' falls between two.
    {"arrangements", "3\nab\n|aab\nab^cde\n", "Data set 1: 2\n|Data set 2: 3\nData set 3: 120\n", 1,
     "3\nab\naab\nabcdefghijabcdefghijabcdefghijab\n", "Data set 1: 2\nData set 2: 3\n", 4,
     "word 3: longer than 31 bytes"},
    {"splice", "2\na<b>c^<d>e\nx...y\np<q>r<s>t\n|...\n", "abcde\nxdcbe\n|pqrst\nsrqt\n", 2,
     "2\na<b>c<d>e\nx...\nno markers\n...\n", "abcde\nxdcbe\n", 4,
     "case 2: line A without the markers '<' '>' '<' '>' in that order"},
    {"swapcount", "3 3 2 1\n5 5 4 |3 2 1\n3 1^0 20 5\n",
     "Minimum exchange operations : 3\n|Minimum exchange operations : 10\n"
     "Minimum exchange operations : 2\n",
     1, "3 3 2 1\n2 1\n9\n x\n",
     "Minimum exchange operations : 3\nMinimum exchange operations : 0\n", 4,
     "sequence 3: length: not an integer: 'x'"},
    {"aboveavg", "2\n5 50 50 70 80 100\n3 70 9^0 |81\n", "40.000%\n|66.667%\n", 1,
     "2\n3 70 90 80\n3 1\n2 x\n", "33.333%\n", 4, "list 2: element 3: not an integer: 'x'"},
    {"subseq", "ab aabb\nba |ab\nac^e abcde\n", "Yes\n|No\nYes\n", 1,  //
     "a ab\nb\nab\nc\n", "Yes\nYes\n", 4, "pair 3: pattern without a text"},
    {"prodsum", "2\n2\n1 2 3\n4 5 6\n1\n-^2 7 |3\n", "27\n|-6\n", 1,  //
     "2\n1\n1 2 3\n1\n4 x 6\n", "3\n", 5, "case 2: record 1: middle value: not an integer: 'x'"},
};

struct Case {
  const char* name;
  const char* args;   // separated by blanks
  const char* input;  // the file whose bytes are on standard input
  // What the program writes; {P} stands for the program's name, {version}
  // for what --version writes with the kernel set this run asks for, {out}
  // for the
  // answers to the valid input, {out.1} for those
  // the input before '|' completes, {bad.out} and {bad.msg} for the answers
  // before the refused input's fault and its message, {bad.line} for its
  // line and {bad.line2} for that line within bad.2. In the standard
  // output, '*' stands for any bytes.
  const char* out;
  const char* err;
  int status;
  bool reads_stdin;  // false: not one byte of standard input is read
};

// The files in the directory the program runs in: "in" holds the valid
// input, "in.1" and "in.2" its two parts split inside an instance, "tok.1"
// and "tok.2" split inside a token, "-x" and "--help" are copies of "in";
// "bad" holds the refused input, "bad.1" its first line and "bad.2" the
// rest, as does "bad<TAB>2"; "empty" is empty, "dir" a directory and
// "missing" does not exist.
const Case kCases[] = {
    {"help", "--help", "in",
     "Usage: {P} [OPTION]... [FILE]...\n*\nOptions:\n  -h, --help *\n      --threads=N  *"
     "from 1 to 256 *\nExit status:\n  0 *\n  1 *\n  2 *: man {P}\n",
     "", 0, false},
    {"help_letter", "-h", "in", "Usage: {P} [OPTION]... [FILE]...\n*: man {P}\n", "", 0, false},
    {"version", "--version", "in", "{version}", "", 0, false},
    // Long options may be abbreviated to any prefix that names one alone.
    {"help_abbreviated", "--he", "in", "Usage: {P} [OPTION]... [FILE]...\n*", "", 0, false},
    {"version_abbreviated", "--vers", "in", "{version}", "", 0, false},
    {"help_with_an_argument", "--help=x", "in", "",
     "{P}: option '--help' doesn't allow an argument\nTry '{P} --help' for more information.\n", 2,
     false},
    {"line_buffered_with_an_argument", "in.1 --line-buffered=yes", "in", "",
     "{P}: option '--line-buffered' doesn't allow an argument\n"
     "Try '{P} --help' for more information.\n",
     2, false},
    {"abbreviation_with_an_argument", "--v=1", "in", "",
     "{P}: option '--version' doesn't allow an argument\nTry '{P} --help' for more information.\n",
     2, false},
    {"longer_than_an_option", "--helpful", "in", "",
     "{P}: unrecognized option '--helpful'\nTry '{P} --help' for more information.\n", 2, false},
    {"unknown_short_option", "-x", "in", "",
     "{P}: unrecognized option '-x'\nTry '{P} --help' for more information.\n", 2, false},
    {"letters_grouped", "-hh", "in", "",
     "{P}: unrecognized option '-hh'\nTry '{P} --help' for more information.\n", 2, false},
    {"unknown_long_option", "--frobnicate", "in", "",
     "{P}: unrecognized option '--frobnicate'\nTry '{P} --help' for more information.\n", 2, false},
    {"unknown_option_over_two_lines", "--a\nb", "in", "",
     "{P}: unrecognized option $'--a\\nb'\nTry '{P} --help' for more information.\n", 2, false},
    {"unknown_option_after_files", "in - --line-buffered -x", "in", "",
     "{P}: unrecognized option '-x'\nTry '{P} --help' for more information.\n", 2, false},
    {"no_file_reads_stdin", "", "in", "{out}", "", 0, true},
    {"dash_is_stdin", "-", "in", "{out}", "", 0, true},
    {"one_file", "in", "in", "{out}", "", 0, false},
    {"files_split_inside_an_instance", "in.1 in.2", "in", "{out}", "", 0, false},
    {"files_split_inside_a_token", "tok.1 tok.2", "in", "{out}", "", 0, false},
    {"empty_files_between", "empty tok.1 empty empty tok.2 empty", "in", "{out}", "", 0, false},
    {"stdin_then_file", "- tok.2", "tok.1", "{out}", "", 0, true},
    {"file_then_stdin", "in.1 -", "in.2", "{out}", "", 0, true},
    {"double_dash_then_file_named_like_an_option", "-- -x", "in", "{out}", "", 0, false},
    {"double_dash_then_file_named_help", "-- --help", "in", "{out}", "", 0, false},
    {"double_dash_then_missing_file_named_like_an_option", "-- --frobnicate", "in", "",
     "{P}: --frobnicate: No such file or directory\n", 1, false},
    {"missing_file_after_answers", "in.1 missing in.2", "in", "{out.1}",
     "{P}: missing: No such file or directory; the file after it is not read\n", 1, false},
    {"missing_file_first", "missing in", "in", "",
     "{P}: missing: No such file or directory; the file after it is not read\n", 1, false},
    {"directory_after_answers", "in.1 dir in.2", "in", "{out.1}",
     "{P}: dir: Is a directory; the file after it is not read\n", 1, false},
    // After the last instance (of a counted batch too), every FILE is
    // still opened in its turn, and one that cannot be is reported.
    {"missing_file_after_the_last_instance", "in missing", "in", "{out}",
     "{P}: missing: No such file or directory\n", 1, false},
    {"directory_after_the_last_instance", "in - dir", "empty", "{out}",
     "{P}: dir: Is a directory\n", 1, true},
    {"missing_file_named_in_utf8", "in.1 caf\xc3\xa9.txt in.2", "in", "{out.1}",
     "{P}: caf\xc3\xa9.txt: No such file or directory; the file after it is not read\n", 1, false},
    // A name that is not all printable is shown in the shell's $'...'
    // form: the message stays on one line.
    {"missing_file_named_over_two_lines", "in.1 odd\nname in.2", "in", "{out.1}",
     "{P}: $'odd\\nname': No such file or directory; the file after it is not read\n", 1, false},
    {"line_buffered", "--line-buffered in.1 in.2", "in", "{out}", "", 0, false},
    {"threads", "--threads=3 in.1 in.2", "in", "{out}", "", 0, false},
    {"threads_as_the_next_argument", "--threads 2 tok.1 tok.2", "in", "{out}", "", 0, false},
    {"threads_abbreviated", "--thr=1 -", "in", "{out}", "", 0, true},
    {"threads_zero", "--threads=0 in", "in", "",
     "{P}: option '--threads' takes a number from 1 to 256, not '0'\n"
     "Try '{P} --help' for more information.\n",
     2, false},
    {"threads_too_many", "--threads 257 in", "in", "",
     "{P}: option '--threads' takes a number from 1 to 256, not '257'\n"
     "Try '{P} --help' for more information.\n",
     2, false},
    {"threads_not_a_number", "--threads=2x", "in", "",
     "{P}: option '--threads' takes a number from 1 to 256, not '2x'\n"
     "Try '{P} --help' for more information.\n",
     2, false},
    {"threads_without_a_number", "--threads", "in", "",
     "{P}: option '--threads' requires an argument\nTry '{P} --help' for more information.\n", 2,
     false},
    {"line_buffered_after_files", "tok.1 - --line-buffered", "tok.2", "{out}", "", 0, true},
    {"bad_input_on_stdin", "", "bad", "{bad.out}", "{P}: -:{bad.line}: {bad.msg}\n", 1, true},
    {"bad_input_in_second_file", "bad.1 bad.2", "in", "{bad.out}",
     "{P}: bad.2:{bad.line2}: {bad.msg}\n", 1, false},
    {"bad_input_in_file_named_with_a_tab", "bad.1 bad\t2", "in", "{bad.out}",
     "{P}: $'bad\\t2':{bad.line2}: {bad.msg}\n", 1, false},
    {"bad_input_in_file_after_stdin", "- bad.2", "bad.1", "{bad.out}",
     "{P}: bad.2:{bad.line2}: {bad.msg}\n", 1, true},
    {"bad_input_on_stdin_after_file", "bad.1 -", "bad.2", "{bad.out}",
     "{P}: -:{bad.line2}: {bad.msg}\n", 1, true},
};

std::string without(std::string text, const char* marks) {
  std::erase_if(text, [&](char c) { return std::strchr(marks, c) != nullptr; });
  return text;
}

// The text before `mark`, without the other marks.
std::string before(const std::string& text, char mark) {
  return without(text.substr(0, text.find(mark)), "|^");
}
std::string after(const std::string& text, char mark) {
  return without(text.substr(text.find(mark) + 1), "|^");
}

// The best kernel set this machine runs, which the programs use unless
// the environment asks for another.
std::string best_kernels() {
  for (size_t i = io::kIsaCount; i-- > 0;) {
    if (io::supported(static_cast<io::Isa>(i))) return io::isa_name(static_cast<io::Isa>(i));
  }
  return "scalar";
}

// The kernel set the programs are to use in this run: the one FILTERS_ISA
// names (CTest names one for each run of the suite), or the best one.
std::string wanted_kernels() {
  const char* named = std::getenv("FILTERS_ISA");
  if (named && *named) return named;
  const char* scalar = std::getenv("FILTERS_SCALAR");
  if (scalar && *scalar && std::string_view(scalar) != "0") return "scalar";
  return best_kernels();
}

// What `program --version` writes where it uses the kernel set `kernels`.
std::string version(const std::string& program, const std::string& kernels) {
  return program + " (" PACKAGE ") " VERSION "\n" +
         "Copyright (C) 2026 the " PACKAGE " developers\n" +
         "License MIT: free to use, copy, modify and share; there is NO WARRANTY.\n" +
         "kernels: " + kernels + "\n";
}

std::string expand(std::string text, const Program& p) {
  const std::string bad_out = p.bad_output ? p.bad_output : "";
  const std::string bad_msg = p.bad_message ? p.bad_message : "";
  const std::pair<std::string, std::string> names[] = {
      {"{version}", version(p.name, wanted_kernels())},
      {"{P}", p.name},
      {"{out}", without(p.output, "|")},
      {"{out.1}", before(p.output, '|')},
      {"{bad.out}", bad_out},
      {"{bad.msg}", bad_msg},
      {"{bad.line}", std::to_string(p.bad_line)},
      {"{bad.line2}", std::to_string(p.bad_line - 1)},
  };
  for (const auto& [name, value] : names) {
    for (size_t at; (at = text.find(name)) != std::string::npos;)
      text.replace(at, name.size(), value);
  }
  return text;
}

// Whether `text` matches `pattern`, where '*' stands for any bytes.
bool matches(std::string_view text, std::string_view pattern) {
  size_t star = pattern.find('*');
  if (star == std::string_view::npos) return text == pattern;
  if (text.substr(0, star) != pattern.substr(0, star)) return false;
  text.remove_prefix(star);
  pattern.remove_prefix(star + 1);
  for (size_t skip = 0; skip <= text.size(); ++skip) {
    if (matches(text.substr(skip), pattern)) return true;
  }
  return false;
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> all;
  for (size_t at = 0; at < text.size();) {
    size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) all.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return all;
}

struct Param {
  const Program* program;
  const Case* c;
};
void PrintTo(const Param& param, std::ostream* os) {
  *os << param.program->name << " " << param.c->args;
}

std::vector<Param> params() {
  std::vector<Param> all;
  for (const Program& program : kPrograms) {
    for (const Case& c : kCases) {
      bool uses_bad = std::string_view(c.input).starts_with("bad") ||
                      std::string_view(c.args).find("bad") != std::string_view::npos;
      if (uses_bad && !program.bad) continue;
      all.push_back({&program, &c});
    }
  }
  return all;
}

class CommandLine : public testing::TestWithParam<Param> {};

TEST_P(CommandLine, Runs) {
  const Program& p = *GetParam().program;
  const Case& c = *GetParam().c;
  Scratch dir;
  const std::string input = p.input;
  const std::string bad = p.bad ? p.bad : "";
  const std::pair<const char*, std::string> files[] = {
      {"in", without(input, "|^")},
      {"in.1", before(input, '|')},
      {"in.2", after(input, '|')},
      {"tok.1", before(input, '^')},
      {"tok.2", after(input, '^')},
      {"-x", without(input, "|^")},
      {"--help", without(input, "|^")},
      {"bad", bad},
      {"bad.1", bad.substr(0, bad.find('\n') + 1)},
      {"bad.2", bad.substr(bad.find('\n') + 1)},
      {"bad\t2", bad.substr(bad.find('\n') + 1)},
      {"empty", ""},
  };
  std::string stdin_bytes;
  for (const auto& [name, bytes] : files) {
    dir.file(name, bytes);
    if (c.input == std::string_view(name)) stdin_bytes = bytes;
  }
  dir.dir("dir");

  off_t stdin_read = -1;
  Outcome got = testing_run::run(p.name, Command{.args = words(c.args),
                                                 .input = stdin_bytes,
                                                 .dir = dir.path(),
                                                 .input_read = &stdin_read});
  const std::string out = expand(c.out, p);
  EXPECT_TRUE(matches(got.out, out)) << "standard output:\n" << got.out << "\nwanted:\n" << out;
  EXPECT_EQ(got.err, expand(c.err, p));
  EXPECT_EQ(got.status, c.status);
  if (!c.reads_stdin) {
    EXPECT_EQ(stdin_read, 0) << "bytes read from standard input";
  }
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, CommandLine, testing::ValuesIn(params()),
                         [](const auto& info) {
                           return std::string(info.param.program->name) + "_" + info.param.c->name;
                         });

// The valid input arrives in one piece on a pipe that stays open: with
// --line-buffered every answer reaches the pipe in a write of its own
// before the input ends; without, the answers go out together, in one
// write before the program waits for more input (or ends).
class Interactive : public testing::TestWithParam<Program> {
 protected:
  std::vector<std::string> answers() {
    const std::string all = without(GetParam().output, "|");
    std::vector<std::string> each;
    for (size_t at = 0; at < all.size();) {
      size_t end = at;
      for (int line = 0; line < GetParam().lines_per_answer; ++line) end = all.find('\n', end) + 1;
      each.push_back(all.substr(at, end - at));
      at = end;
    }
    return each;
  }
};
void PrintTo(const Program& program, std::ostream* os) {
  *os << program.name;
}

TEST_P(Interactive, LineBufferedAnswersComeOneWriteEach) {
  for (const char* option : {"--line-buffered", "--line"}) {
    SCOPED_TRACE(option);
    Session session(GetParam().name, {option}, true);
    session.send(without(GetParam().input, "|^"));
    for (const std::string& answer : answers()) EXPECT_EQ(session.chunk(), answer);
    EXPECT_EQ(session.close(), (Outcome{"", "", 0}));
  }
}

TEST_P(Interactive, AnswersOtherwiseComeTogether) {
  Session session(GetParam().name, {}, true);
  session.send(without(GetParam().input, "|^"));
  EXPECT_EQ(session.chunk(), without(GetParam().output, "|"));
  EXPECT_EQ(session.close(), (Outcome{"", "", 0}));
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, Interactive, testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

// --help is read at a glance: at most 40 lines of at most 79 columns,
// the program's own summary on its second line.
class Help : public testing::TestWithParam<Program> {};

TEST_P(Help, IsShort) {
  Outcome got = testing_run::run(GetParam().name, Command{.args = {"--help"}});
  ASSERT_EQ(got.status, 0) << got.err;
  std::vector<std::string> lines;
  for (size_t at = 0, end; at < got.out.size(); at = end + 1) {
    end = got.out.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "no line feed at the end";
    lines.push_back(got.out.substr(at, end - at));
    EXPECT_LE(lines.back().size(), 79u) << lines.back();
  }
  EXPECT_LE(lines.size(), 40u);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines[1].ends_with(".") && lines[2].empty()) << lines[1];
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, Help, testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

// The kernel sets the manual pages and the package's description name
// (cmake/facts.cmake) are sets the programs know, and every set this
// processor runs is among them.
TEST(KernelSets, TheDocumentedOnes) {
  std::vector<std::string> documented;
  for (std::string_view sets = KERNEL_SETS; !sets.empty();) {
    size_t end = std::min(sets.find(' '), sets.size());
    documented.emplace_back(sets.substr(0, end));
    sets.remove_prefix(std::min(end + 1, sets.size()));
  }
  std::vector<std::string> known, supported;
  for (size_t i = 0; i < io::kIsaCount; ++i) {
    auto set = static_cast<io::Isa>(i);
    known.push_back(io::isa_name(set));
    if (io::supported(set)) supported.push_back(io::isa_name(set));
  }
  auto among = [](const std::vector<std::string>& sets, const std::string& set) {
    return std::find(sets.begin(), sets.end(), set) != sets.end();
  };
  for (const std::string& set : documented) EXPECT_TRUE(among(known, set)) << set;
  for (const std::string& set : supported) EXPECT_TRUE(among(documented, set)) << set;
}

// The environment chooses the kernel set, and --version names the one in
// use; a set that is unknown, or that this processor cannot run, is bad
// usage, refused before anything is read.
TEST(KernelSets, ChosenByTheEnvironment) {
  struct Case {
    std::vector<std::string> env;
    std::string kernels;  // the set --version names; empty: refused
    std::string err;
  };
  const std::string best = best_kernels();
  std::vector<Case> cases = {
      {{"FILTERS_ISA", "FILTERS_SCALAR=1"}, "scalar", ""},
      {{"FILTERS_ISA", "FILTERS_SCALAR=0"}, best, ""},
      {{"FILTERS_ISA", "FILTERS_SCALAR"}, best, ""},
      {{"FILTERS_ISA=", "FILTERS_SCALAR="}, best, ""},
      {{"FILTERS_ISA=" + best, "FILTERS_SCALAR=1"}, best, ""},
      {{"FILTERS_ISA=avx3"}, "", "unknown kernel set 'avx3' (scalar, neon, sse2, avx2 or avx512)"},
      {{"FILTERS_ISA=AVX2"}, "", "unknown kernel set 'AVX2' (scalar, neon, sse2, avx2 or avx512)"},
      {{"FILTERS_ISA=avx2\n"},
       "",
       "unknown kernel set $'avx2\\n' (scalar, neon, sse2, avx2 or avx512)"},
  };
  for (size_t i = 0; i < io::kIsaCount; ++i) {
    auto set = static_cast<io::Isa>(i);
    std::string name = io::isa_name(set);
    cases.push_back({{"FILTERS_ISA=" + name},
                     io::supported(set) ? name : "",
                     io::supported(set) ? "" : name + " is not supported by this processor"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.env));
    Outcome expected = {version("cubesum", c.kernels), "", 0};
    if (c.kernels.empty()) expected = {"", "cubesum: FILTERS_ISA: " + c.err + "\n", 2};
    off_t stdin_read = -1;
    Command version{.args = {"--version"}, .input = "1\n", .env = c.env, .input_read = &stdin_read};
    EXPECT_EQ(testing_run::run("cubesum", version), expected);
    EXPECT_EQ(stdin_read, 0);
    // A set refused stops a run that would read, too.
    if (c.kernels.empty()) {
      Command answer{.input = "1\n", .env = c.env, .input_read = &stdin_read};
      EXPECT_EQ(testing_run::run("cubesum", answer), expected);
      EXPECT_EQ(stdin_read, 0);
    }
  }
}

}  // namespace
