#include "schema/code_page_text.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/cp437.h"

namespace tagset::schema {

namespace {

namespace cp = platform::cp437;

// After a script's own romanisation: whatever else is left to Latin, then the accents
// off and the last letters to ASCII, so that a romanised word reads the same on every
// label.
constexpr const char* kToPlainLatin = "; Any-Latin; NFD; [:Nonspacing Mark:] Remove; NFC; Latin-ASCII";

// The transliterators, made once (ICU builds them from its rules, which takes a while)
// and used under a lock.
class Transliterators {
 public:
  static Transliterators& get() {
    static Transliterators t;
    return t;
  }
  // `text` of one script in plain Latin letters.
  icu::UnicodeString romanised(const icu::UnicodeString& text, UScriptCode script) {
    std::lock_guard<std::mutex> hold(lock_);
    icu::Transliterator* t = any_.get();
    if (script == USCRIPT_GREEK) {
      t = greek_.get();
    } else if (script == USCRIPT_CYRILLIC) {
      t = ukrainian_letters(text) ? ukrainian_.get() : russian_.get();
    }
    return run(t, text);
  }
  // One Latin or common character (with its marks) that the code page lacks.
  icu::UnicodeString plain(const icu::UnicodeString& text) {
    std::lock_guard<std::mutex> hold(lock_);
    return run(ascii_.get(), text);
  }

 private:
  Transliterators()
      : greek_(make(std::string("Greek-Latin/UNGEGN") + kToPlainLatin)),
        russian_(make(std::string("Russian-Latin/BGN") + kToPlainLatin)),
        ukrainian_(make(std::string("Ukrainian-Latin/BGN") + kToPlainLatin)),
        any_(make(std::string("Any-Latin") + kToPlainLatin)),
        ascii_(make("NFD; Latin-ASCII; NFC")) {}

  static std::unique_ptr<icu::Transliterator> make(const std::string& id) {
    UErrorCode e = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD, e));
    if (U_FAILURE(e)) t.reset();
    return t;
  }
  static icu::UnicodeString run(icu::Transliterator* t, icu::UnicodeString text) {
    if (t != nullptr) t->transliterate(text);
    return text;
  }
  // Letters that Ukrainian writes and Russian does not.
  static bool ukrainian_letters(const icu::UnicodeString& text) {
    for (UChar c : {u'\u0404', u'\u0454', u'\u0406', u'\u0456', u'\u0407', u'\u0457', u'\u0490', u'\u0491'})
      if (text.indexOf(c) >= 0) return true;
    return false;
  }

  std::mutex lock_;
  std::unique_ptr<icu::Transliterator> greek_, russian_, ukrainian_, any_, ascii_;
};

bool valid_utf8(std::string_view text) {
  cp::Utf8Reader reader;
  for (char ch : text) {
    char32_t c = 0;
    const int r = reader.feed(static_cast<uint8_t>(ch), &c);
    if (r == cp::Utf8Reader::kDropped || r == cp::Utf8Reader::kBroken) return false;
  }
  return !reader.in_character();
}

// A letter of a script other than Latin (Greek, Cyrillic, Hebrew, Han, ...).
bool other_script(UChar32 c) {
  UErrorCode e = U_ZERO_ERROR;
  const UScriptCode s = uscript_getScript(c, &e);
  return U_SUCCESS(e) && s != USCRIPT_LATIN && s != USCRIPT_COMMON && s != USCRIPT_INHERITED;
}

UScriptCode script_of(UChar32 c) {
  UErrorCode e = U_ZERO_ERROR;
  return uscript_getScript(c, &e);
}

bool combining(UChar32 c) { return u_getCombiningClass(c) != 0 || u_charType(c) == U_NON_SPACING_MARK; }

// Invisible characters that carry nothing onto a label.
bool invisible(UChar32 c) {
  return c == 0x00AD || c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 || c == 0xFEFF;
}

}  // namespace

std::string code_point_name(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

CodePageText to_code_page(std::string_view utf8) {
  CodePageText out;
  if (!valid_utf8(utf8)) {
    out.broken = true;
    return out;
  }
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  if (!ascii) {
    UErrorCode e = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(e);
    if (U_SUCCESS(e)) text = nfc->normalize(text, e);
  }
  auto miss = [&](char32_t c) {
    if (std::find(out.missing.begin(), out.missing.end(), c) == out.missing.end()) out.missing.push_back(c);
  };
  // Appends what `part` gives, character by character.
  auto put = [&](const icu::UnicodeString& part) {
    for (int32_t k = 0; k < part.length();) {
      const UChar32 c = part.char32At(k);
      k += U16_LENGTH(c);
      const int b = cp::from_unicode(static_cast<char32_t>(c));
      if (b >= 0) {
        out.text.push_back(static_cast<char>(b));
      } else if (!combining(c)) {
        miss(static_cast<char32_t>(c));
      }
    }
  };
  for (int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    const int32_t next = i + U16_LENGTH(c);
    if (c == '\n' || c == '\r') {
      out.line_break = true;
      i = next;
      continue;
    }
    if (other_script(c)) {
      // The whole word of that script (with its marks) at once: a romanisation reads
      // letters in their context.
      const UScriptCode script = script_of(c);
      int32_t end = next;
      while (end < text.length()) {
        const UChar32 d = text.char32At(end);
        if (script_of(d) != script && script_of(d) != USCRIPT_INHERITED) break;
        end += U16_LENGTH(d);
      }
      put(Transliterators::get().romanised(text.tempSubStringBetween(i, end), script));
      out.changed = true;
      i = end;
      continue;
    }
    if (cp::from_unicode(static_cast<char32_t>(c)) >= 0 && c != 0x00A0) {
      out.text.push_back(static_cast<char>(cp::from_unicode(static_cast<char32_t>(c))));
      i = next;
      continue;
    }
    out.changed = true;
    if (u_charType(c) == U_SPACE_SEPARATOR || c == '\t') {
      out.text.push_back(' ');
      i = next;
      continue;
    }
    if (invisible(c)) {
      i = next;
      continue;
    }
    // A Latin letter or sign (with the marks NFC could not fold into it).
    int32_t end = next;
    while (end < text.length() && combining(text.char32At(end))) end += U16_LENGTH(text.char32At(end));
    put(Transliterators::get().plain(text.tempSubStringBetween(i, end)));
    i = end;
  }
  return out;
}

}  // namespace tagset::schema
