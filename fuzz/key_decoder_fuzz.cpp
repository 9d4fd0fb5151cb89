// Feeds terminal bytes to the key decoder in reads cut and timed by the fuzzer.
//
// Input: a series of reads, each a control byte and then its bytes. The control byte's low five
// bits are the read's length (0..31), its top three bits pick the time since the previous read.
//
// Checked:
//   - never more events than bytes: every key comes from at least one byte;
//   - every 0x1C byte is one break request, wherever it stands; other breaks only come from
//     sequences (Ctrl+\ as CSI-u), which need an ESC, so there are no more than 0x1C bytes and
//     ESC bytes together;
//   - cutting the bytes into reads changes nothing while no deadline passes between them;
//   - once the last deadline has passed, nothing stays held;
// all of it for a decoder with the built-in tables alone and for one with keys declared by a
// terminal description as well; and the declared keys only add keys: the events without them
// come, in order, among the events with them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "keys/declared_keys.h"
#include "keys/key_decoder.h"

namespace {

using brindlex::DeclaredKeys;
using brindlex::KeyDecoder;
using brindlex::KeyEvent;

struct Read {
  std::string_view bytes;
  std::int64_t gap;
};

constexpr std::int64_t Timeout = KeyDecoder::EscTimeoutMilliseconds;
constexpr std::int64_t Gaps[8] = {0, 1, 10, Timeout - 1, Timeout, Timeout + 1, 100, 100000};
constexpr std::int64_t Later = 1'000'000'000;

std::vector<Read> SplitIntoReads(const std::uint8_t* data, std::size_t size) {
  std::vector<Read> reads;
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t control = data[at++];
    std::size_t length = control & 0x1F;
    if (length > size - at) length = size - at;
    reads.push_back(
        {std::string_view(reinterpret_cast<const char*>(data + at), length), Gaps[control >> 5]});
    at += length;
  }
  return reads;
}

std::size_t CountBreaks(const std::vector<KeyEvent>& events) {
  std::size_t count = 0;
  for (const KeyEvent& event : events) count += event.kind == KeyEvent::Kind::Break;
  return count;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

// Key strings of a made-up description, in the shapes the grammar reads: CSI with an unknown
// final, the Linux console's form, SS3 with a parameter, a "~" key with an unknown number; and
// one it never reads to an end, which DeclareKeys leaves out.
const DeclaredKeys& Declared() {
  static const DeclaredKeys declared = brindlex::DeclareKeys({{"kf1", "\x1b[99z"},
                                                              {"kend", "\x1b[[F"},
                                                              {"kcbt", "\x1bO5z"},
                                                              {"kcub1", "\x1b[97~"},
                                                              {"kich1", "\x1b[2;3$"}});
  return declared;
}

bool IsSubsequence(const std::vector<KeyEvent>& part, const std::vector<KeyEvent>& whole) {
  std::size_t matched = 0;
  for (const KeyEvent& event : whole) {
    if (matched < part.size() && part[matched] == event) ++matched;
  }
  return matched == part.size();
}

// The checks for one decoder; returns the events of the whole stream decoded in one read.
std::vector<KeyEvent> CheckDecoder(const KeyDecoder& prototype, const std::vector<Read>& reads,
                                   const std::string& stream) {
  std::size_t breakBytes = 0;
  std::size_t escBytes = 0;
  for (const char byte : stream) {
    breakBytes += byte == 0x1C;
    escBytes += byte == 0x1B;
  }

  // Timed as the fuzzer says, with Expire called after each read as the keyboard does.
  KeyDecoder timed = prototype;
  std::vector<KeyEvent> timedEvents;
  std::int64_t now = 0;
  for (const Read& read : reads) {
    now += read.gap;
    timed.Feed(read.bytes, now, timedEvents);
    timed.Expire(now, timedEvents);
  }
  timed.Expire(now + Later, timedEvents);
  Require(!timed.Deadline().has_value());
  Require(timedEvents.size() <= stream.size());
  const std::size_t timedBreaks = CountBreaks(timedEvents);
  Require(timedBreaks >= breakBytes);
  Require(timedBreaks <= breakBytes + escBytes);

  // All at once, and in the same reads with no time passing: the same events.
  KeyDecoder whole = prototype;
  std::vector<KeyEvent> wholeEvents;
  whole.Feed(stream, 0, wholeEvents);
  whole.Expire(Later, wholeEvents);
  Require(!whole.Deadline().has_value());

  KeyDecoder cut = prototype;
  std::vector<KeyEvent> cutEvents;
  for (const Read& read : reads) cut.Feed(read.bytes, 0, cutEvents);
  cut.Expire(Later, cutEvents);
  Require(cutEvents == wholeEvents);
  Require(wholeEvents.size() <= stream.size());
  return wholeEvents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<Read> reads = SplitIntoReads(data, size);
  std::string stream;
  for (const Read& read : reads) stream += read.bytes;

  const std::vector<KeyEvent> plain = CheckDecoder(KeyDecoder(), reads, stream);
  const std::vector<KeyEvent> declared =
      CheckDecoder(KeyDecoder(127, false, Declared()), reads, stream);
  Require(IsSubsequence(plain, declared));
  return 0;
}
