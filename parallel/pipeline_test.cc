// Every program with several threads, on inputs of several blocks: the
// same bytes out as the plain version for every thread count, however the
// input arrives (a file, a pipe a few kilobytes at a time, FILE operands
// cut anywhere), and a fault reported where it stands, after exactly the
// answers before it, whether it falls in the first block, on a block's
// edge or far in.

#include "parallel/pipeline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "bench/gen.h"
#include "gtest/gtest.h"
#include "io/input.h"
#include "io/scan.h"
#include "io/stdio.h"
#include "kernels/kernels.h"
#include "testing/difference.h"
#include "testing/run.h"

namespace {

using testing_run::Command;
using testing_run::Feed;
using testing_run::first_difference;
using testing_run::Outcome;
using testing_run::Scratch;
using testing_run::Session;

constexpr size_t kBlock = io::Input::kSize;  // what one read takes at most

struct Program {
  const char* name;
  bool counted;
  // An instance that ends the program on its first line, and the message
  // (after "<program>: -:<line>: <what> <n>: ", or without "<what> <n>: "
  // where `what` is none).
  std::string bad;
  const char* what;
  const char* message;
  // Whether the fault is found only where reading gets to it: in a word
  // that runs on through the FILEs, which file that is depends on where
  // reads end.
  bool found_late = false;
  // Whether the message is a note, of a program that stops there with
  // status 0.
  bool note = false;
};

const Program kPrograms[] = {
    {"barter", false, "4 1\n", "pair", "trade size 1 is less than 2"},
    {"cubesum", false, "x\n", nullptr, "stopped at 'x': not a number; the rest is not read", false,
     true},
    {"arrangements", true, std::string("a\0b\n", 4), "word", "contains a zero byte"},
    {"splice", true, "no markers\n...\n", "case",
     "line A without the markers '<' '>' '<' '>' in that order"},
    {"swapcount", false, "x\n", "sequence", "length: not an integer: 'x'"},
    {"aboveavg", true, "x 1 2\n", "list", "length: not an integer: 'x'"},
    {"subseq", false, "ab " + std::string(1000000, 'a') + "\n", "pair",
     "word longer than 999999 bytes", true},
    {"prodsum", true, "x\n", "case", "record count: not an integer: 'x'"},
};
void PrintTo(const Program& p, std::ostream* os) {
  *os << p.name;
}

// Instances of the program, one by one, each from the generator of the
// benchmarks, until they fill `bytes`.
std::vector<std::string> instances(const Program& p, size_t bytes) {
  std::vector<std::string> all;
  size_t size = 0;
  for (uint64_t seed = 1; size < bytes; ++seed) {
    std::string one = bench::generate(p.name, "typical", 1, seed).text;
    if (p.counted) one.erase(0, one.find('\n') + 1);  // its count of 1
    size += one.size();
    all.push_back(one);
  }
  return all;
}

// The input of the instances, its count first for a counted program.
std::string input(const Program& p, const std::vector<std::string>& pieces) {
  std::string text = p.counted ? std::to_string(pieces.size()) + "\n" : "";
  for (const std::string& piece : pieces) text += piece;
  return text;
}

Outcome plain(const Program& p, const std::string& text) {
  return testing_run::run(std::string("../bench/plain_") + p.name, Command{.input = text});
}

// Where a fault at byte `at` of `text` is reported: on line `line` of the
// name.
struct Place {
  std::string name;
  size_t line;
};

// Runs the program on `text` with every thread count and every way of
// reading it, and checks each against the answers `want` and, for a fault
// at byte `fault_at`, its message (the text after "<where>: ").
void expect_everywhere(const Program& p, const std::string& text, const std::string& want,
                       size_t fault_at = std::string::npos, const std::string& message = "") {
  const int status = message.empty() || p.note ? 0 : 1;
  Scratch dir;
  // Three FILE operands cut at places that fall inside instances.
  const size_t cuts[] = {0, text.size() / 3, 2 * (text.size() / 3), text.size()};
  std::vector<std::string> files;
  for (int i = 0; i < 3; ++i) {
    files.push_back(dir.file(std::string(1, 'a' + i), text.substr(cuts[i], cuts[i + 1] - cuts[i])));
  }
  // The file of the fault.
  auto file_of = [&](bool in_files) {
    int file = -1;
    for (int i = 0; in_files && i < 3; ++i) {
      if (fault_at >= cuts[i]) file = i;
    }
    return file;
  };
  auto place = [&](bool in_files) {
    int file = file_of(in_files);
    size_t from = file < 0 ? 0 : cuts[file];
    std::string name = file < 0 ? "-" : files[file];
    return name + ":" +
           std::to_string(1 + std::count(text.begin() + from, text.begin() + fault_at, '\n'));
  };
  for (const char* threads : {"--threads=1", "--threads=2", "--threads=3"}) {
    std::vector<std::string> operands = files;
    operands.insert(operands.begin(), threads);
    const Command commands[] = {
        {.args = {threads}, .input = text},
        {.args = {threads}, .input = text, .feed = Feed::pipe, .chunk = 4093},
        {.args = operands},
        // Blocks of 999 bytes: many more cuts, and instances longer than
        // a block.
        {.args = {threads}, .input = text, .env = {"FILTERS_BLOCK_BYTES=999"}},
    };
    for (const Command& command : commands) {
      bool in_files = command.args.size() > 1;
      SCOPED_TRACE(std::string(threads) + (command.feed == Feed::pipe ? ", a pipe" : "") +
                   (in_files ? ", three files" : "") +
                   (command.env.empty() ? "" : ", blocks of 999 bytes"));
      Outcome got = testing_run::run(p.name, command);
      EXPECT_EQ(first_difference(got.out, want), "");
      std::string err = message.empty()
                            ? ""
                            : std::string(p.name) + ": " + place(in_files) + ": " + message + "\n";
      // A note that stops the reading names the FILEs after it.
      for (int i = file_of(in_files) + 1; p.note && i > 0 && i < 3; ++i) {
        err += p.name + (": " + files[i] + ": not read: the reading stopped in ") +
               files[file_of(in_files)] + "\n";
      }
      if (in_files && p.found_late && !message.empty()) {
        err = err.substr(err.rfind(": " + message));
        EXPECT_TRUE(got.err.ends_with(err)) << got.err;
      } else {
        EXPECT_EQ(got.err, err);
      }
      EXPECT_EQ(got.status, status);
    }
  }
}

class Pipeline : public testing::TestWithParam<Program> {};

TEST_P(Pipeline, SameAnswersForEveryThreadCount) {
  const Program& p = GetParam();
  std::string text = input(p, instances(p, 5 * kBlock / 2));
  Outcome want = plain(p, text);
  ASSERT_EQ(want.status, 0);
  expect_everywhere(p, text, want.out);
}

// A fault in the first block, right before and after the first block's
// edge, and in the third block: the answers before it, then its message
// on its line.
TEST_P(Pipeline, FaultsWhereTheyStand) {
  const Program& p = GetParam();
  std::vector<std::string> pieces = instances(p, 3 * kBlock);
  for (size_t near : {size_t{1000}, kBlock - 300, kBlock + 300, 5 * kBlock / 2}) {
    // The first instance that starts at `near` or after, made bad.
    size_t k = 0;
    size_t at = 0;
    for (; k < pieces.size() && at < near; ++k) at += pieces[k].size();
    std::vector<std::string> faulty = pieces;
    faulty[k] = p.bad;
    std::string text = input(p, faulty);
    if (p.counted) at += text.find('\n') + 1;
    std::string want = plain(p, input(p, {pieces.begin(), pieces.begin() + k})).out;
    std::string message = p.what ? std::string(p.what) + " " + std::to_string(k + 1) + ": " : "";
    message += p.message;
    SCOPED_TRACE("fault in instance " + std::to_string(k + 1));
    expect_everywhere(p, text, want, at, message);
  }
}

// Driven a line at a time with two threads, the program answers each
// instance before the next is sent.
TEST_P(Pipeline, AnswersEachInstanceAsItArrives) {
  const Program& p = GetParam();
  std::vector<std::string> pieces = instances(p, 400);
  Outcome all = plain(p, input(p, pieces));
  Session session(p.name, {"--threads=2"});
  if (p.counted) session.send(std::to_string(pieces.size()) + "\n");
  size_t given = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    session.send(pieces[i]);
    // The answers so far: the plain version's for the first i + 1.
    std::string want =
        plain(p, input(p, std::vector<std::string>(pieces.begin(), pieces.begin() + i + 1))).out;
    std::string got;
    while (got.size() < want.size() - given) {
      std::string line = session.line();
      if (line.empty()) break;
      got += line;
    }
    EXPECT_EQ(got, want.substr(given)) << "instance " << i + 1;
    given = want.size();
  }
  Outcome end = session.close();
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(given, all.out.size());
}

