// Device colours of a print job. The drawing transform takes monitor colours to the
// printer (ICM family) or through the own printer model (TREVO family); the printer
// transform carries the printer's data for the gamut questions and packed Lab images.
#include "color_dc.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/icc.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/printing_out_of_process.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/error_numbers.h"
#include "ui/widgets/pattern_dc.h"

using veyra::ScopeExit;

namespace {

// Formats of the transform manager: the ICM family's 32-bit BGRA and 24-bit BGR, the
// classic 8-bit RGBA and packed Lab (b, a, L, extra byte).
constexpr int kBitmapBGRA = 8, kBitmapBGR = 2, kRGBA8 = 0x40099, kPackedLab = 0xA4499;

ComPtr<IGeneralSettings> settings() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), false);
  if (!s) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("No settings store is published."));
  return s;
}

// A creation that reports success but yields no object is raised as E_FAIL, so callers can use the
// result without a null check.
ComPtr<IICC> newTransform() {
  HRESULT hr = S_OK;
  ComPtr<IICC> icc = createInstance<IICC>(GUID::parse(kICCClassId), &hr);
  if (FAILED(hr) || !icc) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return icc;
}

// "/data" gives "/data/sRGB.icm", and a folder already ending in either kind of slash gets no
// second one. An empty folder gives the bare name, not a path from the root.
QString inFolder(const QString& dir, const char* name) {
  const bool ends = dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'));
  return dir + (ends || dir.isEmpty() ? QString() : QStringLiteral("/")) + QLatin1String(name);
}

// XYZ (100 = white) to 16 bits; what is not a number counts as 0.
unsigned short word16(float v) {
  // Only a NaN differs from itself. It has to be caught here because clamp would let it through,
  // and converting it to an integer is undefined.
  if (!(v == v)) return 0;
  // 100 becomes 32768, and 200 would be 65536, so it is clamped to 65535.
  return static_cast<unsigned short>(std::clamp(std::trunc(double(v) * 327.68 + 0.5), 0.0, 65535.0));
}

// Cuts the fraction off; callers that want rounding add the half themselves.
unsigned char lab8(float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 255.0f)); }

QColor fromColorRef(COLORREF c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// A row of 3-byte pixels in blue, green, red order into an RGB888 image row.
void storeBgr(const unsigned char* bgr, unsigned char* rgb, int width) {
  for (int i = 0; i < width; ++i, bgr += 3, rgb += 3) {
    rgb[0] = bgr[2];
    rgb[1] = bgr[1];
    rgb[2] = bgr[0];
  }
}

}  // namespace

CVeyraColorDC::CVeyraColorDC(IPrinter* printer, BYTE usePrinterProfile, double dropRatio, _EDropKind dropKind,
                             EVeyraColorDCMode mode)
    : printer_(printer),
      usePrinterProfile_(usePrinterProfile != 0),
      dropRatio_(dropRatio),
      dropKind_(dropKind),
      mode_(mode) {
  // With no painter given, a file printer gets a page and any other printer its paint device.
  init(nullptr, false);
}

CVeyraColorDC::CVeyraColorDC(IPrinter* printer, QPainter* output, EVeyraColorDCMode mode)
    : printer_(printer), mode_(mode) {
  init(output, true);
}

// Copies share page, transforms and device painter, but each has its own text colours, alignment
// and output pointer, so SetOutputDC on one copy leaves the others drawing where they did.
CVeyraColorDC::CVeyraColorDC(const CVeyraColorDC&) = default;
CVeyraColorDC& CVeyraColorDC::operator=(const CVeyraColorDC&) = default;

// The destructor calls through both pointers unchecked, so an instance must have both before it
// can be destroyed. That is why initTransforms creates it only when both transforms are complete.
struct CVeyraColorDC::Transforms {
  ComPtr<IICC> drawing, printer;
  ~Transforms() {
    // Ending reports nothing: the job is over either way.
    (void)drawing->TREVOFlushCache();
    (void)drawing->ReleaseAllInterfaces();
    (void)printer->ReleaseAllInterfaces();
  }
};

CVeyraColorDC::~CVeyraColorDC() = default;

