#pragma once
// The design file dialog: Qt's widget file dialog with the system's own file types, its
// pages beside the list (open with overview), the import options combine, rotate and invert
// remembered per extension, the save options of the chosen export type (save), its place and
// view mode kept in the profile, and OK held back while the selection cannot be used.
#include <QFileDialog>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <optional>

#include "ui/selection/file_preview.h"
#include "ui/selection/file_types.h"

class QCheckBox;
class QPushButton;

namespace veyra::selection {

class PreviewPages;
class SaveOptions;

struct FileDialogSetup {
  bool open = true;
  bool withOverview = false;
  QString defaultExtension;
  QString initialName;
  unsigned long flags = 0;  // OFN_ALLOWMULTISELECT and OFN_OVERWRITEPROMPT count
  QWidget* parent = nullptr;
  bool rememberSize = false;
  bool resizable = true;
  QString initialFolder;  // the last used folder (or the design folder) when empty
  QString title;          // the dialog's own when empty
  bool ownFilterText = false;
  QString filterText;  // taken when ownFilterText is set
};

class CVeyraFileDialog : public QFileDialog {
 public:
  explicit CVeyraFileDialog(const FileDialogSetup& setup);
  ~CVeyraFileDialog() override;

  void setRequirements(const Requirements& r) { requirements_ = r; }
  void setDesignMaker(DesignMaker make) { makeDesign_ = std::move(make); }

  const QList<selection::FileType>& fileTypes() const { return types_; }
  // 1-based; selecting runs the type change as a user's choice does.
  int typeIndex() const;
  void selectTypeIndex(int position);
  QString typePattern() const { return patternAt(types_, typeIndex()); }

  bool combine() const;
  bool rotate() const;
  bool invert() const;
  SaveOptions* saveOptions() const { return saveOptions_; }
  PreviewPages* pages() const { return pages_; }
  QCheckBox* combineBox() const { return combine_; }
  QCheckBox* rotateBox() const { return rotate_; }
  QCheckBox* invertBox() const { return invert_; }

  // The dialog's folder and the text of its name field; the initial name when that is empty.
  QString currentPath() const;
  // The names the name field holds, as the dialog will give them.
  QStringList currentNames() const;
  // What the one-second poll does; public so that a test need not wait for it.
  void pollSelection();
  bool okAllowed() const { return okAllowed_; }
  QPushButton* okButton() const;

 public:
  // OK: refused while the selection cannot be used.
  void accept() override;

 protected:
  bool event(QEvent* e) override;
  void done(int result) override;
  void showEvent(QShowEvent* e) override;

 private:
  void addImportOptions();
  void addSaveOptions();
  void placeFromProfile();
  void checkFramePlace();
  void storeToProfile(bool accepted);
  void onNameChange();
  void onFolderChange();
  void onTypeChange();
  void readStoredOptions(const QString& path);
  void storeOptions();
  void enableOptions(const QStringList& names);
  bool loadPreview(const QString& name);
  void completeSaveName();
  void setOkAllowed(bool allowed);
  void applyOkState();

  FileDialogSetup setup_;
  QList<selection::FileType> types_;
  Requirements requirements_;
  DesignMaker makeDesign_ = standardDesignMaker();
  PreviewPages* pages_ = nullptr;
  SaveOptions* saveOptions_ = nullptr;
  QCheckBox *combine_ = nullptr, *rotate_ = nullptr, *invert_ = nullptr;
  bool keptInvert_ = false;
  QString lastExtension_, lastPolled_;
  bool okAllowed_ = true;
  bool placed_ = false;
  // The frame's place from the profile, until the dialog is seen framed.
  std::optional<QPoint> placeAsked_;
  int unframedPaints_ = 0;
  static constexpr int kUnframedPaints = 20;
  QTimer poll_;
};

}  // namespace veyra::selection
