#pragma once
// What the benchmarks that drive the program share: their command line and the median over
// their runs.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/system/median.h"

namespace brindlex::bench {

struct RunOptions {
  std::string program;       // the program driven
  int runs = 7;              // runs of each kind, for the medians
  int waitMilliseconds = 0;  // how long each wait lasts
  int keys = 0;              // keys typed per run, where the benchmark types any
  // TERM for the program: by default a terminal with background-colour erase; "screen" for
  // one without.
  std::string term = "xterm-256color";
};

// Reads [PROGRAM] [--runs N] [--wait SECONDS] [--term NAME], and [--keys N] when
// `defaults.keys` is not 0, over `defaults`. On anything else it prints `usage` and exits with
// status 2.
inline RunOptions ParseRunOptions(int argc, char** argv, RunOptions defaults, const char* usage) {
  RunOptions options = std::move(defaults);
  for (int index = 1; index < argc; ++index) {
    const std::string argument = argv[index];
    const bool hasValue = index + 1 < argc;
    if (argument == "--runs" && hasValue) {
      options.runs = std::max(1, std::atoi(argv[++index]));
    } else if (argument == "--wait" && hasValue) {
      options.waitMilliseconds = std::max(100, static_cast<int>(std::atof(argv[++index]) * 1000));
    } else if (argument == "--keys" && hasValue && options.keys != 0) {
      options.keys = std::max(1, std::atoi(argv[++index]));
    } else if (argument == "--term" && hasValue) {
      options.term = argv[++index];
    } else if (argument.rfind("--", 0) == 0) {
      std::fprintf(stderr, "usage: %s\n", usage);
      std::exit(2);
    } else {
      options.program = argument;
    }
  }
  return options;
}

using testing::Median;

}  // namespace brindlex::bench