IICC* CVeyraColorDC::drawing() const { return transforms_->drawing.Get(); }
IICC* CVeyraColorDC::printerTransform() const { return transforms_->printer.Get(); }

// The order matters: the page needs lab_ and the sRGB path, and the transforms, built last, need
// every profile path and flag read before them. A failure on the way leaves the constructor by
// exception, so a finished object has its transforms and either an output painter or a page.
void CVeyraColorDC::init(QPainter* output, bool given) {
  VEYRA_REQUIRE_IN(printer_.Get());
  ComPtr<IGeneralSettings> s = settings();
  QString dataDir;
  VEYRA_CHECK(s->GetDataDir(&dataDir), s.Get());
  xyzProfile_ = inFolder(dataDir, "lcmsxyzi.icm");
  srgbProfile_ = inFolder(dataDir, "sRGB.icm");
  monitorProfile_ = veyra::colour_conversion::monitorProfilePath();
  char filePrinter = 0;
  VEYRA_CHECK(printer_->IsFilePrinter(&filePrinter), printer_.Get());
  char lab = 0;
  VEYRA_CHECK(printer_->IsLab(&lab), printer_.Get());
  // A painter of the caller's (a preview on the screen) takes RGB whatever the printer stores.
  lab_ = lab != 0 && !(given && output);
  // A page is made in one case, a file printer without the painter constructor. out_ stays null
  // there, and the drawing methods use that to tell the two kinds of output apart.
  if (!filePrinter || given) {
    out_ = output;
    if (!out_) openPrinterDevice();
  } else {
    initFilePage();
  }
  VEYRA_CHECK(printer_->GetICMPath(&printerProfile_), printer_.Get());
  char own = 0;
  const HRESULT active = printer_->GetActiveICMProfilePath(&activeProfile_, &own);
  // A printer that does not implement the question is no error: its ordinary profile stands in for
  // the active one. Any other failure is raised.
  if (active == E_NOTIMPL)
    activeProfile_ = printerProfile_;
  else
    VEYRA_CHECK(active, printer_.Get());
  ownProfile_ = own != 0;
  hasPrinterProfile_ = !printerProfile_.isEmpty();
  initTransforms();
}

void CVeyraColorDC::openPrinterDevice() {
  QPaintDevice* device = nullptr;
  VEYRA_CHECK(printer_->GetPaintDevice(&device), printer_.Get());
  VEYRA_REQUIRE_IN(device);
  auto painter = std::make_shared<QPainter>();
  if (!painter->begin(device))
    VEYRA_THROW_TEXT(veyra::widgets::err::ImageNotPrinted, QStringLiteral("The printer's page cannot be drawn on."));
  // Pre-press pages carry the design's pixels as they are: Qt's PDF engine would make them JPEG.
  painter->setRenderHint(QPainter::LosslessImageRendering);
  // The shared pointer owns the painter and out_ merely points at it. Both are set after begin()
  // has succeeded, so a failed start leaves nothing half opened.
  devicePainter_ = std::move(painter);
  out_ = devicePainter_.get();
}

void CVeyraColorDC::initFilePage() {
  double dpiX = 0, dpiY = 0;
  VEYRA_CHECK(printer_->GetResolutionDbDPI(&dpiX, &dpiY), printer_.Get());
  unsigned int width = 0, height = 0;
  VEYRA_CHECK(printer_->GetFilePixel(&width, &height), printer_.Get());
  QString paper;
  VEYRA_CHECK(printer_->GetPaperName(static_cast<unsigned int>(-1), &paper), printer_.Get());
  QString profile;
  if (!lab_) {
    if (usePrinterProfile_)
      VEYRA_CHECK(printer_->GetICMPath(&profile), printer_.Get());
    else
      profile = srgbProfile_;
  }
  auto page = std::make_shared<CPatternDC>();
  // The page wants pixels per millimetre, hence the division by 25.4: 300 dpi is about 11.81. A
  // Lab page is passed no profile path; others get the printer's or sRGB, depending on the
  // constructor's flag.
  page->Init(width, height, dropRatio_, dropKind_, dpiX / 25.4, dpiY / 25.4, paper, lab_ ? 1 : 0, profile);
  page_ = std::move(page);
}

