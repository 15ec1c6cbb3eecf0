#include "app/prompts.h"

#include <string>

namespace accrua {

void showFault(Prompts& prompts, QWidget* parent, std::string_view text, TextBytes bytes) {
  const std::string shown = withFullStop(std::string(text));
  prompts.fault(parent, bytes == TextBytes::Latin1 ? QString::fromLatin1(shown.data(), qsizetype(shown.size()))
                                                   : QString::fromUtf8(shown.data(), qsizetype(shown.size())));
}

}  // namespace accrua
