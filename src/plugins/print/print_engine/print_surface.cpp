/*
 * Draws one print document at a time, either on a CUPS queue or into page files that a converter
 * takes over. The caller sets UseICC and SetDrop, then calls StartDoc, which builds the drawing
 * context dc_ that text, pictures and patches go through. SelectFont and the pages follow, and
 * EndDoc hands a queue document over. The drawing calls return S_OK without effect while drawing()
 * is false, so a caller has to ask IsPrintingAborted to notice an abort.
 */
#include "print_surface.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <atomic>

#include "error_numbers.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/class_table.h"
#include "platform/creation_context.h"
#include "platform/font_record.h"
#include "plugins/print/colourblocks/colour_block_draw.h"
#include "surface_converter.h"
#include "ui/widgets/color_dc.h"
#include "ui/widgets/pattern_dc.h"

namespace veyra::print {

namespace {

// The two creation slots: a CUPS job's surface and a file job's.
std::atomic<bool> localTaken{false};
std::atomic<bool> inprocTaken{false};

std::atomic<bool>& slotOf(bool local) { return local ? localTaken : inprocTaken; }

// The cast gives null for a paint device that is not a QPrinter, and the check refuses it before
// anyone uses the pointer.
QPrinter* queueOf(IPrinter* printer) {
  QPaintDevice* device = nullptr;
  VEYRA_CHECK(printer->GetPaintDevice(&device), printer);
  auto* queue = dynamic_cast<QPrinter*>(device);
  VEYRA_REQUIRE_IN(queue);
  return queue;
}

// A page laid out for a paper the queue no longer has is not sent: the spooler would print it
// on another paper, scaled, without a word.
void refuseLostPaper(IPrinter* printer) {
  QString lost, taken, name;
  VEYRA_CHECK(printer->RefreshQueue(&lost, &taken), printer);
  if (lost.isEmpty()) return;
  VEYRA_CHECK(printer->GetName(&name), printer);
  VEYRA_THROW_TEXT(err::NotPrinted,
                   QStringLiteral("The printer %1 has no paper \"%2\" any more; the print laid out for it is not sent.")
                       .arg(name, lost));
}

}  // namespace

// At most one surface lives per slot: a second request in the same context gets E_UNEXPECTED until
// the first surface is destroyed. A queue job and a file job can run side by side.
HRESULT CPrintingOutOfProcess::Create(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  const bool local = currentCreationContext() == CLSCTX_LOCAL_SERVER;
  bool expected = false;
  // Test and set are one atomic step, so two threads cannot both find the slot free.
  if (!slotOf(local).compare_exchange_strong(expected, true)) return E_UNEXPECTED;
  const HRESULT hr = createComObject<CPrintingOutOfProcess>(riid, ppv, local);
  // A surface that failed to come about gives its slot back.
  if (FAILED(hr)) slotOf(local) = false;
  return hr;
}

// The slot is remembered here because the destructor may run in another creation context and must
// free the slot that was taken.
CPrintingOutOfProcess::CPrintingOutOfProcess(bool localSlot) : localSlot_(localSlot), services_(localSlot) {}

CPrintingOutOfProcess::~CPrintingOutOfProcess() {
  // A document still open was not ended: it goes nowhere, not half to the queue.
  dc_.reset();
  // Goes after the drawing context, so no painter is left on the device when the document and the
  // printer are released.
  queueDoc_.reset();
  printer_.Reset();
  given_.Reset();
  // Freed last, so a new surface cannot start while this one still holds its printer.
  slotOf(localSlot_) = false;
}

HRESULT CPrintingOutOfProcess::StartDoc(IPrinter* printer, const QString& jobName, int) {
  VEYRA_COM_TRY
  startDoc(printer, jobName);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Everything that can fail runs before dc_ is built, so a refused printer or a lost paper leaves
// no context to draw on. The mode is read from the printer again and replaces what
// SetFilePrinterMode stored.
void CPrintingOutOfProcess::startDoc(IPrinter* printer, const QString& jobName) {
  VEYRA_REQUIRE_IN(printer);
  aborted_ = false;
  printer_.Reset();
  dc_.reset();
  // StartPage relies on this count to tell the first page from later ones.
  pages_ = 0;
  char file = 0;
  VEYRA_CHECK(printer->IsFilePrinter(&file), printer);
  filePrinter_ = file != 0;
  // The job's own printer: the user may change the manager's while the job runs.
  HRESULT hr = S_OK;
  ComPtr<IPrinter> own = createInstance<IPrinter>(filePrinter_ ? CLSID_FilePrinter : CLSID_Printer, &hr);
  if (FAILED(hr) || !own) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  VEYRA_CHECK(own->CopyFrom(printer), own.Get());
  given_ = printer;
  // Clears the name an earlier document may have left, so a name found after the job belongs to
  // this one.
  if (filePrinter_) (void)printer->SetWrittenElsewhere(QString());
  queueDoc_.reset();
  if (!filePrinter_) {
    // Checked before the document is opened, so nothing has to be taken back from the queue.
    refuseLostPaper(own.Get());
    QPrinter* queue = queueOf(own.Get());
    queue->setDocName(jobName);
    queueDoc_ = std::make_unique<QueueDocument>(*queue);
  }
  jobName_ = jobName;
  printer_ = own;
  dc_ = std::make_unique<CVeyraColorDC>(printer_.Get(), BYTE(useICC_ ? 1 : 0), dropRatio_, dropKind_,
                                        VeyraColorDCMode_Default);
}

HRESULT CPrintingOutOfProcess::EndDoc() {
  VEYRA_COM_TRY
  if (!drawing()) return S_OK;
  // The painter ends with the context; then the queue takes the document.
  dc_.reset();
  if (queueDoc_) {
    // Moved into a local first: the member is empty even if Submit throws, and the same document
    // cannot be submitted twice.
    const std::unique_ptr<QueueDocument> document = std::move(queueDoc_);
    document->Submit(jobName_);
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// A QPrinter already stands on its first page when painting begins, so newPage is asked for from
// the second page on; asking earlier would put a blank sheet in front. A file printer opens a new
// file per page instead.
HRESULT CPrintingOutOfProcess::StartPage(int pageNr, const QString& colorwayName) {
  VEYRA_COM_TRY
  if (!drawing()) return S_OK;
  if (filePrinter_) {
    dc_->GetPatternDC()->NewFile(pageNr, colorwayName);
  } else if (pages_ > 0 && !queueOf(printer_.Get())->newPage()) {
    VEYRA_THROW_TEXT(err::NotPrinted, QStringLiteral("The printer refused a new page."));
  }
  ++pages_;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// A queue page needs no closing, since the next StartPage or EndDoc ends it. A file page is saved
// and converted here.
HRESULT CPrintingOutOfProcess::EndPage() {
  VEYRA_COM_TRY
  if (!drawing() || !filePrinter_) return S_OK;
  endPage();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

void CPrintingOutOfProcess::endPage() {
  const QString pageFile = dc_->GetPatternDC()->SaveFile();
  QString failure;
  QString elsewhere;
  // A number other than 0 is the error itself and is thrown with the converter's text, which stops
  // the document at this page.
  const int number = RunConverter(printer_.Get(), pageFile, &failure, &elsewhere);
  if (number != 0) VEYRA_THROW_TEXT(number, failure);
  // The printer the job was given tells where its page went when it took another name: the
  // log alone said it, and the user looked for the file under its own name.
  if (!elsewhere.isEmpty() && given_) (void)given_->SetWrittenElsewhere(elsewhere);
}

HRESULT CPrintingOutOfProcess::SelectFont(int point, const QString& fontName) {
  VEYRA_COM_TRY
  if (!drawing()) return S_OK;
  QFont font(fontName.isEmpty() ? QStringLiteral("Arial") : fontName);
  // A point font made for the screen, then drawn in the page's pixels.
  font.setPixelSize(std::max(1, kScreenDpi * point / 720));
  selectFont(font);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrintingOutOfProcess::SelectFontIndirect(const char* logFont) {
  VEYRA_COM_TRY
  if (!drawing()) return S_OK;
  VEYRA_REQUIRE_IN(logFont);
  FontRecord record;
  // Copied byte by byte because the caller's buffer need not be aligned for a FontRecord; it must
  // hold at least sizeof record bytes.
  std::memcpy(&record, logFont, sizeof record);
  selectFont(FontOfRecord(record, record.height));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The font is also kept in font_, because the text calls set it on the painter again before they
// draw or measure.
void CPrintingOutOfProcess::selectFont(const QFont& font) {
  font_ = font;
  dc_->GetDC()->setFont(font_);
}

HRESULT CPrintingOutOfProcess::TextOut(int x, int y, const QString& text, char) {
  VEYRA_COM_TRY
  if (!drawing()) return S_OK;
  dc_->GetDC()->setFont(font_);
  dc_->TextOutW(x, y, text);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Either pointer may be null and is then left out. The height is the font's line height, not the
// height of this text.
void CPrintingOutOfProcess::measure(const QString& text, int* width, int* height) const {
  QPainter* p = dc_->GetDC();
  p->setFont(font_);
  const QFontMetrics metrics = p->fontMetrics();
  if (width) *width = metrics.horizontalAdvance(text);
  if (height) *height = metrics.height();
}

HRESULT CPrintingOutOfProcess::GetTextExtent(const QString& text, int* width, int* height) {
  VEYRA_COM_TRY
  if (!drawing()) return S_OK;
  measure(text, width, height);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Unlike GetTextExtent, this one insists on both results.
HRESULT CPrintingOutOfProcess::GetTextExtend(const QString& text, int* width, int* height) {
  VEYRA_COM_TRY
  if (!drawing()) return S_OK;
  VEYRA_REQUIRE_OUT(width);
  VEYRA_REQUIRE_OUT(height);
  measure(text, width, height);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrintingOutOfProcess::DrawText(const QString& text, int left, int top, int right, int bottom,
                                        unsigned int format, char) {
  VEYRA_COM_TRY
  if (!drawing()) return S_OK;
  dc_->GetDC()->setFont(font_);
  // right and bottom lie just outside the box, while a QRect made of two points includes both:
  // left 10 and right 110 become 10 to 109, a width of 100.
  const QRect rect(QPoint(left, top), QPoint(right - 1, bottom - 1));
  dc_->DrawTextW(text, &rect, format);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrintingOutOfProcess::SetTextColor(double x, double y, double z) {
  VEYRA_COM_TRY
  if (!drawing()) return S_OK;
  float xyz[3] = {float(x), float(y), float(z)};
  dc_->SetForegroundColor(xyz);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrintingOutOfProcess::DibDraw(const int* buffer, int width, int height, int x, int y,
                                       _ERenderBufferType type) {
  VEYRA_COM_TRY
  if (!drawing()) return S_OK;
  dc_->DibDraw(buffer, type, QSize(width, height), QPoint(x, y), this);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrintingOutOfProcess::DrawColorBlock(int x, int y, const float* xyz, const QString& book, const QString& name,
                                              const QString& screen, const QString& meshlow, double factor,
                                              char monitor, char printer, char label, double resX, double resY,
                                              double zoom) {
  VEYRA_COM_TRY
  if (!drawing()) return S_OK;
  VEYRA_REQUIRE_IN(xyz);
  ColourBlockLook look;
  look.factor = factor;
  look.labels = label != 0;
  look.markMonitor = monitor != 0;
  look.markPrinter = printer != 0;
  look.resX = resX;
  look.resY = resY;
  look.zoom = zoom;
  DrawColourBlock(*dc_, x, y, xyz, {book, name, screen, meshlow}, look);
  // Puts the selected font back, whatever the block's labels set on the painter.
  dc_->GetDC()->setFont(font_);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The flag stays set until the next StartDoc, so the caller can still ask for it after the
// document is gone.
HRESULT CPrintingOutOfProcess::AbortPrinting() {
  VEYRA_COM_TRY
  aborted_ = true;
  // A file page that was not saved leaves no file, a CUPS document goes nowhere.
  dc_.reset();
  queueDoc_.reset();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrintingOutOfProcess::IsPrintingAborted(char* aborted) {
  if (!aborted) return E_POINTER;
  *aborted = aborted_ ? 1 : 0;
  return S_OK;
}

// Kept for StartDoc, which passes it to the context it builds; a context already open was made
// with the earlier value.
HRESULT CPrintingOutOfProcess::UseICC(char useIt) {
  useICC_ = useIt != 0;
  return S_OK;
}

HRESULT CPrintingOutOfProcess::FillSolidRect(int x, int y, int w, int h, float fx, float fy, float fz) {
  VEYRA_COM_TRY
  if (!drawing()) return S_OK;
  float xyz[3] = {fx, fy, fz};
  dc_->FillSolidRect(x, y, w, h, xyz);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The patch takes one of three ways: through XYZ on a Lab file page, as a packed colour on an RGB
// file page, or through the painter on a queue. An empty rectangle succeeds without drawing.
HRESULT CPrintingOutOfProcess::FillSolidRectDeviceRGB(int x, int y, int w, int h, unsigned char r, unsigned char g,
                                                      unsigned char b) {
  VEYRA_COM_TRY
  if (!drawing() || w <= 0 || h <= 0) return S_OK;
  if (filePrinter_ && dc_->IsLab()) {
    // A Lab page has no device RGB: the patch's RGB is taken as a rendered picture's is, not
    // stored as if it were Lab.
    const float rgb[3] = {float(r), float(g), float(b)};
    float xyz[3];
    RGBToXYZ(rgb, xyz);
    dc_->FillSolidRect(x, y, w, h, xyz);
    return S_OK;
  }
  if (filePrinter_) {
    dc_->GetDC();
    // Red sits in the lowest byte: 255, 128, 0 becomes 0x0080FF.
    dc_->GetPatternDC()->FillSolidRect(x, y, w, h, COLORREF(r) | COLORREF(g) << 8 | COLORREF(b) << 16);
    return S_OK;
  }
  QPainter* p = dc_->GetDC();
  // A patch that does not reach the page fails: a blank patch would pass for a printed one.
  if (!p->isActive()) VEYRA_THROW_TEXT(err::NotPrinted, QStringLiteral("The printer's page cannot be drawn on."));
  p->fillRect(QRect(x, y, w, h), QColor(r, g, b));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPrintingOutOfProcess::SetTextAlign(unsigned int align) {
  VEYRA_COM_TRY
  if (!drawing()) return S_OK;
  dc_->SetTextAlign(align);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Like the ICC switch, this takes effect when StartDoc builds the context, so it has to be called
// before.
HRESULT CPrintingOutOfProcess::SetDrop(double ratio, _EDropKind kind) {
  dropRatio_ = ratio;
  dropKind_ = kind;
  return S_OK;
}

HRESULT CPrintingOutOfProcess::SetFilePrinterMode(char isFilePrinter) {
  filePrinter_ = isFilePrinter != 0;
  return S_OK;
}

// Asks the job's own printer copy, which exists once StartDoc has run.
void CPrintingOutOfProcess::resolution(unsigned int* x, unsigned int* y) const {
  VEYRA_CHECK(printer_->GetResolutionDPI(x, y), printer_.Get());
}

// A file page is as wide as its bitmap, a queue page as wide as the painter's device. Both need an
// open context.
int CPrintingOutOfProcess::pageWidth() const {
  if (filePrinter_) return dc_->GetPatternDC()->GetBitmapWidth();
  return dc_->GetDC()->device()->width();
}

}  // namespace veyra::print
