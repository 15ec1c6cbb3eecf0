// The tool's typing against the window's own toolkit: every code point, and
// mixed texts, made capitals by accrua-cli (no Qt) and by QString::toUpper as
// the window's text fields do, then to UTF-8 and to the report's Latin-1.
#include <gtest/gtest.h>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <cstddef>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/typed_text.h"

namespace accrua::cli {
namespace {

// cp in UTF-8's form, a surrogate too (three bytes that are no UTF-8, as a
// terminal could still hand them over).
std::string encoded(char32_t cp) {
  if (cp >= 0xD800 && cp <= 0xDFFF) {
    return {'\xED', static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
  }
  return QString::fromUcs4(&cp, 1).toStdString();
}

std::string hex(const std::string& bytes) {
  std::ostringstream out;
  out << std::hex;
  for (const unsigned char b : bytes) out << (out.tellp() > 0 ? " " : "") << static_cast<unsigned>(b);
  return out.str();
}

// What the window's field makes of the typed bytes: its text in capitals (or
// as typed), then as the core reads it (UTF-8) and as the report holds it.
struct WindowTexts {
  std::string utf8;
  std::string latin1;
};

WindowTexts windowTexts(const std::string& typed, bool upperCase) {
  // The typed characters as the field receives them: a leading U+FEFF is a
  // character typed like any other (QString::fromUtf8 would drop it as a
  // byte order mark), and each byte that is no UTF-8 is U+FFFD.
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString text = decoder(QByteArrayView(typed.data(), static_cast<qsizetype>(typed.size())));
  if (upperCase) text = text.toUpper();
  return {text.toStdString(), text.toLatin1().toStdString()};
}

// The differences between the tool and the window for one typed text, empty
// when there are none.
std::string differences(const std::string& typed) {
  std::string found;
  for (const bool upperCase : {true, false}) {
    const WindowTexts window = windowTexts(typed, upperCase);
    const std::string utf8 = utf8FromTyped(typed, upperCase);
    const std::string latin1 = latin1FromTyped(typed, upperCase);
    const std::string how = upperCase ? " (capitals)" : " (as typed)";
    if (utf8 != window.utf8) found += "UTF-8" + how + ": tool " + hex(utf8) + ", window " + hex(window.utf8) + "; ";
    if (latin1 != window.latin1) {
      found += "Latin-1" + how + ": tool " + hex(latin1) + ", window " + hex(window.latin1) + "; ";
    }
  }
  return found;
}

TEST(TypedTextAgainstQt, EveryCodePointAsTheWindowsFieldsMakeIt) {
  std::size_t mismatches = 0;
  std::string shown;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    const std::string typed = encoded(cp);
    const std::string found = differences(typed);
    if (found.empty()) continue;
    if (++mismatches <= 12) shown += "\n  U+" + QString::number(cp, 16).toUpper().toStdString() + ": " + found;
  }
  EXPECT_EQ(mismatches, 0u) << "code points the tool types differently from the window, the first ones:" << shown;
}

TEST(TypedTextAgainstQt, MixedTextsAsTheWindowsFieldsMakeThem) {
  std::vector<std::string> texts = {
      "straße ﬃ ŉ ǰ ẖ ΐ ΰ և ﬓ",                                         // capitals longer than the letter
      "ǆǅǄ ǈ ǋ ᾳ ᾼ ῳ ͅ",                                                 // title case letters and the iota subscript
      "ж жу Ꭰꭰ ა ⓐ ⅰ 𐐨 𐓘 𞤢 𑣀 𖹠 ꙁ ȿ ɐ",  // Cyrillic, Cherokee, Georgian, circled,
                                                                        // numerals, astral scripts
      "ℊ ℎ ⅎ ſ ı i µ ÿ ς σ ÷ ×",                                        // letterlike symbols and the Latin-1 odd ones
      "1\xff\xe2\x82x\xed\xa0\x80\xf4\x90\x80\x80\xc0\xaf",             // bytes that are no UTF-8 between letters
      "€5 ж 6,5 % 1e3 \xf0\x9d\x92\x9c\xf0\x9f\x92\xb0 a\u0301",        // a combining mark after its letter
  };
  // Every code point whose capital differs, in one text.
  std::string allCased;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string typed = encoded(cp);
    if (windowTexts(typed, true).utf8 != typed) allCased += typed;
  }
  ASSERT_GT(allCased.size(), 1000u);
  texts.push_back(allCased);
  // And random texts of letters, marks, other characters and broken bytes.
  std::mt19937 random(20240315);
  const std::vector<std::string> broken = {"\x80", "\xff", "\xe2\x82", "\xed\xb0\x80", "\xc1\xbf"};
  for (int n = 0; n < 2000; ++n) {
    std::string text;
    const int length = static_cast<int>(random() % 12) + 1;
    for (int k = 0; k < length; ++k) {
      switch (random() % 4) {
        case 0: text += encoded(static_cast<char32_t>(random() % 0x80)); break;
        case 1: text += encoded(static_cast<char32_t>(random() % 0x2000)); break;
        case 2: text += encoded(static_cast<char32_t>(random() % 0x110000)); break;
        default: text += broken[random() % broken.size()]; break;
      }
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const std::string found = differences(text);
    EXPECT_TRUE(found.empty()) << hex(text) << ": " << found;
  }

  // The window's field makes the whole text capitals again at each typed
  // character; capitals stay capitals, so that is the one toUpper above.
  for (std::size_t n = 0; n < 6; ++n) {
    const QString whole = QString::fromStdString(texts[n]);
    QString typed;
    for (const char32_t cp : whole.toUcs4()) typed = (typed + QString::fromUcs4(&cp, 1)).toUpper();
    EXPECT_EQ(typed.toStdString(), whole.toUpper().toStdString()) << texts[n];
  }
}

}  // namespace
}  // namespace accrua::cli
