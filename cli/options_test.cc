#include "cli/options.h"

#include <string>

#include "gtest/gtest.h"

namespace {

// A table with the cases the programs' own options do not have: names
// that begin alike, one name that begins another, and options that take
// an argument.
const cli::Option kOptions[] = {
    {"about", false, 'a'}, {"abort"}, {"threads", true}, {"thread"}, {"name", true},
};

// What match_option makes of `arg` followed by `next`: the option, its
// value after '=', and "+1" where it took the next argument too; or the
// message.
std::string matched(const char* arg, const char* next) {
  io::Message error;
  cli::Given given = cli::match_option(kOptions, arg, next, error);
  if (!given.option) return std::string(error.text());
  std::string result = "--" + std::string(given.option->name);
  if (given.option->takes_argument) result += "=" + std::string(given.value);
  return result + (given.arguments == 2 ? " +1" : "");
}

TEST(MatchOption, Table) {
  struct Case {
    const char* arg;
    const char* next;
    const char* matched;
  } cases[] = {
      {"--about", "x", "--about"},
      {"--abou", "x", "--about"},
      {"--abor", nullptr, "--abort"},
      {"--ab", nullptr, "option '--ab' is ambiguous; possibilities: '--about' '--abort'"},
      {"--a", nullptr, "option '--a' is ambiguous; possibilities: '--about' '--abort'"},
      {"--ab=1", nullptr, "option '--ab=1' is ambiguous; possibilities: '--about' '--abort'"},
      // A full name is never ambiguous; a shorter one is.
      {"--thread", nullptr, "--thread"},
      {"--threa", nullptr, "option '--threa' is ambiguous; possibilities: '--threads' '--thread'"},
      {"--threads=4", "x", "--threads=4"},
      {"--threads", "4", "--threads=4 +1"},
      {"--n", "a b", "--name=a b +1"},
      {"--threads", "--about", "--threads=--about +1"},
      {"--threads=", "4", "--threads="},
      {"--name=x=y", nullptr, "--name=x=y"},
      {"--threads", nullptr, "option '--threads' requires an argument"},
      {"--na", nullptr, "option '--name' requires an argument"},
      {"--about=", nullptr, "option '--about' doesn't allow an argument"},
      {"--abou=yes", nullptr, "option '--about' doesn't allow an argument"},
      {"--thread=2", nullptr, "option '--thread' doesn't allow an argument"},
      {"--abx", nullptr, "unrecognized option '--abx'"},
      {"--ABOUT", nullptr, "unrecognized option '--ABOUT'"},
      {"--abouts", nullptr, "unrecognized option '--abouts'"},
      {"--=about", nullptr, "unrecognized option '--=about'"},
      // A letter stands for its option alone, not grouped, and only with
      // one dash.
      {"-a", "x", "--about"},
      {"-b", nullptr, "unrecognized option '-b'"},
      {"-aa", nullptr, "unrecognized option '-aa'"},
      {"-about", nullptr, "unrecognized option '-about'"},
      {"--ab\n", nullptr, "unrecognized option $'--ab\\n'"},
  };
  for (const Case& c : cases) EXPECT_EQ(matched(c.arg, c.next), c.matched) << c.arg;
}

}  // namespace
