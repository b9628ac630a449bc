// The CUPS queues as printers, against a scheduler of the test's own on loopback with a PDF
// queue and a raw one: what Qt lists, the papers and printable area the PPD gives, the
// resolutions, a real two-page job, copies and a queue that goes away.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <memory>

#include "framework/scope_exit.h"
#include "plugins/print/printers/error_numbers.h"
#include "plugins/print/printers/printer_mgr.h"
#include "plugins/print/printers/queue_printer.h"
#include "testsupport/cups_printer_fixture.h"
#include "testsupport/cups_server.h"
#include "testsupport/error_record.h"
#include "testsupport/printer_fixture.h"

namespace veyra::test {
namespace queue_printer_test {
namespace {

using print::CPrinter;
using print::CPrinterMgr;

class Queues : public CupsPrinterTest<Queues> {
 protected:
  void SetUp() override {
    CupsPrinterTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    mgr = makeComObject<CPrinterMgr>();
    unsigned int n = 0;
    ASSERT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);
    ASSERT_EQ(n, 3u) << "vpdf, and the file printers; the raw queue is left out";
    ASSERT_EQ(mgr->GetPrinterObj(0, vpdf.ReleaseAndGetAddressOf()), S_OK);
  }
  QString lpoptions(const QStringList& args) { return server().client(QStringLiteral("/usr/bin/lpoptions"), args); }

