#include "toolbar_customizer.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolBar>
#include <QWidgetAction>

#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/main_frame.h"
#include "button_image_editor.h"
#include "framework/handler_catch.h"

namespace veyra::shell {
namespace {

constexpr int kEditImageText = 61547, kDeleteButtonText = 61548;

int commandOf(const QAction* a) { return a ? a->data().toInt() : 0; }

}  // namespace

QMimeData* buttonMimeData(int command) {
  auto* data = new QMimeData;
  const qint32 id = command;
  data->setData(QLatin1String(kButtonMimeType), QByteArray(reinterpret_cast<const char*>(&id), sizeof id));
  return data;
}

int buttonCommandOf(const QMimeData* data) {
  if (!data) return 0;
  const QByteArray bytes = data->data(QLatin1String(kButtonMimeType));
  if (bytes.size() != sizeof(qint32)) return 0;
  qint32 id = 0;
  std::memcpy(&id, bytes.constData(), sizeof id);
  return CMainFrame::isButtonCommand(id) ? id : 0;  // the zoom boxes are buttons of a fixed bar
}

ToolbarCustomizer::ToolbarCustomizer(CMainFrame* frame, Mode mode) : QObject(frame), frame_(frame), mode_(mode) {
  if (mode_ == Mode::Customising) setDropsAccepted(true);
  qApp->installEventFilter(this);
}

// The alternative customisation goes with the frame, after its bars: it touches none.
ToolbarCustomizer::~ToolbarCustomizer() {
  qApp->removeEventFilter(this);
  if (mode_ == Mode::Customising) setDropsAccepted(false);
}

void ToolbarCustomizer::setDropsAccepted(bool on) {
  for (QToolBar* bar : frame_->allToolBars()) bar->setAcceptDrops(on);
}

// The frame's bar that w is, or is on.
QToolBar* ToolbarCustomizer::barOf(QWidget* w) const {
  for (; w; w = w->parentWidget()) {
    if (w->isWindow() && w != frame_) return nullptr;
    if (auto* bar = qobject_cast<QToolBar*>(w)) {
      const std::vector<QToolBar*> bars = frame_->allToolBars();
      return std::find(bars.begin(), bars.end(), bar) != bars.end() ? bar : nullptr;
    }
  }
  return nullptr;
}

QAction* ToolbarCustomizer::actionOf(QToolBar* bar, QWidget* w, QPoint barPos) const {
  for (QAction* a : bar->actions())
    if (QWidget* shown = bar->widgetForAction(a); shown && (shown == w || shown->isAncestorOf(w))) return a;
  return bar->actionAt(barPos);
}

bool ToolbarCustomizer::eventFilter(QObject* watched, QEvent* event) {
  if (mode_ == Mode::AltDrag) return altEvent(watched, event);
  auto* w = qobject_cast<QWidget*>(watched);
  QToolBar* bar = w ? barOf(w) : nullptr;
  return bar && customisingEvent(bar, w, event);
}

// Only a left press with Alt held on a button starts anything, and only while the
// customisation is not open (its own customizer has the bars then); the drag it starts and
// the release that follows are the customisation's. A right press, a press without Alt, a
// context menu reach the bars as usual.
bool ToolbarCustomizer::altEvent(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (!pressed_ && !dragged_) {
    if (type != QEvent::MouseButtonPress || frame_->customizeDialog()) return false;
    const auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() != Qt::LeftButton || !(e->modifiers() & Qt::AltModifier)) return false;
  }
  if (type == QEvent::ContextMenu) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  QToolBar* bar = w ? barOf(w) : nullptr;
  return bar && customisingEvent(bar, w, event);
}

