/*
 * Prints the selected pages of the RGB grid as one document. PrintCalibrationPages checks the
 * patches, asks the printer for its measures and derives the geometry before a Job starts the
 * document, so a refusal up to there opens none. The Job then ends the document on every way out:
 * finished, stopped by the user or by an exception.
 */
#include "calibration_printout.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QSysInfo>
#include <cerrno>
#include <vector>

#include "error_numbers.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/printing_out_of_process.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/com_ptr.h"

namespace veyra::print::printer_calibration {

namespace {

constexpr unsigned int kAlignLeft = 0;
constexpr unsigned int kAlignRight = 2;
constexpr int kPatchesOnAPage = 121;

QString loginName() {
  // getpwuid_r puts the strings of the entry into this buffer, so the name is converted to a
  // QString before the buffer goes. It doubles from 1 KiB up to 1 MiB; without an entry the USER
  // variable answers.
  std::vector<char> buffer(1024);
  passwd entry{};
  passwd* found = nullptr;
  // A buffer too small is enlarged and the call tried again.
  while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  if (found && found->pw_name) return QString::fromLocal8Bit(found->pw_name);
  return qEnvironmentVariable("USER");
}

ComPtr<IPrintingOutOfProcess> makeSurface(bool filePrinter) {
  ComPtr<IPrintingOutOfProcess> surface;
  const HRESULT hr =
      CoCreateInstance(CLSID_PrintingOutOfProcess, nullptr, filePrinter ? CLSCTX_INPROC_SERVER : CLSCTX_LOCAL_SERVER,
                       iid_of<IPrintingOutOfProcess>(), reinterpret_cast<void**>(surface.ReleaseAndGetAddressOf()));
  // Success without an object is treated as a failure too, so callers get a usable surface or an
  // exception.
  if (FAILED(hr) || !surface) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return surface;
}

// One job on the surface: the document is ended whatever happens to the pages.
class Job {
 public:
  Job(IPrintingOutOfProcess* s, IPrinter* printer, const QString& name) : s_(s) {
    VEYRA_CHECK(s_->UseICC(0), s_);
    VEYRA_CHECK(s_->StartDoc(printer, name, 0), s_);
    // Set once the document has started. If a call above throws, the destructor does not run and
    // no EndDoc is sent.
    open_ = true;
  }
  ~Job() {
    // The result is dropped: this may run while an exception unwinds, and a second throw would end
    // the program.
    if (open_) (void)s_->EndDoc();
  }
  void End() {
    // Cleared first, so that an EndDoc that fails and throws is not repeated by the destructor.
    open_ = false;
    VEYRA_CHECK(s_->EndDoc(), s_);
  }
  IPrintingOutOfProcess* operator->() const { return s_; }
  IPrintingOutOfProcess* get() const { return s_; }

