#include "cli/options.h"

namespace cli {
namespace {

// The option `name` stands for: the one called so, else the only one whose
// name begins so. nullptr, with `error` written, for none or several.
const Option* find(std::span<const Option> options, std::string_view arg, std::string_view name,
                   io::Message& error) {
  const Option* found = nullptr;
  int matches = 0;
  for (const Option& option : options) {
    if (option.name == name) return &option;
    if (!name.empty() && option.name.starts_with(name)) {
      found = &option;
      ++matches;
    }
  }
  if (matches == 1) return found;
  if (matches == 0) {
    error << "unrecognized option " << io::quoted(arg);
    return nullptr;
  }
  error << "option " << io::quoted(arg) << " is ambiguous; possibilities:";
  for (const Option& option : options) {
    if (option.name.starts_with(name)) error << " '--" << option.name << '\'';
  }
  return nullptr;
}

}  // namespace

Given match_option(std::span<const Option> options, std::string_view arg, const char* next,
                   io::Message& error) {
  if (arg.size() == 2 && arg[0] == '-' && arg[1] != '-') {
    for (const Option& option : options) {
      if (option.letter == arg[1]) return {&option, {}, 1};
    }
  }
  // Otherwise a single dash names no option, as "--" alone names none.
  std::string_view name = arg.starts_with("--") ? arg.substr(2) : std::string_view();
  size_t equals = name.find('=');
  const Option* option = find(options, arg, name.substr(0, equals), error);
  if (!option) return {};
  if (equals != std::string_view::npos) {
    if (option->takes_argument) return {option, name.substr(equals + 1), 1};
    error << "option '--" << option->name << "' doesn't allow an argument";
    return {};
  }
  if (!option->takes_argument) return {option, {}, 1};
  if (next) return {option, next, 2};
  error << "option '--" << option->name << "' requires an argument";
  return {};
}

}  // namespace cli
