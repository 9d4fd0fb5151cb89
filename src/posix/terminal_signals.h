#pragma once
// The terminal's side of the process's signals. Whatever ends or stops the process gives the
// terminal back first (every signal whose default action ends the process, unless the process
// was started with it ignored); a continue takes it over again and asks for a repaint, and so
// does a change of the window's size; SIGINT is the break request. Everything the handlers touch is
// prepared before the terminal is taken over, and the handlers make async-signal-safe calls only.

#include <termios.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace brindlex {

// The most leave bytes a take-over keeps: they are copied before any handler is installed, into
// room of this size.
inline constexpr std::size_t MaxLeaveBytes = 256;

// Installs the handlers and puts `program` in force on the terminal `fd`, remembering `found`
// (the settings to give back) and `leave` (the bytes sent before they are given back; a leave
// longer than MaxLeaveBytes is refused). Once per process. False when any part of it cannot be
// had (room for the leave bytes, the wake pipe, a handler, the settings, the exit hook), with
// `failure` (when given) saying which and why, as in "cannot make the wake-up pipe: Too many
// open files"; then nothing of it stays behind: the terminal, the signal dispositions and the
// alternate signal stack are as they were, and no descriptor is left open.
bool TakeOverTerminal(int fd, const termios& found, const termios& program, std::string_view leave,
                      std::string* failure = nullptr);

// Async-signal-safe: sends the leave bytes and puts the found settings back. Does nothing when
// the terminal is not taken over (or was given back already).
void GiveBackTerminal();

// The reading end of the pipe that the handlers write to, so that a wait in poll() wakes on a
// break request or a continue; and the emptying of it after a wake.
int WakeDescriptor();
void DrainWakes();

// True once after each SIGINT, the break request: ReadKeys hands it on as a break event.
bool TakeInterrupt();

// For the wait (on Linux; elsewhere the handlers serve and these do nothing): a stop signal
// sent from outside (SIGTSTP at any time, SIGTTIN and SIGTTOU during the wait) waits, held off,
// until the wait acts on it. HoldStopsForWait begins the wait; the stop descriptor (-1 if none)
// is readable while a stop waits; ActOnHeldStops, at the end of the wait, gives the terminal
// back, stops the process by each stop that waits, takes the terminal over again when
// continued (and asks for a repaint, as a continue does), and lets SIGTTIN and SIGTTOU through
// again. A stop sent while a frame is written takes effect once it is written.
void HoldStopsForWait();
int StopDescriptor();
void ActOnHeldStops();

// True once after each continue of the process: the shell may have drawn over the screen, so the
// next frame must repaint everything.
bool TakeContinued();

// True once after each change of the window's size: the terminal may have moved or cut what it
// showed, so the next frame must repaint everything (in the size the program has kept).
bool TakeResized();

// True once after each continue, for the reading side: keys typed after `fg` but before the
// program had its settings back went through the shell's settings, as keys typed before the
// start did.
bool TakeResumedInput();

// From here on the ending signals wait (blocked): the caller ends the process itself.
void HoldSignals();

// Gives the terminal back and ends the process by `signal`'s default action, whatever the
// disposition the process inherited.
[[noreturn]] void EndBySignal(int signal);

}  // namespace brindlex
