#pragma once
// The command line's two streams: results to standard output, messages (warnings, faults,
// usage) to standard error. Both are held in memory until the two together reach 64 KiB and
// then written out, each stream in one write of whatever it holds, so that a batch of many lines
// costs two system calls per piece rather than one per warning. At each piece the messages go
// first: what a line reported is out before the results after it, also when a closed pipe ends
// the process (SIGPIPE) at the write of the results. Where a person types or reads (any of the
// three standard streams is a terminal) each line goes out as it is done instead, its result
// before its messages. The order of the lines within each stream is kept; between the two
// streams only this much is promised.

#include <string>
#include <string_view>

namespace brindlex {

class CommandOutput {
 public:
  // Once, before anything is written to standard output or standard error.
  CommandOutput();

  void Result(std::string_view text);
  void Message(std::string_view text);

  // True once a write of the results has failed (a full disk, a closed pipe with SIGPIPE
  // ignored): the results are lost from there on, and the caller stops.
  bool ResultsLost() const { return resultsLost_; }

  // Writes out all that is held, in the order told above.
  void Flush();

  // The end of one line of work: written out at once where a person is watching.
  void LineDone();

 private:
  void FlushWhenFull();
  void WriteResults();

  bool lineByLine_;
  std::string results_;
  std::string messages_;
  bool resultsLost_ = false;
};

}  // namespace brindlex
