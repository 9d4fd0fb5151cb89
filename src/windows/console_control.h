#pragma once
// The work of the Windows console's control handler, which the system calls on a thread of its
// own: on its own here, so that the edge's tests can hand it an event that no console lets a
// program send itself (a close of the window).

namespace brindlex {

// What the handler does with a console event (CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT,
// ...); false for one it leaves to the next handler. A break raises the edge's break request
// and wakes the wait; a close, log-off or shut-down gives the console back and ends the
// process, and does not return.
bool OnConsoleControl(unsigned long type);

}  // namespace brindlex
