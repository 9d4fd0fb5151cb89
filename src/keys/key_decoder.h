#pragma once
// The key decoder: terminal bytes (and the passing of time, for a lone Esc) in, KeyCodes and
// break requests out. Pure: no I/O, no clock of its own.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keys/key_code.h"

namespace brindlex {

// A key the decoder learns from the terminal's description (declared_keys.h makes them): its
// sequence, its pair, and its pair with Alt (sent with one more ESC in front, as urxvt and tmux
// do), when it has one.
struct DeclaredKey {
  std::string sequence;
  KeyCode key;
  std::optional<KeyCode> withAlt;
};

using DeclaredKeys = std::vector<DeclaredKey>;

class KeyDecoder {
 public:
  // How long a held partial sequence waits for its next byte before it is decided: a lone ESC
  // becomes the Esc key. The bytes of one key sequence are written by the terminal at once and
  // come within a millisecond or two even through ssh and tmux; a person cannot press a second
  // key this soon after Esc, and 40 ms after the press the Esc still looks immediate.
  static constexpr std::int64_t EscTimeoutMilliseconds = 40;

  // Parameter and intermediate bytes kept of one sequence. No key sequence has more than a dozen;
  // a longer one is still consumed to its end, then dropped.
  static constexpr std::size_t MaxSequenceBytes = 32;

  // eraseCharacter: the tty's VERASE, decoded as Backspace like 127 (a value that cannot be an
  // erase key, such as 0 for "disabled", is ignored). escTabIsShiftTab: set on the Linux
  // console (TERM=linux), where Shift+Tab sends ESC TAB; elsewhere ESC TAB is Alt+Tab.
  // declared: the keys of the terminal's description (DeclareKeys), read where a complete
  // sequence names no key in the built-in tables.
  explicit KeyDecoder(std::uint8_t eraseCharacter = DeleteCharacter, bool escTabIsShiftTab = false,
                      DeclaredKeys declared = {});

  // Decodes bytes that arrived at time nowMilliseconds; complete events are appended to
  // `events` in the order typed. A trailing partial sequence is held until more bytes come or
  // its deadline passes.
  void Feed(std::string_view bytes, std::int64_t nowMilliseconds, std::vector<KeyEvent>& events);

  // Decides a held partial sequence whose deadline has passed (a lone ESC becomes Esc).
  void Expire(std::int64_t nowMilliseconds, std::vector<KeyEvent>& events);

  // When a partial sequence is held: the time at which Expire must be called.
  std::optional<std::int64_t> Deadline() const;

 private:
  // What the bytes held so far have begun.
  enum class Mode : std::uint8_t {
    Ground,         // nothing held
    Escape,         // ESC
    EscapeEscape,   // ESC ESC: two Escs, or Alt with the CSI or SS3 key that follows
    Intermediate,   // ESC and bytes 0x20..0x2F
    Csi,            // ESC [ and its parameter and intermediate bytes
    LinuxFunction,  // ESC [ [: one more byte names F1..F5
    Ss3,            // ESC O and its parameter bytes
    String,         // OSC, DCS, APC, PM or SOS content, up to BEL or ESC backslash
    Utf8,           // the first bytes of a UTF-8 character
  };

  void Step(std::uint8_t byte, std::vector<KeyEvent>& events);
  void StepGround(std::uint8_t byte, std::vector<KeyEvent>& events);
  void StepEscape(std::uint8_t byte, std::vector<KeyEvent>& events);
  void StepEscapeEscape(std::uint8_t byte, std::vector<KeyEvent>& events);
  void StepIntermediate(std::uint8_t byte, std::vector<KeyEvent>& events);
  void StepCsi(std::uint8_t byte, std::vector<KeyEvent>& events);
  void StepLinuxFunction(std::uint8_t byte, std::vector<KeyEvent>& events);
  void StepSs3(std::uint8_t byte, std::vector<KeyEvent>& events);
  void StepString(std::uint8_t byte, std::vector<KeyEvent>& events);
  void StartUtf8(std::uint8_t byte);
  void StepUtf8(std::uint8_t byte, std::vector<KeyEvent>& events);

  void EndSequence(std::optional<KeyEvent> event, std::string_view introducer, std::uint8_t final,
                   std::vector<KeyEvent>& events);
  std::optional<KeyEvent> DeclaredEvent(std::string_view introducer, std::uint8_t final) const;
  void Decide(std::vector<KeyEvent>& events);
  void AbandonBareIntroducer(std::vector<KeyEvent>& events);
  void Begin(Mode mode, bool altPrefix);
  void Keep(std::uint8_t byte);
  std::string_view Body() const;
  std::optional<KeyCode> ByteKey(std::uint8_t byte) const;

  std::uint8_t eraseCharacter_;
  bool escTabIsShiftTab_;
  DeclaredKeys declared_;

  Mode mode_ = Mode::Ground;
  bool altPrefix_ = false;       // an extra ESC came before this CSI or SS3 sequence
  bool afterString_ = false;     // Escape: this ESC may begin the ST that ends a string
  std::uint8_t introducer_ = 0;  // Intermediate, String: the byte after ESC
  bool hasContent_ = false;      // Intermediate, String: more than the introducer was seen
  std::array<char, MaxSequenceBytes> body_{};  // Csi, Ss3: parameter and intermediate bytes
  std::uint8_t bodyLength_ = 0;
  bool bodyOverflowed_ = false;
  char32_t codePoint_ = 0;          // Utf8: the bits gathered so far
  std::uint8_t utf8Remaining_ = 0;  // Utf8: continuation bytes still to come
  std::uint8_t utf8Lowest_ = 0;     // Utf8: the range of the next continuation byte, narrower
  std::uint8_t utf8Highest_ = 0;    //   after some lead bytes (no overlong forms, no surrogates)
  std::int64_t pendingSince_ = 0;   // when the last byte of the held sequence came
};

}  // namespace brindlex
