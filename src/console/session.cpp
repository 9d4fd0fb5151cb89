#include "console/session.h"

namespace brindlex {

ConsoleSession consoleSession;

}  // namespace brindlex
