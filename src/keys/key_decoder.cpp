#include "keys/key_decoder.h"

#include <limits>
#include <utility>

#include "keys/bios_keys.h"
#include "keys/key_sequences.h"
#include "text/cp437.h"

// The grammar is ECMA-48's (CSI, SS3, control strings, escape sequences with intermediates), read
// one byte at a time, with the two places where real terminals leave it: the Linux console's
// "ESC [ [ A" for F1 and rxvt's "ESC [ 3 $" for Shift+Del. A sequence that names no key is
// consumed to its end and dropped, so that none of its bytes reaches the entry line as text.
// A byte that cannot continue a sequence (a control byte, DEL, a byte above 127) ends it, and
// is then decoded on its own: a key typed after an unfinished sequence is never lost.

namespace brindlex {
namespace {

constexpr std::uint8_t Bel = 0x07;

constexpr KeyCode EscKey{EscCharacter, scan::Esc};
constexpr KeyCode ShiftTabKey{0, scan::Tab};

bool IsIntermediate(std::uint8_t byte) {
  return byte >= 0x20 && byte <= 0x2F;
}
bool IsParameter(std::uint8_t byte) {
  return byte >= 0x30 && byte <= 0x3F;
}
bool IsFinal(std::uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

void EmitKey(KeyCode key, std::vector<KeyEvent>& events) {
  events.push_back(KeyPress(key));
}

void EmitEvent(const std::optional<KeyEvent>& event, std::vector<KeyEvent>& events) {
  if (event) events.push_back(*event);
}

// Alt with the printable ASCII byte that followed an ESC.
void EmitAltOf(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (const std::optional<KeyCode> plain = AsciiKeyCode(byte)) EmitKey(AltKeyCode(*plain), events);
}

// The erase character is Backspace only when it is a control byte that means nothing else here
// (ESC needs no exclusion: it is looked at before any byte is taken as a key).
bool CanBeErase(std::uint8_t byte) {
  if (byte == DeleteCharacter) return true;
  if (byte == 0 || byte >= 32) return false;
  return byte != TabCharacter && byte != CtrlEnterCharacter && byte != EnterCharacter &&
         byte != BreakCharacter;
}

}  // namespace

KeyDecoder::KeyDecoder(std::uint8_t eraseCharacter, bool escTabIsShiftTab, DeclaredKeys declared)
    : eraseCharacter_(CanBeErase(eraseCharacter) ? eraseCharacter : DeleteCharacter),
      escTabIsShiftTab_(escTabIsShiftTab),
      declared_(std::move(declared)) {}

void KeyDecoder::Feed(std::string_view bytes, std::int64_t nowMilliseconds,
                      std::vector<KeyEvent>& events) {
  // A held sequence whose time ran out before these bytes came is decided first: an ESC and an
  // 'a' typed 100 ms apart are Esc and 'a', not Alt+a.
  Expire(nowMilliseconds, events);
  for (const char byte : bytes) Step(static_cast<std::uint8_t>(byte), events);
  if (mode_ != Mode::Ground && !bytes.empty()) pendingSince_ = nowMilliseconds;
}

void KeyDecoder::Expire(std::int64_t nowMilliseconds, std::vector<KeyEvent>& events) {
  const std::optional<std::int64_t> deadline = Deadline();
  if (deadline && nowMilliseconds >= *deadline) Decide(events);
}

std::optional<std::int64_t> KeyDecoder::Deadline() const {
  if (mode_ == Mode::Ground) return std::nullopt;
  if (pendingSince_ > std::numeric_limits<std::int64_t>::max() - EscTimeoutMilliseconds) {
    return std::numeric_limits<std::int64_t>::max();
  }
  return pendingSince_ + EscTimeoutMilliseconds;
}

void KeyDecoder::Step(std::uint8_t byte, std::vector<KeyEvent>& events) {
  switch (mode_) {
    case Mode::Ground:
      return StepGround(byte, events);
    case Mode::Escape:
      return StepEscape(byte, events);
    case Mode::EscapeEscape:
      return StepEscapeEscape(byte, events);
    case Mode::Intermediate:
      return StepIntermediate(byte, events);
    case Mode::Csi:
      return StepCsi(byte, events);
    case Mode::LinuxFunction:
      return StepLinuxFunction(byte, events);
    case Mode::Ss3:
      return StepSs3(byte, events);
    case Mode::String:
      return StepString(byte, events);
    case Mode::Utf8:
      return StepUtf8(byte, events);
  }
}

void KeyDecoder::StepGround(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (byte == EscCharacter) return Begin(Mode::Escape, false);
  if (byte == BreakCharacter) return events.push_back(BreakEvent);
  if (byte >= 0x80) return StartUtf8(byte);
  if (const std::optional<KeyCode> key = ByteKey(byte)) EmitKey(*key, events);
}

// After ESC: the introducer of a sequence, or the key that Alt was held with.
void KeyDecoder::StepEscape(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (afterString_ && byte == '\\') return Begin(Mode::Ground, false);  // ST ends the string
  switch (byte) {
    case '[':
      return Begin(Mode::Csi, false);
    case 'O':
      return Begin(Mode::Ss3, false);
    case ']':  // OSC
    case 'P':  // DCS
    case '_':  // APC
    case '^':  // PM
    case 'X':  // SOS
      Begin(Mode::String, false);
      introducer_ = byte;
      return;
    case EscCharacter:
      return Begin(Mode::EscapeEscape, false);
    case BreakCharacter:  // Ctrl+\ with Alt is still the break request
      Begin(Mode::Ground, false);
      return events.push_back(BreakEvent);
    default:
      break;
  }
  if (IsIntermediate(byte)) {
    Begin(Mode::Intermediate, false);
    introducer_ = byte;
    return;
  }
  Begin(Mode::Ground, false);
  if (byte >= 0x80) return StepGround(byte, events);  // Alt with a non-ASCII key: no PC code
  if (byte == TabCharacter && escTabIsShiftTab_) return EmitKey(ShiftTabKey, events);
  if (const std::optional<KeyCode> key = ByteKey(byte)) EmitKey(AltKeyCode(*key), events);
}

// ESC ESC: urxvt and tmux send Alt with a cursor or function key as ESC and the key's sequence.
// Anything else: the first ESC was the Esc key.
void KeyDecoder::StepEscapeEscape(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (byte == '[') return Begin(Mode::Csi, true);
  if (byte == 'O') return Begin(Mode::Ss3, true);
  EmitKey(EscKey, events);
  Begin(Mode::Escape, false);
  StepEscape(byte, events);
}

// ESC SP..'/': an escape sequence with intermediates ("ESC ( B") when a final byte follows, which
// no key sends, so it is dropped. Without one it was Alt with that punctuation key.
void KeyDecoder::StepIntermediate(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (IsIntermediate(byte)) {
    hasContent_ = true;
    return;
  }
  if (byte >= 0x30 && byte <= 0x7E) return Begin(Mode::Ground, false);
  AbandonBareIntroducer(events);
  Step(byte, events);
}

void KeyDecoder::StepCsi(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (byte == '[' && bodyLength_ == 0 && !bodyOverflowed_)
    return Begin(Mode::LinuxFunction, altPrefix_);
  // rxvt ends "ESC [ 3 $" with the '$' that is an intermediate byte elsewhere. After a single
  // number it is taken as the final byte: no terminal reply has that shape ("CSI ? 1;2 $ y",
  // the mode report, has two numbers), and a key typed right after Shift+Del is not swallowed.
  if (byte == '$' && !bodyOverflowed_ && bodyLength_ > 0 &&
      Body().find_first_not_of("0123456789") == std::string_view::npos) {
    return EndSequence(CsiKeyEvent(Body(), byte, altPrefix_), "[", byte, events);
  }
  if (IsParameter(byte) || IsIntermediate(byte)) return Keep(byte);
  if (IsFinal(byte)) {
    return EndSequence(bodyOverflowed_ ? std::nullopt : CsiKeyEvent(Body(), byte, altPrefix_), "[",
                       byte, events);
  }
  AbandonBareIntroducer(events);
  Step(byte, events);
}

void KeyDecoder::StepLinuxFunction(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (byte >= 0x20 && byte <= 0x7E) {
    return EndSequence(LinuxFunctionKeyEvent(byte, altPrefix_), "[[", byte, events);
  }
  Begin(Mode::Ground, false);
  Step(byte, events);
}

void KeyDecoder::StepSs3(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (IsParameter(byte) || IsIntermediate(byte)) return Keep(byte);
  if (IsFinal(byte)) {
    return EndSequence(bodyOverflowed_ ? std::nullopt : Ss3KeyEvent(Body(), byte, altPrefix_), "O",
                       byte, events);
  }
  AbandonBareIntroducer(events);
  Step(byte, events);
}

// A control string is a terminal's reply, never keys; its content is not kept. A control byte
// other than BEL cannot be part of one: the string is abandoned and the byte is a key.
void KeyDecoder::StepString(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (byte == Bel) return Begin(Mode::Ground, false);
  if (byte == EscCharacter) {
    const bool hadContent = hasContent_;
    if (!hadContent) AbandonBareIntroducer(events);
    Begin(Mode::Escape, false);
    afterString_ = hadContent;
    return;
  }
  if (byte < 0x20) {
    AbandonBareIntroducer(events);
    return Step(byte, events);
  }
  hasContent_ = true;
}

void KeyDecoder::StartUtf8(std::uint8_t byte) {
  // Lead bytes and the range of the byte after them; 0x80..0xC1 and 0xF5..0xFF never lead
  // (this drops 8-bit C1 introducers such as 0x9B CSI and 0x8F SS3 as well).
  if (byte >= 0xC2 && byte <= 0xDF) {
    codePoint_ = byte & 0x1F;
    utf8Remaining_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    codePoint_ = byte & 0x0F;
    utf8Remaining_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    codePoint_ = byte & 0x07;
    utf8Remaining_ = 3;
  } else {
    return;
  }
  Begin(Mode::Utf8, false);
  utf8Lowest_ = byte == 0xE0 ? 0xA0 : byte == 0xF0 ? 0x90 : 0x80;
  utf8Highest_ = byte == 0xED ? 0x9F : byte == 0xF4 ? 0x8F : 0xBF;
}

// A UTF-8 character becomes its code page 437 code with scan code 0 (how a PC delivers a
// character typed by its code); one with no such code is a key without a character. A C1
// control (U+0080..U+009F) is no character typed, and a malformed one is none either: both are
// dropped.
void KeyDecoder::StepUtf8(std::uint8_t byte, std::vector<KeyEvent>& events) {
  if (byte < utf8Lowest_ || byte > utf8Highest_) {
    Begin(Mode::Ground, false);
    return Step(byte, events);
  }
  codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
  utf8Lowest_ = 0x80;
  utf8Highest_ = 0xBF;
  if (--utf8Remaining_ > 0) return;
  Begin(Mode::Ground, false);
  if (codePoint_ < 0xA0) return;
  const std::optional<std::uint8_t> code = Cp437CodeOf(codePoint_);
  EmitKey(code ? KeyCode{*code, 0} : ForeignCharacterKey, events);
}

// A complete sequence: the key the built-in tables name, else the one the terminal's
// description declares for these bytes, else nothing.
void KeyDecoder::EndSequence(std::optional<KeyEvent> event, std::string_view introducer,
                             std::uint8_t final, std::vector<KeyEvent>& events) {
  if (!event) event = DeclaredEvent(introducer, final);
  Begin(Mode::Ground, false);
  EmitEvent(event, events);
}

// "ESC introducer body final" (one more ESC first for Alt) among the declared keys.
std::optional<KeyEvent> KeyDecoder::DeclaredEvent(std::string_view introducer,
                                                  std::uint8_t final) const {
  if (bodyOverflowed_) return std::nullopt;
  const std::string_view body = Body();
  const std::size_t length = 1 + introducer.size() + body.size() + 1;
  for (const DeclaredKey& declared : declared_) {
    const std::string_view sequence = declared.sequence;
    if (sequence.size() != length || sequence[0] != EscCharacter ||
        sequence.substr(1, introducer.size()) != introducer ||
        sequence.substr(1 + introducer.size(), body.size()) != body ||
        static_cast<std::uint8_t>(sequence.back()) != final) {
      continue;
    }
    const std::optional<KeyCode> key = altPrefix_ ? declared.withAlt : declared.key;
    if (!key) return std::nullopt;
    return KeyPress(*key);
  }
  return std::nullopt;
}

// The held bytes' time is up: what they are so far is what was typed.
void KeyDecoder::Decide(std::vector<KeyEvent>& events) {
  switch (mode_) {
    case Mode::Escape:
      EmitKey(EscKey, events);
      break;
    case Mode::EscapeEscape:
      EmitKey(EscKey, events);
      EmitKey(EscKey, events);
      break;
    case Mode::Intermediate:
    case Mode::Csi:
    case Mode::Ss3:
    case Mode::String:
      AbandonBareIntroducer(events);
      break;
    case Mode::Ground:
    case Mode::LinuxFunction:
    case Mode::Utf8:
      break;  // a partial sequence or character is dropped
  }
  Begin(Mode::Ground, false);
}

// A sequence broken off right after its introducer was Alt with the introducer's key ("ESC [" is
// Alt+[, "ESC P" Alt+P), after an Esc for a second ESC. Anything longer is dropped.
void KeyDecoder::AbandonBareIntroducer(std::vector<KeyEvent>& events) {
  switch (mode_) {
    case Mode::Csi:
    case Mode::Ss3:
      if (bodyLength_ == 0 && !bodyOverflowed_) {
        if (altPrefix_) EmitKey(EscKey, events);
        EmitAltOf(mode_ == Mode::Csi ? '[' : 'O', events);
      }
      break;
    case Mode::Intermediate:
    case Mode::String:
      if (!hasContent_) EmitAltOf(introducer_, events);
      break;
    default:
      break;
  }
  Begin(Mode::Ground, false);
}

void KeyDecoder::Begin(Mode mode, bool altPrefix) {
  mode_ = mode;
  altPrefix_ = altPrefix;
  afterString_ = false;
  introducer_ = 0;
  hasContent_ = false;
  bodyLength_ = 0;
  bodyOverflowed_ = false;
}

void KeyDecoder::Keep(std::uint8_t byte) {
  if (bodyLength_ == body_.size()) {
    bodyOverflowed_ = true;
    return;
  }
  body_[bodyLength_++] = static_cast<char>(byte);
}

std::string_view KeyDecoder::Body() const {
  return std::string_view(body_.data(), bodyLength_);
}

std::optional<KeyCode> KeyDecoder::ByteKey(std::uint8_t byte) const {
  if (byte == eraseCharacter_) return KeyCode{BackspaceCharacter, scan::Backspace};
  return AsciiKeyCode(byte);
}

}  // namespace brindlex
