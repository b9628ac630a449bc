// The host's edit dialog.
#include "edit_host_dialog.h"

#include <QAbstractSpinBox>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/handler_catch.h"
#include "plugins/edit/edithost/edit_host_module.h"

namespace veyra::edithost {

namespace {

constexpr int kHostDialogTemplate = 4116;
constexpr int kParametersTitle = 105, kDrawingColourText = 107, kNoPictureText = 108;

// Letters and digits carry their Windows key codes in Qt too; other keys are not asked for.
unsigned int windowsKeyOf(const QKeyEvent& e) {
  const int k = e.key();
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return static_cast<unsigned int>(k);
  return 0;
}

// A widget that takes typed text: its keys are its own (Ctrl+A selects its text, Ctrl+Z
// undoes its typing), never the tool's or the frame's.
bool takesText(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTextEdit*>(w) ||
        qobject_cast<QPlainTextEdit*>(w))
      return true;
    if (w->isWindow()) break;
  }
  return false;
}

// Edit Undo's and Redo's keys in a field with nothing of its own to undo or redo: the frame's.
bool fieldLeavesEditKey(QWidget* w, const QKeyEvent& k) {
  auto* edit = qobject_cast<QLineEdit*>(w);
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(w); !edit && spin) edit = spin->findChild<QLineEdit*>();
  if (!edit) return false;
  const QKeySequence key(k.keyCombination());
  const bool undo = k.matches(QKeySequence::Undo) || key == QKeySequence(QStringLiteral("Alt+Backspace"));
  const bool redo = k.matches(QKeySequence::Redo) || key == QKeySequence(QStringLiteral("Ctrl+Y")) ||
                    key == QKeySequence(QStringLiteral("Ctrl+Shift+Z"));
  return (undo && !edit->isUndoAvailable()) || (redo && !edit->isRedoAvailable());
}

// The frame's enabled action whose short-cut the key is (Edit Undo for Ctrl+Z and so on), as
// the frame's accelerators would take it; null when none is.
QAction* frameActionFor(const QWidget* dialog, const QKeyEvent& k) {
  if (!(k.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return nullptr;
  const QKeySequence key(k.keyCombination());
  QWidget* frame = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
  if (!qobject_cast<QMainWindow*>(frame)) {
    frame = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<QMainWindow*>(top) && top->isVisible()) frame = top;
  }
  if (!frame) return nullptr;
  for (QAction* a : frame->findChildren<QAction*>())
    if (a->isEnabled() && a->shortcuts().contains(key)) return a;
  return nullptr;
}

}  // namespace

CEditHostDialog::CEditHostDialog(CEditHostModule* host)
    : CVeyraCenteredPlugInDlg(host, static_cast<IVeyraCommand*>(host), kHostDialogTemplate, 0),
      host_(host),
      bar_(new QToolBar(body())),
      group_(new QActionGroup(this)),
      tabs_(new QTabWidget(body())),
      parameters_(new QWidget),
      parameterText_(new QLabel(parameters_)),
      colour_(new QToolButton(bar_)) {
  setWindowTitle(tr("Vector editing"));
  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar_);
  layout->addWidget(tabs_);
  group_->setExclusive(true);
  for (const EditTool& tool : host->tools()) {
    QAction* a = bar_->addAction(QIcon(QPixmap::fromImage(tool.icon)), QString(tool.menuName).remove(u'&'));
    a->setToolTip(tool.toolTip);
    a->setCheckable(true);
    a->setData(tool.moduleNr);
    group_->addAction(a);
    const int nr = tool.moduleNr;
    connect(a, &QAction::triggered, this,
            [this, nr] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { host_->ActivateTool(nr); }); });
  }
  (new QVBoxLayout(parameters_))->addWidget(parameterText_);
  // The drawing colour ends the tool bar (a page row would make every tool's page taller).
  bar_->addSeparator();
  colour_->setObjectName(QStringLiteral("drawingColour"));
  colour_->setText(QString(hostText(kDrawingColourText)).remove(u'&'));
  bar_->addWidget(colour_);
  connect(colour_, &QToolButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { host_->ChooseDrawingColour(); }); });
  parameters_->setObjectName(QStringLiteral("parameters"));
  tabs_->addTab(parameters_, hostText(kParametersTitle));
  qApp->installEventFilter(this);
  OnInitDialog();
}

CEditHostDialog::~CEditHostDialog() { qApp->removeEventFilter(this); }

void CEditHostDialog::addPage(QWidget* page, const QString& title) {
  tabs_->insertTab(tabs_->count() - 1, page, title);
  tabs_->setCurrentWidget(page);
}

void CEditHostDialog::removePage(QWidget* page) {
  if (const int at = tabs_->indexOf(page); at >= 0) tabs_->removeTab(at);
  page->setParent(nullptr);  // the tool owns its page
}

void CEditHostDialog::setParameters(const QString& text) { parameterText_->setText(text); }

void CEditHostDialog::showDrawingColour(bool picture, unsigned int trc) {
  colour_->setEnabled(picture);
  colour_->setToolTip(picture ? QString(hostText(kDrawingColourText)).remove(u'&') : hostText(kNoPictureText));
  QPixmap swatch(14, 14);
  swatch.fill(picture ? QColor::fromRgb(trc & 0xFFFFFFu) : QColor(Qt::transparent));
  colour_->setIcon(QIcon(swatch));
}

void CEditHostDialog::markActive(int moduleNr) {
  for (QAction* a : group_->actions()) a->setChecked(a->data().toInt() == moduleNr);
}

// Ctrl+A with a tool that does not select: no shortcut of the program takes it, and its press
// turns to the transformer, which selects all.
bool CEditHostDialog::ownsSelectAll(QEvent* e) {
  e->accept();
  if (e->type() == QEvent::ShortcutOverride) return true;
  bool taken = false;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { taken = host_->selectAllWithTransformer(); });
  return taken;
}

bool CEditHostDialog::eventFilter(QObject* watched, QEvent* e) {
  const bool key = e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!key || !widget || (widget != this && !isAncestorOf(widget)))
    return CVeyraCenteredPlugInDlg::eventFilter(watched, e);
  const auto& k = static_cast<const QKeyEvent&>(*e);
  if (takesText(widget) && !fieldLeavesEditKey(widget, k)) return CVeyraCenteredPlugInDlg::eventFilter(watched, e);
  const bool ctrl = k.modifiers() & Qt::ControlModifier, alt = k.modifiers() & Qt::AltModifier;
  const unsigned int vk = windowsKeyOf(k);
  // Ctrl+A selects all whatever tool is chosen: the transformer takes over.
  if (vk == 'A' && ctrl && !alt && !host_->WantsHotKey(vk, ctrl, alt) && ownsSelectAll(e)) return true;
  if (!vk || !host_->WantsHotKey(vk, ctrl, alt)) {
    // Keys the dialog and its tool leave alone go to the frame's accelerators (Edit Undo and
    // Redo above all), which do not see keys of this window otherwise.
    QAction* frameAction = frameActionFor(this, k);
    if (!frameAction) return CVeyraCenteredPlugInDlg::eventFilter(watched, e);
    e->accept();
    if (e->type() == QEvent::KeyPress) frameAction->trigger();
    return true;
  }
  if (e->type() == QEvent::ShortcutOverride) {
    e->accept();  // no shortcut of the program takes it: the key press follows
    return true;
  }
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { host_->ForwardHotKey(vk, ctrl, alt); });
  return true;
}

}  // namespace veyra::edithost
