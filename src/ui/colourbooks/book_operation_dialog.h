#pragma once
// The colour-book list: create, open, rename in place, duplicate, delete, import and export
// colour books. Book-level operations go through the colour-view manager, so that open
// windows follow them; imports and exports go to the database. Modeless, kept by the manager.
#include <QString>
#include <functional>
#include <optional>

#include "framework/interfaces/color_view_manager.h"
#include "platform/com_ptr.h"
#include "ui/dialogs/resizing_dialog.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace veyra::swatchery {

class CColorBookOperationDialog : public dialogs::CVeyraCenteredResizingDialog {
 public:
  CColorBookOperationDialog(IColorViewManager* manager, QWidget* parent);

  QString GetDialogProfileEntry() const override { return QStringLiteral("WindowPlacement\\ColorBookOperationDialog"); }

  // The file selection; tests give their own (paths joined by "|", empty for Cancel).
  using FileChooser = std::function<QString(bool open)>;
  void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
  // The name-entry prompt; tests give their own (null for Cancel).
  using NamePrompt = std::function<std::optional<QString>(const QString& initial)>;
  void setNamePrompt(NamePrompt prompt) { prompt_ = std::move(prompt); }

  void refreshList();
  void nameChanged();
  void selectionChanged();
  void itemClicked(QListWidgetItem* item);
  void newBook();
  void openBooks();
  void deleteBooks();
  void duplicateBook();
  void renameFinished(int row);
  void importBooks();
  void exportBooks();

  QListWidget* list() const { return list_; }
  QLineEdit* nameField() const { return name_; }
  QPushButton* button(int id) const;
  // The stored names of the selected items, in list order.
  QStringList selectedNames() const;

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override;

 private:
  void setButtons(bool newOn, bool othersOn);
  void writeName(const QString& name);
  std::optional<QString> askName(const QString& initial);
  QString choose(bool open);
  void importText(const QString& path, QString& resultName, bool& stop);
  void importXml(const QString& path);

  ComPtr<IColorViewManager> manager_;
  QListWidget* list_ = nullptr;
  QLineEdit* name_ = nullptr;
  bool guard_ = false;
  int lastClicked_ = -1;
  QString oldName_;
  int renaming_ = -1;
  bool emptyNoteShown_ = false;
  FileChooser chooser_;
  NamePrompt prompt_;
};

}  // namespace veyra::swatchery
