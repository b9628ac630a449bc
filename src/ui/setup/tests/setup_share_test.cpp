// The directory page's share through samba's real net against a running smbd of the test's
// own: a private smb.conf whose folders (user shares, state, locks, sockets, logs) lie in the
// test's temporary folder, smbd on loopback and samba-dcerpcd for the name look-up of
// "Everyone". net asks smbd at 127.0.0.1:445 whatever the configuration says, so the test
// runs only where that port is free; a stand-in on PATH adds "-s <private smb.conf>".
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <memory>

#include "setup_fixture.h"

namespace veyra::setup::test {
namespace {

const QString kSmbd = QStringLiteral("/usr/sbin/smbd");
const QString kNet = QStringLiteral("/usr/bin/net");
const QString kRpc = QStringLiteral("/usr/libexec/samba/samba-dcerpcd");

// smbd and samba-dcerpcd on a private configuration; both end with the test process.
class PrivateSamba {
 public:
  bool start(QString* why) {
    for (const QString& tool : {kSmbd, kNet, kRpc})
      if (!QFile::exists(tool)) return fail(why, tool + QStringLiteral(" is not installed (samba, samba-common-bin)"));
    if (::geteuid() != 0) return fail(why, QStringLiteral("smbd and net usershare need root here"));
    {
      QTcpServer probe;
      if (!probe.listen(QHostAddress::LocalHost, 445))
        return fail(why, QStringLiteral("127.0.0.1:445 is taken (net asks smbd there)"));
    }
    const QString d = dir_.path();
    for (const char* sub : {"usershares", "lock", "state", "cache", "private", "pid", "ncalrpc", "log", "bin"})
      QDir(d).mkpath(QString::fromLatin1(sub));
    // smbd loads user shares only from a folder of root's with the sticky bit.
    ::chmod(QFile::encodeName(d + QStringLiteral("/usershares")).constData(), 01770);
    QFile conf(config());
    if (!conf.open(QIODevice::WriteOnly)) return fail(why, QStringLiteral("no configuration"));
    conf.write(QStringLiteral("[global]\n  workgroup = VEYRATEST\n  server role = standalone server\n"
                              "  smb ports = 445\n  interfaces = 127.0.0.1\n  bind interfaces only = yes\n"
                              "  disable netbios = yes\n  lock directory = %1/lock\n  state directory = %1/state\n"
                              "  cache directory = %1/cache\n  private dir = %1/private\n  pid directory = %1/pid\n"
                              "  ncalrpc dir = %1/ncalrpc\n  log file = %1/log/%m.log\n"
                              "  usershare path = %1/usershares\n  usershare max shares = 10\n"
                              "  usershare owner only = no\n  map to guest = bad user\n  load printers = no\n"
                              "  printcap name = /dev/null\n  disable spoolss = yes\n"
                              "  rpc start on demand helpers = no\n")
                   .arg(d)
                   .toUtf8());
    conf.close();
    if (!launch(rpc_, kRpc,
                {QStringLiteral("-F"), QStringLiteral("--libexec-rpcds"), QStringLiteral("-s"), config()}) ||
        !launch(smbd_, kSmbd,
                {QStringLiteral("-F"), QStringLiteral("--no-process-group"), QStringLiteral("-s"), config()}))
      return fail(why, QStringLiteral("smbd or samba-dcerpcd did not start"));
    for (int i = 0; i < 100; ++i) {
      QTcpSocket s;
      s.connectToHost(QHostAddress::LocalHost, 445);
      if (s.waitForConnected(200) && QFile::exists(d + QStringLiteral("/ncalrpc/rpcd_lsad"))) return true;
      QThread::msleep(100);
    }
    return fail(why, QStringLiteral("smbd does not answer on 127.0.0.1:445"));
  }
  ~PrivateSamba() {
    for (QProcess* p : {&smbd_, &rpc_}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->terminate();
      if (!p->waitForFinished(10000)) p->kill(), p->waitForFinished(5000);
    }
  }
  QString config() const { return dir_.filePath(QStringLiteral("smb.conf")); }
  QString folder(const QString& name) const { return dir_.filePath(name); }
  // net as the page runs it, with the private configuration.
  QString netStandIn() const {
    const QString bin = dir_.filePath(QStringLiteral("bin"));
    QFile f(bin + QStringLiteral("/net"));
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("#!/bin/sh\nexec %1 -s '%2' \"$@\"\n").arg(kNet, config()).toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return bin;
  }
  QString net(const QStringList& args) const {
    QProcess p;
    p.start(kNet, QStringList{QStringLiteral("-s"), config()} + args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

 private:
  static bool fail(QString* why, const QString& text) {
    *why = text;
    return false;
  }
  static bool launch(QProcess& p, const QString& program, const QStringList& args) {
    p.setProgram(program);
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A group of their own: samba's daemons signal their whole group when they end.
    p.setChildProcessModifier([] {
      ::setpgid(0, 0);
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    p.start();
    return p.waitForStarted(10000);
  }
  QTemporaryDir dir_;
  QProcess rpc_, smbd_;
};

using Share = SetupTest;

TEST_F(Share, TheDatabaseFolderBecomesAUserShareOfARunningSmbd) {
  PrivateSamba samba;
  QString why;
  if (!samba.start(&why)) GTEST_SKIP() << why.toStdString();
  const struct Path {
    QByteArray old = qgetenv("PATH");
    ~Path() { qputenv("PATH", old); }
  } path;
  qputenv("PATH", samba.netStandIn().toLocal8Bit() + ":" + path.old);
  ASSERT_TRUE(canShare());
  // One argument, spaces and a semicolon included.
  const QString folder = samba.folder(QStringLiteral("Data base; echo x"));
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_EQ(shareFolder(folder + QStringLiteral("/")), 63);
  const QString info = samba.net({QStringLiteral("usershare"), QStringLiteral("info"), QStringLiteral("InfoMgtDir")});
  EXPECT_TRUE(info.contains(QStringLiteral("path=") + folder + u'\n')) << info.toStdString();
  EXPECT_TRUE(info.contains(QLatin1String("comment=InfoManagement Database Directory\n"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QLatin1String("usershare_acl=Everyone:F,"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QLatin1String("guest_ok=n"))) << info.toStdString();
  EXPECT_EQ(shareFolder(folder), 65) << "the share is there";
  // smbd serves it.
  if (QFile::exists(QStringLiteral("/usr/bin/smbclient"))) {
    QProcess list;
    list.start(QStringLiteral("/usr/bin/smbclient"), {QStringLiteral("-N"), QStringLiteral("-s"), samba.config(),
                                                      QStringLiteral("-L"), QStringLiteral("127.0.0.1")});
    ASSERT_TRUE(list.waitForFinished(30000));
    const QString shares = QString::fromUtf8(list.readAllStandardOutput());
    EXPECT_TRUE(
        shares.contains(QRegularExpression(QStringLiteral("InfoMgtDir\\s+Disk\\s+InfoManagement Database Directory"))))
        << shares.toStdString();
  }
}

}  // namespace
}  // namespace veyra::setup::test
