#pragma once
// What the terminal can do, from its terminfo description: whether its erases fill with the
// current colour ("bce") and the key strings it declares. Read once at the start through the
// system's terminfo library, then handed on as plain data to the renderer and the key decoder.

#include "keys/declared_keys.h"
#include "screen/renderer.h"

namespace brindlex {

struct TerminalCapabilities {
  EraseColour erase = EraseColour::Default;
  DeclaredKeys keys;
};

// The description named by TERM, for the terminal open on `fd`. Without one (no TERM, a name the
// database does not know, no database, or a program built without the terminfo library) the
// terminal is taken to lack bce and to declare no keys: right everywhere, only more bytes.
// Nothing is printed and nothing ends the program, whatever the library finds.
TerminalCapabilities ReadCapabilities(int fd);

}  // namespace brindlex
