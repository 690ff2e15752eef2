// Prints the kernel sets this machine runs, best first, separated by
// semicolons (a CMake list): the build runs the tests once with each.

#include <cstdio>

#include "kernels/isa.h"

int main() {
  const char* separator = "";
  for (size_t i = io::kIsaCount; i-- > 0;) {
    if (io::supported(static_cast<io::Isa>(i))) {
      std::printf("%s%s", separator, io::isa_name(static_cast<io::Isa>(i)));
      separator = ";";
    }
  }
  return 0;
}
