#pragma once
// A throw-away CUPS scheduler of the test's own on a loopback port: its configuration, spool,
// cache, state and logs in a temporary folder, a PDF queue "vpdf" writing into out/page.pdf
// and a raw queue "rawq". CUPS_SERVER points the process at it; set it up before the first
// printer call of the process (libcups keeps the server it found first). The PDF queue's PPD
// is written by the server (six papers, 300, 600 and 1200 dpi, margins of 18 and 36 points)
// and needs only pdftopdf (cups-filters-core-drivers). Two more queues are there on request:
// cups-filters' generic PDF printer and Debian's cups-pdf (ghostscript behind both; its URW
// fonts are kept out of fontconfig by scripts/bootstrap, so the window references keep
// their faces).
#include <sys/prctl.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <csignal>

#include "testsupport/scratch_server.h"

namespace veyra::test {

inline const char kTestPdfPpd[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VEYRAPDF.PPD"
*Manufacturer: "Veyra"
*Product: "(Veyra Test PDF Printer)"
*ModelName: "Veyra Test PDF Printer"
*ShortNickName: "Veyra Test PDF Printer"
*NickName: "Veyra Test PDF Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize A5/A5: "<</PageSize[420 595]/ImagingBBox null>>setpagedevice"
*PageSize A6/A6: "<</PageSize[297 420]/ImagingBBox null>>setpagedevice"
*PageSize Legal/Legal: "<</PageSize[612 1008]/ImagingBBox null>>setpagedevice"
*PageSize EnvDL/Envelope DL: "<</PageSize[312 624]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Page Region: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion A5/A5: "<</PageSize[420 595]/ImagingBBox null>>setpagedevice"
*PageRegion A6/A6: "<</PageSize[297 420]/ImagingBBox null>>setpagedevice"
*PageRegion Legal/Legal: "<</PageSize[612 1008]/ImagingBBox null>>setpagedevice"
*PageRegion EnvDL/Envelope DL: "<</PageSize[312 624]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/Letter: "18 36 594 756"
*ImageableArea A4/A4: "18 36 577 806"
*ImageableArea A5/A5: "18 36 402 559"
*ImageableArea A6/A6: "18 36 279 384"
*ImageableArea Legal/Legal: "18 36 594 972"
*ImageableArea EnvDL/Envelope DL: "18 36 294 588"
*DefaultPaperDimension: Letter
*PaperDimension Letter/Letter: "612 792"
*PaperDimension A4/A4: "595 842"
*PaperDimension A5/A5: "420 595"
*PaperDimension A6/A6: "297 420"
*PaperDimension Legal/Legal: "612 1008"
*PaperDimension EnvDL/Envelope DL: "312 624"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 20 AnySetup *Resolution
*DefaultResolution: 600dpi
*Resolution 300dpi/300 dpi: "<</HWResolution[300 300]>>setpagedevice"
*Resolution 600dpi/600 dpi: "<</HWResolution[600 600]>>setpagedevice"
*Resolution 1200dpi/1200 dpi: "<</HWResolution[1200 1200]>>setpagedevice"
*CloseUI: *Resolution
*OpenUI *ColorModel/Color: PickOne
*OrderDependency: 30 AnySetup *ColorModel
*DefaultColorModel: RGB
*ColorModel RGB/Color: "<</ProcessColorModel /DeviceRGB>>setpagedevice"
*ColorModel Gray/Grayscale: "<</ProcessColorModel /DeviceGray>>setpagedevice"
*CloseUI: *ColorModel
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)ppd";
inline constexpr int kTestPdfPapers = 6;

// Under CI a missing scheduler is a failure, elsewhere a reason to skip.
inline bool cupsRequired() { return qEnvironmentVariable("CI") == QLatin1String("true"); }

class CupsServer {
 public:
  bool start(QString* why) {
    if (!QFile::exists(QStringLiteral("/usr/sbin/cupsd")) || !QFile::exists(QStringLiteral("/usr/sbin/lpadmin")))
      return fail(why, QStringLiteral("cupsd or lpadmin is not installed (cups-daemon, cups-client)"));
    if (!QFile::exists(QStringLiteral("/usr/lib/cups/filter/pdftopdf")))
      return fail(why, QStringLiteral("pdftopdf is not installed (cups-filters-core-drivers)"));
    char pattern[] = "/tmp/veyra-cups-XXXXXX";
    if (!mkdtemp(pattern)) return fail(why, QStringLiteral("no temporary folder"));
    dir_ = QString::fromLocal8Bit(pattern);
    for (const char* sub : {"root", "spool", "spool/tmp", "cache", "state", "log", "out"})
      QDir(dir_).mkpath(QString::fromLatin1(sub));
    // The scheduler's filters run as lp: they walk into the folder and write the output.
    QFile::setPermissions(dir_, QFile::permissions(dir_) | QFile::ExeOther | QFile::ReadOther | QFile::ExeGroup);
    QFile::setPermissions(outDir(), QFileDevice::Permissions(0x7777));
    port_ = freeLoopbackPort();
    if (!port_) return fail(why, QStringLiteral("no free port"));
    if (!writeConfig() || !writePpd()) return fail(why, QStringLiteral("the configuration cannot be written"));
    server_.setProgram(QStringLiteral("/usr/sbin/cupsd"));
    server_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), dir_ + QStringLiteral("/root/cupsd.conf"),
                          QStringLiteral("-s"), dir_ + QStringLiteral("/root/cups-files.conf")});
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // The scheduler ends with the test process, also when that is killed.
    server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    server_.start();
    if (!server_.waitForStarted(10000)) return fail(why, QStringLiteral("cupsd did not start"));
    qputenv("CUPS_SERVER", address().toLatin1());
    if (!waitForScheduler()) return fail(why, QStringLiteral("cupsd does not answer: ") + log());
    if (!lpadmin({QStringLiteral("-p"), QStringLiteral("vpdf"), QStringLiteral("-E"), QStringLiteral("-v"),
                  QStringLiteral("file://") + outDir() + QStringLiteral("/page.pdf"), QStringLiteral("-P"), ppd()}) ||
        !lpadmin({QStringLiteral("-p"), QStringLiteral("rawq"), QStringLiteral("-E"), QStringLiteral("-v"),
                  QStringLiteral("file:///dev/null")}))
      return fail(why, QStringLiteral("the queues cannot be added: ") + lastError_);
    return true;
  }
  // cups-filters' generic PDF printer "gpdf" (the driver's PPD), writing out/generic.pdf.
  bool addGenericPdfQueue(QString* why) {
    if (!QFile::exists(QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd")))
      return fail(why, QStringLiteral("cups-filters' generic PDF printer is not installed (cups-filters)"));
    if (!lpadmin({QStringLiteral("-p"), QStringLiteral("gpdf"), QStringLiteral("-E"), QStringLiteral("-v"),
                  QStringLiteral("file://") + outDir() + QStringLiteral("/generic.pdf"), QStringLiteral("-m"),
                  QStringLiteral("lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd")}))
      return fail(why, QStringLiteral("the generic PDF queue cannot be added: ") + lastError_);
    return true;
  }
  // A cups-pdf queue "cpdf" (printer-driver-cups-pdf): the job goes to PostScript and through
  // cups-pdf's ghostscript into a PDF in cupsPdfDir(). The PostScript is cairo's, whose fonts
  // keep their character names (ghostscript's and poppler's lose them, and the text with them). cups-pdf reads its
  // settings only from /etc/cups, by the name its device URI ends in, so this server writes a file of its own there and
  // removes it with itself. The backend runs as root only under a root scheduler.
  bool addCupsPdfQueue(QString* why) {
    if (!QFile::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
      return fail(why, QStringLiteral("cups-pdf is not installed (printer-driver-cups-pdf)"));
    if (::geteuid() != 0) return fail(why, QStringLiteral("cups-pdf runs only under a scheduler started as root"));
    // A test killed before its end leaves its settings file: one of an earlier day goes.
    const QDir etc(QStringLiteral("/etc/cups"));
    for (const QFileInfo& old : etc.entryInfoList({QStringLiteral("cups-pdf-veyra-*.conf")}, QDir::Files))
      if (old.lastModified().secsTo(QDateTime::currentDateTime()) > 6 * 3600) QFile::remove(old.filePath());
    const QString name = QStringLiteral("veyra-") + QDir(dir_).dirName().section(u'-', -1);
    cupsPdfConf_ = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(name);
    for (const char* sub : {"pdf", "pdf/spool", "pdf/log"}) {
      QDir(dir_).mkpath(QString::fromLatin1(sub));
      QFile::setPermissions(dir_ + u'/' + QString::fromLatin1(sub), QFileDevice::Permissions(0x7777));
    }
    QFile conf(cupsPdfConf_);
    if (!conf.open(QIODevice::WriteOnly) ||
        conf.write(QStringLiteral("Out %1\nAnonDirName %1\nSpool %1/spool\nLog %1/log\nLabel 0\n")
                       .arg(cupsPdfDir())
                       .toUtf8()) < 0)
      return fail(why, QStringLiteral("cannot write ") + cupsPdfConf_);
    conf.close();
    if (!lpadmin({QStringLiteral("-p"), QStringLiteral("cpdf"), QStringLiteral("-E"), QStringLiteral("-v"),
                  QStringLiteral("cups-pdf:/") + name, QStringLiteral("-P"),
                  QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"), QStringLiteral("-o"),
                  QStringLiteral("pdftops-renderer-default=pdftocairo")}))
      return fail(why, QStringLiteral("the cups-pdf queue cannot be added: ") + lastError_);
    return true;
  }
  // The PDF queue made again from the test PPD less one paper, its defaults then A4 (a shop's
  // queue may be made again with other papers while the program runs).
  bool recreateWithout(const QString& queue, const QString& paper) {
    QStringList kept;
    for (const QString& line : QString::fromLatin1(kTestPdfPpd).split(u'\n')) {
      const QString key = line.section(u' ', 1, 1).section(u'/', 0, 0);
      if (line.startsWith(u'*') && !line.startsWith(QLatin1String("*Default")) && key == paper) continue;
      kept << (line.startsWith(QLatin1String("*Default")) && line.endsWith(QStringLiteral(": ") + paper)
                   ? line.section(u':', 0, 0) + QStringLiteral(": A4")
                   : line);
    }
    const QString path = dir_ + QStringLiteral("/veyra-pdf-without-") + paper + QStringLiteral(".ppd");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(kept.join(u'\n').toLatin1()) < 0) return false;
    f.close();
    return lpadmin({QStringLiteral("-x"), queue}) &&
           lpadmin({QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("file://") + outDir() + QStringLiteral("/page.pdf"), QStringLiteral("-P"), path});
  }
  // Stops a queue (it takes jobs and holds them) with a reason, or starts it again.
  bool stopQueue(const QString& queue, const QString& reason) const {
    bool ok = false;
    client(QStringLiteral("/usr/sbin/cupsdisable"), {QStringLiteral("-r"), reason, queue}, &ok);
    return ok;
  }
  bool startQueue(const QString& queue) const {
    bool ok = false;
    client(QStringLiteral("/usr/sbin/cupsenable"), {queue}, &ok);
    return ok;
  }
  // The attributes of the queue's newest job, as ipptool lists them ("name (type) = value").
  QString lastJobAttributes(const QString& queue) const {
    const QString jobs = client(QStringLiteral("/usr/bin/lpstat"),
                                {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue});
    int id = 0;
    for (const QString& line : jobs.split(u'\n', Qt::SkipEmptyParts))
      id = std::max(id, line.section(u' ', 0, 0).section(u'-', -1).toInt());
    if (!id) return {};
    const QString test = dir_ + QStringLiteral("/root/job-attributes.test");
    QFile f(test);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(
        "{\nOPERATION Get-Job-Attributes\nGROUP operation-attributes-tag\n"
        "ATTR charset attributes-charset utf-8\nATTR naturalLanguage attributes-natural-language en\n"
        "ATTR uri job-uri $uri\nATTR keyword requested-attributes all\nSTATUS successful-ok\n}\n");
    f.close();
    return client(QStringLiteral("/usr/bin/ipptool"),
                  {QStringLiteral("-tv"), QStringLiteral("ipp://%1/jobs/%2").arg(address()).arg(id), test});
  }
  // The PDFs cups-pdf wrote, oldest first.
  QString cupsPdfDir() const { return dir_ + QStringLiteral("/pdf"); }
  QStringList cupsPdfFiles() const {
    QStringList files;
    for (const QString& f :
         QDir(cupsPdfDir()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed))
      files << cupsPdfDir() + u'/' + f;
    return files;
  }
  ~CupsServer() {
    if (!cupsPdfConf_.isEmpty()) QFile::remove(cupsPdfConf_);
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      if (!server_.waitForFinished(10000)) {
        server_.kill();
        server_.waitForFinished(5000);
      }
    }
    if (!dir_.isEmpty()) QDir(dir_).removeRecursively();
  }
  QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
  QString outDir() const { return dir_ + QStringLiteral("/out"); }
  QString folder() const { return dir_; }
  QString ppd() const { return dir_ + QStringLiteral("/veyra-pdf.ppd"); }
  QString log() const {
    QFile f(dir_ + QStringLiteral("/log/error_log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // Runs a CUPS client program against the server; its output, and ok when it exited 0.
  QString client(const QString& program, const QStringList& args, bool* ok = nullptr) const {
    QProcess p;
    p.start(program, args);
    const bool done = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok) *ok = done;
    lastError_ = QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  bool lpadmin(const QStringList& args) const {
    bool ok = false;
    client(QStringLiteral("/usr/sbin/lpadmin"), args, &ok);
    return ok;
  }
  // Waits until the queue has no pending job and its file has been written.
  bool waitForIdle(const QString& queue, int seconds = 60) const {
    for (int i = 0; i < seconds * 10; ++i) {
      bool ok = false;
      const QString jobs = client(QStringLiteral("/usr/bin/lpstat"), {QStringLiteral("-o"), queue}, &ok);
      if (ok && jobs.trimmed().isEmpty()) return true;
      QThread::msleep(100);
    }
    return false;
  }

 private:
  bool fail(QString* why, const QString& text) {
    *why = text;
    return false;
  }
  bool writeConfig() {
    QFile conf(dir_ + QStringLiteral("/root/cupsd.conf"));
    QFile files(dir_ + QStringLiteral("/root/cups-files.conf"));
    if (!conf.open(QIODevice::WriteOnly) || !files.open(QIODevice::WriteOnly)) return false;
    conf.write(QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nBrowsing No\nDefaultAuthType None\n"
                              "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                              "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n")
                   .arg(port_)
                   .toUtf8());
    const QString d = dir_;
    files.write(QStringLiteral("FileDevice Yes\nSandboxing Relaxed\nServerRoot %1/root\nRequestRoot %1/spool\n"
                               "TempDir %1/spool/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                               "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nAccessLog %1/log/access_log\n"
                               "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n")
                    .arg(d)
                    .toUtf8());
    return true;
  }
  bool writePpd() {
    QFile f(ppd());
    return f.open(QIODevice::WriteOnly) && f.write(kTestPdfPpd) == qint64(sizeof kTestPdfPpd - 1);
  }
  bool waitForScheduler() {
    for (int i = 0; i < 100; ++i) {
      bool ok = false;
      const QString out = client(QStringLiteral("/usr/bin/lpstat"), {QStringLiteral("-r")}, &ok);
      if (ok && out.contains(QLatin1String("is running"))) return true;
      if (server_.state() == QProcess::NotRunning) return false;
      QThread::msleep(100);
    }
    return false;
  }

  QString dir_;
  QString cupsPdfConf_;
  quint16 port_ = 0;
  QProcess server_;
  mutable QString lastError_;
};

}  // namespace veyra::test
