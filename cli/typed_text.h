// Command-line words are UTF-8, as a terminal types them. The calculator's
// fields hand their texts to the core as UTF-8; the report's texts are
// single-byte Latin-1, as the window makes them from the purpose and date
// fields (QString::toLatin1, a character beyond Latin-1 becoming "?"). These
// turn typed words into either the way the window would, so the field
// options, --purpose and --date hold exactly what the same typing gives the
// window's fields.
#pragma once

#include <string>
#include <string_view>

namespace accrua::cli {

// The report text of a typed UTF-8 text; with upperCase, as the purpose field
// makes every letter a capital first (full case mapping, as QString::toUpper:
// "ß" gives "SS", "ı" "I", "ж" "Ж" and so "?"). A byte that is no UTF-8
// counts as one character that is not Latin-1.
std::string latin1FromTyped(std::string_view utf8, bool upperCase);

// The UTF-8 text a calculator field hands to the core after the typing; with
// upperCase, as the entry fields make letters capitals (the same mapping, for
// every code point: "ж" gives "Ж", "ΐ" three code points; the table is
// cli/upper_case_table.h). A byte that is no UTF-8 becomes U+FFFD, as
// QString::fromUtf8 makes it.
std::string utf8FromTyped(std::string_view utf8, bool upperCase);

// A Latin-1 text as UTF-8, for standard output and standard error.
std::string utf8FromLatin1(std::string_view latin1);
void appendUtf8FromLatin1(std::string& text, std::string_view latin1);

}  // namespace accrua::cli
