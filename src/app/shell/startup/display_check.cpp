#include "app/shell/startup/display_check.h"

#include <xcb/xcb.h>

#include <QByteArray>

namespace veyra::app {

namespace {

// An X server answers at $DISPLAY: Qt's xcb platform connects the same way.
QString xDisplayFault() {
  const QString name = QString::fromLocal8Bit(qgetenv("DISPLAY"));
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const int error = xcb_connection_has_error(c);
  xcb_disconnect(c);
  switch (error) {
    case 0: return {};
    case XCB_CONN_CLOSED_PARSE_ERR:
      return QStringLiteral("the display \"%1\" (DISPLAY) is not a display name").arg(name);
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return QStringLiteral("the display \"%1\" (DISPLAY) has no such screen").arg(name);
    default:
      return QStringLiteral("the display \"%1\" (DISPLAY) cannot be reached: no X server there accepts the connection")
          .arg(name);
  }
}

}  // namespace

QString windowDisplayFault() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
  const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (platform.isEmpty()) {
    if (!x11 && !wayland) return QStringLiteral("no display: DISPLAY and WAYLAND_DISPLAY are not set");
    return wayland ? QString() : xDisplayFault();
  }
  if (platform.startsWith("xcb")) return x11 ? xDisplayFault() : QStringLiteral("no display: DISPLAY is not set");
  if (platform.startsWith("wayland") && !wayland) return QStringLiteral("no display: WAYLAND_DISPLAY is not set");
  return {};
}

}  // namespace veyra::app
