#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/key_codes.h"

namespace tagset::platform {
namespace {

using namespace keys;
using Codes = std::vector<uint16_t>;

std::string names(const Codes& codes) {
  std::string s;
  for (uint16_t c : codes) s += (s.empty() ? "" : " ") + (c == kBreakRequest ? "BREAK" : key_name(c));
  return "[" + s + "]";
}

struct Case {
  const char* bytes;
  Codes keys;
};

void check_table(const std::vector<Case>& cases, bool utf8 = true) {
  for (const Case& c : cases) {
    const std::string in = c.bytes;
    EXPECT_EQ(names(decode_keys(in, utf8)), names(c.keys)) << "bytes: " << ::testing::PrintToString(in);
    // Arriving one byte at a time changes nothing (no flush between bytes).
    KeyDecoder d(utf8);
    Codes got;
    for (char b : in) d.feed(static_cast<uint8_t>(b), &got);
    d.flush(&got);
    EXPECT_EQ(names(got), names(c.keys)) << "bytewise: " << ::testing::PrintToString(in);
  }
}

TEST(KeyDecoder, CharactersAndControlBytes) {
  check_table({
      {"aZ 9~", {'a', 'Z', ' ', '9', '~'}},
      {"\r", {kEnter}},
      {"\t", {kTab}},
      {"\x7f", {kBackspace}},
      {"\x08", {kBackspace}},
      {"\n", {kCtrlEnter}},          // Ctrl-J
      {"\x18", {kCtrlEsc}},          // Ctrl-X
      {"\x03", {kBreakRequest}},     // Ctrl-C
      {"\x01\x1a\x11", {kCtrlA, kCtrlZ, ctrl_key('Q')}},
      {"\x1c\x1d\x1e\x1f", {kCtrlBackslash, kCtrlRightBracket, kCtrl6, kCtrlMinus}},
      {std::string("\0", 1).c_str(), {}},  // (an empty C string: nothing)
      {"M\xc3\xbcller", {'M', 0x81, 'l', 'l', 'e', 'r'}},
      {"\xe2\x95\x94\xe2\x82\xac!", {0xC9, '!'}},  // box corner kept, euro sign dropped
      {"\xe2\x98\xba", {}},                      // a glyph below 32 is not a typable character
      {"\xc3(", {'('}},                          // a cut-short character
  });
  EXPECT_EQ(decode_keys(std::string("\0", 1)), Codes{kCtrlSpace});
  check_table({{"\xfc\xc4", {0x81, 0x8E}}, {"\x9b", {}}}, /*utf8=*/false);  // Latin-1 locale
}

// A locale that is not UTF-8 (LANG=C, or none set) is most often a UTF-8 terminal all the
// same: a well-formed UTF-8 character is that character, other bytes are Latin-1.
TEST(KeyDecoder, UnicodeTypedWhereTheLocaleIsNotUtf8) {
  check_table({
                  {"Z\xc3\xb6" "e", {'Z', 0x94, 'e'}},            // o umlaut, not two Latin-1 bytes
                  {"\xc3\xbc\xe2\x95\x94", {0x81, 0xC9}},     // u umlaut and a box corner
                  {"\xe9l\xe9", {0x82, 'l', 0x82}},           // Latin-1 e acute, also at the end
                  {"\xc3", {}},                                // Latin-1 A tilde has no glyph
                  {"\x1b[200~\xc3\xa9\xfc\xe9\x1b[201~", {0x82, 0x81, 0x82}},  // and in a paste
              },
              /*utf8=*/false);
}

TEST(KeyDecoder, CursorAndEditingKeysInEveryVariant) {
  check_table({
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {kUp, kDown, kRight, kLeft}},
      {"\x1bOA\x1bOB\x1bOC\x1bOD", {kUp, kDown, kRight, kLeft}},     // cursor keys in application mode
      {"\x1b[H\x1b[F\x1bOH\x1bOF", {kHome, kEnd, kHome, kEnd}},
      {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {kHome, kEnd, kHome, kEnd}},  // vt220, rxvt
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {kIns, kDel, kPgUp, kPgDn}},
      {"\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~", {kCtrlHome, kCtrlEnd, kCtrlPgUp, kCtrlPgDn}},
      {"\x1b[1;5D\x1b[1;5C\x1bOd\x1bOc", {kCtrlLeft, kCtrlRight, kCtrlLeft, kCtrlRight}},
      {"\x1b[7^\x1b[8^\x1b[5^", {kCtrlHome, kCtrlEnd, kCtrlPgUp}},  // rxvt Ctrl
      {"\x1b[1;2A\x1b[a\x1b[2$", {kUp, kUp, kIns}},                 // Shift is ignored
      {"\x1b[1;5A\x1b[1;3C\x1b[3;5~", {}},                           // no code: ignored
      {"\x1b[Z", {kShiftTab}},
  });
}