// A fault found where a block's cut falls, by reading up to it: the value
// that faults is the last before the cut, taken because what follows is
// left to one thread.
TEST(PipelineFaults, FoundAtTheCut) {
  struct Case {
    const char* program;
    const char* input;
    const char* err;
  } cases[] = {
      {"barter", " 3\n1+ 3\n", "barter: -:2: pair 1: trade size 1 is less than 2\n"},
      {"prodsum", "1\n1\n70000 5 70000 x\n",
       "prodsum: -:3: case 1: record 1: product of 70000 and 70000 is outside the signed 32-bit "
       "range\n"},
  };
  for (const Case& c : cases) {
    for (const char* threads : {"--threads=1", "--threads=2", "--threads=3"}) {
      for (const char* block : {"FILTERS_BLOCK_BYTES=5", "FILTERS_BLOCK_BYTES"}) {
        Outcome got = testing_run::run(
            c.program, Command{.args = {threads}, .input = c.input, .env = {block}});
        EXPECT_EQ(got, (Outcome{"", c.err, 1})) << c.program << " " << threads << " " << block;
      }
    }
  }
}

// Where no thread may be started (a process limit, a container's pids
// limit), the program answers with the threads it has: one.
TEST_P(Pipeline, AnswersWhenNoThreadCanStart) {
  const Program& p = GetParam();
  std::string text = input(p, instances(p, 5 * kBlock / 2));
  Outcome want = plain(p, text);
  for (const char* threads : {"--threads=3", "--"}) {
    Outcome got =
        testing_run::run(p.name, Command{.args = {threads}, .input = text, .one_process = true});
    if (got.status == 125) {
      GTEST_SKIP() << "cannot run the program as another user limited to one process here";
    }
    EXPECT_EQ(first_difference(got.out, want.out), "") << threads;
    EXPECT_EQ(got.err, "") << threads;
    EXPECT_EQ(got.status, 0) << threads;
  }
}

