#include "console/standard_stream.h"

#include <unistd.h>

namespace brindlex {

bool IsTerminalStream(std::FILE* stream) {
  const int fd = fileno(stream);
  return fd >= 0 && isatty(fd) == 1;
}

// A POSIX stream has no text mode: its bytes come as they are.
void ReadAsBytes(std::FILE*) {}

}  // namespace brindlex