TEST(KeyDecoder, FunctionKeysWithModifiers) {
  check_table({
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {kF1, kF2, kF3, kF4}},
      {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~", {kF1, kF5, kF6, kF10, kF11, kF12}},
      {"\x1b[[A\x1b[[E", {kF1, kF5}},  // Linux console
      {"\x1b[1;2P\x1b[1;5Q\x1b[1;3R\x1b[1;2S", {shift_f_key(1), ctrl_f_key(2), alt_f_key(3), shift_f_key(4)}},
      {"\x1bO2P\x1bO5S", {shift_f_key(1), ctrl_f_key(4)}},
      {"\x1b[15;2~\x1b[15;5~\x1b[24;3~\x1b[24;6~\x1b[20;7~",
       {shift_f_key(5), ctrl_f_key(5), alt_f_key(12), ctrl_f_key(12), alt_f_key(9)}},
      {"\x1b[25~\x1b[34~\x1b[23$\x1b[11^", {shift_f_key(3), shift_f_key(10), shift_f_key(11), ctrl_f_key(1)}},
      {"\x1b\x1b[11~\x1b\x1bOP", {alt_f_key(1), alt_f_key(1)}},  // Alt as an extra ESC
      {"\x1b[13;1:3~", {kF3}},                                     // modifier with an event type
  });
}

TEST(KeyDecoder, EscapeAltAndTheKeypad) {
  check_table({
      {"\x1b", {kEsc}},
      {"\x1b\x1b", {kEsc, kEsc}},
      {"\x1b\x1b\x1b", {kEsc, kEsc, kEsc}},
      {"\x1b\x1bx", {kEsc, alt_key('X')}},
      {"\x1b" "a\x1bZ\x1b" "0\x1b-\x1b=", {kAltA, kAltZ, kAlt0, kAltMinus, kAltEquals}},
      {"\x1bO", {alt_key('O')}},
      {"\x1b[", {}},
      {"\x1b.\x1b\r\x1b\x7f", {}},           // Alt with keys that have no code
      {"\x1b\xc3\xa9x", {'x'}},              // Alt with a non-ASCII character
      {"\x1b\x03", {kBreakRequest}},
      {"\x1bOM\x1bOj\x1bOk\x1bOm", {kEnter, kPadStar, kPadPlus, kPadMinus}},
      {"\x1bO2k\x1bO2m\x1bO5M\x1bO5k", {kShiftPadPlus, kShiftPadMinus, kCtrlEnter}},
      {"\x1bOp\x1bOy\x1bOn\x1bOo\x1bOl\x1bOX", {'0', '9', '.', '/', ',', '='}},
  });
}

