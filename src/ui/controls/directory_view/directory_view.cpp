// The directory view's children, its enabled look, its menu and the host's two methods.
#include "directory_view.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include "framework/handler_catch.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/fields/pic_button.h"
#include "ui/widgets/tree_ctrl_ch.h"

namespace veyra::controls::directory_view {

// Shows a list of files as a tree with an add button below it and a context menu. The lists paths_
// and infos_ hold the content. Commands change them first and then call rebuildTree() to bring the
// tree into line. The tree and the button do not exist until the first paint, so code that can run
// earlier tests tree_ before using it. User actions and mode changes are ignored while the control
// is disabled.
VEYRA_REGISTER_CONTROL(CDirectoryViewCtrl, CLSID_DirectoryViewCtrl, "Folgate.DirectoryViewCtrl.1",
                       "Folgate.DirectoryViewCtrl")

namespace {

constexpr int kStripHeight = 30, kButtonWidth = 24;

// The folder picture of the add button: a yellow open folder, grey when disabled.
QPixmap folderPicture(bool enabled) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  const QColor body = enabled ? QColor(240, 200, 60) : QColor(160, 160, 160);
  g.setPen(enabled ? QColor(120, 90, 0) : QColor(100, 100, 100));
  g.setBrush(body);
  g.drawRect(1, 4, 12, 9);
  g.drawRect(1, 2, 5, 2);
  g.setBrush(body.lighter(115));
  // The slanted front leaf is drawn last, in the lighter shade, over the back of the folder.
  g.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
  return p;
}

}  // namespace

// When set, this takes the place of menu.exec(), which would wait for a user, and its result is
// run as the chosen command.
std::function<int(QMenu&, QPoint)> CDirectoryViewCtrl::menuRunnerForTests;

CDirectoryViewCtrl::CDirectoryViewCtrl(QWidget* parent) : QWidget(parent) {
  resize(parent ? parent->size() : QSize(240, 300));
}

CDirectoryViewCtrl::~CDirectoryViewCtrl() {
  if (tree_) {
    // Runs while the items still exist, since clear() deletes them. A control that was never
    // painted has no tree to tidy.
    tree_->CleanItemData();
    tree_->clear();
  }
}

// The children come with the first paint and keep the places they got there.
void CDirectoryViewCtrl::paintEvent(QPaintEvent*) {
  if (!tree_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { createChildren(); });
}

void CDirectoryViewCtrl::createChildren() {
  // Taken once, at the first paint. There is no layout, so a later resize does not move the
  // children.
  const QRect r = rect();
  tree_ = new widgets::CTreeCtrlCh(this);
  tree_->setObjectName(QStringLiteral("107"));
  tree_->setHeaderHidden(true);
  tree_->setSortingEnabled(true);
  tree_->sortByColumn(0, Qt::AscendingOrder);
  tree_->setGeometry(r.left(), r.top(), r.width(), r.height() - kStripHeight);
  tree_->setItemRemovedHandler([this] {
    // The lists follow a removal in the tree only while the control is enabled.
    if (isEnabled()) takeBackFromTree();
  });
  auto* add = new fields::CPicButton(this);
  add->setObjectName(QStringLiteral("100"));
  add->SetBitmap(folderPicture(true));
  add->SetToolTip(QStringLiteral("browse"));
  // QRect's bottom() is the last row, not the height. With a height of 300 the button starts at
  // 299 - 30 + 4 = 273 and its 27 rows end on 299, the control's last row.
  add->setGeometry(r.left(), r.bottom() - kStripHeight + 4, kButtonWidth, kStripHeight - 3);
  QObject::connect(add, &QToolButton::clicked, this, [this] {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] {
      if (isEnabled()) addFiles();
    });
  });
  addButton_ = add;
  // The control may have been disabled before its first paint. This needs both tree_ and
  // addButton_, so it comes after they are set.
  showEnabled();
  tree_->show();
  add->show();
  rebuildTree();
}

