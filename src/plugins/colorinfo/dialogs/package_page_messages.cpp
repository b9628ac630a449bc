// The package page's message map: what its rows and list send it (ControlMessageEvents), each
// to its handler. Handlers show their failures; the mouse-down handlers of the toggles and the
// mouse moves log them instead.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>

#include "color_info_dialog.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "package_dialog.h"
#include "package_page_p.h"
#include "platform/memory.h"
#include "plugins/base/plugin_services.h"
#include "ui/controls/frame/control_message.h"
#include "ui/dialogs/help_context.h"
#include "ui/items/rows/item.h"
#include "ui/items/rows/picture_item.h"
#include "ui/items/rows/screen_colour_item.h"
#include "ui/items/rows/screen_item.h"
#include "ui/items/rows/screen_rows.h"

namespace veyra::colorinfo {

namespace {

using controls::ControlMessageEvent;
namespace sm = items::screen_msg;
namespace cm = items::screen_colour_msg;
namespace pm = items::picture_msg;

// Receives the messages of the rows and the list and hands each to its handler. event() unpacks a
// message and calls onMessage, which decodes the two parameters, runs the handler inside a catch
// and reports whether the number was known; unknown ones go on to QWidget. The handlers share the
// context fields, which have to be set before a menu or command that acts on them. The page
// namespace holds small helpers that the page's other code uses too, for modifier keys, colorway
// state and numbered messages.
constexpr int kHelpContext = 1160;
constexpr int kHelpHitTest = 0x366;
constexpr int kOutputWindowScreen = 2044;  // the output parameter window's screen list picked wParam

// Shared by all pages. While it is empty, the keyboard state is asked from Qt.
std::function<Qt::KeyboardModifiers()>& modifierSource() {
  static std::function<Qt::KeyboardModifiers()> source;
  return source;
}

// The mouse-down handlers of the toggles log what fails, with the handler's name.
template <class Body>
void logged(const char* handler, int line, Body&& body) {
  // Nothing thrown by the body leaves this function. The caller passes its own __LINE__, so the
  // log points at the message's case and not at this helper.
  try {
    body();
  } catch (const CVeyraException&) {
    logCaughtException(VEYRA_SOURCE_FILE, line,
                       QStringLiteral("Error: Veyra-Exception during CPackageDialog::%1").arg(QLatin1String(handler)));
  } catch (...) {
    logCaughtException(VEYRA_SOURCE_FILE, line,
                       QStringLiteral("Error: Exception during CPackageDialog::%1").arg(QLatin1String(handler)));
  }
}

}  // namespace

void CPackageDialog::setModifierSource(std::function<Qt::KeyboardModifiers()> source) {
  modifierSource() = std::move(source);
}

namespace page {

// A drag needs the true argument: queryKeyboardModifiers asks the system for the keys held now,
// while keyboardModifiers knows only the state of the last event received, which may be out of
// date during a drag.
Qt::KeyboardModifiers modifiers(bool drop) {
  if (modifierSource()) return modifierSource()();
  return drop ? QGuiApplication::queryKeyboardModifiers() : QGuiApplication::keyboardModifiers();
}

// Takes over an array from the COM allocator: the entries are copied first and the memory is freed
// here, so the caller must not use or free it again. A null array gives an empty vector whatever
// the count says.
std::vector<unsigned short> taken(unsigned short count, unsigned short* entries) {
  std::vector<unsigned short> out(entries, entries + (entries ? count : 0));
  CoTaskMemFree(entries);
  return out;
}

// The colours are another interface of the colorway object itself.
ComPtr<IColorwayColor> coloursOf(IColorwayHeader* colorway) {
  ComPtr<IColorwayColor> colours;
  VEYRA_CHECK(queryInterface(colorway, colours.ReleaseAndGetAddressOf()), colorway);
  return colours;
}

bool locked(IColorwayHeader* colorway) {
  char on = 0;
  VEYRA_CHECK(colorway->GetLockColorway(&on), colorway);
  return on != 0;
}

// found is needed for the call but not looked at; status is preset to off for a screen that has
// none.
_ESelectStatus toggleStatus(IColorwayColor* colours, unsigned short screen, unsigned short package) {
  _ESelectStatus status = SelectStatus_Off;
  char found = 0;
  VEYRA_CHECK(colours->GetToggleStatusForScreen(screen, package, &status, &found), colours);
  return status;
}

void warning(int number) {
  if (const ComPtr<ITextManager> t = plugin::textManager()) t->SetWarningDialog(number);
}

void error(int number) {
  if (const ComPtr<ITextManager> t = plugin::textManager()) t->SetErrorDialog(number);
}

// Gives 0 when there is no text manager. A caller that tests only for no therefore goes on as if
// the user had agreed.
int question(int number, unsigned int buttons) {
  const ComPtr<ITextManager> t = plugin::textManager();
  if (!t) return 0;
  VEYRA_CHECK(t->SetQuestionDialog(number, buttons), t.Get());
  int answer = 0;
  VEYRA_CHECK(t->GetResult(&answer), t.Get());
  return answer;
}

}  // namespace page

bool CPackageDialog::event(QEvent* e) {
  const int number = ControlMessageEvent::numberOf(e);
  // A message is handled only while the page has a design, because the handlers use it untested.
  // Otherwise it falls through to QWidget.
  if (number >= 0 && e->type() != QEvent::Timer) {
    auto* m = dynamic_cast<ControlMessageEvent*>(e);
    if (m && design_) {
      std::intptr_t result = 0;
      if (onMessage(m->number, m->wParam, m->lParam, &result)) {
        // Copied only for a known message, so the sender's result stays untouched for the others.
        m->result = result;
        return true;
      }
    }
  }
  if (e->type() == QEvent::WhatsThis) {
    dialogs::openHelpContext(kHelpContext);
    return true;
  }
  return QWidget::event(e);
}

// Tab and Escape do nothing on a page; F1 opens its help.
void CPackageDialog::keyPressEvent(QKeyEvent* e) {
  // Accepting the key keeps Qt from passing it on to the parent widget.
  if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || e->key() == Qt::Key_Escape) return e->accept();
  if (e->key() == Qt::Key_F1) {
    dialogs::openHelpContext(kHelpContext);
    return e->accept();
  }
  QWidget::keyPressEvent(e);
}

