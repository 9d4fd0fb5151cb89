#include "posix/terminal_capabilities.h"

#include <string>
#include <vector>

#if BRINDLEX_HAVE_TERMINFO
// Last: the library's header defines a macro for every capability name ("lines", "columns").
#include <term.h>
#endif

namespace brindlex {

#if BRINDLEX_HAVE_TERMINFO

TerminalCapabilities ReadCapabilities(int fd) {
  TerminalCapabilities capabilities;
  // With a place for the status, setupterm reports a missing description there instead of
  // printing and exiting. It returns 0 (OK) and a status of 1 when it found one.
  int status = 0;
  if (setupterm(nullptr, fd, &status) != 0 || status != 1) return capabilities;
  // Names go in as modifiable text: some versions of the library declare them so.
  char bce[] = "bce";
  if (tigetflag(bce) > 0) capabilities.erase = EraseColour::Current;
  std::vector<KeyString> strings;
  for (const std::string_view capability : KeyCapabilities) {
    std::string name(capability);
    const char* value = tigetstr(name.data());
    // Null: the description lacks it; -1: no string capability of that name.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) continue;
    strings.push_back({name, value});
  }
  capabilities.keys = DeclareKeys(strings);
  del_curterm(cur_term);
  return capabilities;
}

#else

TerminalCapabilities ReadCapabilities(int) {
  return {};
}

#endif

}  // namespace brindlex
