#include "cli/cli.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cli/options.h"
#include "io/stdio.h"
#include "kernels/isa.h"
#include "parallel/settings.h"

namespace cli {
namespace {

using parallel::kMaxThreads;

// Usage, what the program computes, reads and writes, its options and
// its exit statuses, and where the whole description is: short enough to
// read at a glance.
void help_text(const Help& help) {
  io::Output& out = io::out;
  out.write("Usage: ");
  out.write(help.name);
  out.write(" [OPTION]... [FILE]...\n");
  out.write(help.summary);
  out.write("\n\n");
  out.write(help.about);
  out.write(
      "\n"
      "With no FILE, or where FILE is -, standard input is read. The FILEs are\n"
      "read in order as one input, as if joined by cat.\n"
      "\n"
      "Options:\n"
      "  -h, --help           print this help and exit\n"
      "      --version        print the version, the licence and the kernel set in\n"
      "                       use, and exit\n"
      "      --line-buffered  write each answer at once, and answer with one thread\n"
      "      --threads=N      answer with N threads, from 1 to ");
  out.integer(kMaxThreads);
  out.write(
      " (default: the\n"
      "                       processors available)\n"
      "      --               end the options: every later argument is a FILE\n"
      "A long option may be shortened to any beginning that names it alone.\n"
      "\n"
      "Exit status:\n"
      "  0  the input was answered, to its end or to a stop noted on standard error\n"
      "  1  bad input, a FILE that cannot be read, or a write error; the answers\n"
      "     before it are written, and one line on standard error says why\n"
      "  2  bad usage; nothing is read\n"
      "\n"
      "The environment (FILTERS_THREADS, FILTERS_ISA), the threads, the messages\n"
      "and examples: man ");
  out.write(help.name);
  out.write("\n");
}

// The program, its package and version, copyright and license, then the
// kernel set in use.
void version_text(const Help& help) {
  io::Output& out = io::out;
  out.write(help.name);
  out.write(" (" FILTERS_PACKAGE ") " FILTERS_VERSION "\n");
  out.write("Copyright (C) 2026 the " FILTERS_PACKAGE " developers\n");
  out.write("License MIT: free to use, copy, modify and share; there is NO WARRANTY.\n");
  out.write("kernels: ");
  out.write(io::isa_name(io::isa()));
  out.write("\n");
}

// The options every program takes; --help describes them.
constexpr Option kOptions[] = {
    {"line-buffered"},
    {"threads", true},
    {"help", false, 'h'},
    {"version"},
};

// Ends the program for bad usage: `what` went wrong, and where to find out
// more.
[[noreturn]] void usage_error(const char* program, const io::Message& what) {
  io::die(io::Message() << what.text() << "\nTry '" << program << " --help' for more information.",
          2);
}

// FILTERS_ISA, if set, must name a kernel set this processor runs.
void check_isa_setting() {
  const char* named = nullptr;
  switch (io::isa_setting(named)) {
    case io::IsaSetting::ok:
      return;
    case io::IsaSetting::unknown:
      io::die(io::Message() << "FILTERS_ISA: unknown kernel set " << io::quoted(named)
                            << " (scalar, neon, sse2, avx2 or avx512)",
              2);
    case io::IsaSetting::unsupported:
      io::die(io::Message() << "FILTERS_ISA: " << io::shown(named)
                            << " is not supported by this processor",
              2);
  }
}

// Whether `text` is a whole number from 1 to `most`, put in n.
bool whole_number(std::string_view text, unsigned most, unsigned& n) {
  n = 0;
  if (text.empty() || text.size() > 10) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  n = static_cast<unsigned>(value);
  return value >= 1 && value <= most;
}

// FILTERS_BLOCK_BYTES, if set, must be a number of bytes from 1 up; more
// than a block counts as a block.
void check_block_setting(parallel::Settings& settings) {
  const char* setting = std::getenv("FILTERS_BLOCK_BYTES");
  if (!setting) return;
  std::string_view value = setting;
  size_t n = 0;
  bool number = !value.empty();
  for (char c : value) {
    number = number && c >= '0' && c <= '9';
    if (number && n < (size_t{1} << 40)) n = n * 10 + static_cast<size_t>(c - '0');
  }
  if (!number || n < 1) {
    io::die(io::Message() << "FILTERS_BLOCK_BYTES: takes a number of bytes from 1 up, not "
                          << io::quoted(value),
            2);
  }
  settings.block_bytes = std::min(n, io::Input::kSize);
}

// FILTERS_THREADS, if set, is the number of threads when --threads is not
// given: a whole number from 1 to kMaxThreads.
void check_threads_setting(parallel::Settings& settings) {
  const char* setting = std::getenv("FILTERS_THREADS");
  if (!setting) return;
  unsigned n = 0;
  if (!whole_number(setting, kMaxThreads, n)) {
    io::die(io::Message() << "FILTERS_THREADS: takes a number from 1 to " << kMaxThreads << ", not "
                          << io::quoted(setting),
            2);
  }
  settings.threads = n;
}

// The value of --threads: a whole number from 1 to kMaxThreads.
unsigned thread_count(const char* program, std::string_view value) {
  unsigned n = 0;
  if (!whole_number(value, kMaxThreads, n)) {
    usage_error(program, io::Message() << "option '--threads' takes a number from 1 to "
                                       << kMaxThreads << ", not " << io::quoted(value));
  }
  return n;
}

}  // namespace

parallel::Settings start(int argc, char** argv, const Help& help) {
  io::set_program_name(help.name);
  parallel::Settings settings;
  check_isa_setting();
  check_block_setting(settings);
  check_threads_setting(settings);
  // For tests only: these take any value.
  const char* beyond = std::getenv("FILTERS_THREADS_BEYOND_PROCESSORS");
  settings.beyond_processors = beyond && *beyond && std::string_view(beyond) != "0";
  settings.report = std::getenv("FILTERS_REPORT");
  // The operands, moved to the front of argv in their order.
  int files = 0;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      argv[files++] = argv[i];
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    io::Message error;
    Given given = match_option(kOptions, arg, i + 1 < argc ? argv[i + 1] : nullptr, error);
    if (!given.option) usage_error(help.name, error);
    i += given.arguments - 1;
    std::string_view name = given.option->name;
    if (name == "help") {
      help_text(help);
      std::exit(io::finish());
    } else if (name == "version") {
      version_text(help);
      std::exit(io::finish());
    } else if (name == "line-buffered") {
      settings.line_buffered = true;
    } else if (name == "threads") {
      settings.threads = thread_count(help.name, given.value);
    }
  }
  io::out.set_line_buffered(settings.line_buffered);
  if (files > 0) io::in.open(argv, files);
  return settings;
}

}  // namespace cli
