// The small pictures of the program's buttons, drawn in code so they stay
// sharp at any scale and cost no icon theme lookup or image decoding when a
// window opens; each icon carries its own grey picture for the disabled
// state.
#pragma once

#include <QIcon>

namespace accrua {

QIcon calculatePicture();  // beside the Calculate captions
QIcon previewPicture();    // the preview buttons: a magnifying glass over a page
QIcon printPicture();      // the print buttons: a printer
QIcon okPicture();         // the OK and Close buttons: a green tick
QIcon cancelPicture();     // the Exit and Cancel buttons: a red cross

// The program's icon, in the sizes rendered from its SVG at build time.
QIcon programIcon();

}  // namespace accrua
