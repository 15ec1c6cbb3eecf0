// The named parts of the loan information dialog and the preview window, found
// by their objectNames (the component names), as a test reaches them: the
// windows themselves keep them to themselves.
#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "app/LoanInfo.h"
#include "app/Preview.h"
#include "app/date_edit.h"

namespace accrua::test {

template <class T>
T* partOf(const QObject& window, const char* name) {
  T* part = window.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(part, nullptr) << name;
  return part;
}

struct LoanInfoParts {
  explicit LoanInfoParts(const TForm_LoanInfo& d)
      : Label1(partOf<QLabel>(d, "Label1")),
        Edit_Purpose(partOf<QLineEdit>(d, "Edit_Purpose")),
        Label2(partOf<QLabel>(d, "Label2")),
        MaskEdit_Date(partOf<DateEdit>(d, "MaskEdit_Date")),
        BitBtn_Ok(partOf<QPushButton>(d, "BitBtn_Ok")),
        BitBtn_Cancel(partOf<QPushButton>(d, "BitBtn_Cancel")) {}
  QLabel* Label1;
  QLineEdit* Edit_Purpose;
  QLabel* Label2;
  DateEdit* MaskEdit_Date;
  QPushButton* BitBtn_Ok;
  QPushButton* BitBtn_Cancel;
};

struct PreviewParts {
  explicit PreviewParts(const TForm_Preview& w)
      : Panel_Ok(partOf<QLabel>(w, "Panel_Ok")),
        BitBtn_PreviewPrint(partOf<QPushButton>(w, "BitBtn_PreviewPrint")),
        BitBtn_Ok(partOf<QPushButton>(w, "BitBtn_Ok")),
        RichEdit_Preview(partOf<QTextEdit>(w, "RichEdit_Preview")) {}
  QLabel* Panel_Ok;
  QPushButton* BitBtn_PreviewPrint;
  QPushButton* BitBtn_Ok;
  QTextEdit* RichEdit_Preview;
};

inline LoanInfoParts partsOf(const TForm_LoanInfo& d) { return LoanInfoParts(d); }
inline PreviewParts partsOf(const TForm_Preview& w) { return PreviewParts(w); }

}  // namespace accrua::test