  ComPtr<CPrinterMgr> mgr;
  ComPtr<IPrinter> vpdf;
};

TEST_F(Queues, ThePdfQueueAnswersThePpdsPapersAndResolutions) {
  QString name, driver, status;
  ASSERT_EQ(vpdf->GetName(&name), S_OK);
  EXPECT_EQ(name, QStringLiteral("vpdf"));
  ASSERT_EQ(vpdf->GetDriver(&driver), S_OK);
  EXPECT_EQ(driver, QStringLiteral("Veyra Test PDF Printer"));
  ASSERT_EQ(vpdf->GetStatus(&status), S_OK);
  EXPECT_EQ(status, QStringLiteral("Ready"));
  unsigned int papers = 0;
  ASSERT_EQ(vpdf->GetNrOfSupportedPapers(&papers), S_OK);
  // lpoptions lists the PPD's page sizes; Qt lists each of them.
  const QString options = lpoptions({QStringLiteral("-p"), QStringLiteral("vpdf"), QStringLiteral("-l")});
  const QString sizes = options.section(u'\n', 0, 0).section(u':', 1).trimmed();
  EXPECT_EQ(papers, unsigned(sizes.split(u' ', Qt::SkipEmptyParts).size())) << options.toStdString();
  EXPECT_EQ(papers, unsigned(kTestPdfPapers));
  EXPECT_EQ(QPrinterInfo::printerInfo(QStringLiteral("vpdf")).supportedResolutions(), (QList<int>{300, 600, 1200}));
  // The default paper is the PPD's Letter: code 1, 215.9 x 279.4 mm.
  unsigned int current = 99;
  ASSERT_EQ(vpdf->GetCurrentPaperNr(&current), S_OK);
  ASSERT_LT(current, papers);
  QString paper;
  ASSERT_EQ(vpdf->GetPaperName(current, &paper), S_OK);
  EXPECT_EQ(paper, QStringLiteral("Letter"));
  QPoint size;
  ASSERT_EQ(vpdf->GetPaperSize(current, &size), S_OK);
  EXPECT_EQ(size, QPoint(2159, 2794));
  ASSERT_EQ(vpdf->GetPaperSize(papers, &size), E_FAIL);
  EXPECT_EQ(errorNumber(vpdf.Get()), print::err::OutOfRange);
  ASSERT_EQ(vpdf->GetPaperName(papers, &paper), E_FAIL);
}

// The PPD's ImageableArea of Letter: 18 36 594 756 points.
TEST_F(Queues, ThePrintableAreaIsThePpdsImageableArea) {
  QFile ppd(server().ppd());
  ASSERT_TRUE(ppd.open(QIODevice::ReadOnly));
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("\\*ImageableArea Letter/[^:]*: \"([\\d.]+) ([\\d.]+) ([\\d.]+) ([\\d.]+)\""))
          .match(QString::fromLatin1(ppd.readAll()));
  ASSERT_TRUE(m.hasMatch());
  const double left = m.captured(1).toDouble(), bottom = m.captured(2).toDouble();
  const double right = m.captured(3).toDouble(), top = m.captured(4).toDouble();
  double x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(vpdf->GetPrintableAreaInfo(&x, &y, &w, &h), S_OK);
  EXPECT_NEAR(x, left / 72.0, 1e-3);
  EXPECT_NEAR(y, (792.0 - top) / 72.0, 1e-3);
  EXPECT_NEAR(w, (right - left) / 72.0, 1e-3);
  EXPECT_NEAR(h, (top - bottom) / 72.0, 1e-3);
  VeyraDevMode* mode = nullptr;
  ASSERT_EQ(vpdf->GetDevMode(&mode), S_OK);
  // Landscape turns the page; Qt keeps the queue's margins of each side, and the paint
  // device's area is what is reported.
  mode->orientation = 2;
  ASSERT_EQ(vpdf->GetPrintableAreaInfo(&x, &y, &w, &h), S_OK);
  EXPECT_NEAR(w, 11.0 - 2 * left / 72.0, 1e-3);
  EXPECT_NEAR(h, 8.5 - 2 * (792.0 - top) / 72.0, 1e-3);
  QPoint size;
  ASSERT_EQ(vpdf->GetPaperSize(kCurrentPaper, &size), S_OK);
  EXPECT_EQ(size, QPoint(2794, 2159));
}

TEST_F(Queues, OnlyTheQueuesResolutionsAreTaken) {
  struct Case {
    unsigned int x, y;
    char changed;
    short stored;
  } cases[] = {{600, 600, 1, 600}, {720, 720, 0, 600}, {300, 1200, 0, 600}, {1200, 1200, 1, 1200}};
  VeyraDevMode* mode = nullptr;
  ASSERT_EQ(vpdf->GetDevMode(&mode), S_OK);
  for (const Case& c : cases) {
    char changed = 9;
    ASSERT_EQ(vpdf->SetResolutionDPI(c.x, c.y, &changed), S_OK);
    EXPECT_EQ(changed, c.changed) << c.x << " x " << c.y;
    EXPECT_EQ(mode->printQuality, c.stored) << c.x << " x " << c.y;
  }
  unsigned int x = 0, y = 0;
  ASSERT_EQ(vpdf->GetResolutionDPI(&x, &y), S_OK);
  EXPECT_EQ(x, 1200u);
}

// A job on the queue's paint device lands in the queue's file as a PDF of its pages, on the
// paper and in the orientation of the device settings.
TEST_F(Queues, ATwoPageJobLandsAsATwoPagePdf) {
  VeyraDevMode* mode = nullptr;
  ASSERT_EQ(vpdf->GetDevMode(&mode), S_OK);
  unsigned int papers = 0;
  ASSERT_EQ(vpdf->GetNrOfSupportedPapers(&papers), S_OK);
  for (unsigned int i = 0; i < papers; ++i) {
    QString name;
    ASSERT_EQ(vpdf->GetPaperName(i, &name), S_OK);
    if (name != QStringLiteral("A4")) continue;
    QPoint size;
    ASSERT_EQ(vpdf->GetPaperSize(i, &size), S_OK);
    mode->paperCode = 9;
    mode->paperWidth = size.x();
    mode->paperLength = size.y();
  }
  mode->orientation = 2;
  QPaintDevice* device = nullptr;
  ASSERT_EQ(vpdf->GetPaintDevice(&device), S_OK);
  auto* printer = static_cast<QPrinter*>(device);
  printer->setDocName(QStringLiteral("two pages"));
  QPainter p;
  ASSERT_TRUE(p.begin(printer));
  p.fillRect(QRect(0, 0, 600, 600), Qt::black);
  ASSERT_TRUE(printer->newPage());
  p.fillRect(QRect(0, 0, 600, 600), Qt::black);
  ASSERT_TRUE(p.end());
  ASSERT_TRUE(server().waitForIdle(QStringLiteral("vpdf"))) << server().log().toStdString();
  const QString pdf = server().outDir() + QStringLiteral("/page.pdf");
  const QString info = server().client(QStringLiteral("/usr/bin/pdfinfo"), {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
  // A4 paper; the landscape page is turned onto it.
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts")))) << info.toStdString();
  const QString png = freshDir(QStringLiteral("vpdf-page")) + QStringLiteral("/page");
  bool ok = false;
  server().client(QStringLiteral("/usr/bin/pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"),
                   QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), pdf, png},
                  &ok);
  ASSERT_TRUE(ok);
  const QImage page(png + QStringLiteral("-1.png"));
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.size(), QSize(595, 842));
  // The half-inch square at the landscape printable area's corner (18 pt in, 36 pt down) lies
  // at the paper's lower left: x 36..72, y 842 - 18 - 36 .. 842 - 18.
  EXPECT_LT(qGray(page.pixel(54, 806)), 60);
  for (const QPoint& white : {QPoint(54, 780), QPoint(80, 806), QPoint(5, 5), QPoint(300, 400)})
    EXPECT_GT(qGray(page.pixel(white)), 200) << white.x() << "," << white.y();
}