// Builds the pair locally and publishes it in the last line, so transforms_ never holds a
// half-configured transform. Each guard is declared after its pointer and therefore runs before
// that pointer lets go of the object.
void CVeyraColorDC::initTransforms() {
  ComPtr<IICC> printer = newTransform();
  // A transform given up on a failure stops following the printer manager first.
  ScopeExit releasePrinter([&] { (void)printer->ReleaseAllInterfaces(); });
  VEYRA_CHECK(printer->SetDataForCurrentPrinter(printer_.Get()), printer.Get());
  VEYRA_CHECK(printer->LCMSSetVirtualSrcProfile(lab_ ? VirtualProfile_Lab_D50 : VirtualProfile_XYZ_D50), printer.Get());
  if (ownProfile_) VEYRA_CHECK(printer->TREVOSetSrcProfileFromFile(xyzProfile_), printer.Get());
  ComPtr<IICC> drawing = newTransform();
  ScopeExit releaseDrawing([&] { (void)drawing->ReleaseAllInterfaces(); });
  VEYRA_CHECK(drawing->ICMSetSrcProfileFromFile(monitorProfile_), drawing.Get());
  VEYRA_CHECK(drawing->LCMSSetVirtualSrcProfile(VirtualProfile_XYZ_D50), drawing.Get());
  if (ownProfile_) VEYRA_CHECK(drawing->TREVOSetSrcProfileFromFile(monitorProfile_), drawing.Get());
  // Without a printer profile, target and proof both become sRGB, and the printer transform gets
  // its virtual sRGB counterpart below. The two transforms must make the same choice, or gamut
  // answers and drawn colours would refer to different devices.
  const QString& target = hasPrinterProfile_ ? printerProfile_ : srgbProfile_;
  const QString& proof = hasPrinterProfile_ ? monitorProfile_ : srgbProfile_;
  VEYRA_CHECK(drawing->ICMSetProofingProfileFromFile(proof), drawing.Get());
  VEYRA_CHECK(drawing->ICMSetDstProfileFromFile(target), drawing.Get());
  VEYRA_CHECK(printer->LCMSSetProofingProfileFromFile(proof), printer.Get());
  if (hasPrinterProfile_)
    VEYRA_CHECK(printer->LCMSSetDstProfileFromFile(printerProfile_), printer.Get());
  else
    VEYRA_CHECK(printer->LCMSSetVirtualDstProfile(VirtualProfile_sRGB_D65), printer.Get());
  if (ownProfile_) {
    const QString& own = hasPrinterProfile_ ? activeProfile_ : srgbProfile_;
    VEYRA_CHECK(drawing->TREVOSetDstProfileFromFile(own), drawing.Get());
    VEYRA_CHECK(printer->TREVOSetDstProfileFromFile(own), printer.Get());
  }
  auto transforms = std::make_shared<Transforms>();
  transforms->drawing = std::move(drawing);
  transforms->printer = std::move(printer);
  // The guards refer to the local pointers, which have just been moved from. Left armed, they
  // would call through them at the end of the function.
  releasePrinter.dismiss();
  releaseDrawing.dismiss();
  transforms_ = std::move(transforms);
}

void CVeyraColorDC::SetForegroundColor(float (&xyz)[3]) { XYZToLab(xyz, foreground_); }
void CVeyraColorDC::SetBackgroundColor(float (&xyz)[3]) { XYZToLab(xyz, background_); }

