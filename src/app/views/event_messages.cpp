/*
 * Turns Qt mouse, wheel and key events into Windows-style message numbers with packed parameter
 * words. windowMessageOf branches on the event type: mouse events combine buttonMessage,
 * mouseKeyFlags and devicePoint, while key events go through keyMessage, which takes its key code
 * from virtualKeyOf. charMessageOf starts from the same keyMessage result, so a character carries
 * the same upper half as its key press. No state is kept between calls, and an event type or mouse
 * button without a counterpart yields an empty optional, not a zeroed message.
 */
#include "event_messages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "framework/interfaces/event_msg.h"

namespace veyra::views {
namespace {

struct KeyCode {
  int qtKey;
  unsigned int vk;
};

// Keys whose code is not their character: letters and digits are their capital ASCII
// codes, F1 to F24 run from 0x70.
constexpr KeyCode kKeys[] = {
    {Qt::Key_Backspace, 0x08},  {Qt::Key_Tab, 0x09},         {Qt::Key_Backtab, 0x09},   {Qt::Key_Clear, 0x0C},
    {Qt::Key_Return, 0x0D},     {Qt::Key_Enter, 0x0D},       {Qt::Key_Shift, 0x10},     {Qt::Key_Control, 0x11},
    {Qt::Key_Alt, 0x12},        {Qt::Key_Pause, 0x13},       {Qt::Key_CapsLock, 0x14},  {Qt::Key_Escape, 0x1B},
    {Qt::Key_Space, 0x20},      {Qt::Key_PageUp, 0x21},      {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},       {Qt::Key_Left, 0x25},        {Qt::Key_Up, 0x26},        {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},       {Qt::Key_Print, 0x2C},       {Qt::Key_Insert, 0x2D},    {Qt::Key_Delete, 0x2E},
    {Qt::Key_Help, 0x2F},       {Qt::Key_Meta, 0x5B},        {Qt::Key_Menu, 0x5D},      {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91}, {Qt::Key_Semicolon, 0xBA},   {Qt::Key_Plus, 0xBB},      {Qt::Key_Equal, 0xBB},
    {Qt::Key_Comma, 0xBC},      {Qt::Key_Minus, 0xBD},       {Qt::Key_Period, 0xBE},    {Qt::Key_Slash, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},  {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_Backslash, 0xDC}, {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},
};

// Keypad keys: digits from VK_NUMPAD0, and the operators.
constexpr KeyCode kKeypad[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B},  {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E},   {Qt::Key_Comma, 0x6E}, {Qt::Key_Slash, 0x6F},
};

unsigned int mouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  unsigned int flags = 0;
  if (buttons & Qt::LeftButton) flags |= msg::MK_LButton;
  if (buttons & Qt::RightButton) flags |= msg::MK_RButton;
  if (buttons & Qt::MiddleButton) flags |= msg::MK_MButton;
  if (modifiers & Qt::ShiftModifier) flags |= msg::MK_Shift;
  if (modifiers & Qt::ControlModifier) flags |= msg::MK_Control;
  return flags;
}

// Down, up and double click of the three buttons.
std::optional<unsigned int> buttonMessage(QEvent::Type type, Qt::MouseButton button) {
  int row = 0;
  switch (button) {
    case Qt::LeftButton: row = 0; break;
    case Qt::RightButton: row = 1; break;
    case Qt::MiddleButton: row = 2; break;
    default: return std::nullopt;
  }
  // Each button has three consecutive messages and the buttons follow in steps of three, so the
  // rows must stay left, right, middle: a right release is LButtonDown + 3 * 1 + 1.
  const unsigned int down = msg::LButtonDown + 3 * row;
  switch (type) {
    case QEvent::MouseButtonPress: return down;
    case QEvent::MouseButtonRelease: return down + 1;
    case QEvent::MouseButtonDblClick: return down + 2;
    default: return std::nullopt;
  }
}

