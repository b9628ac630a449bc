#pragma once
// The names of one lookup table of the system database: added, renamed and deleted, and one
// chosen (single selection: collection, printing processes, dyestuff group) or several
// (multiple selection: keywords). The caller reads the selection however the dialog closed.
#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace veyra::fileproperty {

enum class Lookup : int;

namespace ctl {
inline constexpr int EntryName = 228, SingleList = 224, MultipleList = 229, AddEntry = 225, RenameEntry = 226,
                     DeleteEntry = 227;
}  // namespace ctl

class CEntriesDialog final : public QDialog {
 public:
  // initial: one name, or in multiple selection names separated by ", ".
  CEntriesDialog(Lookup table, bool multiple, const QString& initial, QWidget* parent);
  const QStringList& selection() const { return selection_; }

 private:
  void fill();
  void selectionStep();
  void editStep();
  bool exists(const QString& t) const;
  void run(void (*change)(CEntriesDialog&));
  void add();
  void rename();
  void remove();

  Lookup table_;
  bool multiple_;
  QStringList selection_;
  QLineEdit* name_;
  QListWidget* list_;
  QPushButton *add_, *rename_, *delete_;
};

}  // namespace veyra::fileproperty
