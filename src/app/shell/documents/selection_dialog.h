#pragma once
// The file selection of File Open until the common selection dialog comes: several files
// at once, joined with "|", and whether image files are to be combined into one design.
// A file whose name holds "|" cannot be handed on in the joined list and is refused.
#include <QString>
#include <QStringList>

namespace veyra::app {

struct OpenChoice {
  bool ok = false;  // the user confirmed
  QString names;    // the chosen files, joined with "|"
  unsigned int count = 0;
  bool combine = false;
};

// ok is false (and the refusal told with error 5020) when a name holds "|"; combining
// takes the files in name order.
OpenChoice chooseFiles(const QStringList& names, bool combine);
QStringList splitChosenNames(const QString& names);
// Shows the dialog in folder.
OpenChoice showMultiFileSB(const QString& folder);

}  // namespace veyra::app
