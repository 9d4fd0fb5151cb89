/*
 * Keys wrap round a fixed ring, while a break is only a flag, so repeated breaks merge into one.
 */
#include "keys/key_queue.h"

#include <algorithm>

namespace brindlex {

// Zero slots would make the ring's modulo divide by zero.
KeyQueue::KeyQueue(std::size_t capacity) : slots_(std::max<std::size_t>(capacity, 1)) {}

bool KeyQueue::Push(const KeyEvent& event) {
  if (event.kind == KeyEvent::Kind::Break) {
    breakWaiting_ = true;
    return true;
  }
  if (Room() == 0) return false;
  // With 4 slots, first_ 3 and size_ 2, the key lands in slot 1.
  slots_[(first_ + size_) % slots_.size()] = event.key;
  ++size_;
  return true;
}

KeyCode KeyQueue::Pop() {
  const KeyCode key = slots_[first_];
  first_ = (first_ + 1) % slots_.size();
  --size_;
  return key;
}

void KeyQueue::MoveInto(KeyQueue& to) {
  // Outside the loop, so a break crosses even when `to` is full.
  if (TakeBreak()) to.Push(BreakEvent);
  while (!Empty() && to.Room() > 0) to.Push(KeyPress(Pop()));
}

bool KeyQueue::TakeBreak() {
  const bool waiting = breakWaiting_;
  breakWaiting_ = false;
  return waiting;
}

void KeyQueue::Clear() {
  first_ = 0;
  size_ = 0;
}

}  // namespace brindlex
