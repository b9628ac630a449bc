#pragma once
// The directory view control: a widget that is its own component (IDirectoryViewCtrl,
// IQVError), owned by its Qt parent. It collects design and image files for a later job:
// the tree shows one item per folder and the files below it, each file's tooltip its size,
// drop, resolution, design name and date. Files come through the file selection dialog (the
// folder button or the menu) and go by the menu, the trash or the host; no file on disk is
// ever touched.
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include "framework/interfaces/directory_view_ctrl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

class QMenu;
class QToolButton;

namespace veyra::widgets {
class CTreeCtrlCh;
}

namespace veyra::controls::directory_view {

// The menu's commands.
inline constexpr int kCmdAdd = 32829, kCmdRemoveAll = 32830, kCmdRemove = 32831;

// The information text of one file: its size, drop and resolution and, for a design, its
// design name and date; the text "Error" when nothing can be read from it.
QString fileInformation(const QString& path);

class CDirectoryViewCtrl : public QWidget, public ComEmbedded<CDirectoryViewCtrl, IDirectoryViewCtrl, CQVErrorImpl> {
 public:
  explicit CDirectoryViewCtrl(QWidget* parent = nullptr);
  ~CDirectoryViewCtrl() override;

  HRESULT SelectFile(const QString& u_strFile) override;
  HRESULT DeleteFile(const QString& u_strFile) override;

  // The add command: the file selection dialog, then the chosen files that exist.
  void addFiles();
  void runCommand(int command);
  // Adds paths as the dialog would have chosen them (tests and the add command).
  void addPaths(const QStringList& names);

  // For tests and the gallery.
  const QStringList& paths() const { return paths_; }
  const QStringList& informations() const { return infos_; }
  widgets::CTreeCtrlCh* tree() const { return tree_; }
  QToolButton* addButton() const { return addButton_; }
  int mode() const { return mode_; }
  void setMode(int mode);
  int rebuildCount() const { return rebuilds_; }
  static std::function<int(QMenu&, QPoint)> menuRunnerForTests;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void createChildren();
  void rebuildTree();
  void buildInformation();
  void takeBackFromTree();
  void removeFirst(const QString& path);
  void showEnabled();

  widgets::CTreeCtrlCh* tree_ = nullptr;
  QToolButton* addButton_ = nullptr;
  QString initialPath_;
  QStringList paths_, infos_;
  int mode_ = 0;
  int rebuilds_ = 0;
};

}  // namespace veyra::controls::directory_view
