#pragma once
// The lines of the program's screen that a screen reader is told, found from the frames the
// program presents: a row once the program has written past it, the text before an entry (the
// question) as soon as the program waits in it, and at the end the line the program left
// unfinished (only an error report ends so). The typed echo is never among them: an entry's rows
// count only once Enter has ended it, and then as the whole rows the program shows.
//
// The frames are all that is read. The program writes from the top down and goes back up only by
// clearing the screen; it shows the cursor only in an entry; and it presents a frame only when
// it waits, with every key it was handed taken, or at its end. So the edge needs from the keys
// just one fact: whether an Enter was among those handed over since the last frame.

#include <vector>

#include "screen/screen.h"
#include "text/text.h"

namespace brindlex {

struct LiveLine {
  enum class Kind {
    Finished,   // a row the program has written past
    Question,   // the text before the entry the program now waits in
    Entry,      // the entry as the grid shows it (not said, but the field's value)
    LastWords,  // the row the program left unfinished at its end: an error report
    Asking,     // the last row above the cursor while the program waits for a key outside an
                // entry: the question the key answers (not said again, but the field's name)
  };
  Kind kind = Kind::Finished;
  Text text;  // the row's codes, without its trailing blanks
};

class LiveLines {
 public:
  // A frame presented. `enterHandedOver`: an Enter was among the keys handed to the program
  // since the previous frame. Returns the finished rows; the open row waits for Waiting or Ended.
  std::vector<LiveLine> Presented(const ConsoleScreen& screen, bool enterHandedOver);

  // The program waits after the frame last presented: a question when an entry has begun, and
  // the entry's text (empty outside an entry); outside one, the question that a key answers.
  std::vector<LiveLine> Waiting(const ConsoleScreen& screen);

  // The program has ended after the frame last presented: the row it left unfinished, unless
  // that is the entry it was waiting in.
  std::vector<LiveLine> Ended(const ConsoleScreen& screen);

 private:
  std::uint64_t scrollCount_ = 0;
  int nextRow_ = 1;  // the first row not yet told
  bool inEntry_ = false;
  int entryRow_ = 1;  // where the open entry begins
  int entryColumn_ = 1;
  Text lastTold_;  // the last row told
};

}  // namespace brindlex
