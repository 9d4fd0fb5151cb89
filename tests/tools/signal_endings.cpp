// Writes the signals whose default action ends a process, as this system answers when asked
// (support/system/signal_defaults.h), one number a line, to the file named by its argument:
//
//   signal_endings <file>
//
// The build runs it once, so that the end-to-end test program, which makes a test of each of
// these signals, does not raise some sixty signals in children of its own each time it starts.

#include <cstdio>
#include <fstream>
#include <string>

#include "support/system/signal_defaults.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: signal_endings <file>\n");
    return 2;
  }
  // Written beside the file and renamed, so a reader never sees half of it.
  const std::string file = argv[1];
  const std::string part = file + ".part";
  {
    std::ofstream out(part, std::ios::trunc);
    for (const int signal : brindlex::testing::SignalsEndingByDefault()) out << signal << '\n';
    if (!out.flush()) {
      std::fprintf(stderr, "signal_endings: cannot write %s\n", part.c_str());
      return 1;
    }
  }
  if (std::rename(part.c_str(), file.c_str()) != 0) {
    std::fprintf(stderr, "signal_endings: cannot make %s\n", file.c_str());
    return 1;
  }
  return 0;
}
