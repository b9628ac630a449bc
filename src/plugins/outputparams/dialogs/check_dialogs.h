#pragma once
// Two small read-only dialogs of the output parameters: which checks of two lists apply (each
// list a '#'-separated text, each entry chosen by its bit of a 64-bit mask), and the depth
// curve the flexo calibration gives a material, shown in a graph that cannot be edited.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "ui/dialogs/resizing_dialog.h"

class QPlainTextEdit;

namespace veyra::controls::graph {
class CGraphArea;
}

namespace veyra::outputparams {

// The entries of a '#'-separated list: the first separator is looked for from the second
// character on; none there makes the whole text, its '#'s removed, the only entry; otherwise
// every stretch before a separator is an entry (empty ones too) and the rest after the last
// one only when it is not empty.
QStringList splitChecks(const QString& list);
// The entries of list whose bit of mask is set, joined without a separator, "\n" made "\r\n".
QString selectedChecks(const QString& list, std::uint64_t mask);

class CCheckResultDialog : public dialogs::CVeyraCenteredDialog {
 public:
  CCheckResultDialog(const QString& firstList, std::uint64_t firstMask, const QString& secondList,
                     std::uint64_t secondMask, QWidget* parent);
  QString firstText() const { return first_; }
  QString secondText() const { return second_; }

 private:
  QString first_, second_;
};

// The warning lines of the output parameters in a read-only text box, closed with OK.
class CWarningListDlg : public dialogs::CVeyraCenteredResizingDialog {
 public:
  static constexpr int kTemplate = 205;
  CWarningListDlg(const QStringList& lines, QWidget* parent);
  QPlainTextEdit* text() const { return text_; }

 private:
  QPlainTextEdit* text_;
};

class CMaterialCurveDialog : public dialogs::CVeyraCenteredResizingDialog {
 public:
  // The values are copied: the caller keeps its own.
  CMaterialCurveDialog(short points, const unsigned short* values, short maximum, QWidget* parent);
  ~CMaterialCurveDialog() override;
  controls::graph::CGraphArea* graph() const { return graph_; }

 private:
  std::vector<unsigned short> values_;
  short maximum_;
  controls::graph::CGraphArea* graph_ = nullptr;
};

}  // namespace veyra::outputparams