// Takes one of three ways: plain XYZ to BGRA when the printer's colour path is off, the TREVO
// transform with an own profile, else the ICM transform. FillSolidRect and, through
// TransformeToRGBColor, both text methods get their device colours here.
unsigned int CVeyraColorDC::TransformeToTRCColor(float (&xyz)[3]) {
  unsigned short pixel[3] = {word16(xyz[0]), word16(xyz[1]), word16(xyz[2])};
  unsigned char bgra[4] = {0, 0, 0, 0}, result[4] = {0, 0, 0, 0};
  if (!printerPath()) {
    XYZToBGRA(pixel, result, 1);
  } else if (ownProfile_) {
    _ERenderingColorSpace space = RenderingColorSpace_RGB;
    ComPtr<IGeneralSettings> s = settings();
    VEYRA_CHECK(s->GetRenderingColorSpace(&space), s.Get());
    // The rendering space is asked for on each call, so a changed setting counts from the next
    // colour on. It decides both how the pixel is packed and which input format is announced; the
    // two must agree.
    const bool labSpace = space == RenderingColorSpace_LAB;
    if (labSpace)
      XYZTobaLX(pixel, bgra, 1);
    else
      XYZToBGRA(pixel, bgra, 1);
    VEYRA_CHECK(drawing()->TREVODoTransform(-1, labSpace ? kPackedLab : kRGBA8, bgra, kRGBA8, result, 1, 0), drawing());
  } else {
    XYZToBGRA(pixel, bgra, 1);
    VEYRA_CHECK(drawing()->ICMDoTransform(-1, kBitmapBGRA, bgra, kBitmapBGRA, result, 1, 0), drawing());
  }
  // The first byte ends up lowest: 10, 20, 30 (hex) give 0x302010. The fourth byte is dropped.
  return unsigned(result[0]) | unsigned(result[1]) << 8 | unsigned(result[2]) << 16;
}

COLORREF CVeyraColorDC::TransformeToRGBColor(float (&lab)[3]) {
  // Exact white and black skip the transform, so they stay pure whatever the profiles say; the
  // default background and foreground are these two values. The comparison is exact, and L = 99.9
  // already goes through the profiles.
  if (lab[0] == 100 && lab[1] == 0 && lab[2] == 0) return 0xFFFFFF;
  if (lab[0] == 0 && lab[1] == 0 && lab[2] == 0) return 0;
  float xyz[3];
  LabToXYZ(lab, xyz);
  const unsigned int c = TransformeToTRCColor(xyz);
  // Swaps the outer bytes, since a COLORREF has red lowest: 0x302010 becomes 0x102030.
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

void CVeyraColorDC::SetTextAlign(unsigned int align) {
  align_ = align;
  // The page aligns its own text, so it needs the value too; align_ serves the painter branch of
  // TextOutW.
  if (page_) page_->SetTextAlign(align);
}

// Runs before every text output, so a new foreground or background takes effect with the next
// text. The pen and background stay set on the target afterwards.
void CVeyraColorDC::applyTextColours(QPainter* target) {
  target->setPen(fromColorRef(TransformeToRGBColor(foreground_)));
  target->setBackground(fromColorRef(TransformeToRGBColor(background_)));
}

void CVeyraColorDC::TextOutW(int x, int y, const QString& text) {
  QPainter* target = GetDC();
  applyTextColours(target);
  if (!out_) {
    page_->TextOutW(x, y, text);
    return;
  }
  if (text.isEmpty()) return;
  const QFontMetrics metrics = out_->fontMetrics();
  // y is the top of the text, but drawText takes the baseline, so the ascent is added: y = 100
  // with an ascent of 12 draws at 112. x is moved to the left edge by the alignment and the
  // measured width.
  out_->drawText(QPoint(TextLeftEdge(align_, x, metrics.horizontalAdvance(text)), y + metrics.ascent()), text);
}

void CVeyraColorDC::DrawTextW(const QString& text, const QRect* rect, unsigned int format) {
  VEYRA_REQUIRE_IN(rect);
  QPainter* target = GetDC();
  applyTextColours(target);
  if (out_)
    out_->drawText(*rect, int(format), text);
  else
    page_->DrawTextW(text, rect, format);
}

void CVeyraColorDC::FillSolidRect(int x, int y, int width, int height, float (&xyz)[3]) {
  if (width <= 0 || height <= 0) return;
  COLORREF colour = 0;
  if (lab_) {
    float lab[3];
    XYZToLab(xyz, lab);
    // L is scaled to 0..255, so 100 gives 255. a and b are rounded with an offset of 127, which
    // the next statement takes off again to leave a signed byte: a = 10 gives 137, then 10; a =
    // -20 gives 107, then 236, the byte for -20.
    const unsigned char L = lab8(lab[0] * 2.55f + 0.5f), a = lab8(lab[1] + 127.5f), b = lab8(lab[2] + 127.5f);
    colour = COLORREF(L) | COLORREF(static_cast<unsigned char>(a - 127)) << 8 |
             COLORREF(static_cast<unsigned char>(b - 127)) << 16;
  } else {
    const unsigned int c = TransformeToTRCColor(xyz);
    colour = ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16);
  }
  if (!out_) {
    // Called for its check: it throws when there is neither painter nor page, so page_ can be used
    // below.
    GetDC();
    page_->FillSolidRect(x, y, width, height, colour);
    return;
  }
  // Qt merely warns when an inactive painter is used, and the rectangle would be lost without an
  // error.
  if (!out_->isActive())
    VEYRA_THROW_TEXT(veyra::widgets::err::ImageNotPrinted, QStringLiteral("The output painter is not active."));
  out_->fillRect(QRect(x, y, width, height), fromColorRef(colour));
}

