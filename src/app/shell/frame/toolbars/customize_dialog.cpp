/*
 * Edits the main frame's toolbars for as long as the dialog lives: the constructor turns the
 * frame's customisation on and the destructor turns it off. One page mirrors the frame's bars in a
 * checkable list whose items hold bar pointers; its handlers change the frame first and then
 * rebuild the list with refreshToolbars. The other page fills a list from the menu chosen beside
 * it and hands out command ids as drag data. The bar pointers are as fresh as the last rebuild, so
 * code that adds or removes bars elsewhere has to ask for one.
 */
#include "customize_dialog.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/help/help_desk.h"
#include "app/shell/frame/main_frame.h"
#include "framework/handler_catch.h"
#include "toolbar_customizer.h"

namespace veyra::shell {
namespace {

namespace customtext {
constexpr int Title = 61549, Toolbars = 61550, Commands = 61551, New = 61552, Rename = 61553, Delete = 61554,
              Reset = 61555, NewTitle = 61556, NewName = 61557, Others = 61558, Close = 61560, DefaultName = 61561;
}  // namespace customtext

// kBarRole holds an item's QToolBar pointer in the bar list, kCommandRole a command id in the
// command list.
constexpr int kBarRole = Qt::UserRole + 1;
constexpr int kCommandRole = Qt::UserRole + 2;

// The command list hands out the dragged command as a button payload.
class CommandList : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  // The view starts no drag when it gets a null pointer. A drag carries one command, the first
  // item's.
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
    return items.isEmpty() ? nullptr : buttonMimeData(items.first()->data(kCommandRole).toInt());
  }
  QStringList mimeTypes() const override { return {QLatin1String(kButtonMimeType)}; }
};

// Every entry of the popup and of its submenus that stands for a command.
void collectCommands(QMenu* menu, std::vector<QAction*>& out) {
  // Depth first, so a submenu's commands stand where the submenu does. An entry without data reads
  // as 0 and is left out.
  for (QAction* a : menu->actions()) {
    if (a->menu()) collectCommands(a->menu(), out);
    if (!a->isSeparator() && a->data().toInt() > 0 && CMainFrame::isButtonCommand(a->data().toInt())) out.push_back(a);
  }
}

QPushButton* button(int text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(textOf(text), parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

}  // namespace

CVeyraCustomizeSheet::CVeyraCustomizeSheet(CMainFrame* frame) : QDialog(frame, Qt::Tool), frame_(frame) {
  setObjectName(QStringLiteral("customize"));
  // Closing destroys the dialog, which is what runs the destructor and ends the customisation. The
  // dialog must therefore be made with new.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(textOf(customtext::Title));
  setHelpContext(this, kCustomiseHelpContext);
  auto* layout = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  pages->addTab(toolbarsPage(), textOf(customtext::Toolbars));
  pages->addTab(commandsPage(), textOf(customtext::Commands));
  layout->addWidget(pages);
  QPushButton* close = button(customtext::Close, "close", this);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  layout->addWidget(close, 0, Qt::AlignRight);
  // The customizer exists before the frame is told that customisation has begun.
  customizer_ = new ToolbarCustomizer(frame);
  frame_->OnCustomizeToolbar(true);
  resize(420, 360);
}

// The customisation ends with the dialog.
CVeyraCustomizeSheet::~CVeyraCustomizeSheet() {
  // The customizer goes first, so it is no longer there while the frame ends the customisation.
  delete customizer_;
  frame_->OnCustomizeToolbar(false);
}

QWidget* CVeyraCustomizeSheet::toolbarsPage() {
  auto* page = new QWidget;
  auto* row = new QHBoxLayout(page);
  bars_ = new QListWidget(page);
  bars_->setObjectName(QStringLiteral("toolbars"));
  row->addWidget(bars_, 1);
  auto* side = new QVBoxLayout;
  QPushButton* add = button(customtext::New, "new", page);
  rename_ = button(customtext::Rename, "rename", page);
  delete_ = button(customtext::Delete, "delete", page);
  reset_ = button(customtext::Reset, "reset", page);
  for (QPushButton* b : {add, rename_, delete_, reset_}) side->addWidget(b);
  side->addStretch();
  row->addLayout(side);
  // Turns a member handler into a slot that runs inside handlerGuard. The slot copies the member
  // pointer because it outlives this call.
  const auto guarded = [this](void (CVeyraCustomizeSheet::*f)()) {
    return [this, f] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { (this->*f)(); }); };
  };
  connect(add, &QPushButton::clicked, this, guarded(&CVeyraCustomizeSheet::onNew));
  connect(rename_, &QPushButton::clicked, this, guarded(&CVeyraCustomizeSheet::onRename));
  connect(delete_, &QPushButton::clicked, this, guarded(&CVeyraCustomizeSheet::onDelete));
  connect(reset_, &QPushButton::clicked, this, guarded(&CVeyraCustomizeSheet::onReset));
  connect(bars_, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
  // Fires on a change of any item data, not just the check mark, which is why refreshToolbars
  // blocks the list's signals.
  connect(bars_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    auto* bar = item->data(kBarRole).value<QToolBar*>();
    if (bar) bar->setVisible(item->checkState() == Qt::Checked);
  });
  // Has to follow the creation of the three buttons, since it ends in updateButtons, which uses
  // them.
  refreshToolbars();
  return page;
}