// Valid instances the cutting leaves to one thread (a sign apart from its
// digits, a length with more digits than the cut reads, a word longer than
// a block), early and far into the input: the same answers, and the
// cutting goes on after them.
TEST(PipelineResumes, AfterTheUnusual) {
  struct Case {
    const char* program;
    std::string unusual;
  } cases[] = {
      {"barter", "- 5 3\n"},
      {"barter", "+\n7 2\n"},
      {"cubesum", "- 5\n"},
      {"swapcount", "00000000003 3 2 1\n"},
      {"aboveavg", "00000000002 5 6\n"},
      {"prodsum", "00000000001\n2 0 3\n"},
      {"subseq", "ab " + std::string(kBlock + 1000, 'b') + "a\n"},
  };
  for (const Case& c : cases) {
    const Program& p =
        *std::find_if(std::begin(kPrograms), std::end(kPrograms),
                      [&](const Program& q) { return q.name == std::string(c.program); });
    std::vector<std::string> pieces = instances(p, 3 * kBlock);
    pieces.insert(pieces.begin() + pieces.size() / 2, c.unusual);
    pieces.insert(pieces.begin(), c.unusual);
    std::string text = input(p, pieces);
    Outcome want = plain(p, text);
    ASSERT_EQ(want.status, 0) << c.program;
    SCOPED_TRACE(std::string(c.program) + " with " + c.unusual.substr(0, 20));
    expect_everywhere(p, text, want.out);
  }
}

// Driven a line at a time, an instance the cutting leaves to one thread is
// answered at once too, not when the next line comes.
TEST(PipelineResumes, UnusualInstanceAnsweredAsItArrives) {
  struct Case {
    const char* program;
    const char* count;
    const char* line;
    const char* answer;
  } cases[] = {
      {"cubesum", "", "- 5\n", "100\n"},
      // The plain ones before it cut first: the unusual one is left over.
      {"cubesum", "", "1 2 - 4\n", "1\n9\n36\n"},
      {"barter", "", "- 5 3\n", "-5\n"},
      {"barter", "", "10 3 - 4 2\n", "14\n-4\n"},
      {"swapcount", "", "00000000003 3 2 1\n", "Minimum exchange operations : 3\n"},
      {"aboveavg", "2\n", "00000000002 5 6\n", "50.000%\n"},
      {"prodsum", "2\n", "00000000001 2 0 3\n", "6\n"},
  };
  for (const Case& c : cases) {
    Session session(c.program, {"--threads=2"});
    session.send(c.count);
    for (int i = 0; i < 2; ++i) {
      session.send(c.line);
      std::string got;
      while (got.size() < std::string_view(c.answer).size()) {
        std::string line = session.line();
        if (line.empty()) break;
        got += line;
      }
      EXPECT_EQ(got, c.answer) << c.program << ", line " << i + 1;
    }
    Outcome end = session.close();
    EXPECT_EQ(end.status, 0) << c.program << ": " << end.err;
  }
}

