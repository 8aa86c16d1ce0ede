// KeyDecoder: turns the bytes a terminal sends into application key codes.
//
// Understands plain characters (UTF-8; where the locale is not UTF-8, UTF-8 where the
// bytes form it and Latin-1 where they do not; all mapped to code page 437), control bytes, xterm/vt/rxvt/Linux-console escape sequences
// with their modifier parameters, the kitty keyboard protocol (CSI code;mods u), xterm
// modifyOtherKeys (CSI 27;mods;code ~), Alt as an ESC prefix and bracketed paste (text
// only, at most 255 characters of it).
// Sequences it does not know, and keys that have no application code, produce nothing:
// a well-formed sequence never produces more than one key. The sequences of a terminal's
// own keys (from its terminfo entry) join a table that is looked up before all of this.
//
// A lone ESC cannot be told from the start of a sequence until more bytes arrive or none
// do: while pending() is true the caller waits a short time for more input and then
// calls flush(), which turns a lone ESC into Esc.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace tagset::platform {

// Stands in the output for Ctrl-C, which raises the break flag instead of being a key.
inline constexpr uint16_t kBreakRequest = 0xFFFF;

class KeyDecoder {
 public:
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  // Adds a key's sequence to the table: once it has arrived whole, it is `code`. A
  // sequence is taken once (the first code given for it stays) and only when it starts
  // with ESC and ends where the decoder sees its end (CSI ... final, SS3 x, ESC x); false
  // when it is not taken.
  bool add_sequence(std::string_view sequence, uint16_t code);

  void feed(uint8_t byte, std::vector<uint16_t>* out);
  void feed(std::string_view bytes, std::vector<uint16_t>* out) {
    for (char c : bytes) feed(static_cast<uint8_t>(c), out);
  }
  // True while bytes are held that more input may complete (an ESC, part of a sequence or
  // of a character). Never true inside a paste, which ends only with its end marker.
  bool pending() const;
  // No more input came in time: a lone ESC is Esc, ESC ESC is Esc twice, ESC O is Alt-O;
  // anything else held is dropped.
  void flush(std::vector<uint16_t>* out);
  bool in_paste() const { return state_ == State::kPaste; }
  // The terminal's answers to queries (CSI sequences with a private marker, as "?1u",
  // ">4;2m" or "?62;22c", without the CSI) that came since the last call; they are no
  // keys. A few are kept at most.
  std::vector<std::string> take_reports() { return std::exchange(reports_, {}); }

 private:
  enum class State : uint8_t { kGround, kEsc, kEscEsc, kCsi, kSs3, kLinuxF, kPaste };

  void step(uint8_t b, std::vector<uint16_t>* out);
  void ground(uint8_t b, std::vector<uint16_t>* out);
  void control(uint8_t b, std::vector<uint16_t>* out);
  void character(char32_t cp, std::vector<uint16_t>* out);
  void csi_final(uint8_t final_byte, std::vector<uint16_t>* out);
  void ss3_final(uint8_t final_byte, std::vector<uint16_t>* out);
  void paste(uint8_t b, std::vector<uint16_t>* out);
  void paste_content(uint8_t b, std::vector<uint16_t>* out);
  // A byte of text from 0x80 up, or one inside a character; true when `b` cut that
  // character short and has to be taken again as the start of what follows.
  bool text_byte(uint8_t b, std::vector<uint16_t>* out);
  // Outside a UTF-8 locale: the bytes held for a character that did not come, as Latin-1.
  void release_held(std::vector<uint16_t>* out);
  // Collects parameter bytes; overlong sequences are still read to their end, then dropped.
  void collect(uint8_t b);
  bool private_sequence() const;

  bool utf8_;
  State state_ = State::kGround;
  bool alt_prefix_ = false;     // the sequence came after an extra ESC (Alt held)
  bool drop_character_ = false; // Alt with a non-ASCII character: no code, swallow it
  bool overlong_ = false;
  std::string params_;
  cp437::Utf8Reader reader_;
  std::string held_;            // outside a UTF-8 locale: the bytes of the character so far
  size_t paste_match_ = 0;      // bytes of the paste end marker seen so far
  size_t pasted_ = 0;           // characters of the paste so far
  std::map<std::string, uint16_t, std::less<>> table_;  // the terminal's own key sequences
  std::string sequence_;        // the bytes of the escape sequence under way (with a table)
  std::vector<std::string> reports_;
};

// Decodes a whole byte string as if no more input followed (flushes at the end).
std::vector<uint16_t> decode_keys(std::string_view bytes, bool utf8 = true);

}  // namespace tagset::platform
