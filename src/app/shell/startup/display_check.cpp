#include "app/shell/startup/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>
#include <cstring>

namespace veyra::app {

namespace {

// The check's X connection, kept until the application has made its own.
xcb_connection_t* g_held = nullptr;

// An X server answers at $DISPLAY and has the screen it names: Qt's xcb platform connects the
// same way and gives up on a screen the server lacks.
QString xDisplayFault() {
  const QString name = QString::fromLocal8Bit(qgetenv("DISPLAY"));
  if (name.isEmpty()) return QStringLiteral("no display: DISPLAY is not set");
  int screen = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screen);
  int error = xcb_connection_has_error(c);
  if (error == 0 && screen >= xcb_setup_roots_length(xcb_get_setup(c))) error = XCB_CONN_CLOSED_INVALID_SCREEN;
  if (error == 0 && !g_held)
    g_held = c;
  else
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

// A Wayland compositor listens at $WAYLAND_DISPLAY ("wayland-0" unless set): a socket path, or a
// name in $XDG_RUNTIME_DIR, as the Wayland client library finds it.
QString waylandDisplayFault() {
  QByteArray name = qgetenv("WAYLAND_DISPLAY");
  if (name.isEmpty()) name = QByteArrayLiteral("wayland-0");
  const QString shown = QString::fromLocal8Bit(name);
  QByteArray path = name;
  if (!name.startsWith('/')) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
      return QStringLiteral("the display \"%1\" (WAYLAND_DISPLAY) cannot be reached: XDG_RUNTIME_DIR is not set")
          .arg(shown);
    path = runtime + '/' + name;
  }
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  if (std::size_t(path.size()) >= sizeof address.sun_path)
    return QStringLiteral("the display \"%1\" (WAYLAND_DISPLAY) cannot be reached: its socket path is too long")
        .arg(shown);
  std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool listens = s >= 0 && ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (s >= 0) ::close(s);
  if (listens) return {};
  return QStringLiteral("the display \"%1\" (WAYLAND_DISPLAY) cannot be reached: nothing listens at %2")
      .arg(shown, QFile::decodeName(path));
}

// Qt's own choice when QT_QPA_PLATFORM is not set: Wayland first where the session asks for
// it, then X.
QList<QByteArray> defaultPlatforms() {
  const bool wayland =
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland");
  if (wayland) return {QByteArrayLiteral("wayland"), QByteArrayLiteral("xcb")};
  return {QByteArrayLiteral("xcb")};
}

// Why one platform of the list cannot start; empty for one that needs no display.
QString platformFault(const QByteArray& platform) {
  if (platform.startsWith("xcb")) return xDisplayFault();
  if (platform.startsWith("wayland")) return waylandDisplayFault();
  return {};
}

}  // namespace

QString windowDisplayFault() {
  const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
  if (chosen.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qgetenv("XDG_SESSION_TYPE") != QByteArrayLiteral("wayland"))
    return QStringLiteral("no display: DISPLAY and WAYLAND_DISPLAY are not set");
  // Qt tries the platforms of the list in turn and aborts only when none starts.
  QStringList faults;
  for (const QByteArray& platform : chosen.isEmpty() ? defaultPlatforms() : chosen.split(';')) {
    if (platform.trimmed().isEmpty()) continue;
    const QString fault = platformFault(platform.trimmed());
    if (fault.isEmpty()) return {};
    // "no display: DISPLAY is not set" after another platform's fault reads as its reason.
    faults << (faults.isEmpty() ? fault : QString(fault).remove(QStringLiteral("no display: ")));
  }
  return faults.join(QStringLiteral(", and "));
}

void releaseDisplayCheck() {
  if (g_held) xcb_disconnect(g_held);
  g_held = nullptr;
}

}  // namespace veyra::app