void CDirectoryViewCtrl::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) showEnabled();
}

void CDirectoryViewCtrl::showEnabled() {
  // The enabled state can change before the children exist. createChildren() catches up on it.
  if (!tree_) return;
  const bool on = isEnabled();
  static_cast<fields::CPicButton*>(addButton_)->SetBitmap(folderPicture(on));
  QPalette p = tree_->palette();
  p.setColor(QPalette::Base, on ? QColor(Qt::white) : palette().color(QPalette::Button));
  tree_->setPalette(p);
  update();
}

void CDirectoryViewCtrl::setMode(int mode) {
  // A mode set while disabled is dropped, not remembered for later.
  if (!isEnabled() || mode == mode_) return;
  mode_ = mode;
  rebuildTree();
}

void CDirectoryViewCtrl::contextMenuEvent(QContextMenuEvent* e) {
  if (!isEnabled() || !tree_) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The event's position is relative to this control, but itemAt() expects the coordinates of
    // the tree's viewport.
    const QPoint inTree = tree_->viewport()->mapFrom(this, e->pos());
    QMenu menu(this);
    menu.addAction(QStringLiteral("Add files..."))->setData(kCmdAdd);
    QAction* all = menu.addAction(QStringLiteral("Remove all"));
    all->setData(kCmdRemoveAll);
    QAction* one = menu.addAction(QStringLiteral("Remove"));
    one->setData(kCmdRemove);
    // Makes the item under the mouse current, since runCommand() takes its target from the tree's
    // selection and not from the mouse.
    if (QTreeWidgetItem* item = tree_->itemAt(inTree))
      tree_->setCurrentItem(item);
    else
      one->setEnabled(false);
    if (paths_.isEmpty()) {
      one->setEnabled(false);
      all->setEnabled(false);
    }
    initialPath_.clear();
    // Stays 0 when the menu is closed without a choice. runCommand() is called even then and
    // rebuilds the tree.
    int command = 0;
    if (menuRunnerForTests) {
      command = menuRunnerForTests(menu, e->pos());
    } else if (QAction* chosen = menu.exec(e->globalPos())) {
      command = chosen->data().toInt();
    }
    runCommand(command);
  });
}

void CDirectoryViewCtrl::runCommand(int command) {
  QString folder, file;
  // Read before any change, because the rebuild at the end replaces what the selection refers to.
  if (tree_) tree_->GetSelectedItemData(folder, file);
  if (command == kCmdAdd) {
    // The path is set only for the length of this call, so the add button does not start from an
    // old selection.
    initialPath_ = folder + file;
    addFiles();
    initialPath_.clear();
  } else if (command == kCmdRemoveAll) {
    // Both lists are emptied together so that they keep describing the same files.
    paths_.clear();
    infos_.clear();
  } else if (command == kCmdRemove && !file.isEmpty()) {
    // Reached only with a file name, so Remove on a folder changes nothing in the lists.
    removeFirst(folder + file);
  }
  rebuildTree();
}

HRESULT CDirectoryViewCtrl::SelectFile(const QString& u_strFile) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!tree_) return;
    const qsizetype slash = u_strFile.lastIndexOf(QLatin1Char('/'));
    // The folder keeps its closing slash: "/a/b.tif" gives "/a/" and "b.tif". Without a slash
    // lastIndexOf() gives -1, so the folder is empty and the whole text is the file name.
    tree_->SelectChildItemData(u_strFile.left(slash + 1), u_strFile.mid(slash + 1));
  });
  return S_OK;
}

HRESULT CDirectoryViewCtrl::DeleteFile(const QString& u_strFile) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The path must match an entry exactly. An unknown one leaves the tree untouched, and the
    // caller gets S_OK either way.
    if (!paths_.contains(u_strFile)) return;
    removeFirst(u_strFile);
    rebuildTree();
  });
  return S_OK;
}

}  // namespace veyra::controls::directory_view