QPoint devicePoint(QPointF p, double dpr) { return {int(std::floor(p.x() * dpr)), int(std::floor(p.y() * dpr))}; }

WindowMessage keyMessage(const QKeyEvent& e) {
  const bool alt = e.modifiers() & Qt::AltModifier;
  const bool down = e.type() == QEvent::KeyPress;
  WindowMessage m;
  m.message = down ? (alt ? msg::SysKeyDown : msg::KeyDown) : (alt ? msg::SysKeyUp : msg::KeyUp);
  m.wParam = virtualKeyOf(e.key(), e.modifiers() & Qt::KeypadModifier);
  // Scan code, context (Alt held), previous key state and transition state.
  m.lParamHigh = (e.nativeScanCode() & 0xFF) | (alt ? 0x2000u : 0u);
  // A released key was down before, so a release sets both the previous-state bit 0x4000 and the
  // transition bit 0x8000; a press sets 0x4000 only as an auto-repeat. A repeated press of scan
  // code 0x1E with Alt held gives 0x601E.
  if (!down)
    m.lParamHigh |= 0xC000;
  else if (e.isAutoRepeat())
    m.lParamHigh |= 0x4000;
  return m;
}

}  // namespace

unsigned int virtualKeyOf(int qtKey, bool keypad) {
  // The keypad lookup must come first because Qt uses one key value for both places: Key_Plus is
  // 0x6B with the keypad flag and 0xBB without. Keypad keys not found here, such as Enter, fall
  // through to the general lookups.
  if (keypad) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 0x60 + unsigned(qtKey - Qt::Key_0);
    for (const KeyCode& k : kKeypad)
      if (k.qtKey == qtKey) return k.vk;
  }
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return unsigned(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + unsigned(qtKey - Qt::Key_F1);
  for (const KeyCode& k : kKeys)
    if (k.qtKey == qtKey) return k.vk;
  return 0;
}

std::optional<WindowMessage> windowMessageOf(const QEvent& event, double dpr) {
  switch (event.type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      const auto& e = static_cast<const QMouseEvent&>(event);
      WindowMessage m;
      if (event.type() == QEvent::MouseMove) {
        m.message = msg::MouseMove;
      } else {
        const auto message = buttonMessage(event.type(), e.button());
        if (!message) return std::nullopt;
        m.message = *message;
      }
      // On a release, Qt's buttons() no longer includes the released button, so its flag is
      // absent.
      m.wParam = mouseKeyFlags(e.buttons(), e.modifiers());
      m.clientPos = devicePoint(e.position(), dpr);
      m.lParamHigh = unsigned(m.clientPos->y()) & 0xFFFF;
      return m;
    }
    case QEvent::Wheel: {
      const auto& e = static_cast<const QWheelEvent&>(event);
      WindowMessage m;
      m.message = msg::MouseWheel;
      // The mask stops the sign from spreading past 16 bits: -120 becomes 0xFF88, and wParam is
      // 0xFF880000 when no button or modifier is held.
      const unsigned int delta = unsigned(short(e.angleDelta().y())) & 0xFFFF;
      m.wParam = (delta << 16) | mouseKeyFlags(e.buttons(), e.modifiers());
      m.clientPos = devicePoint(e.position(), dpr);
      // The upper half takes the global Y here, whereas clientPos stays relative to the view.
      m.lParamHigh = unsigned(devicePoint(e.globalPosition(), dpr).y()) & 0xFFFF;
      return m;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return keyMessage(static_cast<const QKeyEvent&>(event));
    default: return std::nullopt;
  }
}

std::optional<WindowMessage> charMessageOf(const QEvent& event) {
  if (event.type() != QEvent::KeyPress) return std::nullopt;
  const auto& e = static_cast<const QKeyEvent&>(event);
  if (e.text().isEmpty()) return std::nullopt;
  WindowMessage m = keyMessage(e);
  m.message = msg::Char;
  m.wParam = e.text().at(0).unicode();
  return m;
}

}  // namespace veyra::views
