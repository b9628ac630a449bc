/*
 * Takes a snapshot of the monitors and their colour profiles and answers the settings from that
 * snapshot. Installing takes the first reading, registers the probe and hangs a watcher on Qt's
 * screen signals; a signal makes a fresh reading that replaces the stored one under a lock. For a
 * reading, profile bytes found on the X root windows are validated and written to a cache file,
 * since the settings want paths, and colord is asked where that yields nothing. Readings touch
 * Qt's screens and so belong on the user-interface thread, while the probe just copies the result.
 */
#include "app/shell/startup/display_probe.h"

#include <xcb/xcb.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QtEndian>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/log_hook.h"

namespace veyra::app {
namespace {

constexpr int kIccHeaderSize = 128;
constexpr int kDBusTimeoutMs = 1000;  // colord answers at once; a hung bus must not hold start-up

// Guards g_reading alone; g_watcher is touched by install and remove without it, so both belong on
// the user-interface thread.
std::mutex g_readingLock;
settings::DisplayInfo g_reading;
// The watcher is a child of the application object; the QPointer turns null when the application
// deletes it, so no dangling pointer is left for a later install or remove.
QPointer<QObject> g_watcher;

settings::DisplayInfo lastReading() {
  const std::lock_guard held(g_readingLock);
  return g_reading;
}

void takeReading() {
  // Read before the lock is taken: a reading may wait on D-Bus, up to a second per call, and probe
  // callers on other threads would wait with it.
  settings::DisplayInfo reading = readDisplay();
  const std::lock_guard held(g_readingLock);
  g_reading = std::move(reading);
}

// xcb hands out replies allocated with malloc, so they must go back through free, not delete.
struct FreeReply {
  void operator()(void* p) const { std::free(p); }
};

// The screen number DISPLAY names (":1.1" is screen 1), 0 without one.
int defaultXScreen() {
  const QByteArray display = qgetenv("DISPLAY");
  const qsizetype colon = display.lastIndexOf(':');
  // The search for the dot starts at the last colon, so dots in a host name don't count: "a.b:0"
  // gives 0, "a.b:0.2" gives 2.
  const qsizetype dot = display.indexOf('.', colon < 0 ? 0 : colon);
  return dot < 0 ? 0 : display.mid(dot + 1).toInt();
}

// The root windows of the X screens in the order Qt lists their monitors: the default screen
// first, then the others by number.
std::vector<xcb_window_t> rootsInScreenOrder(xcb_connection_t* c) {
  std::vector<xcb_window_t> all;
  for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
    all.push_back(it.data->root);
  const auto first = static_cast<std::size_t>(defaultXScreen());
  // With three screens and DISPLAY ":0.1" the order becomes 1, 0, 2. A number the server lacks, or
  // an empty list, keeps the server's order and avoids indexing past the end.
  if (first >= all.size()) return all;
  std::vector<xcb_window_t> ordered{all[first]};
  for (std::size_t i = 0; i < all.size(); ++i)
    if (i != first) ordered.push_back(all[i]);
  return ordered;
}

// The atom is looked up without creating it, so a name nobody has set ends here as empty. A
// property that is not made of 8-bit items, or is longer than the request and would arrive cut
// off, also counts as absent.
QByteArray rootProperty(xcb_connection_t* c, xcb_window_t root, const QByteArray& name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(name.size()), name.constData()), nullptr));
  if (!atom || atom->atom == XCB_ATOM_NONE) return {};
  // The length counts 32-bit units: a profile of up to 64 MiB.
  const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 16u * 1024u * 1024u), nullptr));
  if (!reply || reply->format != 8 || reply->bytes_after != 0) return {};
  const int length = xcb_get_property_value_length(reply.get());
  if (length <= 0) return {};
  return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

