#pragma once
// The option description an export filter gives for a file type: "checks#lists#", then each
// entry "0#label#value#" (a check box) or "1#label#index#count#item#..." (a list).
#include <QList>
#include <QString>
#include <QStringList>

namespace veyra::selection {

inline constexpr int kOptionRows = 5;  // check boxes and lists the save dialog can show

struct CheckOption {
  QString label;
  bool on = false;
};

struct ListOption {
  QString label;
  int index = 0;
  QStringList items;
};

struct ExportOptions {
  QList<CheckOption> checks;  // at most five; further ones are read past
  QList<ListOption> lists;
};

// An entry of another kind, a count that is no number or fields that run out end the
// reading: what was read before is kept.
ExportOptions parseExportOptions(const QString& description);

}  // namespace veyra::selection
