#pragma once
// The Windows console's input records in, key events out: the records waiting are taken as far as
// their keys surely fit (what is left keeps the input handle signalled), key-downs are
// translated, the rest passed over.

#include <cstddef>

#include "keys/key_queue.h"
#include "keys/windows_key_records.h"
#include "windows/console_handles.h"

namespace brindlex {

// A key held down long enough repeats; a count this high only comes from a stuck key.
inline constexpr WORD MaxRepeat = 64;
// Records taken in one read at most, and the keys that they can make at most.
inline constexpr std::size_t RecordsPerRead = 128;
inline constexpr std::size_t KeysPerRead = RecordsPerRead * MaxRepeat;

// The plain fields of a key record, for the translation.
WindowsKeyRecord KeyRecordOf(const KEY_EVENT_RECORD& record);

// Appends the keys of `record` to `keys` (a held key repeats) as far as they fit; nothing for
// other events.
void TranslateRecord(const INPUT_RECORD& record, KeyQueue& keys);

// Takes the records waiting in `input` without waiting, as many as `keys` surely has room for
// (RecordsPerRead at most), and sets `read` to how many; false when the console is gone.
bool TakeWaitingRecords(HANDLE input, KeyQueue& keys, DWORD& read);

}  // namespace brindlex
