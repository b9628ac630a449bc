// cups-filters' generic PDF printer as a queue of the test's own scheduler: the papers and
// resolutions of its PPD as lpoptions lists them, the printable area of its ImageableArea, and
// a two-page job whose texts pdftotext reads and whose colours pdftoppm shows (text and
// colours, not pixels: the faces depend on the machine's fonts).
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <cstdlib>
#include <memory>

#include "plugins/print/printers/printer_mgr.h"
#include "testsupport/cups_printer_fixture.h"
#include "testsupport/cups_server.h"
#include "testsupport/printer_fixture.h"

namespace veyra::test {
namespace generic_queue_test {
namespace {

class GenericQueue : public CupsPrinterTest<GenericQueue> {
 protected:
  // The scheduler is started once for the suite, and both tests print to or ask the same one.
  static void SetUpTestSuite() { startServer(true); }
  void SetUp() override {
    CupsPrinterTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns only from that function, so it has to be
    // looked for here before the server is used.
    if (IsSkipped() || HasFatalFailure()) return;
    mgr = makeComObject<print::CPrinterMgr>();
    unsigned int n = 0;
    ASSERT_EQ(mgr->LoadInstalledPrinters(&n), S_OK);
    ASSERT_EQ(n, 4u) << "gpdf, vpdf and the file printers; the raw queue is left out";
    // Looks the queue up by name and stops at the first match, so the test does not depend on the
    // order in which CUPS lists its queues.
    for (unsigned int i = 0; i < n && !gpdf; ++i) {
      ComPtr<IPrinter> p;
      QString name;
      if (SUCCEEDED(mgr->GetPrinterObj(i, p.ReleaseAndGetAddressOf())) && SUCCEEDED(p->GetName(&name)) &&
          name == QLatin1String("gpdf"))
        gpdf = p;
    }
    ASSERT_TRUE(gpdf);
  }
  // The PPD the scheduler keeps for the queue.
  QString ppd() const {
    // An unreadable file gives an empty text; the search for the default paper then finds nothing
    // and the test stops there.
    QFile f(server_->folder() + QStringLiteral("/root/ppd/gpdf.ppd"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }
  // Runs a client program against the test's scheduler. A failing program is reported with its
  // arguments, but its output is still returned and the test goes on.
  QString run(const QString& program, const QStringList& args) const {
    bool ok = false;
    const QString out = server_->client(program, args, &ok);
    EXPECT_TRUE(ok) << program.toStdString() << " " << args.join(u' ').toStdString();
    return out;
  }

  ComPtr<print::CPrinterMgr> mgr;
  ComPtr<IPrinter> gpdf;
};

TEST_F(GenericQueue, PapersResolutionsAndPrintableAreaAreThePpds) {
  QString driver;
  ASSERT_EQ(gpdf->GetDriver(&driver), S_OK);
  EXPECT_TRUE(driver.contains(QLatin1String("PDF"))) << driver.toStdString();
  const QString options =
      run(QStringLiteral("/usr/bin/lpoptions"), {QStringLiteral("-p"), QStringLiteral("gpdf"), QStringLiteral("-l")});
  QString sizes;
  // The sizes stand after the first colon, separated by blanks: a line ending in ": A4 *Letter"
  // would count as two papers.
  for (const QString& line : options.split(u'\n'))
    if (line.startsWith(QLatin1String("PageSize/"))) sizes = line.section(u':', 1).trimmed();
  unsigned int papers = 0;
  ASSERT_EQ(gpdf->GetNrOfSupportedPapers(&papers), S_OK);
  EXPECT_EQ(papers, 34u);
  // The fixed number above guards against a list cut short in both places; this one ties it to
  // what lpoptions reads from the same PPD.
  EXPECT_EQ(papers, unsigned(sizes.split(u' ', Qt::SkipEmptyParts).size())) << options.toStdString();
  const QList<int> resolutions = QPrinterInfo::printerInfo(QStringLiteral("gpdf")).supportedResolutions();
  EXPECT_EQ(resolutions.size(), 3);
  EXPECT_TRUE(resolutions.contains(1200));
  char changed = 0;
  ASSERT_EQ(gpdf->SetResolutionDPI(1200, 1200, &changed), S_OK);
  // A change is told, so 1200 dpi was not the queue's resolution before.
  EXPECT_EQ(changed, 1);

  // The default paper's ImageableArea (points from the lower left) is the printable area.
  const QString text = ppd();
  // Captures the name of the default paper, which picks the matching ImageableArea and
  // PaperDimension lines below.
  const QString paper = QRegularExpression(QStringLiteral("\\*DefaultPageSize: (\\S+)")).match(text).captured(1);
  ASSERT_FALSE(paper.isEmpty());
  // The name is escaped so that a dot in it matches only a dot, and the part up to the colon skips
  // the readable title. The four numbers are left, bottom, right and top.
  const QRegularExpressionMatch area =
      QRegularExpression(QStringLiteral("\\*ImageableArea %1/[^:]*: \"([\\d.]+) ([\\d.]+) ([\\d.]+) ([\\d.]+)\"")
                             .arg(QRegularExpression::escape(paper)))
          .match(text);
  const QRegularExpressionMatch dims =
      QRegularExpression(
          QStringLiteral("\\*PaperDimension %1/[^:]*: \"([\\d.]+) ([\\d.]+)\"").arg(QRegularExpression::escape(paper)))
          .match(text);
  // Both must match, since a capture that is missing would read as 0 and give a misleading area.
  ASSERT_TRUE(area.hasMatch() && dims.hasMatch()) << paper.toStdString();
  double x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(gpdf->GetPrintableAreaInfo(&x, &y, &w, &h), S_OK);
  EXPECT_NEAR(x, area.captured(1).toDouble() / 72, 1e-3);
  // The PPD measures from the bottom and the printer from the top, so the top margin is the
  // paper's height less the upper edge. With a height of 792 points and an edge at 774 that is 18
  // / 72, a quarter of an inch.
  EXPECT_NEAR(y, (dims.captured(2).toDouble() - area.captured(4).toDouble()) / 72, 1e-3);
  EXPECT_NEAR(w, (area.captured(3).toDouble() - area.captured(1).toDouble()) / 72, 1e-3);
  EXPECT_NEAR(h, (area.captured(4).toDouble() - area.captured(2).toDouble()) / 72, 1e-3);
}

TEST_F(GenericQueue, ATwoPageJobLandsWithItsTextsAndColours) {
  QPaintDevice* device = nullptr;
  ASSERT_EQ(gpdf->GetPaintDevice(&device), S_OK);
  // The device of a queue printer is its QPrinter; the printer object keeps owning it, so it is
  // not deleted here.
  auto* printer = static_cast<QPrinter*>(device);
  // Set before painting begins, as the job takes its title from it and the output is looked up
  // below as generic.pdf.
  printer->setDocName(QStringLiteral("generic"));
  const int dpi = printer->resolution();
  QPainter p;
  ASSERT_TRUE(p.begin(printer));
  QFont font(QStringLiteral("DejaVu Sans"));
  // A quarter of an inch at whatever resolution the queue has: 150 pixels at 600 dpi.
  font.setPixelSize(dpi / 4);
  p.setFont(font);
  p.drawText(QPoint(dpi / 2, dpi / 2), QStringLiteral("Colourway one"));
  // A one-inch square starting one inch into the printable area, so its middle is at 1.5 inches
  // both ways, where the rendered page is sampled below.
  p.fillRect(QRect(dpi, dpi, dpi, dpi), QColor(200, 100, 50));
  ASSERT_TRUE(printer->newPage());
  p.drawText(QPoint(dpi / 2, dpi / 2), QStringLiteral("Colourway two"));
  p.fillRect(QRect(dpi, dpi, dpi, dpi), QColor(40, 90, 160));
  // Ending the painter completes the job; before that there would be nothing for the scheduler to
  // finish.
  ASSERT_TRUE(p.end());
  ASSERT_TRUE(server_->waitForIdle(QStringLiteral("gpdf"))) << server_->log().toStdString();
  const QString pdf = server_->outDir() + QStringLiteral("/generic.pdf");
  const QString info = run(QStringLiteral("/usr/bin/pdfinfo"), {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
  double left = 0, top = 0, w = 0, h = 0;
  ASSERT_EQ(gpdf->GetPrintableAreaInfo(&left, &top, &w, &h), S_OK);
  const QColor colours[] = {QColor(200, 100, 50), QColor(40, 90, 160)};
  for (int page = 1; page <= 2; ++page) {
    const QString n = QString::number(page);
    // First and last page are the same, so only this page's words are read, and the dash sends
    // them to standard output.
    const QString words = run(QStringLiteral("/usr/bin/pdftotext"),
                              {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
    // Simplifying removes the line ends and the form feed that pdftotext puts after the page.
    EXPECT_EQ(words.simplified(), page == 1 ? QStringLiteral("Colourway one") : QStringLiteral("Colourway two"));
    // Only the beginning of the file name: pdftoppm adds .png itself and, asked for a single file,
    // no page number.
    const QString png = freshDir(QStringLiteral("gpdf-page")) + QStringLiteral("/p");
    run(QStringLiteral("/usr/bin/pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), n, QStringLiteral("-l"), n,
         QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, png});
    const QImage image(png + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull());
    // The patch's middle, an inch and a half into the printable area.
    const QColor got = image.pixelColor(int((left + 1.5) * 72), int((top + 1.5) * 72));
    const QColor& want = colours[page - 1];
    // The three channels' differences are added up and may reach 6 in all, which leaves room for
    // rounding on the way through the PDF and the renderer.
    EXPECT_LE(
        std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) + std::abs(got.blue() - want.blue()), 6)
        << page << ": " << got.name().toStdString();
  }
}

}  // namespace
}  // namespace generic_queue_test
}  // namespace veyra::test