TEST_F(Queues, ACopyTakesTheQueueAndSettingsButNotTheUseOfICC) {
  VeyraDevMode* mode = nullptr;
  ASSERT_EQ(vpdf->GetDevMode(&mode), S_OK);
  mode->copies = 3;
  mode->orientation = 2;
  ASSERT_EQ(vpdf->SetICMProfile(kColordSrgb), S_OK);
  ASSERT_EQ(vpdf->SetUseICC(0), S_OK);
  const ComPtr<CPrinter> copy = makeComObject<CPrinter>();
  ASSERT_EQ(copy->CopyFrom(vpdf.Get()), S_OK);
  QByteArray a, b;
  ASSERT_EQ(vpdf->GetDevModeRemote(&a), S_OK);
  ASSERT_EQ(copy->GetDevModeRemote(&b), S_OK);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.size(), kDevModeBytes);
  QString path;
  ASSERT_EQ(copy->GetICMPath(&path), S_OK);
  EXPECT_EQ(path, kColordSrgb);
  char use = 0;
  ASSERT_EQ(copy->GetUseICC(&use), S_OK);
  EXPECT_EQ(use, 1);
  unsigned int papers = 0;
  ASSERT_EQ(copy->GetNrOfSupportedPapers(&papers), S_OK);
  EXPECT_EQ(papers, unsigned(kTestPdfPapers));
}

// A printer whose byte form is short, or whose queue is gone, is not copied; nothing is read.
class ShortForm : public ComObject<ShortForm, IPrinter> {
 public:
  HRESULT GetName(QString* n) override { return *n = name, S_OK; }
  HRESULT GetICMPath(QString* p) override { return *p = QString(), S_OK; }
  HRESULT GetDevModeRemote(QByteArray* b) override { return *b = bytes, S_OK; }
  QString name;
  QByteArray bytes;
};

TEST_F(Queues, AShortSettingsFormOrAMissingQueueIsNotCopied) {
  const ComPtr<ShortForm> other = makeComObject<ShortForm>();
  other->name = QStringLiteral("vpdf");
  other->bytes = QByteArray(kDevModeBytes - 1, '\1');
  const ComPtr<CPrinter> copy = makeComObject<CPrinter>();
  EXPECT_EQ(copy->CopyFrom(other.Get()), E_FAIL);
  EXPECT_EQ(errorNumber(copy->identity()), print::err::OutOfRange);
  other->name = QStringLiteral("no such queue");
  other->bytes = QByteArray(kDevModeBytes, '\1');
  EXPECT_EQ(copy->CopyFrom(other.Get()), E_FAIL);
  EXPECT_EQ(errorNumber(copy->identity()), print::err::OutOfRange);
}

TEST_F(Queues, TheDefaultQueueIsFoundByName) {
  ComPtr<IPrinter> found;
  unsigned int nr = 0;
  EXPECT_EQ(mgr->FindDefaultPrinter(found.ReleaseAndGetAddressOf(), &nr), E_FAIL);
  EXPECT_EQ(nr, 3u);
  ASSERT_TRUE(server().lpadmin({QStringLiteral("-d"), QStringLiteral("vpdf")}));
  ASSERT_EQ(mgr->FindDefaultPrinter(found.ReleaseAndGetAddressOf(), &nr), S_OK);
  EXPECT_EQ(nr, 0u);
  EXPECT_EQ(found.Get(), vpdf.Get());
}

