#include "key_routing.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QWhatsThis>

#include "app/shell/frame/design_view.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/help/help_desk.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/tools/cursor_dialogs.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/color_picker.h"
#include "framework/interfaces/color_view_manager.h"
#include "framework/interfaces/veyra_view.h"
#include "platform/cancel_keys.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"

namespace veyra::shell {

KeyPreTranslation::KeyPreTranslation(CMainFrame* frame) : QObject(frame), frame_(frame) {
  qApp->installEventFilter(this);
}

KeyPreTranslation::~KeyPreTranslation() { qApp->removeEventFilter(this); }

// Qt hands a key event on to the parents of the focus widget, each time past the filter: the
// parties are asked once per event.
bool KeyPreTranslation::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WhatsThis) {
    // The click of Shift+F1's mode: the clicked window's help, not its parents'; the mode
    // ends once the click is through.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    event->accept();
    QTimer::singleShot(0, this, [] { QWhatsThis::leaveWhatsThisMode(); });
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { frame_->helpDesk().context(helpContextOf(widget)); });
    return true;
  }
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    // The cancel keys of long loops (CProgressUpdater).
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->isAutoRepeat() && (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Cancel ||
                                 (key->key() == Qt::Key_Pause && (key->modifiers() & Qt::ControlModifier))))
      noteCancelKey(event->type() == QEvent::KeyPress);
  }
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;  // the window hands the key on to its focus widget
  auto* key = static_cast<QKeyEvent*>(event);
  const bool handedUp =
      event == lastEvent_ && event->type() == lastType_ && lastWidget_ && widget->isAncestorOf(lastWidget_);
  lastEvent_ = event;
  lastType_ = event->type();
  lastWidget_ = widget;
  if (handedUp) {
    if (lastTaken_ && event->type() == QEvent::ShortcutOverride) event->accept();
    return lastTaken_;
  }
  if (event->type() == QEvent::ShortcutOverride) {
    // What the parties see is the key press itself.
    QKeyEvent press(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                    key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
    lastTaken_ = frame_->PreTranslateKey(&press, widget);
    overriddenKey_ = key->key();
    if (lastTaken_) event->accept();  // no shortcut takes it
    return lastTaken_;
  }
  // The press after its override was offered already: dropped when it was taken.
  if (overriddenKey_ == key->key()) {
    overriddenKey_ = 0;
    return lastTaken_;
  }
  overriddenKey_ = 0;
  lastTaken_ = frame_->PreTranslateKey(key, widget);
  return lastTaken_;
}

// The application's F1, F2 and F8 and its colour picker first, then the frame's parties; true
// when a party took the key.
bool CMainFrame::PreTranslateKey(QKeyEvent* key, QWidget* receiver) {
  bool taken = false;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (key->key() == Qt::Key_F2 || key->key() == Qt::Key_F8) {
      router_.execute(key->key() == Qt::Key_F2 ? cmd::FocusActiveView : cmd::HotKeyF8);
      taken = true;
      return;
    }
    if (key->key() == Qt::Key_F1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      if (key->modifiers() & Qt::ShiftModifier) {
        // After the key: the mode ends at the next key press, this one's too.
        QTimer::singleShot(0, this, [] { QWhatsThis::enterWhatsThisMode(); });
      } else {
        help_.context(helpContextOf(receiver ? receiver : QApplication::focusWidget()));
      }
      taken = true;
      return;
    }
    // The application's colour picker, before the frame's parties.
    ComPtr<IColorPicker> picker;
    DllGetColorPicker(picker.ReleaseAndGetAddressOf());
    if (picker && picker->PreTranslateMessage(key)) {
      taken = true;
      return;
    }
    if (cmdMgr_ && cmdMgr_->PreTranslateMessage(key)) {
      taken = true;
      return;
    }
    // The colour-book windows' keys: Qt hands them to those windows itself, so the manager
    // takes none of them here (it answers 0), but it is asked in its place.
    if (colourViews_ && colourViews_->PreTranslateMessage(key)) {
      taken = true;
      return;
    }
    if (flexo_ && flexo_->PreTranslateMessage(key)) {
      taken = true;
      return;
    }
    taken = cursorListKey(key) || designEditKey(key, receiver);
  });
  return taken;
}

// Undo, Redo and Save are the design's keys wherever the focus is in the main window: a text
// field of the bars (the zoom box, where the focus also comes back to after a dialog) would
// otherwise keep them for its own text. Elsewhere the commands' shortcuts take them.
bool CMainFrame::designEditKey(QKeyEvent* key, QWidget* receiver) {
  if (!receiver || receiver->window() != this || key->modifiers() == Qt::NoModifier) return false;
  const bool field = qobject_cast<QLineEdit*>(receiver) || qobject_cast<QAbstractSpinBox*>(receiver) ||
                     qobject_cast<QComboBox*>(receiver) || qobject_cast<QTextEdit*>(receiver) ||
                     qobject_cast<QPlainTextEdit*>(receiver);
  if (!field) return false;
  const QKeySequence pressed(key->keyCombination());
  for (const int id : {cmd::EditUndo, cmd::EditRedo, cmd::FileSave}) {
    QAction* action = table_.find(id);
    if (!action || !action->shortcuts().contains(pressed)) continue;
    updateCommandStates();
    if (action->isEnabled()) action->trigger();
    return true;
  }
  return false;
}

// The arrows move through the cursor list while its dialog is open and the active view has
// the keyboard, without a modifier and while the view fetches no selection.
bool CMainFrame::cursorListKey(QKeyEvent* key) {
  if (!selectCursor_ || !selectCursor_->isVisible()) return false;
  CVeyraView* view = GetActiveVeyraView();
  QWidget* focus = QApplication::focusWidget();
  if (!view || !focus || (focus != view && !view->isAncestorOf(focus))) return false;
  if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
  if (IVeyraView* itf = view->veyraView(); itf && itf->IsSelectionFetched()) return false;
  switch (key->key()) {
    case Qt::Key_Left: return selectCursor_->SetPreviousCursor();
    case Qt::Key_Right: return selectCursor_->SetNextCursor();
    case Qt::Key_Up: return selectCursor_->SetNextCategory();
    case Qt::Key_Down: return selectCursor_->SetPreviousCategory();
    default: return false;
  }
}

// The active view's hot keys, kept for the view; at most 32 pairs.
void CMainFrame::SetSuppressedHotKeys(const unsigned int* keys, const unsigned int* flags, unsigned short count) {
  suppressedKeys_.fill(0);
  suppressedFlags_.fill(0);
  suppressedCount_ = 0;
  if (count > kMaxSuppressedHotKeys) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: %1 hot keys to suppress, only the first %2 are kept !")
                                     .arg(count)
                                     .arg(kMaxSuppressedHotKeys));
    count = kMaxSuppressedHotKeys;
  }
  if (!keys || !flags) return;
  for (unsigned short i = 0; i < count; ++i) {
    suppressedKeys_[i] = keys[i];
    suppressedFlags_[i] = flags[i];
  }
  suppressedCount_ = count;
}

}  // namespace veyra::shell
