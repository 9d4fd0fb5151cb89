#pragma once
// What each signal does to a process that has left it at its default action, found out from the
// system itself: a child process raises it and is watched. The tests hold the program's handling
// of signals against this, not against a list of their own.

#include <string>
#include <vector>

namespace brindlex::testing {

enum class DefaultAction { Ends, Stops, GoesOn };

// The default action of `signal` on this system, seen in a child that raises it (and is killed
// when it stops). No core file is written.
DefaultAction DefaultActionOf(int signal);

// Every signal that a process can catch whose default action ends the process, in increasing
// order: all but SIGKILL of those for which DefaultActionOf says Ends.
const std::vector<int>& SignalsEndingByDefault();

// The same list as a program found it before and wrote it to `file` (one number a line, as
// tests/tools/signal_endings writes it); found out here when the file is missing, empty or not
// such a list (a number that is no signal, or SIGKILL, or not above the one before it, or
// anything but numbers).
std::vector<int> SignalsEndingByDefault(const std::string& file);

// A short name made of letters, digits and underscores, for test names: "USR1", "RTMIN_3".
std::string SignalName(int signal);

}  // namespace brindlex::testing