// A queue removed after the load keeps answering from what the load read, and one named
// outside ASCII is listed like any other.
TEST_F(Queues, AQueueRemovedAfterTheLoadAndANonAsciiNameCrashNothing) {
  const QString odd = QStringLiteral("Dr\u00fccker");
  const bool added = server().lpadmin({QStringLiteral("-p"), odd, QStringLiteral("-E"), QStringLiteral("-v"),
                                       QStringLiteral("file:///dev/null"), QStringLiteral("-P"), server().ppd()});
  unsigned int n = 0;
  ASSERT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);
  EXPECT_EQ(n, added ? 4u : 3u);
  ComPtr<IPrinter> p;
  ASSERT_EQ(mgr->GetPrinterObj(0, p.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_TRUE(server().lpadmin({QStringLiteral("-x"), QStringLiteral("vpdf")}));
  if (added) server().lpadmin({QStringLiteral("-x"), odd});
  QString name, status;
  ASSERT_EQ(p->GetName(&name), S_OK);
  EXPECT_FALSE(name.isEmpty());
  unsigned int papers = 0;
  ASSERT_EQ(p->GetNrOfSupportedPapers(&papers), S_OK);
  ASSERT_EQ(p->GetStatus(&status), S_OK);
  const ComPtr<CPrinter> copy = makeComObject<CPrinter>();
  EXPECT_EQ(copy->CopyFrom(p.Get()), E_FAIL);
  ASSERT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);
  EXPECT_EQ(n, 2u);
  // Put the queue back for the suite's other cases.
  ASSERT_TRUE(
      server().lpadmin({QStringLiteral("-p"), QStringLiteral("vpdf"), QStringLiteral("-E"), QStringLiteral("-v"),
                        QStringLiteral("file://") + server().outDir() + QStringLiteral("/page.pdf"),
                        QStringLiteral("-P"), server().ppd()}));
}

