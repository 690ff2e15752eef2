// How the answers were made, not only what they are: the threads that
// answered, the chunks, the turns taken, as a run says in FILTERS_REPORT,
// for the rules of when threads start and what they do.

#include <sched.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/difference.h"
#include "testing/run.h"

namespace {

using testing_run::Command;
using testing_run::Feed;
using testing_run::Outcome;
using testing_run::Scratch;

// The numbers of a report line: "threads=2 answered=2 chunks=14 ...".
using Report = std::map<std::string, uint64_t>;

// Runs the program (cubesum unless named) with the report on, checks that
// it answered as one thread does, and returns what it reported.
Report run_reported(const Scratch& dir, Command command, const char* program = "cubesum") {
  std::string path = dir.path() + "/report";
  unlink(path.c_str());
  // The settings of the run, and nothing of the settings of the suite.
  command.env.insert(command.env.begin(), {"FILTERS_THREADS", "FILTERS_BLOCK_BYTES",
                                           "FILTERS_THREADS_BEYOND_PROCESSORS"});
  command.env.push_back("FILTERS_REPORT=" + path);
  Outcome got = testing_run::run(program, command);
  // The same with one thread: --threads=1 in place of any number asked.
  Command alone = command;
  alone.env.pop_back();
  std::erase_if(alone.args, [](const std::string& arg) { return arg.starts_with("--threads"); });
  alone.args.insert(alone.args.begin(), "--threads=1");
  Outcome want = testing_run::run(program, alone);
  EXPECT_EQ(testing_run::first_difference(got.out, want.out), "");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
  std::ifstream file(path);
  Report report;
  std::string field;
  while (file >> field) {
    size_t equals = field.find('=');
    if (equals != std::string::npos) {
      report[field.substr(0, equals)] = std::stoull(field.substr(equals + 1));
    }
  }
  EXPECT_FALSE(report.empty()) << "no report in " << path;
  return report;
}

// Numbers, one a line, until they fill `bytes`.
std::string numbers(size_t bytes) {
  std::string text;
  for (uint64_t n = 1; text.size() < bytes; ++n) text += std::to_string(n * 7919 % 1000003) + "\n";
  return text;
}

unsigned processors() {
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

// A number of threads asked for is kept whatever the size of the input:
// both threads answer chunks from its first bytes on.
TEST(Threads, AskedForAreUsedOnASmallInput) {
  Scratch dir;
  std::string text = numbers(1536 << 10);
  const Command commands[] = {
      {.args = {"--threads=2"}, .input = text, .env = {"FILTERS_BLOCK_BYTES=8192"}},
      {.input = text, .env = {"FILTERS_THREADS=2", "FILTERS_BLOCK_BYTES=8192"}},
      {.args = {"--threads=2"},
       .input = text,
       .feed = Feed::pipe,
       .env = {"FILTERS_BLOCK_BYTES=8192"}},
  };
  for (const Command& command : commands) {
    Report report = run_reported(dir, command);
    EXPECT_EQ(report["threads"], 2u);
    EXPECT_EQ(report["threads_from"], 0u);
    EXPECT_EQ(report["answered"], 2u);
    EXPECT_GT(report["chunks"], 10u);
  }
}

// By default, an input must show that it is large, whatever its kind,
// before threads or their memory start.
TEST(Threads, TheDefaultAnswersASmallInputAlone) {
  Scratch dir;
  std::string text = numbers(300 << 10);
  std::string a = dir.file("a", text.substr(0, text.size() / 2));
  std::string b = dir.file("b", text.substr(text.size() / 2));
  const Command commands[] = {
      {.input = text},
      {.input = text, .feed = Feed::pipe, .chunk = 4096},
      {.args = {a, b}},
  };
  for (const Command& command : commands) {
    Report report = run_reported(dir, command);
    EXPECT_EQ(report["threads"], 1u);
    EXPECT_EQ(report["chunks"], 0u);
  }
}

// Lists of a thousand values for aboveavg, 7 KB each, until they fill
// `bytes`.
std::string long_lists(size_t bytes) {
  std::string list = "1000";
  for (int i = 0; i < 1000; ++i) list += " " + std::to_string(100000 + i * 37 % 900000);
  list += "\n";
  size_t count = bytes / list.size();
  std::string text = std::to_string(count) + "\n";
  for (size_t i = 0; i < count; ++i) text += list;
  return text;
}

// Past its first megabyte, an input is large: the default starts threads
// there, where the machine has a second processor for them, whether its
// instances are a few bytes or a few kilobytes each.
TEST(Threads, TheDefaultStartsThreadsPastTheFirstMegabyte) {
  if (processors() < 2) GTEST_SKIP() << "one processor here: the default answers alone";
  Scratch dir;
  const struct {
    const char* program;
    std::string text;
  } inputs[] = {{"cubesum", numbers(4 << 20)}, {"aboveavg", long_lists(4 << 20)}};
  for (const auto& input : inputs) {
    for (Feed feed : {Feed::file, Feed::pipe}) {
      Report report = run_reported(dir, {.input = input.text, .feed = feed}, input.program);
      EXPECT_EQ(report["threads"], 2u) << input.program;
      EXPECT_GE(report["threads_from"], uint64_t{1} << 20) << input.program;
      EXPECT_LT(report["threads_from"], (uint64_t{1} << 20) + (128 << 10)) << input.program;
    }
  }
}

// Many small FILEs one after another are answered alone, as quick as
// with threads and without the hand-overs, even where threads are asked
// for.
TEST(Threads, SmallFilesAreAnsweredAlone) {
  Scratch dir;
  std::vector<std::string> args = {"--threads=2"};
  std::string text;
  for (int i = 0; i < 300; ++i) {
    std::string piece = numbers(2048).substr(i % 7);
    args.push_back(dir.file("f" + std::to_string(i), piece));
    text += piece;
  }
  Report report = run_reported(dir, {.args = args});
  EXPECT_EQ(report["chunks"], 0u);
}

// Where the address space is too small for a second thread (its memory,
// or its stack), the input is answered all the same, by one thread.
TEST(Threads, AnAddressSpaceLimitMeansFewerThreads) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's own memory needs more address space than the limit";
#endif
  if (!testing_run::address_space_limit_holds())
    GTEST_SKIP() << "the address space is not limited here";
  Scratch dir;
  std::string text;
  for (int n = 1; n <= 400000; ++n) text += std::to_string(n) + "\n";
  for (size_t megabytes : {6, 12}) {
    for (const char* threads : {"--threads=2", "--"}) {
      Report report =
          run_reported(dir, {.args = {threads}, .input = text, .address_space = megabytes << 20});
      EXPECT_LE(report["answered"], 1u) << threads << ", " << megabytes << " MB";
    }
  }
}

}  // namespace