// The monitors' profiles from the root windows' atoms, in the order of screens; empty where
// an X screen's root holds none (or the platform is not X11).
std::vector<QByteArray> x11Profiles(const QList<QScreen*>& screens) {
  // Sized like screens from the start, so that every early return still gives the caller one entry
  // per monitor.
  std::vector<QByteArray> profiles(static_cast<std::size_t>(screens.size()));
  // Null on platforms other than X11. The connection belongs to Qt and must not be closed here.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return profiles;
  const std::vector<xcb_window_t> roots = rootsInScreenOrder(c);
  // Each group of virtual siblings is one X screen, in the order its first monitor comes.
  std::vector<QList<QScreen*>> groups;
  for (QScreen* s : screens) {
    bool known = false;
    for (const QList<QScreen*>& g : groups) known = known || g.contains(s);
    if (!known) groups.push_back(s->virtualSiblings());
  }
  // Group g is matched to root g by position, which is why the roots were put in Qt's order.
  // Within a group the index counts monitors as they stand in screens, so the primary, moved to
  // the front by readDisplay, reads _ICC_PROFILE and the next one _ICC_PROFILE_1.
  for (std::size_t g = 0; g < groups.size() && g < roots.size(); ++g) {
    int index = 0;
    for (QScreen* s : screens) {
      if (!groups[g].contains(s)) continue;
      const QByteArray atom =
          index == 0 ? QByteArrayLiteral("_ICC_PROFILE") : "_ICC_PROFILE_" + QByteArray::number(index);
      profiles[static_cast<std::size_t>(screens.indexOf(s))] = iccProfileBytes(rootProperty(c, roots[g], atom));
      ++index;
    }
  }
  return profiles;
}

const QString kColord = QStringLiteral("org.freedesktop.ColorManager");

// One call to colord, at most a second long (plain messages: an interface object would first
// ask the service to describe itself, and wait far longer for that).
QDBusMessage colordCall(const QString& path, const QString& interface, const QString& method,
                        const QVariantList& args) {
  QDBusMessage call = QDBusMessage::createMethodCall(kColord, path, interface, method);
  call.setArguments(args);
  return QDBusConnection::systemBus().call(call, QDBus::Block, kDBusTimeoutMs);
}

// A failed or timed-out call gives an invalid QVariant, which the callers' conversions turn into
// an empty list or string.
QVariant colordProperty(const QString& path, const QString& interface, const QString& name) {
  const QDBusMessage reply =
      colordCall(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {interface, name});
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
}

// The profile file colord assigns to the monitor of this output name; empty when colord does
// not run or knows no profile for it.
QString colordProfile(const QString& outputName) {
  QDBusConnection bus = QDBusConnection::systemBus();
  // Asking the bus whether the name is owned keeps the calls below from starting colord through
  // D-Bus activation.
  if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kColord)) return {};
  const QDBusMessage device =
      colordCall(QStringLiteral("/org/freedesktop/ColorManager"), kColord, QStringLiteral("FindDeviceByProperty"),
                 {QStringLiteral("XRANDR_name"), outputName});
  if (device.type() != QDBusMessage::ReplyMessage || device.arguments().isEmpty()) return {};
  const QString devicePath = qvariant_cast<QDBusObjectPath>(device.arguments().constFirst()).path();
  const auto profiles = qdbus_cast<QList<QDBusObjectPath>>(
      colordProperty(devicePath, QStringLiteral("org.freedesktop.ColorManager.Device"), QStringLiteral("Profiles")));
  if (profiles.isEmpty()) return {};
  const QString file =
      colordProperty(profiles.constFirst().path(), QStringLiteral("org.freedesktop.ColorManager.Profile"),
                     QStringLiteral("Filename"))
          .toString();
  return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

settings::DisplayInfo probe() { return lastReading(); }

}  // namespace

QByteArray iccProfileBytes(const QByteArray& value) {
  if (value.size() < kIccHeaderSize || value.mid(36, 4) != "acsp") return {};
  // The header opens with the profile's size, big-endian. It must cover the header and fit the
  // value; surplus bytes are cut, so a 600-byte value declaring 560 yields the first 560.
  const quint32 size = qFromBigEndian<quint32>(value.constData());
  if (size < kIccHeaderSize || size > static_cast<quint32>(value.size())) return {};
  return value.left(static_cast<qsizetype>(size));
}

