#include "console/keyboard.h"

#include "console/key_intake.h"
#include "console/termination.h"

namespace brindlex {

bool KeyReady() {
  TakeInput();
  return KeyWaiting();
}

KeyCode ReadKey() {
  for (;;) {
    CheckBreak();
    if (KeyWaiting()) return TakeKey();
    WaitForKeys();
  }
}

void AwaitInput() {
  if (KeyReady()) return;
  WaitForKeys();
}

}  // namespace brindlex
