#pragma once
// The console's input records in, key events out: every record waiting is taken (so that the
// input handle is signalled again only by new input), key-downs are translated, the rest passed
// over.

#include <deque>

#include "keys/windows_key_records.h"
#include "windows/console_handles.h"

namespace brindlex {

// The plain fields of a key record, for the translation.
WindowsKeyRecord KeyRecordOf(const KEY_EVENT_RECORD& record);

// Appends the keys of `record` to `keys` (a held key repeats); nothing for other events.
void TranslateRecord(const INPUT_RECORD& record, std::deque<KeyEvent>& keys);

// Takes every record waiting in `input` without waiting; false when the console is gone.
bool TakeWaitingRecords(HANDLE input, std::deque<KeyEvent>& keys);

}  // namespace brindlex