TEST(KeyDecoder, KittyProtocolAndModifyOtherKeys) {
  check_table({
      {"\x1b[13;5u\x1b[27;5;13~", {kCtrlEnter, kCtrlEnter}},
      {"\x1b[13;2u\x1b[27;2;13~", {kShiftEnter, kShiftEnter}},
      {"\x1b[27;5u\x1b[27;5;27~", {kCtrlEsc, kCtrlEsc}},
      {"\x1b[27u\x1b[27;2u\x1b[27;2;27~", {kEsc, kShiftEsc, kShiftEsc}},
      {"\x1b[127;5u\x1b[127;2u\x1b[27;5;127~", {kCtrlBackspace, kShiftBackspace, kCtrlBackspace}},
      {"\x1b[9;2u\x1b[32;2u\x1b[32;5u\x1b[27;5;32~", {kShiftTab, kShiftSpace, kCtrlSpace, kCtrlSpace}},
      {"\x1b[97;5u\x1b[122;6u\x1b[27;5;97~", {kCtrlA, kCtrlZ, kCtrlA}},
      {"\x1b[97;3u\x1b[27;3;113~\x1b[49;3u", {kAltA, alt_key('Q'), kAlt1}},
      {"\x1b[99;5u\x1b[27;5;99~", {kBreakRequest, kBreakRequest}},
      {"\x1b[106;5u\x1b[120;5u", {kCtrlEnter, kCtrlEsc}},           // the fixed alternatives
      {"\x1b[105;5u\x1b[109;5u", {ctrl_key('I'), ctrl_key('M')}},  // told apart from Tab, Enter
      {"\x1b[50;5u\x1b[91;5u\x1b[45;5u", {kCtrl2, kCtrlLeftBracket, kCtrlMinus}},
      {"\x1b[97u\x1b[97;2u\x1b[27;2;33~\x1b[252u", {'a', 'A', '!', 0x81}},
      {"\x1b[57414;5u\x1b[57411u\x1b[57413;2u\x1b[57399u\x1b[57419u", {kCtrlEnter, kPadStar, kShiftPadPlus, '0', kUp}},
      {"\x1b[97;5:3u", {}},                                    // a key release
      {"\x1b[97:65;5u", {kCtrlA}},                             // alternate key codes
      {"\x1b[97;131u\x1b[97;135u", {kAltA, kAltA}},           // lock bits ignored; Alt wins over Ctrl
      {"\x1b[49;5u\x1b[13;3u\x1b[57441u\x1b[1114111;5u", {}},  // no code
      {"\x1b[?1u\x1b[>1;2c\x1b[?2004;1$y", {}},               // replies to queries
  });
}

TEST(KeyDecoder, BracketedPasteIsTextWithoutControlBytes) {
  check_table({
      {"\x1b[200~Hello\r\nW\xc3\xb6rld\t\x1b\x01!\x1b[201~\r", {'H', 'e', 'l', 'l', 'o', 'W', 0x94, 'r', 'l', 'd', '!', kEnter}},
      {"\x1b[200~\x1b[A\x1b[20x\x1b[201~", {'[', 'A', '[', '2', '0', 'x'}},  // nothing inside is a key
      {"\x1b[200~\xe2\x82\xac\xe2\x95\x90\x1b[201~", {0xCD}},
      {"\x1b[200~\x1b\x1b[201~q", {'q'}},
      {"\x1b[201~z", {'z'}},  // a stray end marker
  });
  KeyDecoder d;
  Codes out;
  d.feed("\x1b[200~ab\x1b[2", &out);
  EXPECT_TRUE(d.in_paste());
  EXPECT_FALSE(d.pending()) << "a paste is not timed out like a lone ESC";
  d.flush(&out);
  d.feed("01~c", &out);
  EXPECT_EQ(out, (Codes{'a', 'b', 'c'}));

  // A paste is text for a field: what is longer than the longest value (255 characters) is
  // dropped rather than queued as thousands of keys, each one refused with a tone by a
  // numeric field or spilling on through the fields after it.
  out.clear();
  d.feed("\x1b[200~" + std::string(3000, '7') + "\x1b[201~q", &out);
  EXPECT_EQ(out.size(), 256u);
  EXPECT_EQ(out.back(), 'q');
}

TEST(KeyDecoder, PendingUntilTheSequenceOrTheTimeoutEndsIt) {
  KeyDecoder d;
  Codes out;
  d.feed("\x1b", &out);
  EXPECT_TRUE(d.pending());
  d.feed("[1;5", &out);
  EXPECT_TRUE(d.pending());
  d.feed("D", &out);
  EXPECT_FALSE(d.pending());
  EXPECT_EQ(out, Codes{kCtrlLeft});

  out.clear();
  d.feed("\x1b[1;", &out);
  d.flush(&out);  // a sequence cut off by the time-out is dropped, never typed
  d.feed("5Dx", &out);
  EXPECT_EQ(out, (Codes{'5', 'D', 'x'})) << "after the time-out the rest is new input";

  out.clear();
  d.feed("\x1b[\x1b[B\x1b[12\x01", &out);  // a control byte breaks a sequence and is itself a key
  EXPECT_EQ(out, (Codes{kDown, kCtrlA}));
  out.clear();
  d.feed("\x1b[" + std::string(100, '1') + "~a", &out);  // overlong: read to its end, dropped
  EXPECT_EQ(out, Codes{'a'});
}

