/*
 * Asks the C runtime whether a stream has a descriptor on a character device.
 */
#include "windows/standard_stream.h"

#include <io.h>

namespace brindlex {

bool IsTerminalStream(std::FILE* stream) {
  const int fd = _fileno(stream);
  return fd >= 0 && _isatty(fd) != 0;
}

}  // namespace brindlex
