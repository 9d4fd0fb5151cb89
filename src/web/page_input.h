#pragma once
// The keys that the page has delivered and the program has not yet taken. The page's event
// handlers call in through the functions exported in page_input.cpp, between the program's
// turns (the program is suspended then, or has not yet begun); the terminal takes the keys.

#include "keys/key_queue.h"

namespace brindlex {

// Moves the waiting keys into `keys` while it has room, in the order typed, and a break typed.
void TakePageKeys(KeyQueue& keys);

bool PageKeysWaiting();

// True once after an Enter was delivered. The program presents a frame only when it has taken
// every key delivered, or at its end: at a frame, this says whether an Enter was among them.
bool TakeEnterDelivered();

// From now on the page's keys are dropped: the program has ended.
void StopPageKeys();

}  // namespace brindlex