bool ToolbarCustomizer::customisingEvent(QToolBar* bar, QWidget* w, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint at = w->mapTo(bar, e->position().toPoint());
      QAction* action = actionOf(bar, w, at);
      if (e->button() == Qt::RightButton) {
        if (action && !action->isSeparator()) buttonMenu(bar, action, e->globalPosition().toPoint());
        return true;
      }
      // The bar's handle still moves the bar.
      if (!action) return false;
      pressedBar_ = bar;
      pressed_ = action;
      pressAt_ = e->globalPosition().toPoint();
      return true;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!pressed_ || !(e->buttons() & Qt::LeftButton)) return pressed_ != nullptr;
      if ((e->globalPosition().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) return true;
      QToolBar* from = pressedBar_;
      QAction* action = pressed_;
      pressed_ = nullptr;
      if (from && action) startDrag(from, action);
      return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      const bool ours = pressed_ != nullptr;
      pressed_ = nullptr;
      return ours || qobject_cast<QWidgetAction*>(actionOf(bar, w, QPoint(-1, -1)));
    }
    case QEvent::ContextMenu: return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* e = static_cast<QDropEvent*>(event);
      if (!e->source() || !buttonCommandOf(e->mimeData())) return false;  // only from this process
      e->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      const int command = buttonCommandOf(e->mimeData());
      if (!e->source() || !command) return false;
      handlerGuard(VEYRA_SOURCE_FILE, __LINE__,
                   [&] { drop(bar, w, w->mapTo(bar, e->position().toPoint()), command, e->source()); });
      e->acceptProposedAction();
      return true;
    }
    default: return false;
  }
}

void ToolbarCustomizer::startDrag(QToolBar* bar, QAction* action) {
  auto* drag = new QDrag(bar);
  drag->setMimeData(buttonMimeData(commandOf(action)));
  if (QWidget* shown = bar->widgetForAction(action)) drag->setPixmap(shown->grab());
  dragBar_ = bar;
  dragged_ = action;
  dropped_ = false;
  const bool alt = mode_ == Mode::AltDrag;
  if (alt) setDropsAccepted(true);
  drag->exec(Qt::MoveAction);
  // Dropped nowhere that takes it: the button is taken off its bar.
  if (!dropped_ && dragBar_ && dragged_)
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { removeButton(dragBar_, dragged_); });
  dragBar_ = nullptr;
  dragged_ = nullptr;
  if (!alt) return;
  setDropsAccepted(false);
  // Stored as the customisation's end stores the bars.
  frame_->OnCustomizeToolbar(false);
}

// A button dragged from a bar leaves it; a command from the list is a new button. Dropped on a
// box (its edit takes drops), it goes beside the box, not to the bar's end.
void ToolbarCustomizer::drop(QToolBar* bar, QWidget* target, QPoint barPos, int command, QObject* source) {
  dropped_ = true;
  QAction* before = actionOf(bar, target, barPos);
  if (before && barPos.x() > bar->actionGeometry(before).center().x()) {
    const QList<QAction*> actions = bar->actions();
    const qsizetype next = actions.indexOf(before) + 1;
    before = next < actions.size() ? actions[next] : nullptr;
  }
  const bool fromBar = dragged_ && source == dragBar_.data();
  if (fromBar && before == dragged_) return;  // back where it was
  if (fromBar && qobject_cast<QWidgetAction*>(dragged_.data())) {
    removeButton(dragBar_, dragged_);  // a box is made again at its new place
  }
  frame_->placeButton(bar, command, before);
  if (fromBar && dragBar_ != bar && dragged_ && !qobject_cast<QWidgetAction*>(dragged_.data()))
    dragBar_->removeAction(dragged_);
  dragged_ = nullptr;
}

void ToolbarCustomizer::removeButton(QToolBar* bar, QAction* action) {
  bar->removeAction(action);
  if (auto* box = qobject_cast<QWidgetAction*>(action)) box->deleteLater();
}

void ToolbarCustomizer::buttonMenu(QToolBar* bar, QAction* action, QPoint globalPos) {
  QMenu menu;
  QAction* edit = menu.addAction(textOf(kEditImageText));
  edit->setObjectName(QStringLiteral("editImage"));
  edit->setEnabled(!qobject_cast<QWidgetAction*>(action));
  QAction* remove = menu.addAction(textOf(kDeleteButtonText));
  QPointer<QAction> target = action;
  QAction* chosen = menu.exec(globalPos);
  if (!target) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (chosen == remove) return removeButton(bar, target);
    if (chosen != edit) return;
    const int command = commandOf(target);
    CButtonImageEditor editor(frame_->commandImage(command), frame_->customizeDialog());
    if (editor.exec() == QDialog::Accepted) frame_->setCommandImage(command, editor.image());
  });
}

}  // namespace veyra::shell
