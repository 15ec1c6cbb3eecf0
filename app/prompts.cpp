#include "app/prompts.h"

#include <cstdio>
#include <string>

namespace accrua {

void showFault(Prompts* prompts, QWidget* parent, std::string_view text, TextBytes bytes) {
  const std::string shown = withFullStop(text.empty() ? std::string(kUnknownFault) : std::string(text));
  if (!prompts) {
    std::fprintf(stderr, "%s\n", shown.c_str());
    return;
  }
  prompts->fault(parent, bytes == TextBytes::Latin1 ? QString::fromLatin1(shown.data(), qsizetype(shown.size()))
                                                    : QString::fromUtf8(shown.data(), qsizetype(shown.size())));
}

}  // namespace accrua