// Turns one row of 4-byte pixels into 3-byte ones. A Lab output gets b, a, L whatever the buffer
// holds; otherwise the row becomes blue, green, red, through the printer's profiles if
// printerPath() holds. bgr must have room for 3 * width bytes.
void CVeyraColorDC::convertRow(const unsigned int* src, unsigned char* bgr, int width, _ERenderBufferType type) {
  // The transforms read the caller's pixels without writing them.
  void* row = const_cast<unsigned int*>(src);
  const auto* px = reinterpret_cast<const unsigned char*>(src);
  if (lab_ && type == RenderBufferType_RGB) {
    BGRATobaL(src, bgr, width);
    for (int i = 0; i < width; ++i) bgr[3 * i] -= 127, bgr[3 * i + 1] -= 127;
  } else if (lab_) {
    for (int i = 0; i < width; ++i) {
      // The buffer stores a and b with 127 as zero, while the output wants signed bytes: 127
      // becomes 0 and 126 becomes 255, the byte for -1. L has no offset and is copied.
      bgr[3 * i] = static_cast<unsigned char>(px[4 * i] - 127);
      bgr[3 * i + 1] = static_cast<unsigned char>(px[4 * i + 1] - 127);
      bgr[3 * i + 2] = px[4 * i + 2];
    }
  } else if (type == RenderBufferType_LAB) {
    // The TREVO transform reads packed Lab directly. The other way converts in baLXToBGR, which is
    // handed the printer transform when the printer's colour path is on and null when it is off.
    if (printerPath() && ownProfile_)
      VEYRA_CHECK(drawing()->TREVODoTransform(-1, kPackedLab, row, kBitmapBGR, bgr, width, 0), drawing());
    else
      baLXToBGR(px, bgr, width, printerPath() ? printerTransform() : nullptr);
  } else if (printerPath()) {
    const HRESULT hr = ownProfile_ ? drawing()->TREVODoTransform(-1, kBitmapBGRA, row, kBitmapBGR, bgr, width, 0)
                                   : drawing()->ICMDoTransform(-1, kBitmapBGRA, row, kBitmapBGR, bgr, width, 0);
    VEYRA_CHECK(hr, drawing());
  } else {
    // Without the printer's colour path the pixels go out as they are.
    for (int i = 0; i < width; ++i)
      bgr[3 * i] = px[4 * i], bgr[3 * i + 1] = px[4 * i + 1], bgr[3 * i + 2] = px[4 * i + 2];
  }
}

