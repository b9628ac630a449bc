/*
 * Takes a screen saver inhibition over the session bus on construction and gives it back on
 * destruction, so the hold lasts as long as the object.
 */
#include "drivers/engraver_board/setup/keep_awake.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace engraver_board::setup {
namespace {

// Null without a session bus or a valid interface; otherwise one static proxy serves both calls.
QDBusInterface* screenSaver() {
  if (!QDBusConnection::sessionBus().isConnected()) return nullptr;
  static QDBusInterface iface(QStringLiteral("org.freedesktop.ScreenSaver"),
                              QStringLiteral("/org/freedesktop/ScreenSaver"),
                              QStringLiteral("org.freedesktop.ScreenSaver"));
  return iface.isValid() ? &iface : nullptr;
}

}  // namespace

KeepAwake::KeepAwake() {
  if (QDBusInterface* iface = screenSaver()) {
    const QDBusReply<uint> reply =
        iface->call(QStringLiteral("Inhibit"), QStringLiteral("veyra-board"), QStringLiteral("Board service run"));
    // A failed call leaves held_ false, so the destructor releases nothing.
    held_ = reply.isValid();
    if (held_) cookie_ = reply.value();
  }
}

KeepAwake::~KeepAwake() {
  if (!held_) return;
  if (QDBusInterface* iface = screenSaver()) iface->call(QStringLiteral("UnInhibit"), cookie_);
}

}  // namespace engraver_board::setup