// A terminal's own key sequences (its terminfo entry's) come before what the decoder
// would make of them, each sequence with one code, and only sequences whose end the
// decoder sees where they end.
TEST(KeyDecoder, TheTerminalsOwnSequencesComeFirst) {
  KeyDecoder d;
  EXPECT_TRUE(d.add_sequence("\x1b" "A", kUp));       // a VT52's Up, else Alt-A
  EXPECT_TRUE(d.add_sequence("\x1b[25~", kF3));       // another F3, else Shift-F3
  EXPECT_TRUE(d.add_sequence("\x1bOP", kF1));         // what the decoder makes of it anyway
  EXPECT_FALSE(d.add_sequence("\x1b[25~", kF5)) << "a sequence keeps its first code";
  EXPECT_FALSE(d.add_sequence("\x1b[1", kF6)) << "not ended";
  EXPECT_FALSE(d.add_sequence("\x1b[Ax", kF6)) << "ends before its last byte";
  EXPECT_FALSE(d.add_sequence("\x1b", kEsc)) << "a lone ESC is Esc";
  EXPECT_FALSE(d.add_sequence("\x0a", kEnter)) << "control bytes keep their meaning";
  struct Step {
    const char* bytes;
    Codes keys;
  } steps[] = {
      {"\x1b" "A", {kUp}},
      {"\x1b[25~", {kF3}},
      {"\x1bOP", {kF1}},
      {"\x1b" "B", {alt_key('B')}},                   // not in the table: as always
      {"\x1b[\x1b[25~", {kF3}},                       // after a broken sequence
      {"\x1b\x1b" "A", {kEsc, kUp}},                   // Esc, then the sequence
      {"\x1b\x1b[25~", {alt_f_key(3)}},                // Alt with it: the decoder's own
      {"a\x1b[25~b\x1b" "A\x0a", {'a', kF3, 'b', kUp, kCtrlEnter}},
  };
  for (const Step& s : steps) {
    Codes got;
    for (const char* b = s.bytes; *b != '\0'; ++b) d.feed(static_cast<uint8_t>(*b), &got);
    d.flush(&got);
    EXPECT_EQ(names(got), names(s.keys)) << ::testing::PrintToString(s.bytes);
  }
}

// Random bytes must never crash the decoder nor produce a code outside the key set.
TEST(KeyDecoder, FuzzedBytesGiveOnlyKnownKeys) {
  std::mt19937 rng(1234);
  const std::string alphabet = "\x1b[O;~u0123456789:ABCDHFPQRSZMjkmabcd$^@?>";
  for (int round = 0; round < 2000; ++round) {
    KeyDecoder d(round % 7 != 0);
    Codes out;
    const int n = 1 + static_cast<int>(rng() % 64);
    for (int i = 0; i < n; ++i) {
      const uint8_t b = rng() % 3 == 0 ? static_cast<uint8_t>(rng()) : static_cast<uint8_t>(alphabet[rng() % alphabet.size()]);
      d.feed(b, &out);
      if (rng() % 16 == 0) d.flush(&out);
    }
    d.flush(&out);
    for (uint16_t c : out) ASSERT_TRUE(c == kBreakRequest || is_known_key(c)) << c << " round " << round;
  }
}

// A well-formed escape sequence, known or not, gives at most one key: none of its bytes
// is ever typed into a field.
TEST(KeyDecoder, FuzzedSequencesNeverTypeTheirBytes) {
  std::mt19937 rng(99);
  for (int round = 0; round < 5000; ++round) {
    std::string seq = rng() % 2 ? "\x1b[" : "\x1bO";
    if (rng() % 8 == 0) seq = "\x1b" + seq;
    const int params = static_cast<int>(rng() % 12);
    for (int i = 0; i < params; ++i) seq.push_back(static_cast<char>(0x30 + rng() % 16));
    // An intermediate byte; '$' ends rxvt's Shift keys ("ESC [ 8 $") and so is left out.
    if (rng() % 4 == 0) seq.push_back(static_cast<char>(" !\"#%&'()*+,-./"[rng() % 15]));
    seq.push_back(static_cast<char>(0x40 + rng() % 63));
    if (seq == "\x1b[200~" || seq == "\x1b\x1b[200~") continue;  // starts a paste
    const Codes out = decode_keys(seq);
    ASSERT_LE(out.size(), 1u) << ::testing::PrintToString(seq) << " gave " << names(out);
  }
}

}  // namespace
}  // namespace tagset::platform
