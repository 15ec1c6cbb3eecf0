// The small pictures of the calculator's buttons, drawn in code so they stay
// sharp at any scale; each icon carries its own grey picture for the disabled
// state.
#pragma once

#include <QIcon>

namespace accrua {

QIcon calculatePicture();  // beside the Calculate captions
QIcon previewPicture();    // the preview buttons: a magnifying glass over a page
QIcon printPicture();      // the print buttons: a printer

}  // namespace accrua