void CVeyraCustomizeSheet::refreshToolbars() {
  // Without the blocker, setData below would raise itemChanged while the new item still counts as
  // unchecked, and the handler would hide the bar. The blocked currentRowChanged is made up for by
  // the updateButtons call at the end.
  const QSignalBlocker quiet(bars_);
  const int row = bars_->currentRow();
  bars_->clear();
  for (QToolBar* bar : frame_->allToolBars()) {
    auto* item = new QListWidgetItem(bar->windowTitle(), bars_);
    item->setData(kBarRole, QVariant::fromValue(bar));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // isHidden gives the bar's own state; isVisible would also be false while the frame itself is
    // not shown.
    item->setCheckState(bar->isHidden() ? Qt::Unchecked : Qt::Checked);
  }
  // Keeps the selection by row, not by bar. With five bars and row 4 deleted, min(4, 3) selects
  // the new last row; with no selection, -1 stays -1.
  bars_->setCurrentRow(std::min(row, bars_->count() - 1));
  updateButtons();
}

QToolBar* CVeyraCustomizeSheet::selectedBar() const {
  const QListWidgetItem* item = bars_->currentItem();
  return item ? item->data(kBarRole).value<QToolBar*>() : nullptr;
}

void CVeyraCustomizeSheet::updateButtons() {
  QToolBar* bar = selectedBar();
  const bool user = bar && frame_->isUserToolBar(bar);
  rename_->setEnabled(user);
  delete_->setEnabled(user);
  // A negative resource number means there is nothing to reset to.
  reset_->setEnabled(bar && frame_->resourceOf(bar) >= 0);
}

void CVeyraCustomizeSheet::onNew() {
  bool ok = false;
  // With two user bars the suggested name carries the number 3. Cancel and a name of blanks both
  // leave everything as it is.
  const QString name =
      QInputDialog::getText(this, textOf(customtext::NewTitle), textOf(customtext::NewName), QLineEdit::Normal,
                            textOf(customtext::DefaultName).arg(frame_->userToolBars().size() + 1), &ok);
  if (!ok || name.trimmed().isEmpty()) return;
  if (!frame_->CreateUserToolbar(name.trimmed())) return;
  refreshToolbars();
  // Relies on allToolBars() listing the new bar last. The signals are unblocked again here, so a
  // change of row updates the buttons.
  bars_->setCurrentRow(bars_->count() - 1);
}

void CVeyraCustomizeSheet::onRename() {
  QToolBar* bar = selectedBar();
  if (!bar || !frame_->isUserToolBar(bar)) return;
  bool ok = false;
  // The button's text doubles as the title, without its mnemonic mark.
  const QString name = QInputDialog::getText(this, textOf(customtext::Rename).remove(u'&'), textOf(customtext::NewName),
                                             QLineEdit::Normal, bar->windowTitle(), &ok);
  if (!ok || name.trimmed().isEmpty()) return;
  bar->setWindowTitle(name.trimmed());
  refreshToolbars();
}

void CVeyraCustomizeSheet::onDelete() {
  // The rebuild follows at once, because the old item still holds the pointer of the bar just
  // deleted.
  if (QToolBar* bar = selectedBar(); bar && frame_->isUserToolBar(bar)) frame_->DeleteUserToolbar(bar);
  refreshToolbars();
}

void CVeyraCustomizeSheet::onReset() {
  if (QToolBar* bar = selectedBar()) frame_->ResetToolBar(bar);
  refreshToolbars();
}

// Categories: the menu-bar menus by their titles without "&", then "Others" with the boxes.
QWidget* CVeyraCustomizeSheet::commandsPage() {
  auto* page = new QWidget;
  auto* row = new QHBoxLayout(page);
  categories_ = new QListWidget(page);
  categories_->setObjectName(QStringLiteral("categories"));
  commands_ = new CommandList(page);
  commands_->setObjectName(QStringLiteral("commands"));
  commands_->setDragEnabled(true);
  commands_->setDragDropMode(QAbstractItemView::DragOnly);
  // After a move the view would remove the dragged row from the list; a copy leaves it there.
  commands_->setDefaultDropAction(Qt::CopyAction);
  row->addWidget(categories_, 2);
  row->addWidget(commands_, 3);
  for (QAction* title : frame_->menuBar()->actions())
    if (title->menu()) categories_->addItem(QString(title->text()).remove(u'&'));
  categories_->addItem(textOf(customtext::Others));
  // Connected before the first row is set, so that selecting it fills the command list, which must
  // exist by then.
  connect(categories_, &QListWidget::currentRowChanged, this, [this](int row) { fillCommands(row); });
  categories_->setCurrentRow(0);
  return page;
}

// Rows count just the titles that have a menu, the same rule commandsPage uses to add them; the
// two loops must stay alike. With nine such menus, index ends at 9, which is the row of "Others".
// Row -1, no selection, matches nothing and leaves the list empty.
void CVeyraCustomizeSheet::fillCommands(int category) {
  commands_->clear();
  std::vector<QAction*> entries;
  int index = 0;
  for (QAction* title : frame_->menuBar()->actions()) {
    if (!title->menu()) continue;
    if (index++ == category) collectCommands(title->menu(), entries);
  }
  for (QAction* a : entries) {
    auto* item = new QListWidgetItem(a->icon(), QString(a->text()).remove(u'&'), commands_);
    // The item takes copies of icon, text and id, so it does not depend on the menu entry
    // afterwards.
    item->setData(kCommandRole, a->data().toInt());
  }
  if (category == index) {
    // These two ids are added by hand and dragged like any other command, through the same role.
    for (const auto& [id, text] :
         {std::pair{cmd::ZoomCombo, text::ZoomLabel}, std::pair{cmd::ZoomModeCombo, text::ZoomModeLabel}}) {
      auto* item = new QListWidgetItem(textOf(text), commands_);
      item->setData(kCommandRole, id);
    }
  }
}

}  // namespace veyra::shell