// A FILE that holds fewer bytes than its size says (as some of the
// kernel's own files do, or one cut short while it is read) is read to its
// real end, as one thread reads it.
TEST(PipelineFiles, FileShorterThanItsSize) {
  std::string shorter;
  for (const char* path : {"/sys/devices/system/cpu/kernel_max", "/sys/devices/system/cpu/online",
                           "/sys/kernel/mm/transparent_hugepage/enabled"}) {
    struct stat st;
    std::ifstream file(path);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (stat(path, &st) == 0 && !bytes.empty() && static_cast<size_t>(st.st_size) > bytes.size()) {
      shorter = path;
      break;
    }
  }
  if (shorter.empty()) GTEST_SKIP() << "no file here says a size larger than it holds";
  Scratch dir;
  std::string numbers;
  for (int i = 0; i < 60000; ++i) numbers += std::to_string(i) + "\n";
  std::string after = dir.file("numbers", numbers);
  Outcome want = testing_run::run("cubesum", Command{.args = {"--threads=1", shorter, after}});
  for (const char* threads : {"--threads=2", "--threads=3"}) {
    Outcome got = testing_run::run("cubesum",
                                   Command{.args = {threads, shorter, after}, .timeout_ms = 10000});
    EXPECT_EQ(got, want) << threads;
  }
}

// A FIFO among the FILE operands blocks the open until a writer comes:
// every answer to the input before it is out before the program waits,
// those answered alone (pairs longer than the blocks here) included.
TEST(PipelineFiles, AnswersBeforeAFifoIsOpened) {
  Scratch dir;
  std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Pairs of 210 bytes, the last of them across the end of the first read
  // of 128 KiB, and one more pair announced than the file holds: it is to
  // come from the FIFO.
  constexpr int kPairs = 625;
  std::string pairs = std::to_string(kPairs + 1) + "\n", want;
  const std::string s5(86, 'e'), b(40, 'b'), tail(67, 'c');
  for (int i = 0; i < kPairs; ++i) {
    pairs += "s1<s2>s3<s4>" + s5 + "\n" + b + "..." + tail + "\n";
    want += "s1s2s3s4" + s5 + "\n" + b + "s4s3s2" + s5 + "\n";
  }
  std::string file = dir.file("pairs", pairs);
  for (const char* block : {"64", "100000"}) {
    SCOPED_TRACE(std::string("blocks of ") + block + " bytes");
    setenv("FILTERS_BLOCK_BYTES", block, 1);
    Session session("splice", {"--threads=2", file, fifo});
    unsetenv("FILTERS_BLOCK_BYTES");
    std::string got;
    while (got.size() < want.size()) {
      std::string line = session.line(5000);
      if (line.empty()) break;
      got += line;
    }
    EXPECT_EQ(first_difference(got, want), "");
    // Now a writer, once the program waits in the FIFO's open, with the
    // last pair.
    int writer = -1;
    for (int tries = 0; writer < 0 && tries < 500; ++tries) {
      writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer < 0) usleep(10000);
    }
    ASSERT_GE(writer, 0) << "the program never opened the FIFO";
    std::string last = "a<b>c<d>e\nx...\n";
    ASSERT_EQ(write(writer, last.data(), last.size()), static_cast<ssize_t>(last.size()));
    close(writer);
    EXPECT_EQ(session.line(), "abcde\n");
    EXPECT_EQ(session.line(), "xdcbe\n");
    Outcome end = session.close();
    EXPECT_EQ(end.status, 0) << end.err;
  }
}

// A program of words, each answered as itself on a line of its own:
// its answer to word `throws_at` throws, as a growing answer buffer does
// when memory runs out, and its answer to word `slow_at` takes long.
class Words final : public parallel::Program {
 public:
  explicit Words(uint64_t throws_at, uint64_t slow_at = 0)
      : throws_at_(throws_at), slow_at_(slow_at) {}
  uint64_t answer(io::Input& in, io::Output& out, uint64_t first, uint64_t count) const override {
    char word[64];
    for (uint64_t i = 0; i < count; ++i) {
      size_t length = 0;
      if (io::scan_word(in, word, sizeof word, length) != io::Scan::ok) return i;
      if (first + i == throws_at_) throw std::bad_alloc();
      if (first + i == slow_at_) usleep(200000);
      out.write(std::string_view(word, length));
      out.put('\n');
    }
    return count;
  }
  uint64_t split(const char*& p, const char* end, uint64_t n, bool&) const override {
    return io::kernels().skip_words(p, end, n);
  }
  size_t answer_size() const override { return 64; }

