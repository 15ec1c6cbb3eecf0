// Whether the reports can be drawn with readable text at all. Without any
// usable font (fontconfig finds nothing: the report faces' package is
// missing and nothing stands in), Qt still lays the pages out but draws
// every character as nothing or as a box, and says so nowhere. Shared by the
// window (one box at start) and accrua-cli's drawn outputs (a failure).
#pragma once

namespace accrua {

// What the user is told when the report faces resolve to no usable font.
inline constexpr const char* kNoUsableReportFont =
    "No usable font for the reports was found: install the package fonts-liberation2";

// Whether the report faces (the body's and the titles', as reportFont gives
// them) resolve to fonts that have glyphs for digits and letters. Needs a
// QGuiApplication.
bool reportFontsUsable();

}  // namespace accrua