 private:
  // Borrowed, not counted: the surface must outlive the job.
  IPrintingOutOfProcess* s_;
  bool open_ = false;
};

void text(IPrintingOutOfProcess* s, int x, int y, const QString& t) { VEYRA_CHECK(s->TextOut(x, y, t, 1), s); }

void printHeader(IPrintingOutOfProcess* s, const CalibrationGeometry& g, const PrintoutHeader& h,
                 const QString& printerName, int page) {
  VEYRA_CHECK(s->SetTextAlign(kAlignLeft), s);
  text(s, 0, 0, h.application);
  text(s, 0, g.lineHeight, printerName);
  text(s, 0, 2 * g.lineHeight, h.media);
  // Right-aligned texts are placed by their right edge, hence x = width. This alignment remains
  // set when the header is done.
  VEYRA_CHECK(s->SetTextAlign(kAlignRight), s);
  text(s, g.width, 0, h.date);
  text(s, g.width, g.lineHeight, QStringLiteral("%1/%2").arg(page).arg(kCalibrationPages));
  text(s, g.width, 2 * g.lineHeight, QStringLiteral("%1/%2").arg(h.user, h.computer));
}

}  // namespace

PrintoutHeader CurrentHeader(const QString& media) {
  PrintoutHeader h;
  h.application = QCoreApplication::applicationName();
  h.date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
  h.user = loginName();
  h.computer = QSysInfo::machineHostName();
  h.media = media;
  return h;
}

bool PrintCalibrationPages(IPrinter* printer, const PatchList& patches, const PageFlags& pages,
                           const PrintoutHeader& header, PrintoutProgress& progress) {
  VEYRA_REQUIRE_IN(printer);
  // The layout needs the whole grid; an 8-ink set has no device colours to print.
  if (patches.size() != std::size_t(kGridPatches))
    VEYRA_THROW_TEXT(err::NothingToPrint, QStringLiteral("The calibration holds no RGB grid to print."));
  char file = 0;
  VEYRA_CHECK(printer->IsFilePrinter(&file), printer);
  const ComPtr<IPrintingOutOfProcess> surface = makeSurface(file != 0);
  VEYRA_CHECK(surface->SetFilePrinterMode(file), surface.Get());
  unsigned int rx = 0, ry = 0;
  double offX = 0, offY = 0, widthIn = 0, heightIn = 0;
  QString printerName;
  VEYRA_CHECK(printer->GetResolutionDPI(&rx, &ry), printer);
  VEYRA_CHECK(printer->GetPrintableAreaInfo(&offX, &offY, &widthIn, &heightIn), printer);
  VEYRA_CHECK(printer->GetName(&printerName), printer);
  const CalibrationGeometry g = CalibrationPageGeometry(rx, ry, widthIn, heightIn);
  // A small area or low resolution can leave a pitch no larger than its gap, which makes the patch
  // size zero or negative.
  if (g.patchWidth <= 0 || g.patchHeight <= 0)
    VEYRA_THROW_TEXT(err::NothingToPrint, QStringLiteral("The printable area of %1 holds no patch.").arg(printerName));
  if (file) VEYRA_CHECK(printer->SetFilePixel(unsigned(g.width), unsigned(g.height)), printer);

  int selected = 0;
  // The number of selected pages scales the percentage. With none selected the loop below skips
  // every page and never divides by it.
  for (bool on : pages) selected += on ? 1 : 0;
  Job job(surface.Get(), printer, QStringLiteral("%1 - Calibration Pages").arg(header.application));
  long long printed = 0;
  for (int p = 1; p <= kCalibrationPages; ++p) {
    if (!pages[std::size_t(p - 1)]) continue;
    VEYRA_CHECK(job->StartPage(p, QString()), job.get());
    VEYRA_CHECK(job->SetTextColor(0, 0, 0), job.get());
    VEYRA_CHECK(job->SelectFont(g.fontSize, QStringLiteral("Arial")), job.get());
    printHeader(job.get(), g, header, printerName, p);
    for (int c = 0; c < 11; ++c)
      for (int r = 0; r < 11; ++r) {
        // Page 3, column 2, row 5 is patch 242 + 22 + 5 = 269, named "03-03-06". Skipped pages do
        // not shift this, since p counts all pages.
        const CalibrationPatch& patch = patches[std::size_t(kPatchesOnAPage * (p - 1) + 11 * c + r)];
        const QRect box = g.patch(c, r);
        VEYRA_CHECK(
            job->FillSolidRectDeviceRGB(box.x(), box.y(), box.width(), box.height(), (unsigned char)(int(patch.rgb[0])),
                                        (unsigned char)(int(patch.rgb[1])), (unsigned char)(int(patch.rgb[2]))),
            job.get());
        // Needed again because the header left the alignment at the right.
        VEYRA_CHECK(job->SetTextAlign(kAlignLeft), job.get());
        const QPoint at = g.name(c, r);
        text(job.get(), at.x(), at.y(), patch.name);
        ++printed;
        // With two pages selected, 121 patches of 242 give 50 percent.
        if (progress.Update(unsigned(printed * 100 / (selected * kPatchesOnAPage)))) {
          // The abort comes before the document is ended; should it throw, the Job's destructor
          // still ends the document.
          VEYRA_CHECK(job->AbortPrinting(), job.get());
          job.End();
          return false;
        }
      }
    VEYRA_CHECK(job->EndPage(), job.get());
  }
  // Ended explicitly so that a failing EndDoc is reported; the destructor would drop it.
  job.End();
  return true;
}

}  // namespace veyra::print::printer_calibration
