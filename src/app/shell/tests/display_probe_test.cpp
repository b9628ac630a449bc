// The display probe on a virtual X display of two screens (display_probe_xvfb_test.sh starts
// it): the monitors and their profiles as the root windows' atoms give them, and the general
// settings made after the probe is installed. The profile checks of the atoms' values need
// no display.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <atomic>

#include "app/shell/startup/display_probe.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/temp_env.h"

namespace veyra::app::test {
namespace {

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kSwapped = QStringLiteral("/usr/share/color/icc/colord/SwappedRedAndGreen.icc");
const QString kAdobe = QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc");

// Sets (or with "-" deletes) an atom of the root window of X screen `screen`.
void setRootProfile(int screen, const char* atom, const QString& file) {
  const int code = QProcess::execute(QString::fromUtf8(X11_ROOT_PROFILE), {QString::number(screen), atom, file});
  ASSERT_EQ(code, 0) << atom;
}

TEST(DisplayProbeProfiles, OnlyAnIccProfileOfItsOwnSizeIsTaken) {
  const QByteArray profile = fileBytes(kSwapped);
  ASSERT_GT(profile.size(), 128);
  QByteArray padded = profile + QByteArray(5, '\0');
  QByteArray wrongSignature = profile;
  wrongSignature[36] = 'x';
  QByteArray tooLong = profile;
  tooLong[0] = '\x7f';  // a size far beyond the value
  const struct {
    QByteArray value, taken;
  } cases[] = {{profile, profile}, {padded, profile},       {wrongSignature, {}},
               {tooLong, {}},      {profile.left(100), {}}, {QByteArray(), {}}};
  for (const auto& c : cases) EXPECT_EQ(iccProfileBytes(c.value), c.taken) << c.value.size();
}

class DisplayProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X display of its script";
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the script's display has two screens";
  }
  void TearDown() override {
    removeDisplayProbe();
    setRootProfile(0, "_ICC_PROFILE", QStringLiteral("-"));
    setRootProfile(1, "_ICC_PROFILE", QStringLiteral("-"));
  }
};

TEST_F(DisplayProbe, EachScreenIsAMonitorWithTheProfileOfItsRootWindow) {
  setRootProfile(0, "_ICC_PROFILE", kSwapped);
  setRootProfile(1, "_ICC_PROFILE", kAdobe);
  const settings::DisplayInfo d = readDisplay();
  EXPECT_EQ(d.monitors, (std::vector<settings::MonitorRect>{{0, 0, 1024, 640}, {0, 0, 800, 600}}));
  ASSERT_EQ(d.monitorProfiles.size(), 2u);
  EXPECT_EQ(fileBytes(d.monitorProfiles[0]), fileBytes(kSwapped));
  EXPECT_EQ(fileBytes(d.monitorProfiles[1]), fileBytes(kAdobe));
  EXPECT_EQ(d.iccProfilePath, d.monitorProfiles[0]);
  EXPECT_EQ(d.screenWidthPixels, 1024);
  EXPECT_EQ(d.screenHeightPixels, 640);

  // A root window whose atom holds no profile gives its monitor none; a changed one is taken.
  setRootProfile(0, "_ICC_PROFILE", QStringLiteral("/etc/hostname"));
  setRootProfile(1, "_ICC_PROFILE", kSwapped);
  const settings::DisplayInfo again = readDisplay();
  EXPECT_EQ(again.monitorProfiles[0], QString());
  EXPECT_EQ(again.iccProfilePath, QString());
  EXPECT_EQ(fileBytes(again.monitorProfiles[1]), fileBytes(kSwapped));
}