QString keepMonitorProfile(int monitor, const QByteArray& bytes) {
  const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                             .filePath(QStringLiteral("Weftorane/display"));
  const QString path = QDir(folder).filePath(QStringLiteral("monitor-%1.icc").arg(monitor));
  QFile existing(path);
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return path;
  existing.close();
  // QSaveFile writes to a temporary file and renames it on commit, so a reader of this path finds
  // the old profile or the new one, never half of it. On failure the empty result sends
  // readDisplay on to colord.
  QSaveFile file(path);
  if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
      !file.commit()) {
    VEYRA_LOG(LogLevel::Warning,
              QStringLiteral("Warning: the profile of monitor %1 could not be kept in %2").arg(monitor).arg(path));
    return {};
  }
  return path;
}

settings::DisplayInfo readDisplay() {
  settings::DisplayInfo d;
  if (!qGuiApp) return d;
  QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* primary = QGuiApplication::primaryScreen();
  // The primary monitor comes first, as the system's own monitor list has it.
  if (primary && screens.removeOne(primary)) screens.prepend(primary);
  if (screens.isEmpty()) return d;
  const std::vector<QByteArray> fromX11 = x11Profiles(screens);
  for (qsizetype i = 0; i < screens.size(); ++i) {
    const QRect g = screens[i]->geometry();
    // Right and bottom lie one past the last pixel, unlike QRect::right(): a 1920-wide monitor at
    // left 1920 spans 1920 to 3840.
    d.monitors.push_back({g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
    const QByteArray& bytes = fromX11[static_cast<std::size_t>(i)];
    QString profile = bytes.isEmpty() ? QString() : keepMonitorProfile(static_cast<int>(i), bytes);
    if (profile.isEmpty()) profile = colordProfile(screens[i]->name());
    // Pushed even when empty, to keep monitorProfiles parallel to monitors; front() below relies
    // on there being at least one screen.
    d.monitorProfiles.push_back(profile);
  }
  QScreen* first = screens.first();
  d.screenWidthPixels = first->geometry().width();
  d.screenHeightPixels = first->geometry().height();
  d.dotsPerInchX = first->logicalDotsPerInchX();
  d.dotsPerInchY = first->logicalDotsPerInchY();
  d.iccProfilePath = d.monitorProfiles.front();
  return d;
}

void installDisplayProbe() {
  // The reading comes before the probe is registered, so the settings don't get a blank display
  // from it. On a second call the watcher exists already and the function stops after refreshing,
  // which avoids duplicate connections.
  takeReading();
  settings::setDisplayProbe(&probe);
  if (g_watcher || !qGuiApp) return;
  auto* watcher = new QObject(qGuiApp);
  g_watcher = watcher;
  const auto watch = [watcher](QScreen* s) {
    // The watcher is the context of these connections, so deleting it ends them all.
    QObject::connect(s, &QScreen::geometryChanged, watcher, &takeReading);
    QObject::connect(s, &QScreen::logicalDotsPerInchChanged, watcher, &takeReading);
  };
  for (QScreen* s : QGuiApplication::screens()) watch(s);
  // A screen that arrives later has no connections yet; it is watched first, then read.
  QObject::connect(qGuiApp, &QGuiApplication::screenAdded, watcher, [watch](QScreen* s) {
    watch(s);
    takeReading();
  });
  QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, watcher, &takeReading);
  QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, watcher, &takeReading);
}

void removeDisplayProbe() {
  // Another probe (a test's) stays installed.
  if (const settings::DisplayProbe previous = settings::setDisplayProbe(nullptr); previous != &probe)
    settings::setDisplayProbe(previous);
  // The watcher goes before the reading is cleared, so no screen signal can fill it again.
  delete g_watcher.data();
  const std::lock_guard held(g_readingLock);
  g_reading = {};
}

}  // namespace veyra::app