bool CPackageDialog::onMessage(int number, std::uintptr_t w, std::intptr_t l, std::intptr_t* result) {
  // Many messages carry the screen in l, but not all: some put it in w and use a pointer or
  // nothing in l. Check the sender before using this value in a new case.
  const auto screen = static_cast<short>(l);
  const auto guarded = [](auto&& body) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, body); };
  switch (number) {
    // Clicks and selection.
    // An open property window follows the item clicked.
    case sm::FocusChanged:
      guarded([&] {
        OnScreenClicked(false, w != 0, screen);
        SyncToolWindows(false);
      });
      return true;
    case cm::Clicked:
      guarded([&] {
        OnScreenClicked(true, w != 0, screen);
        SyncToolWindows(false);
      });
      return true;
    case pm::LeftPress:
      guarded([&] {
        OnPictureItemClicked();
        SyncToolWindows(false);
      });
      return true;
    case sm::DoubleClick: guarded([&] { OnScreenDoubleClick(screen); }); return true;
    // The colour row sends the screen in w here, unlike the screen row's double click above.
    case cm::DoubleClick: guarded([&] { OnScreenDoubleClick(static_cast<short>(w)); }); return true;
    case pm::DoubleClick:
      guarded([&] {
        if (dialogMode_ == 0) ShowPictureProperties();
      });
      return true;
    // A right click shows the item's menu where the pointer is.
    case sm::RightButton:
    case cm::RightPress:
    case pm::RightPress:
      guarded([&] {
        // The context is set before the menu opens, because its commands act on it. The picture
        // counts as screen 0; a colour row sends its screen in w, a screen row in l.
        contextKind_ = number == pm::RightPress ? kCurrentPicture : kCurrentScreen;
        contextScreen_ = number == pm::RightPress ? 0 : number == cm::RightPress ? static_cast<short>(w) : screen;
        ShowContextMenu(QCursor::pos());
      });
      return true;
    case cm::ColourFocus: guarded([&] { OnColorModeColorFocusChanged(w != 0, screen); }); return true;
    case pm::ColourFocus:
      // While the flag is on and something other than the picture is current, the message leaves
      // it alone, so the picture losing its focus cannot switch it off.
      if (!colorFocusFollows_ || currentKind_ == kCurrentPicture) colorFocusFollows_ = w != 0;
      return true;
    // Screen attributes.
    case sm::ProtectChanged: guarded([&] { OnProtectChanged(screen, false, w != 0); }); return true;
    // The area messages carry the screen in w, so there is no on or off state to pass; the third
    // argument is a filler.
    case sm::ProtectAreaChanged: guarded([&] { OnProtectChanged(static_cast<short>(w), true, false); }); return true;
    case sm::MarkChanged: guarded([&] { OnMarkChanged(screen, false, w != 0, false); }); return true;
    case sm::MarkAreaChanged: guarded([&] { OnMarkChanged(static_cast<short>(w), true, false, false); }); return true;
    case cm::MarkKey: guarded([&] { OnMarkChanged(screen, false, w != 0, true); }); return true;
    case sm::CompressionChanged:
    case cm::CompressKey: guarded([&] { OnCompressionChanged(screen, w != 0); }); return true;
    case sm::EditShade:
      guarded([&] {
        // w is a pointer to the sender's record. It is read only during this call, and null is
        // ignored.
        const auto* r = reinterpret_cast<const items::EditShadeRecord*>(w);
        if (r) OnEditShadeChanged(r->screen, r->shade, r->keyPressed != 0);
      });
      return true;
    case sm::UpdateEditShade: guarded([&] { OnEditShadeSpread(int(w)); }); return true;
    case sm::MarkColour:
      guarded([&] {
        const auto* r = reinterpret_cast<const items::MarkColourRecord*>(w);
        if (r) OnMarkColorChanged(r->colour, r->state);
      });
      return true;
    case sm::Event21: guarded([&] { OnOverlayProtectionChanged(screen, w != 0); }); return true;
    // The removal short-cut (every row kind) and the halftone short-cut of a screen display.
    case sm::DeleteKey:
      guarded([&] {
        if (const auto* r = reinterpret_cast<const items::DeleteRequest*>(l)) onRemoveShortcut(r->kind);
      });
      return true;
    case sm::HalftoneKey:
      guarded([&] {
        if (!screenDisplayMode_) return;
        // A key press has no clicked row, so the current screen becomes the context before the
        // command runs.
        contextKind_ = kCurrentScreen, contextScreen_ = currentScreen_;
        OnItemCommand(32800);
      });
      return true;
    // Colours.
    case cm::ColourChanged:
      // w points to three floats; the handler tests for null.
      guarded([&] { OnColorModeColorChanged(screen, reinterpret_cast<const float*>(w)); });
      return true;
    case cm::MiddleDoubleClick:
      guarded([&] { OnColorModeLookUpColor(static_cast<short>(w), reinterpret_cast<const QRect*>(l)); });
      return true;
    case pm::CompressKey: guarded([&] { OnPictureCompressionToggled(w != 0); }); return true;
    case pm::ColourChanged:
      // Written straight into the design, without a recorded job.
      guarded([&] { VEYRA_CHECK(design_->SetPictureTRCColor(package_, unsigned(w), 1), design_.Get()); });
      return true;
    // Toggle presses start toggle drags.
    case sm::EditPress:
      logged("OnScreenItemEditLButtonDown", __LINE__, [&] { OnTogglePress(true, true, false, long(w), screen); });
      return true;
    case sm::MainPress:
      logged("OnScreenItemMainLButtonDown", __LINE__, [&] { OnTogglePress(false, false, false, long(w), screen); });
      return true;
    case cm::EditToggle: guarded([&] { OnTogglePress(true, true, false, long(w), screen); }); return true;
    case cm::MainToggle: guarded([&] { OnTogglePress(false, false, false, long(w), screen); }); return true;
    case pm::EditPress:
      // Only the low byte of w is passed on for this press.
      logged("OnPictureItemEditLButtonDown", __LINE__, [&] { OnTogglePress(true, false, true, long(w & 0xFF), 0); });
      return true;
    case pm::MainPress:
      logged("OnPictureItemMainLButtonDown", __LINE__, [&] { OnTogglePress(false, false, false, long(w), 0); });
      return true;
    // Drags and drops.
    case items::item_msg::DragStart: guarded([&] { OnItemDragStart(unsigned(w), int(l)); }); return true;
    case items::item_msg::DragEnd: guarded([&] { OnItemDragEnd(); }); return true;
    case items::item_msg::DragEnter:
      guarded([&] { OnItemDragOver(reinterpret_cast<const QMimeData*>(w), reinterpret_cast<_ListDropNotify*>(l)); });
      return true;
    case items::item_msg::ItemDropped:
      guarded([&] { OnItemDrop(reinterpret_cast<const void*>(w), reinterpret_cast<const _ListDropNotify*>(l)); });
      return true;
    // The end of a hover over a row goes on to the window.
    case items::item_msg::MouseMove:
      // Both parameters at zero mark the end of the hover. Other moves stop here and still count
      // as handled.
      if (w == 0 && l == 0 && owner_) ControlMessageEvent::send(owner_, items::item_msg::MouseMove, 0, 0);
      return true;
    case kOutputWindowScreen: guarded([&] { FollowOutputWindowScreen(static_cast<short>(w)); }); return true;
    // The answer travels back through result, which event() copies into the message.
    case kHelpHitTest: *result = kHelpContext; return true;
    // False lets event() pass the message on to QWidget.
    default: return false;
  }
}

}  // namespace veyra::colorinfo
