#include "app/prompts.h"

#include <cstdio>
#include <string>

namespace accrua {

namespace {

// The fault's text as shown: kUnknownFault for none, and a full stop at the
// end. On standard error as it is when there are no prompts.
void show(Prompts* prompts, QWidget* parent, std::string_view text, QString (*decoded)(const char*, qsizetype)) {
  const std::string shown = withFullStop(text.empty() ? std::string(kUnknownFault) : std::string(text));
  if (!prompts) {
    std::fprintf(stderr, "%s\n", shown.c_str());
    return;
  }
  prompts->fault(parent, decoded(shown.data(), qsizetype(shown.size())));
}

}  // namespace

void showFault(Prompts* prompts, QWidget* parent, std::string_view text) {
  show(prompts, parent, text, [](const char* s, qsizetype n) { return QString::fromUtf8(s, n); });
}

void showFault(Prompts* prompts, QWidget* parent, Latin1Text text) {
  show(prompts, parent, text.bytes, [](const char* s, qsizetype n) { return QString::fromLatin1(s, n); });
}

}  // namespace accrua
