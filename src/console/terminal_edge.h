#pragma once
// The life of an edge: the real terminal of one host (the POSIX terminal, the Windows console,
// the page's grid), from its opening to the end of the process, the same for the three.
//
//   1. Open, once per process: reads what the program needs of the host (its size, its
//      settings, its description) and makes everything it will need while it runs; the host
//      itself is left as it is. On a host without a terminal, one larger than the program
//      serves, or a second time, it gives nullptr and says why in a few words.
//   2. The console is made on it (console/console.h), still before anything on the host has
//      changed, so that a memory failure is told on a terminal as it was found.
//   3. TakeOver, once: the program's modes set, the handlers of signals or console events in
//      place. False, with the failure said and the host as it was, when that cannot be had.
//      From here on every ending gives the host back, through the edge's one guarded
//      give-back: the end, a signal, a closed window, a crash, a terminal gone away.
//   4. Keys in and frames out through the Terminal interface (console/terminal.h): ReadKeys,
//      WaitForInput, Present.
//   5. End: the host given back as it was found, then the process ends.

#include <concepts>
#include <memory>
#include <string>

#include "console/terminal.h"

namespace brindlex {

template <typename Edge>
concept TerminalEdge = std::derived_from<Edge, Terminal> &&
    requires(Edge& edge, std::string& failure) {
  { Edge::Open(failure) } -> std::same_as<std::unique_ptr<Edge>>;
  { edge.TakeOver(failure) } -> std::same_as<bool>;
};

// The one "open once" of the edges: true the first time in the process, which has one edge at
// most (its handlers serve one host); after that false, with `failure` saying so.
bool ClaimEdge(std::string& failure);

}  // namespace brindlex
