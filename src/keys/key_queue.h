#pragma once
// A bounded queue of keys in the order typed, with the break request beside them. Every place
// that holds keys between the host and the dialogue holds them in one of these: the console,
// and an edge that must keep what its host delivered in one piece (the rest of a held key, a
// page's keys between the program's turns). Its room is fixed when it is made, so a flood of
// keys never grows memory: a producer takes from its host only while there is room, and what
// does not fit waits where it came from.

#include <cstddef>
#include <vector>

#include "keys/key_code.h"

namespace brindlex {

class KeyQueue {
 public:
  // Room for `capacity` keys (at least one), taken here, once.
  explicit KeyQueue(std::size_t capacity);

  std::size_t Capacity() const { return slots_.size(); }
  std::size_t Size() const { return size_; }
  std::size_t Room() const { return slots_.size() - size_; }
  bool Empty() const { return size_ == 0; }

  // A key goes in behind the others when there is room; false, and the queue unchanged, when it
  // is full: the caller keeps the key. A break needs no room and always goes in: it discards
  // the waiting keys when it is acted on, whichever side of it they were typed.
  bool Push(const KeyEvent& event);

  // The first key, taken out. Only when one waits.
  KeyCode Pop();

  // Moves the keys, first first, into `to` while it has room, and the break with them.
  void MoveInto(KeyQueue& to);

  // True once after a break went in: taking it clears it.
  bool TakeBreak();
  bool BreakWaiting() const { return breakWaiting_; }

  // The keys dropped; a break waiting stays.
  void Clear();

 private:
  std::vector<KeyCode> slots_;  // a ring: size_ keys from first_ on
  std::size_t first_ = 0;
  std::size_t size_ = 0;
  bool breakWaiting_ = false;
};

}  // namespace brindlex
