/*
 * Lists the sub-windows of a QMdiArea and activates, saves or closes the selected one. The list
 * rows and subWindowList() share one order: refill() writes the captions in that order, and
 * selected() turns the current row back into a window by its index. So the list has to be refilled
 * whenever a window goes or its caption changes, which is why saving and closing end in refill().
 * Activating ends the dialog instead.
 */
#include "windows_dialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/frame/commands/command_target.h"
#include "app/shell/frame/frame_ids.h"
#include "framework/handler_catch.h"

namespace veyra::shell {
namespace {

// windowTitle() still holds Qt's "[*]" placeholder, which is resolved here: "a.ziz[*]" is listed
// as "a.ziz*" when modified, otherwise as "a.ziz".
QString captionOf(const QMdiSubWindow* w) {
  QString title = w->windowTitle();
  return title.replace(QStringLiteral("[*]"), w->isWindowModified() ? QStringLiteral("*") : QString());
}

QPushButton* addButton(QDialogButtonBox* box, const QString& text, const char* name,
                       QDialogButtonBox::ButtonRole role) {
  QPushButton* b = box->addButton(text, role);
  b->setObjectName(QString::fromLatin1(name));
  // Dialog buttons are auto-default in Qt, so Enter would go to whichever has the focus; with that
  // off it stays with Activate.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

WindowsDialog::WindowsDialog(QMdiArea* area, QWidget* parent) : QDialog(parent), area_(area), list_(new QListWidget) {
  setObjectName(QStringLiteral("WindowsDialog"));
  setWindowTitle(tr("Windows"));
  list_->setObjectName(QStringLiteral("windows"));
  auto* box = new QDialogButtonBox(Qt::Vertical);
  QPushButton* activateButton = addButton(box, tr("&Activate"), "activate", QDialogButtonBox::ActionRole);
  activateButton->setDefault(true);
  connect(activateButton, &QPushButton::clicked, this, [this] { activate(); });
  connect(addButton(box, tr("&Save"), "save", QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
          [this] { save(); });
  connect(addButton(box, tr("&Close window"), "closeWindow", QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
          [this] { closeWindow(); });
  connect(addButton(box, tr("OK"), "ok", QDialogButtonBox::RejectRole), &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { activate(); });
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addWidget(box);
  refill();
}

void WindowsDialog::refill() {
  list_->clear();
  const QList<QMdiSubWindow*> windows = area_->subWindowList();
  for (QMdiSubWindow* w : windows) list_->addItem(captionOf(w));
  // indexOf() gives -1 without a current window; row -1 selects nothing, and selected() then
  // returns null.
  list_->setCurrentRow(int(windows.indexOf(area_->currentSubWindow())));
}

QMdiSubWindow* WindowsDialog::selected() const { return area_->subWindowList().value(list_->currentRow(), nullptr); }

void WindowsDialog::activate() {
  if (QMdiSubWindow* w = selected()) {
    area_->setActiveSubWindow(w);
    accept();
  }
}

// Save goes to the window's own stop on the road of commands, as the window's File Save.
void WindowsDialog::save() {
  QMdiSubWindow* w = selected();
  // The cast of a null window is null too, so one test covers both no selection and a window that
  // takes no commands.
  auto* target = dynamic_cast<CommandTarget*>(w);
  if (!target || !target->handlesCommand(cmd::FileSave)) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { target->onCommand(cmd::FileSave); });
  refill();
}

void WindowsDialog::closeWindow() {
  // A window may refuse to close, so the list is read anew instead of just losing the row.
  if (QMdiSubWindow* w = selected()) w->close();
  refill();
}

}  // namespace veyra::shell
