#include "cli/cli.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "io/stdio.h"

namespace cli {
namespace {

void help_text(const Help& help) {
  io::Output& out = io::out;
  out.write("Usage: ");
  out.write(help.name);
  out.write(" [OPTION]... [FILE]...\n");
  out.write(help.summary);
  out.write("\n\n");
  out.write(help.format);
  out.write(
      "\nWith no FILE, or when FILE is -, read standard input. Several FILEs are\n"
      "read in order as one input, as if joined by cat: an instance may continue\n"
      "from one file into the next.\n"
      "\nOptions:\n"
      "      --line-buffered  write each answer at once, with its own write\n"
      "      --help           display this help and exit\n"
      "      --version        output version information and exit\n"
      "      --               end of options: every later argument is a FILE\n"
      "\nExit status:\n"
      "  0  done: every instance read was answered\n"
      "  1  bad input, or a file that cannot be read, or a write error; the\n"
      "     answers before the fault are written, and one line on standard\n"
      "     error names the file, the line and the instance\n"
      "  2  bad usage; nothing is read\n"
      "\nExample:\n");
  out.write(help.example);
}

[[noreturn]] void usage_error(const char* program, const char* option) {
  io::Message message;
  message << "unrecognized option '" << option << "'\n"
          << "Try '" << program << " --help' for more information.";
  // die() exits with 1; bad usage is 2.
  std::string_view text = message.text();
  std::string line = std::string(program) + ": " + std::string(text) + "\n";
  (void)!::write(STDERR_FILENO, line.data(), line.size());
  std::_Exit(2);
}

}  // namespace

void start(int argc, char** argv, const Help& help) {
  io::set_program_name(help.name);
  bool line_buffered = false;
  // The operands, moved to the front of argv in their order.
  int files = 0;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      argv[files++] = argv[i];
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--help") {
      help_text(help);
      std::exit(io::finish());
    } else if (arg == "--version") {
      io::out.write(help.name);
      io::out.write(" " FILTERS_VERSION "\n");
      std::exit(io::finish());
    } else if (arg == "--line-buffered") {
      line_buffered = true;
    } else {
      usage_error(help.name, argv[i]);
    }
  }
  io::out.set_line_buffered(line_buffered);
  if (files > 0) io::in.open(argv, files);
}

}  // namespace cli