 private:
  uint64_t throws_at_;
  uint64_t slow_at_;
};

// Runs the program in this process on the file `in`, its answers to the
// file `out`, and exits as the program would.
[[noreturn]] void run_words(const Words& words, const std::string& in, const std::string& out,
                            const parallel::Settings& settings, uint64_t count) {
  int fd = open(in.c_str(), O_RDONLY);
  dup2(fd, 0);
  fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 1);
  io::set_program_name("words");
  parallel::run(words, settings, 1, count);
  std::exit(io::finish());
}

std::string contents(const std::string& path) {
  std::ifstream file(path);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// An exception in any thread ends the program as it would with one
// thread: every answer before it written, then one line, status 1.
TEST(PipelineDeathTest, ExceptionInAnyThreadReportedInOrder) {
  Scratch dir;
  std::string words;
  for (int i = 1; i <= 20000; ++i) words += "w" + std::to_string(i) + (i % 7 ? " " : "\n");
  std::string in = dir.file("in", words);
  std::string out = dir.path() + "/out";
  for (uint64_t throws_at : {uint64_t{1}, uint64_t{5000}, uint64_t{19999}}) {
    for (size_t block : {64, 100000}) {
      std::string want;
      for (uint64_t i = 1; i < throws_at; ++i) want += "w" + std::to_string(i) + "\n";
      for (unsigned threads : {1u, 2u, 3u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads, word " + std::to_string(throws_at) +
                     ", blocks of " + std::to_string(block));
        parallel::Settings settings{.threads = threads, .block_bytes = block};
        EXPECT_EXIT(run_words(Words(throws_at), in, out, settings, parallel::kUntilTheEnd),
                    testing::ExitedWithCode(1), "^words: out of memory\n$");
        EXPECT_EQ(first_difference(contents(out), want), "");
      }
    }
  }
}

// The threads' memory is the pipeline's own: a second run in the same
// process has its own, and answers as the first did.
TEST(PipelineDeathTest, TwoRunsInOneProcess) {
  Scratch dir;
  std::string words, want;
  for (int i = 1; i <= 40000; ++i) {
    words += "w" + std::to_string(i) + "\n";
    want += "w" + std::to_string(i) + "\n";
  }
  std::string in = dir.file("in", words);
  std::string out = dir.path() + "/out";
  auto twice = [&] {
    int fd = open(in.c_str(), O_RDONLY);
    dup2(fd, 0);
    fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    parallel::Settings settings{.threads = 2, .block_bytes = 1000};
    parallel::run(Words(0), settings, 1, 20000);
    parallel::run(Words(0), settings, 20001, parallel::kUntilTheEnd);
    std::exit(io::finish());
  };
  EXPECT_EXIT(twice(), testing::ExitedWithCode(0), "^$");
  EXPECT_EQ(first_difference(contents(out), want), "");
}

// A chunk whose thread does not get on with it is answered again by one
// other thread, and by no more: the others wait for the first of the two
// to finish.
TEST(PipelineDeathTest, AStuckChunkIsAnsweredTwiceAtMost) {
  Scratch dir;
  std::string words, want;
  for (int i = 1; i <= 3000; ++i) {
    words += "w" + std::to_string(i) + "\n";
    want += "w" + std::to_string(i) + "\n";
  }
  std::string in = dir.file("in", words);
  std::string out = dir.path() + "/out";
  std::string report = dir.path() + "/report";
  parallel::Settings settings{
      .threads = 4, .block_bytes = 200, .beyond_processors = true, .report = report.c_str()};
  EXPECT_EXIT(run_words(Words(0, 100), in, out, settings, parallel::kUntilTheEnd),
              testing::ExitedWithCode(0), "^$");
  EXPECT_EQ(first_difference(contents(out), want), "");
  std::string line = contents(report);
  EXPECT_NE(line.find("threads=4 "), std::string::npos) << line;
  EXPECT_NE(line.find(" most_answers=2 "), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, Pipeline, testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