// Read again, the list follows CUPS: a queue added gets a number, one deleted goes, and the
// printers still listed keep their objects (and settings) and the last used one under their
// new numbers. A deleted queue says it is gone (it answered "Ready").
TEST_F(Queues, ReadAgainTheListFollowsCupsAndADeletedQueueIsGone) {
  const QString added = QStringLiteral("added");
  const auto addQueue = [this](const QString& name) {
    return server().lpadmin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                             QStringLiteral("file://") + server().outDir() + QStringLiteral("/page.pdf"),
                             QStringLiteral("-P"), server().ppd()});
  };
  const ScopeExit restore([&] {
    server().lpadmin({QStringLiteral("-x"), added});
    addQueue(QStringLiteral("vpdf"));
  });
  ComPtr<IPrinter> rgb;
  ASSERT_EQ(mgr->GetPrinterObj(1, rgb.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(mgr->SetLastUsedPrinter(0), S_OK);
  ASSERT_TRUE(addQueue(added));
  const auto numberOf = [this](const QString& name) {
    unsigned int n = 0;
    mgr->GetNrOfPrinters(&n);
    for (unsigned int i = 0; i < n; ++i) {
      ComPtr<IPrinter> p;
      QString got;
      if (SUCCEEDED(mgr->GetPrinterObj(i, p.ReleaseAndGetAddressOf())) && SUCCEEDED(p->GetName(&got)) && got == name)
        return int(i);
    }
    return -1;
  };
  unsigned int n = 0;
  ASSERT_EQ(mgr->RefreshInstalledPrinters(&n), S_OK);
  EXPECT_EQ(n, 4u);
  const int vpdfNr = numberOf(QStringLiteral("vpdf"));
  ASSERT_GE(vpdfNr, 0);
  EXPECT_GE(numberOf(added), 0);
  ComPtr<IPrinter> p;
  ASSERT_EQ(mgr->GetPrinterObj(unsigned(vpdfNr), p.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(p.Get(), vpdf.Get()) << "the same object, its settings kept";
  ASSERT_EQ(mgr->GetPrinterObj(2, p.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(p.Get(), rgb.Get());
  int last = -1;
  ASSERT_EQ(mgr->GetLastUsedPrinter(&last), S_OK);
  EXPECT_EQ(last, vpdfNr);

  ASSERT_TRUE(server().lpadmin({QStringLiteral("-x"), QStringLiteral("vpdf")}));
  QString lost, taken, status;
  ASSERT_EQ(vpdf->RefreshQueue(&lost, &taken), S_OK);
  ASSERT_EQ(vpdf->GetStatus(&status), S_OK);
  EXPECT_EQ(status, QStringLiteral("Gone"));
  EXPECT_TRUE(lost.isEmpty() && taken.isEmpty());
  ASSERT_EQ(mgr->RefreshInstalledPrinters(&n), S_OK);
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(numberOf(QStringLiteral("vpdf")), -1);
  ASSERT_EQ(mgr->GetLastUsedPrinter(&last), S_OK);
  EXPECT_EQ(last, -1) << "the last used printer went with its queue";
  ASSERT_EQ(mgr->GetPrinterObj(1, p.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(p.Get(), rgb.Get());
}

// The queue made again without the record's Letter: the printer reads it again when asked, says
// which paper it lost and takes the queue's default, so nothing is laid out for a paper the
// spooler would scale onto another.
TEST_F(Queues, AQueueMadeAgainWithoutThePaperTellsItAndTakesItsDefault) {
  QString lost = QStringLiteral("x"), taken = QStringLiteral("x");
  ASSERT_EQ(vpdf->RefreshQueue(&lost, &taken), S_OK);
  EXPECT_TRUE(lost.isEmpty() && taken.isEmpty());
  ASSERT_TRUE(server().recreateWithout(QStringLiteral("vpdf"), QStringLiteral("Letter")))
      << server().log().toStdString();
  ASSERT_EQ(vpdf->RefreshQueue(&lost, &taken), S_OK);
  EXPECT_EQ(lost, QStringLiteral("Letter"));
  EXPECT_EQ(taken, QStringLiteral("A4"));
  unsigned int papers = 0, current = 99;
  ASSERT_EQ(vpdf->GetNrOfSupportedPapers(&papers), S_OK);
  EXPECT_EQ(papers, unsigned(kTestPdfPapers - 1));
  ASSERT_EQ(vpdf->GetCurrentPaperNr(&current), S_OK);
  QString name;
  ASSERT_EQ(vpdf->GetPaperName(current, &name), S_OK);
  EXPECT_EQ(name, QStringLiteral("A4"));
  QPoint size;
  ASSERT_EQ(vpdf->GetPaperSize(kCurrentPaper, &size), S_OK);
  EXPECT_EQ(size, QPoint(2100, 2970));
  ASSERT_EQ(vpdf->RefreshQueue(&lost, &taken), S_OK);
  EXPECT_TRUE(lost.isEmpty()) << "told once";
  ASSERT_TRUE(server().lpadmin({QStringLiteral("-p"), QStringLiteral("vpdf"), QStringLiteral("-P"), server().ppd()}));
}

// The test PPD with a borderless Letter listed after Letter (as many a driver lists it),
// less the papers of the keys given; the defaults then A4.
QByteArray ppdWithBorderlessLetter(const QStringList& without) {
  QStringList lines;
  for (const QString& line : QString::fromLatin1(kTestPdfPpd).split(u'\n')) {
    const QString key = line.section(u' ', 1, 1).section(u'/', 0, 0);
    const bool entry = line.startsWith(u'*') && !line.startsWith(QLatin1String("*Default"));
    if (line.startsWith(QLatin1String("*Default")) && line.endsWith(QLatin1String(": Letter")) && !without.isEmpty()) {
      lines << line.section(u':', 0, 0) + QStringLiteral(": A4");
      continue;
    }
    if (!(entry && without.contains(key))) lines << line;
    if (entry && key == QLatin1String("Letter") && !without.contains(QStringLiteral("Letter.Borderless"))) {
      QString borderless = line;
      borderless.replace(QStringLiteral("Letter/Letter"), QStringLiteral("Letter.Borderless/Letter (Borderless)"));
      borderless.replace(QStringLiteral("18 36 594 756"), QStringLiteral("0 0 612 792"));  // to the edge
      lines << borderless;
    }
  }
  return lines.join(u'\n').toLatin1();
}

// The paper lost is named as the panel showed it: the first of its code ("Letter"), not a
// later one of the same size ("Letter (Borderless)"), which the job never asked for.
TEST_F(Queues, ALostPaperIsNamedAsThePanelShowedIt) {
  const auto install = [this](const QByteArray& ppd) {
    const QString path = server().folder() + QStringLiteral("/borderless.ppd");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(ppd) != ppd.size()) return false;
    f.close();
    return server().lpadmin({QStringLiteral("-p"), QStringLiteral("vpdf"), QStringLiteral("-P"), path});
  };
  const ScopeExit restore([this] {
    server().lpadmin({QStringLiteral("-p"), QStringLiteral("vpdf"), QStringLiteral("-P"), server().ppd()});
  });
  ASSERT_TRUE(install(ppdWithBorderlessLetter({})));
  QString lost, taken, shown;
  ASSERT_EQ(vpdf->RefreshQueue(&lost, &taken), S_OK);
  unsigned int papers = 0, current = 0;
  ASSERT_EQ(vpdf->GetNrOfSupportedPapers(&papers), S_OK);
  ASSERT_EQ(papers, unsigned(kTestPdfPapers + 1)) << "the borderless Letter is listed";
  ASSERT_EQ(vpdf->GetCurrentPaperNr(&current), S_OK);
  ASSERT_EQ(vpdf->GetPaperName(current, &shown), S_OK);
  ASSERT_EQ(shown, QStringLiteral("Letter"));
  ASSERT_TRUE(install(ppdWithBorderlessLetter({QStringLiteral("Letter"), QStringLiteral("Letter.Borderless")})));
  ASSERT_EQ(vpdf->RefreshQueue(&lost, &taken), S_OK);
  EXPECT_EQ(lost, shown);
  EXPECT_EQ(taken, QStringLiteral("A4"));
}

// A stopped queue takes jobs and holds them: its status says so with the stopper's reason,
// and it is ready again once started.
TEST_F(Queues, AStoppedQueueIsShownStoppedWithItsReason) {
  QString lost, taken, status, reason;
  ASSERT_TRUE(server().stopQueue(QStringLiteral("vpdf"), QStringLiteral("Toner low in bay 2")));
  ASSERT_EQ(vpdf->RefreshQueue(&lost, &taken), S_OK);
  ASSERT_EQ(vpdf->GetStatus(&status), S_OK);
  ASSERT_EQ(vpdf->GetStopReason(&reason), S_OK);
  EXPECT_EQ(status, QStringLiteral("Stopped"));
  EXPECT_EQ(reason, QStringLiteral("Toner low in bay 2"));
  ASSERT_TRUE(server().startQueue(QStringLiteral("vpdf")));
  ASSERT_EQ(vpdf->RefreshQueue(&lost, &taken), S_OK);
  ASSERT_EQ(vpdf->GetStatus(&status), S_OK);
  ASSERT_EQ(vpdf->GetStopReason(&reason), S_OK);
  EXPECT_EQ(status, QStringLiteral("Ready"));
  EXPECT_TRUE(reason.isEmpty());
}

// A colour queue prints in colour unless grey is chosen, whatever its own default.
TEST_F(Queues, AColourQueuesRecordAsksForColour) {
  ASSERT_TRUE(server().lpadmin({QStringLiteral("-p"), QStringLiteral("vpdf"), QStringLiteral("-o"),
                                QStringLiteral("print-color-mode-default=monochrome")}));
  ASSERT_TRUE(server().lpadmin(
      {QStringLiteral("-p"), QStringLiteral("vpdf"), QStringLiteral("-o"), QStringLiteral("ColorModel=Gray")}));
  unsigned int n = 0;
  ASSERT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);
  ComPtr<IPrinter> fresh;
  ASSERT_EQ(mgr->GetPrinterObj(0, fresh.ReleaseAndGetAddressOf()), S_OK);
  VeyraDevMode* mode = nullptr;
  ASSERT_EQ(fresh->GetDevMode(&mode), S_OK);
  server().lpadmin(
      {QStringLiteral("-p"), QStringLiteral("vpdf"), QStringLiteral("-o"), QStringLiteral("ColorModel=RGB")});
  server().lpadmin({QStringLiteral("-p"), QStringLiteral("vpdf"), QStringLiteral("-o"),
                    QStringLiteral("print-color-mode-default=color")});
  EXPECT_EQ(mode->color, 2);
  // Grey is the user's choice in the properties, and taken back from there.
  for (const bool grey : {true, false}) {
    whenModal([grey](QDialog* d) {
      auto* box = d->findChild<QCheckBox*>(QStringLiteral("greyscale"));
      ASSERT_TRUE(box && box->isEnabled());
      EXPECT_EQ(box->isChecked(), !grey);
      box->setChecked(grey);
      d->accept();
    });
    int status = 0;
    ASSERT_EQ(fresh->ShowProperties(nullptr, &status), S_OK);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(mode->color, grey ? 1 : 2);
  }
}

}  // namespace
}  // namespace queue_printer_test
}  // namespace veyra::test