// The settings made after start-up installed the probe know both monitors and the profile.
TEST_F(DisplayProbe, TheSettingsMadeAfterTheProbeUseTheRealMonitorsAndProfile) {
  setRootProfile(0, "_ICC_PROFILE", kAdobe);
  installDisplayProbe();
  ComPtr<IVeyraCreate> creator;
  ASSERT_EQ(createInstance<IVeyraCreate>(CLSID_VeyraRegistry, creator.ReleaseAndGetAddressOf()), S_OK);
  unsigned char record[8] = {};
  ASSERT_EQ(creator->Create(record, sizeof record), S_OK);
  ComPtr<IGeneralSettings> store;
  ASSERT_EQ(creator.As(&store), S_OK);
  char dual = 0;
  store->IsDualHead(&dual);
  EXPECT_EQ(dual, 1);
  store->SetDualHeadMonitor(1);
  int x = -1, y = -1, w = 0, h = 0;
  ASSERT_EQ(store->GetMonitorPosition(&x, &y, &w, &h), S_OK);
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, 0, 800, 600}));
  QString profile;
  store->GetMonitorProfileString(&profile);
  EXPECT_EQ(fileBytes(profile), fileBytes(kAdobe)) << profile.toStdString();
  double mmW = 0, mmH = 0;
  store->GetDefaultMonitorSize(&mmW, &mmH);
  EXPECT_NEAR(mmW, 1024 * 25.4 / QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 1e-9);
}

// colord as the probe asks it: every output of the name has one profile, the file.
class FakeColord : public QDBusVirtualObject {
 public:
  FakeColord(QString output, QString file) : output_(std::move(output)), file_(std::move(file)) {}
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
    const QVariantList args = m.arguments();
    QDBusMessage reply;
    if (m.member() == QLatin1String("FindDeviceByProperty") && args.value(1).toString() == output_)
      reply = m.createReply(QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/freedesktop/ColorManager/d1"))));
    else if (m.member() == QLatin1String("FindDeviceByProperty"))
      reply = m.createErrorReply(QStringLiteral("org.freedesktop.ColorManager.NotFound"), QStringLiteral("none"));
    else if (m.member() == QLatin1String("Get") && args.value(1).toString() == QLatin1String("Profiles"))
      reply = m.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(
          QList<QDBusObjectPath>{QDBusObjectPath(QStringLiteral("/org/freedesktop/ColorManager/p1"))}))));
    else if (m.member() == QLatin1String("Get") && args.value(1).toString() == QLatin1String("Filename"))
      reply = m.createReply(QVariant::fromValue(QDBusVariant(file_)));
    else
      return false;
    return bus.send(reply);
  }

 private:
  QString output_, file_;
};

// The fake runs on a connection and thread of its own, since the probe waits for its answers.
class ColordThread : public QThread {
 public:
  ColordThread(QString output, QString file) : output_(std::move(output)), file_(std::move(file)) {}
  ~ColordThread() override {
    quit();
    wait();
  }
  bool started() {
    start();
    while (state_ == 0) QThread::msleep(10);
    return state_ == 1;
  }

 protected:
  void run() override {
    FakeColord colord(output_, file_);  // lives in this thread, which answers its calls
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SystemBus, QStringLiteral("fake-colord"));
    const bool ok =
        bus.registerVirtualObject(QStringLiteral("/org/freedesktop/ColorManager"), &colord, QDBusConnection::SubPath) &&
        bus.registerService(QStringLiteral("org.freedesktop.ColorManager"));
    state_ = ok ? 1 : 2;
    if (ok) exec();
    bus.unregisterService(QStringLiteral("org.freedesktop.ColorManager"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/ColorManager"), QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-colord"));
  }

 private:
  QString output_, file_;
  std::atomic<int> state_{0};
};

// Where colord runs (the script's bus stands in for the system bus), a monitor whose root window
// names no profile takes the one colord assigns to its output; the atom still comes first.
TEST_F(DisplayProbe, WithoutAnAtomAMonitorTakesTheProfileColordAssigns) {
  if (qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS")) GTEST_SKIP() << "needs the bus of its script";
  ColordThread colord(QGuiApplication::primaryScreen()->name(), kAdobe);
  ASSERT_TRUE(colord.started());
  const settings::DisplayInfo d = readDisplay();
  ASSERT_EQ(d.monitorProfiles.size(), 2u);
  EXPECT_EQ(d.monitorProfiles[0], kAdobe);
  setRootProfile(0, "_ICC_PROFILE", kSwapped);
  EXPECT_EQ(fileBytes(readDisplay().monitorProfiles[0]), fileBytes(kSwapped));
}

}  // namespace
}  // namespace veyra::app::test

int main(int argc, char** argv) {
  veyra::test::usePrivateFolders();
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
