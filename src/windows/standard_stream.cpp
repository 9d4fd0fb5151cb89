#include "console/standard_stream.h"

#include <fcntl.h>
#include <io.h>

#include "windows/console_handles.h"

namespace brindlex {

// `_isatty` is true for every character device, the null device (NUL) too; only a console
// answers GetConsoleMode.
bool IsTerminalStream(std::FILE* stream) {
  const int fd = _fileno(stream);
  if (fd < 0) return false;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

// A console keeps its text mode: there Ctrl+Z at the start of a line is how a person ends the
// input, as Ctrl+D is at a POSIX terminal.
void ReadAsBytes(std::FILE* stream) {
  const int fd = _fileno(stream);
  if (fd >= 0 && !IsTerminalStream(stream)) _setmode(fd, _O_BINARY);
}

}  // namespace brindlex