int CVeyraColorDC::DibDraw(const void* buffer, _ERenderBufferType type, const QSize& size, const QPoint& point,
                           IPrintingOutOfProcess* surface) {
  // An empty size counts as done before the buffer is looked at, so a null buffer is accepted with
  // it.
  if (size.width() <= 0 || size.height() <= 0) return 1;
  VEYRA_REQUIRE_IN(buffer);
  GetDC();
  if (!out_ && type != RenderBufferType_All) {
    // A file page takes each converted row straight into its line.
    const int width = size.width();
    std::vector<unsigned char> bgr(3 * std::size_t(width));
    const auto* pixels = static_cast<const unsigned int*>(buffer);
    for (int y = 0; y < size.height(); ++y) {
      // The offset is computed in size_t because y * width can exceed an int: 50000 rows of 50000
      // pixels are 2.5 billion. The row buffer is reused, so its content holds until the next
      // turn.
      convertRow(pixels + std::size_t(y) * std::size_t(width), bgr.data(), width, type);
      page_->WriteLineOrderRow(std::int64_t{point.y()} + y, point.x(), bgr.data(), width);
    }
    return 1;
  }
  QImage image(size, QImage::Format_RGB888);
  if (image.isNull()) VEYRA_THROW(CVeyraException::OutOfMemory);
  // For RenderBufferType_All no row is converted, so this black is what gets drawn.
  image.fill(Qt::black);
  if (type != RenderBufferType_All) {
    const int width = size.width();
    std::vector<unsigned char> bgr(3 * std::size_t(width));
    const auto* pixels = static_cast<const unsigned int*>(buffer);
    for (int y = 0; y < size.height(); ++y) {
      convertRow(pixels + std::size_t(y) * std::size_t(width), bgr.data(), width, type);
      // convertRow delivers blue first and Format_RGB888 wants red first; Lab rows turn from b, a,
      // L into L, a, b the same way. scanLine() is needed because QImage pads rows to 4 bytes: 5
      // pixels are 15 bytes, stored as 16.
      storeBgr(bgr.data(), image.scanLine(y), width);
    }
  }
  draw(image, point, surface);
  return 1;
}

void CVeyraColorDC::draw(const QImage& image, const QPoint& point, IPrintingOutOfProcess* surface) {
  if (!out_) {
    page_->DibDraw(image, point);
    return;
  }
  if (out_->isActive()) {
    out_->drawImage(point, image);
    return;
  }
  // An inactive painter is expected once the job has been aborted, so the image is then dropped
  // quietly and DibDraw still returns 1. Without a surface to ask, or with a job still running, it
  // is an error.
  if (surface) {
    char aborted = 0;
    VEYRA_CHECK(surface->IsPrintingAborted(&aborted), surface);
    if (aborted) return;
  }
  VEYRA_THROW_TEXT(veyra::widgets::err::ImageNotPrinted, QStringLiteral("The output painter is not active."));
}

QPainter* CVeyraColorDC::GetDC() {
  // The painter goes first, so SetOutputDC diverts a file printer's drawing from its page, and
  // setting null again brings it back.
  if (out_) return out_;
  if (page_) return page_->GetDC();
  VEYRA_THROW(CVeyraException::NullPointer);
}

bool CVeyraColorDC::inGamut(const float* lab, bool printer) {
  VEYRA_REQUIRE_IN(lab);
  if (!hasGamut(printer)) return false;
  IICC* t = printerTransform();
  double tolerance = 0;
  ComPtr<IGeneralSettings> s = settings();
  // A setting that cannot be read, is zero or negative, or is NaN falls back to 2.0; the negated
  // comparison is what catches NaN.
  if (FAILED(s->GetGamutDeltaE(&tolerance)) || !(tolerance > 0)) tolerance = 2.0;
  // The question takes doubles, and the copy keeps the caller's array out of the call.
  double values[3] = {lab[0], lab[1], lab[2]};
  char out = 0;
  VEYRA_CHECK(
      printer ? t->IsOutOfPrinterGamut(values, tolerance, &out) : t->IsOutOfMonitorGamut(values, tolerance, &out), t);
  return !out;
}

bool CVeyraColorDC::HasPrinterGamut() { return hasGamut(true); }
bool CVeyraColorDC::HasMonitorGamut() { return hasGamut(false); }

bool CVeyraColorDC::hasGamut(bool printer) {
  // Both questions go to the printer transform, the monitor's too, because its proofing profile is
  // the monitor's when there is a printer profile.
  IICC* t = printerTransform();
  char available = 0;
  VEYRA_CHECK(printer ? t->IsPrinterGamutAvailable(&available) : t->IsMonitorGamutAvailable(&available), t);
  return available != 0;
}

bool CVeyraColorDC::IsInPrinterGamut(const float* lab) { return inGamut(lab, true); }
bool CVeyraColorDC::IsInMonitorGamut(const float* lab) { return inGamut(lab, false); }
