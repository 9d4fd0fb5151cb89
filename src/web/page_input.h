#pragma once
// The keys that the page has delivered and the program has not yet taken. The page's event
// handlers call in through the functions exported in page_input.cpp, between the program's
// turns (the program is suspended then, or has not yet begun); the terminal takes the keys.

#include <cstddef>

#include "keys/key_code.h"

namespace brindlex {

// Moves up to `capacity` waiting keys into `keys`, in the order typed. Returns how many.
std::size_t TakePageKeys(KeyEvent* keys, std::size_t capacity);

bool PageKeysWaiting();

// True once after an Enter was delivered. The program presents a frame only when it has taken
// every key delivered, or at its end: at a frame, this says whether an Enter was among them.
bool TakeEnterDelivered();

// From now on the page's keys are dropped: the program has ended.
void StopPageKeys();

}  // namespace brindlex
