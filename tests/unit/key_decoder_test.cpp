#include "keys/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keys/declared_keys.h"

namespace brindlex {
namespace {

using Events = std::vector<KeyEvent>;

KeyEvent Special(std::uint8_t scan) {
  return KeyPress(0, scan);
}

const KeyEvent EscKey = KeyPress(27, 1);

std::string Show(const Events& events) {
  std::string text;
  for (const KeyEvent& event : events) {
    if (event.kind == KeyEvent::Kind::Break) {
      text += "[break]";
    } else {
      text +=
          "[" + std::to_string(event.key.character) + "/" + std::to_string(event.key.scan) + "]";
    }
  }
  return text.empty() ? "(none)" : text;
}

std::string Hex(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    const auto value = static_cast<unsigned char>(byte);
    text += Digits[value >> 4];
    text += Digits[value & 15];
    text += ' ';
  }
  return text;
}

// All bytes in one read, then long enough for any held sequence to be decided.
Events DecodeAtOnce(std::string_view bytes, KeyDecoder decoder = KeyDecoder()) {
  Events events;
  decoder.Feed(bytes, 0, events);
  decoder.Expire(1000, events);
  return events;
}

// The same bytes one read per byte, all within the timeout of each other.
Events DecodeBytewise(std::string_view bytes, KeyDecoder decoder = KeyDecoder()) {
  Events events;
  for (const char byte : bytes) decoder.Feed(std::string_view(&byte, 1), 0, events);
  decoder.Expire(1000, events);
  return events;
}

struct Case {
  std::string bytes;
  Events keys;
};

// Every case is decoded in one read and byte by byte: the result must not depend on where the
// terminal's writes were cut.
void ExpectDecodes(const std::vector<Case>& cases, const KeyDecoder& decoder = KeyDecoder()) {
  for (const Case& c : cases) {
    const Events atOnce = DecodeAtOnce(c.bytes, decoder);
    EXPECT_EQ(Show(atOnce), Show(c.keys)) << "bytes " << Hex(c.bytes);
    EXPECT_EQ(Show(DecodeBytewise(c.bytes, decoder)), Show(atOnce))
        << "bytes " << Hex(c.bytes) << "bytewise";
  }
}

TEST(KeyDecoderTest, CursorAndFunctionKeysOfEachTerminal) {
  ExpectDecodes({
      // xterm, normal cursor mode
      {"\x1b[A", {Special(72)}},
      {"\x1b[B", {Special(80)}},
      {"\x1b[C", {Special(77)}},
      {"\x1b[D", {Special(75)}},
      {"\x1b[H", {Special(71)}},
      {"\x1b[F", {Special(79)}},
      {"\x1b[2~", {Special(82)}},
      {"\x1b[3~", {Special(83)}},
      {"\x1b[5~", {Special(73)}},
      {"\x1b[6~", {Special(81)}},
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {Special(59), Special(60), Special(61), Special(62)}},
      {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~", {Special(63), Special(64), Special(65), Special(66)}},
      {"\x1b[20~\x1b[21~\x1b[23~\x1b[24~", {Special(67), Special(68), Special(133), Special(134)}},
      {"\x1b[E", {Special(76)}},
      // xterm, application cursor mode (and terminfo's smkx forms)
      {"\x1bOA\x1bOB\x1bOC\x1bOD", {Special(72), Special(80), Special(77), Special(75)}},
      {"\x1bOH\x1bOF\x1bOE", {Special(71), Special(79), Special(76)}},
      // VT220 style, PuTTY, tmux and screen: Home and End as "~" keys, old xterm F1..F4
      {"\x1b[1~\x1b[4~", {Special(71), Special(79)}},
      {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {Special(59), Special(60), Special(61), Special(62)}},
      // rxvt / urxvt
      {"\x1b[7~\x1b[8~", {Special(71), Special(79)}},
      // Linux console
      {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {Special(59), Special(60), Special(61), Special(62), Special(63)}},
      {"\x1b[G", {Special(76)}},
      // mintty's application escape mode: the Esc key
      {"\x1bO[", {EscKey}},
  });
}

TEST(KeyDecoderTest, ModifiedSpecialKeysTakeTheirBiosColumn) {
  ExpectDecodes({
      // xterm and tmux: CSI 1;m letter and CSI n;m ~
      {"\x1b[1;5C\x1b[1;5D\x1b[1;5A\x1b[1;5B",
       {Special(116), Special(115), Special(141), Special(145)}},
      {"\x1b[1;3C\x1b[1;3D\x1b[1;3A\x1b[1;3B",
       {Special(157), Special(155), Special(152), Special(160)}},
      {"\x1b[1;5H\x1b[1;5F\x1b[1;3H\x1b[1;3F",
       {Special(119), Special(117), Special(151), Special(159)}},
      {"\x1b[1;2A", {Special(72)}},  // Shift leaves a grey key's code alone
      {"\x1b[1;2P\x1b[1;5P\x1b[1;3P", {Special(84), Special(94), Special(104)}},
      {"\x1b[1;6P", {Special(94)}},   // Ctrl+Shift: Ctrl wins
      {"\x1b[1;7P", {Special(104)}},  // Ctrl+Alt: Alt wins
      {"\x1b[1;9P", {Special(104)}},  // Meta counts as Alt
      {"\x1b[15;5~\x1b[24;2~\x1b[23;5~\x1b[24;3~",
       {Special(98), Special(136), Special(137), Special(140)}},
      {"\x1b[2;5~\x1b[3;5~\x1b[5;5~\x1b[6;5~",
       {Special(146), Special(147), Special(132), Special(118)}},
      {"\x1b[2;3~\x1b[3;3~\x1b[5;3~\x1b[6;3~",
       {Special(162), Special(163), Special(153), Special(161)}},
      {"\x1b[1;5E", {Special(143)}},
      {"\x1b[1;3E", {}},  // Alt with keypad 5 has no code
      // SS3 forms: konsole and modifyFunctionKeys:0 ("SS3 m P"), VTE ("SS3 1;m P"), XFree86
      {"\x1bO2P\x1bO1;2P\x1bO5A", {Special(84), Special(84), Special(141)}},
      // rxvt: $ Shift, ^ Ctrl, @ Ctrl+Shift; lowercase arrows; F13..F20 are Shift+F3..F10
      {"\x1b[3$\x1b[7^\x1b[3@", {Special(83), Special(119), Special(147)}},
      {"\x1b[a\x1b[d", {Special(72), Special(75)}},
      {"\x1bOa\x1bOb\x1bOc\x1bOd", {Special(141), Special(145), Special(116), Special(115)}},
      {"\x1b[25~\x1b[26~\x1b[28~\x1b[29~", {Special(86), Special(87), Special(88), Special(89)}},
      {"\x1b[31~\x1b[32~\x1b[33~\x1b[34~", {Special(90), Special(91), Special(92), Special(93)}},
      {"\x1b[00002~", {Special(82)}},  // five digits are still a number
      {"\x1b[23$\x1b[24$\x1b[11^\x1b[24^", {Special(135), Special(136), Special(94), Special(138)}},
      // Alt as an ESC before the whole sequence (urxvt, tmux)
      {"\x1b\x1b[A\x1b\x1b[11~\x1b\x1b[7^\x1b\x1bOd",
       {Special(152), Special(104), Special(151), Special(155)}},
      {"\x1b\x1b[[A", {Special(104)}},
  });
}

// Every special key in each of the four BIOS columns, by xterm's sequence with its modifier
// parameter (2 Shift, 5 Ctrl, 3 Alt), against the PC's table of scan codes written out here.
TEST(KeyDecoderTest, EverySpecialKeyInEveryColumn) {
  struct Row {
    std::string plain;   // the sequence without modifiers
    std::string prefix;  // the sequence up to its modifier parameter
    std::string final;
    int scans[4];  // plain, Shift, Ctrl, Alt; 0 where the PC has none
  };
  const Row rows[] = {
      {"\x1bOP", "\x1b[1;", "P", {59, 84, 94, 104}},
      {"\x1bOQ", "\x1b[1;", "Q", {60, 85, 95, 105}},
      {"\x1bOR", "\x1b[1;", "R", {61, 86, 96, 106}},
      {"\x1bOS", "\x1b[1;", "S", {62, 87, 97, 107}},
      {"\x1b[15~", "\x1b[15;", "~", {63, 88, 98, 108}},
      {"\x1b[17~", "\x1b[17;", "~", {64, 89, 99, 109}},
      {"\x1b[18~", "\x1b[18;", "~", {65, 90, 100, 110}},
      {"\x1b[19~", "\x1b[19;", "~", {66, 91, 101, 111}},
      {"\x1b[20~", "\x1b[20;", "~", {67, 92, 102, 112}},
      {"\x1b[21~", "\x1b[21;", "~", {68, 93, 103, 113}},
      {"\x1b[23~", "\x1b[23;", "~", {133, 135, 137, 139}},
      {"\x1b[24~", "\x1b[24;", "~", {134, 136, 138, 140}},
      {"\x1b[H", "\x1b[1;", "H", {71, 71, 119, 151}},
      {"\x1b[A", "\x1b[1;", "A", {72, 72, 141, 152}},
      {"\x1b[5~", "\x1b[5;", "~", {73, 73, 132, 153}},
      {"\x1b[D", "\x1b[1;", "D", {75, 75, 115, 155}},
      {"\x1b[C", "\x1b[1;", "C", {77, 77, 116, 157}},
      {"\x1b[F", "\x1b[1;", "F", {79, 79, 117, 159}},
      {"\x1b[B", "\x1b[1;", "B", {80, 80, 145, 160}},
      {"\x1b[6~", "\x1b[6;", "~", {81, 81, 118, 161}},
      {"\x1b[2~", "\x1b[2;", "~", {82, 82, 146, 162}},
      {"\x1b[3~", "\x1b[3;", "~", {83, 83, 147, 163}},
      {"\x1b[E", "\x1b[1;", "E", {76, 76, 143, 0}},
  };
  const char* const parameters[] = {nullptr, "2", "5", "3"};
  for (const Row& row : rows) {
    for (int column = 0; column < 4; ++column) {
      const std::string bytes =
          column == 0 ? row.plain : row.prefix + parameters[column] + row.final;
      const Events keys = row.scans[column] == 0
                              ? Events{}
                              : Events{Special(static_cast<std::uint8_t>(row.scans[column]))};
      ExpectDecodes({{bytes, keys}});
    }
  }
}

// Every printable ASCII character, plain and shifted, gives the scan code of its key on the
// US keyboard, written out row by row as the keys lie: the first key's code, then one more for
// each key to its right.
TEST(KeyDecoderTest, EveryPrintableCharacterHasItsUsKey) {
  struct KeyboardRow {
    std::string plain;
    std::string shifted;
    int firstScan;
  };
  const KeyboardRow rows[] = {
      {"1234567890-=", "!@#$%^&*()_+", 2},
      {"qwertyuiop[]", "QWERTYUIOP{}", 16},
      {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
      {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
      {" ", " ", 57},
  };
  int seen = 0;
  for (const KeyboardRow& row : rows) {
    for (std::size_t i = 0; i < row.plain.size(); ++i) {
      const auto scan = static_cast<std::uint8_t>(row.firstScan + static_cast<int>(i));
      ExpectDecodes({{std::string(1, row.plain[i]), {KeyPress(row.plain[i], scan)}},
                     {std::string(1, row.shifted[i]), {KeyPress(row.shifted[i], scan)}}});
      seen += row.plain[i] == row.shifted[i] ? 1 : 2;
    }
  }
  EXPECT_EQ(seen, 95);  // every character from ' ' to '~' once
}

// st sends its editing keys as the sequences that edit a screen (its keypad, with Num Lock off,
// sends the same); each is a key without a character like the others.
TEST(KeyDecoderTest, StKeys) {
  ExpectDecodes({
      {"\x1b[4h\x1b[4l\x1b[L", {Special(82), Special(82), Special(146)}},  // Insert
      {"\x1b[P\x1b[2K\x1b[M", {Special(83), Special(83), Special(147)}},   // Delete
      {"\x1b[H\x1b[2J", {Special(71), Special(71)}},                       // Home
      {"\x1b[4~\x1b[K\x1b[J\x1b[1;5F", {Special(79), Special(79), Special(117), Special(117)}},
      {"\x1b[5~\x1b[5;2~\x1b[5;5~\x1b[6;5~",
       {Special(73), Special(73), Special(132), Special(118)}},
      {"\x1b[E\x1b[Z\x1b[1;2P\x1b[1;5P", {Special(76), Special(15), Special(84), Special(94)}},
      {"\x1b\x1b[4h", {Special(162)}},  // with one more ESC: Alt, as elsewhere
      // the same finals with other parameters are no keys
      {"a\x1b[3h\x1b[4;5h\x1b[?4h\x1b[2L\x1b[1K\x1b[3J\x1b[2Mb",
       {KeyPress('a', 30), KeyPress('b', 48)}},
  });
}

TEST(KeyDecoderTest, KeysWithCharacters) {
  ExpectDecodes({
      // printable ASCII with its US-layout key
      {"aZ1!?",
       {KeyPress('a', 30), KeyPress('Z', 44), KeyPress('1', 2), KeyPress('!', 2),
        KeyPress('?', 53)}},
      {" ~\\[", {KeyPress(' ', 57), KeyPress('~', 41), KeyPress('\\', 43), KeyPress('[', 26)}},
      // control bytes
      {std::string("\0", 1), {KeyPress(0, 3)}},
      {"\x01\x03\x1a", {KeyPress(1, 30), KeyPress(3, 46), KeyPress(26, 44)}},
      {"\x08\x7f", {KeyPress(8, 14), KeyPress(8, 14)}},
      {"\t\n\r", {KeyPress(9, 15), KeyPress(10, 28), KeyPress(13, 28)}},
      {"\x1d\x1e\x1f", {KeyPress(29, 27), KeyPress(30, 7), KeyPress(31, 12)}},
      // Shift+Tab, and the numeric keypad in application mode
      {"\x1b[Z", {Special(15)}},
      {"\x1bOp\x1bOy\x1bOn\x1bOk",
       {KeyPress('0', 82), KeyPress('9', 73), KeyPress('.', 83), KeyPress('+', 78)}},
      {"\x1bOM\x1bOX\x1bOj\x1bOo",
       {KeyPress(13, 28), KeyPress('=', 13), KeyPress('*', 55), KeyPress('/', 53)}},
      {"\x1bOl\x1bOm", {KeyPress(',', 51), KeyPress('-', 74)}},  // the VT220 keypad's comma
      {"\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx",
       {KeyPress('1', 79), KeyPress('2', 80), KeyPress('3', 81), KeyPress('4', 75),
        KeyPress('5', 76), KeyPress('6', 77), KeyPress('7', 71), KeyPress('8', 72)}},
      // CSI-u and modifyOtherKeys: a character with modifiers
      {"\x1b[97;5u\x1b[27;5;97~", {KeyPress(1, 30), KeyPress(1, 30)}},
      {"\x1b[97;3u\x1b[97;2u\x1b[27;2;33~", {Special(30), KeyPress('A', 30), KeyPress('!', 2)}},
      {"\x1b[13;5u\x1b[9;5u\x1b[9;3u", {KeyPress(10, 28), Special(148), Special(165)}},
      {"\x1b[127;5u\x1b[32;5u\x1b[50;5u", {KeyPress(127, 14), KeyPress(32, 57), KeyPress(0, 3)}},
      {"\x1b[49;5u", {}},  // Ctrl+1: no PC key
      {"\x1b[54;5u\x1b[27;5;54~\x1b[94;5u", {KeyPress(30, 7), KeyPress(30, 7), KeyPress(30, 7)}},
      {"\x1b[27;5u\x1b[27u", {EscKey, EscKey}},  // Ctrl+Esc is still Esc
      {"\x1b[92;5u\x1b[27;5;92~", {BreakEvent, BreakEvent}},
      {"\x1b[233u", {KeyPress(130, 0)}},  // é
      {"\x1b[160u\x1b[19968u", {KeyPress(255, 0), KeyPress(0, 0)}},
      {"\x1b[27;2;19968~\x1b[27;1;00097~",
       {KeyPress(0, 0), KeyPress('a', 30)}},  // five digits last  // no-break space, a CJK one
      // UTF-8 characters with a code page 437 code
      {"\xc3\xa9\xc3\xbc\xc3\x9f", {KeyPress(130, 0), KeyPress(129, 0), KeyPress(225, 0)}},
      {"\xe2\x98\xba\xc2\xa0", {KeyPress(1, 0), KeyPress(255, 0)}},
      // Characters without a code page 437 code: keys without a character, one each (euro
      // sign, o with stroke, l with stroke, a musical symbol); xterm's Alt+x sends the o.
      {"\xe2\x82\xac\xc3\xb8\xc5\x82\xf0\x9d\x84\x9e",
       {KeyPress(0, 0), KeyPress(0, 0), KeyPress(0, 0), KeyPress(0, 0)}},
      {"1\xe2\x82\xac"
       "2",
       {KeyPress('1', 2), KeyPress(0, 0), KeyPress('2', 3)}},
      {"\x1b[8364u\x1b[248u", {KeyPress(0, 0), KeyPress(0, 0)}},
      {"\x1b[8364;3u\x1b[55296u\x1b[57343u\x1b[155u\x1b[159u", {}},  // with Alt, surrogates, C1
  });
}

TEST(KeyDecoderTest, EscFollowedByAKeyIsAlt) {
  ExpectDecodes({
      {"\x1b"
       "a\x1b"
       "A\x1by",
       {Special(30), Special(30), Special(21)}},  // Shift ignored
      {"\x1b"
       "1\x1b"
       "0\x1b=",
       {Special(120), Special(129), Special(131)}},
      {"\x1b"
       "2\x1b"
       "3\x1b"
       "4\x1b"
       "5\x1b"
       "6\x1b"
       "7\x1b"
       "8\x1b"
       "9",
       {Special(121), Special(122), Special(123), Special(124), Special(125), Special(126),
        Special(127), Special(128)}},                    // the whole digit row
      {"\x1b-\x1b ", {Special(130), KeyPress(32, 57)}},  // '-' and Space, decided by the timeout
      {"\x1b,\x1b;\x1b\\", {Special(51), Special(39), Special(43)}},
      {"\x1b\x7f\x1b\r\x1b\t", {Special(14), Special(28), Special(165)}},
      {"\x1b\x01", {Special(30)}},  // ESC with a control byte: Alt with its letter
      // an introducer with nothing after it was Alt with that key
      {"\x1b[", {Special(26)}},
      {"\x1bO", {Special(24)}},
      {"\x1bP\x1b]", {Special(25), Special(27)}},
      {"\x1b\x1b[", {EscKey, Special(26)}},
      // lone Escs
      {"\x1b", {EscKey}},
      {"\x1b\x1b", {EscKey, EscKey}},
      {"\x1b\x1b\x1b", {EscKey, EscKey, EscKey}},
      {"\x1b\x1b"
       "a",
       {EscKey, Special(30)}},
  });
}

TEST(KeyDecoderTest, UnknownSequencesAreDroppedWhole) {
  const std::vector<std::string> unknown = {
      "\x1b[?1;2c",                           // primary device attributes reply
      "\x1b[>0;276;0c",                       // secondary device attributes reply
      "\x1b[24;80R",                          // cursor position report
      "\x1b[?1;2$y",                          // mode report
      "\x1b[200~",                            // bracketed paste start
      "\x1b[201~",                            // and end
      "\x1b[I\x1b[O",                         // focus in, out
      "\x1b[99~",                             // no such key
      "\x1b[1;2;3;4A",                        // too many parameters
      "\x1b[123456A",                         // a number too long
      "\x1b[1;300A",                          // modifier out of range
      "\x1b[" + std::string(100, '1') + "A",  // longer than any key: consumed, not kept
      "\x1b[1 q",                             // intermediate byte
      "\x1b[[Z",                              // Linux console, no such function key
      "\x1bOz",                               // SS3 with an unknown final
      "\x1b]0;title\x07",                     // OSC ended by BEL
      "\x1b]11;rgb:0000/0000/0000\x1b\\",     // OSC ended by ST
      "\x1b]2;\xc4\x9c\xc3\xa9\x07",  // OSC with UTF-8 text (a 0x9C byte is no terminator here)
      "\x1bP1$r0m\x1b\\",             // DCS reply
      "\x1b_apc\x1b\\",               // APC
      "\x1b^pm\x07",                  // PM
      "\x1bXsos\x1b\\",               // SOS
      "\x1b(B",                       // escape sequence with an intermediate
      "\x1b#8",
      "\x1b(0",  // the lowest final byte of one
      "\x1b(~",  // and the highest
      "\x1b#~",
      "\x1b( ~",       // two intermediates
      "\x1b[[~",       // Linux console, the highest byte after "ESC [ ["
      "\x1b[[ ",       // and the lowest
      "\x1b[000002~",  // six digits are too many for a parameter
      "\x1b[0~",
      "\x1b[9~",
      "\x1b[10~",
      "\x1b[16~",
      "\x1b[22~",
      "\x1b[27~",
      "\x1b[30~",
      "\x1b[35~",
      "\x1bO1;300P",  // SS3 with a modifier out of range
      "\x1bO2;5P",    // or a first number that is no 1
  };
  for (const std::string& sequence : unknown) {
    const std::string bytes = "a" + sequence + "b";
    const Events expected = {KeyPress('a', 30), KeyPress('b', 48)};
    EXPECT_EQ(Show(DecodeAtOnce(bytes)), Show(expected)) << "bytes " << Hex(bytes);
    EXPECT_EQ(Show(DecodeBytewise(bytes)), Show(expected)) << "bytes " << Hex(bytes) << "bytewise";
  }
}

TEST(KeyDecoderTest, PastedTextBetweenPasteMarkersIsKept) {
  ExpectDecodes({{"\x1b[200~12\x1b[201~", {KeyPress('1', 2), KeyPress('2', 3)}}});
}

// A byte that cannot belong to the sequence in progress ends it and is decoded on its own.
TEST(KeyDecoderTest, ByteThatBreaksASequenceIsKept) {
  ExpectDecodes({
      {"\x1b[1;5\r", {KeyPress(13, 28)}},
      {"\x1b[\r", {Special(26), KeyPress(13, 28)}},
      {"\x1b[1;\x1b[A", {Special(72)}},
      {"\x1bP\r", {Special(25), KeyPress(13, 28)}},
      {"\x1b]abc\x03", {KeyPress(3, 46)}},
      {"\x1b]abc\x1bx", {Special(45)}},  // ESC not followed by '\' ends the string too
      {"\x1b[1\xc3\xa9", {KeyPress(130, 0)}},
      {"\x1b(\r", {Special(128), KeyPress(13, 28)}},  // Alt+( is Alt+9
  });
}

TEST(KeyDecoderTest, InvalidUtf8IsDropped) {
  ExpectDecodes({
      {"a\x80"
       "b",
       {KeyPress('a', 30), KeyPress('b', 48)}},  // stray continuation byte
      {"\xc3"
       "a",
       {KeyPress('a', 30)}},                 // lead byte cut short
      {"\xc3", {}},                          // cut short at the end
      {"\xc0\xaf\xe0\x80\xaf", {}},          // overlong forms of '/'
      {"\xe0\x83\xa9\xf0\x80\x83\xa9", {}},  // overlong forms of 'é'
      {"\xed\xa0\x80", {}},                  // a surrogate
      {"\xf4\x90\x80\x80", {}},              // beyond U+10FFFF
      {"\xfe\xff", {}},
      // the edges of each lead byte's range: 0xC0, 0xC1, 0xF5..0xFF never lead
      {"\xc1\x81\xf5\x80\x80\x80\xf7\xbf\xbf\xbf\xf8\x88\x80\x80\xff", {}},
      {"\xc2\xa0\xdf\xbf", {KeyPress(255, 0), KeyPress(0, 0)}},
      {"\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf",
       {KeyPress(0, 0), KeyPress(0, 0), KeyPress(0, 0), KeyPress(0, 0)}},
      {"\xe0\x9f\xbf\xf0\x8f\xbf\xbf", {}},  // overlong at the edge
      {"\xf0\x90\x80\x80\xf4\x80\x80\x80\xf4\x8f\xbf\xbf",
       {KeyPress(0, 0), KeyPress(0, 0), KeyPress(0, 0)}},
      // nor after a character, whatever it leaves behind
      {"\xc3\xa9\xf8\x88\xc3\xa9\xc1\x81\xc3\xa9\x80\x80\xe2\x82\xac\xff\xbf",
       {KeyPress(130, 0), KeyPress(130, 0), KeyPress(130, 0), KeyPress(0, 0)}},
      // 0xC0 is no continuation byte, at any place in a character
      {"\xc3\xc0\xe2\x82\xc0\xe2\xc0\x80\xf0\x9d\x84\xc0", {}},
      {"\xc3\xbf\xc3\x80", {KeyPress(152, 0), KeyPress(0, 0)}},
      {"a\x9b\x8f"
       "b",
       {KeyPress('a', 30), KeyPress('b', 48)}},  // 8-bit CSI and SS3 are no keys
      {"\xc2\x9b", {}},                          // U+009B is a C1 control, no character typed
  });
}

TEST(KeyDecoderTest, CtrlBackslashIsABreakInItsPlace) {
  ExpectDecodes({
      {"a\x1c"
       "b",
       {KeyPress('a', 30), BreakEvent, KeyPress('b', 48)}},
      {"\x1c\x1c", {BreakEvent, BreakEvent}},
      {"\x1b\x1c", {BreakEvent}},  // with Alt
      {"\x1b[1;5\x1c"
       "a",
       {BreakEvent, KeyPress('a', 30)}},                 // inside a sequence
      {"\x1b]x\x1cy", {BreakEvent, KeyPress('y', 21)}},  // inside a control string
      {"\xc3\x1c", {BreakEvent}},                        // inside a UTF-8 character
  });
}

TEST(KeyDecoderTest, EraseCharacterIsBackspace) {
  struct EraseCase {
    std::uint8_t erase;
    std::string bytes;
    Events keys;
  };
  const std::vector<EraseCase> cases = {
      {8, "\x08\x7f", {KeyPress(8, 14), KeyPress(8, 14)}},
      {0x17, "\x17", {KeyPress(8, 14)}},            // stty erase ^W
      {0x17, "\x1b\x17", {Special(14)}},            // Alt+Backspace
      {0, std::string("\0", 1), {KeyPress(0, 3)}},  // 0 disables the erase character
      {13, "\r", {KeyPress(13, 28)}},               // Enter stays Enter
      {9, "\t", {KeyPress(9, 15)}},                 // and Tab stays Tab
      {27, "\x1b[A", {Special(72)}},                // ESC still begins sequences
      {28, "\x1c", {BreakEvent}},                   // and the break stays a break
      {'x', "x", {KeyPress('x', 45)}},              // a printable character is no erase key
  };
  for (const EraseCase& c : cases) {
    EXPECT_EQ(Show(DecodeAtOnce(c.bytes, KeyDecoder(c.erase))), Show(c.keys))
        << "erase " << int{c.erase} << ", bytes " << Hex(c.bytes);
  }
}

// What a description adds: only key strings that the tables do not read as one key already and
// that the decoder reads as one sequence.
TEST(KeyDecoderTest, DeclareKeysKeepsOnlyStringsThatAddAKey) {
  const DeclaredKeys declared = DeclareKeys({
      {"kf1", "\x1b[99z"},    // kept
      {"kich1", "\x1b[4h"},   // known: st's Insert
      {"kf5", "\x1b[15~"},    // known
      {"kf2", "\x1bOw"},      // known: keypad 7
      {"kf8", "\x1bx"},       // Alt+x to the tables, which come first
      {"kcub1", "\x08"},      // a control byte: never a sequence
      {"kcud1", "j"},         // text
      {"kf3", "\x1b[[F"},     // kept: no Linux console function key
      {"kf4", "\x1b[1;2$"},   // the grammar reads no end in it
      {"kf9", "\x1b(B"},      // nor in an escape sequence
      {"kf10", "\x1b[1;5"},   // cut short
      {"kf11", "\x1b[99zx"},  // more than one sequence
      {"kf6", "\x1b[99z"},    // the same bytes again: the first key keeps them
      {"kbs", "\x1b[98z"},    // not a capability that is read
      {"kf7", "\x1b[" + std::string(40, '1') + "z"},  // longer than the decoder keeps
      {"kcbt", "\x1bO5z"},                            // kept: back tab
      {"knp", "\x1b\x1b[97z"},                        // ESC ESC begins Alt, never a key of its own
  });
  std::string kept;
  for (const DeclaredKey& key : declared) {
    kept += Hex(key.sequence) + "= " + Show({KeyPress(key.key.character, key.key.scan)}) + " alt " +
            (key.withAlt ? Show({KeyPress(key.withAlt->character, key.withAlt->scan)}) : "none") +
            "\n";
  }
  EXPECT_EQ(kept,
            "1b 5b 39 39 7a = [0/59] alt [0/104]\n"
            "1b 5b 5b 46 = [0/61] alt [0/106]\n"
            "1b 4f 35 7a = [0/15] alt [0/165]\n");
}

// st's own description adds nothing: the tables read every key it declares.
TEST(KeyDecoderTest, StDescriptionIsKnownToTheTables) {
  const std::vector<KeyString> st = {
      {"kich1", "\x1b[4h"}, {"kdch1", "\x1b[P"},  {"khome", "\x1b[1~"}, {"kend", "\x1b[4~"},
      {"kpp", "\x1b[5~"},   {"knp", "\x1b[6~"},   {"kcuu1", "\x1bOA"},  {"kcud1", "\x1bOB"},
      {"kcub1", "\x1bOD"},  {"kcuf1", "\x1bOC"},  {"kf1", "\x1bOP"},    {"kf2", "\x1bOQ"},
      {"kf3", "\x1bOR"},    {"kf4", "\x1bOS"},    {"kf5", "\x1b[15~"},  {"kf6", "\x1b[17~"},
      {"kf7", "\x1b[18~"},  {"kf8", "\x1b[19~"},  {"kf9", "\x1b[20~"},  {"kf10", "\x1b[21~"},
      {"kf11", "\x1b[23~"}, {"kf12", "\x1b[24~"}, {"kcbt", "\x1b[Z"}};
  EXPECT_TRUE(DeclareKeys(st).empty());
}

// A terminal the tables do not know, described by its terminfo entry: its keys are read, with
// Alt as an ESC before them, and the built-in sequences keep their meaning.
TEST(KeyDecoderTest, DeclaredKeysAreRead) {
  const KeyDecoder decoder(127, false,
                           DeclareKeys({{"kf1", "\x1b[99z"},
                                        {"kcub1", "\x1b[97~"},
                                        {"kdch1", "\x1bOw"},  // known: stays keypad 7
                                        {"kcbt", "\x1bO5z"},
                                        {"kend", "\x1b[[F"}}));
  ExpectDecodes(
      {
          {"\x1b[99z", {Special(59)}},
          {"\x1b\x1b[99z", {Special(104)}},
          {"1\x1b[97~2", {KeyPress('1', 2), Special(75), KeyPress('2', 3)}},
          {"\x1bOw\x1bO5z\x1b[[F", {KeyPress('7', 71), Special(15), Special(79)}},
          {"\x1b\x1b[[F", {Special(159)}},
          {"\x1b[A\x1b[3~", {Special(72), Special(83)}},
          {"a\x1b[99;2z\x1b[9z\x1b[999z\x1b[?99zb", {KeyPress('a', 30), KeyPress('b', 48)}},
      },
      decoder);
  // Without the description the same bytes are dropped.
  EXPECT_EQ(Show(DecodeAtOnce("\x1b[99z\x1b[97~")), Show({}));
}

TEST(KeyDecoderTest, EscTabIsShiftTabOnlyOnTheLinuxConsole) {
  EXPECT_EQ(Show(DecodeAtOnce("\x1b\t", KeyDecoder(127, false))), Show({Special(165)}));
  EXPECT_EQ(Show(DecodeAtOnce("\x1b\t", KeyDecoder(127, true))), Show({Special(15)}));
}

TEST(KeyDecoderTest, LoneEscWaitsForItsTimeout) {
  KeyDecoder decoder;
  Events events;
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
  decoder.Feed("\x1b", 1000, events);
  ASSERT_EQ(decoder.Deadline(), 1000 + KeyDecoder::EscTimeoutMilliseconds);
  decoder.Expire(1000 + KeyDecoder::EscTimeoutMilliseconds - 1, events);
  EXPECT_EQ(Show(events), Show({}));
  EXPECT_TRUE(decoder.Deadline().has_value());
  decoder.Expire(1000 + KeyDecoder::EscTimeoutMilliseconds, events);
  EXPECT_EQ(Show(events), Show({EscKey}));
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

// Only a sequence or character still incomplete is held for a deadline: a byte that cannot
// begin one, a finished key, a dropped reply hold nothing, so the wait has no limit after them.
TEST(KeyDecoderTest, OnlyAnUnfinishedSequenceIsHeld) {
  struct HeldCase {
    std::string bytes;
    bool held;
  };
  const HeldCase cases[] = {
      {"a", false},        {"\x80", false},         {"\xbf", false},    {"\xc0", false},
      {"\xc1", false},     {"\xf5", false},         {"\xf8", false},    {"\xff", false},
      {"\xc3\xa9", false}, {"\xc3\xa9\xf8", false}, {"\x1b[A", false},  {"\x1b[?1;2c", false},
      {"\x1b", true},      {"\xc3", true},          {"\xf4\x8f", true}, {"\x1b[1;", true},
      {"\x1b]0;", true},   {"\x1b(", true},
  };
  for (const HeldCase& c : cases) {
    KeyDecoder decoder;
    Events events;
    decoder.Feed(c.bytes, 0, events);
    EXPECT_EQ(decoder.Deadline().has_value(), c.held) << "bytes " << Hex(c.bytes);
  }
}

TEST(KeyDecoderTest, KeyAfterEscIsAltOnlyWithinTheTimeout) {
  constexpr std::int64_t Timeout = KeyDecoder::EscTimeoutMilliseconds;
  struct SplitCase {
    std::string first;
    std::string second;
    std::int64_t gap;
    Events keys;
  };
  const std::vector<SplitCase> cases = {
      {"\x1b", "a", Timeout - 1, {Special(30)}},
      {"\x1b", "a", Timeout, {EscKey, KeyPress('a', 30)}},
      {"\x1b[", "1;5C", 10, {Special(116)}},
      {"\x1b[",
       "1;5C",
       Timeout,
       {Special(26), KeyPress('1', 2), KeyPress(';', 39), KeyPress('5', 6), KeyPress('C', 46)}},
      {"\x1b[1;", "5C", Timeout - 1, {Special(116)}},
      {"\x1b[1;",
       "5C",
       Timeout,
       {KeyPress('5', 6), KeyPress('C', 46)}},  // a partial CSI is dropped
      {"\x1b\x1b", "[A", 5, {Special(152)}},
      {"\xc3", "\xa9", 5, {KeyPress(130, 0)}},
      {"\xc3", "\xa9", Timeout, {}},
  };
  for (const SplitCase& c : cases) {
    KeyDecoder decoder;
    Events events;
    decoder.Feed(c.first, 0, events);
    decoder.Feed(c.second, c.gap, events);
    decoder.Expire(c.gap + 1000, events);
    EXPECT_EQ(Show(events), Show(c.keys))
        << Hex(c.first) << "| " << Hex(c.second) << "gap " << c.gap;
  }
}

// Each byte that comes holds a sequence for another timeout: a long reply cut into several reads
// is not broken up by the clock as long as its parts keep coming.
TEST(KeyDecoderTest, DeadlineFollowsTheLatestByte) {
  KeyDecoder decoder;
  Events events;
  decoder.Feed("a\x1b]11;rgb:", 0, events);
  decoder.Feed("ffff/", 30, events);
  EXPECT_EQ(decoder.Deadline(), 30 + KeyDecoder::EscTimeoutMilliseconds);
  decoder.Expire(45, events);
  decoder.Feed(
      "0000/0000\x07"
      "b",
      60, events);
  EXPECT_EQ(Show(events), Show({KeyPress('a', 30), KeyPress('b', 48)}));
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

// A control string that never ends swallows keys only until the timeout.
TEST(KeyDecoderTest, UnterminatedStringEndsAtTheTimeout) {
  KeyDecoder decoder;
  Events events;
  decoder.Feed("\x1b]0;ti", 0, events);
  decoder.Expire(KeyDecoder::EscTimeoutMilliseconds, events);
  decoder.Feed("y", 200, events);
  EXPECT_EQ(Show(events), Show({KeyPress('y', 21)}));
}

}  // namespace
}  // namespace brindlex
