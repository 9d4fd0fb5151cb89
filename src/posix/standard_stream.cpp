/*
 * Tests the stream's descriptor; a stream without one is no terminal.
 */
#include "posix/standard_stream.h"

#include <unistd.h>

namespace brindlex {

bool IsTerminalStream(std::FILE* stream) {
  const int fd = fileno(stream);
  return fd >= 0 && isatty(fd) == 1;
}

}  // namespace brindlex
