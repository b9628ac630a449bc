#include "pdf_page.h"

#include <GfxState.h>
#include <GlobalParams.h>
#include <OutputDev.h>
#include <PDFDoc.h>
#include <goo/GooString.h>

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>

#include "framework/veyra_exception.h"
#include "funclib/cromvik/colour_space.h"
#include "plugins/import/tollimar/error_numbers.h"

namespace veyra::import::pdf {
namespace {

// poppler's own messages of the document being opened, for the refusal's text. Its error
// callback is process-wide, so the text goes to the thread that reads.
thread_local QString* t_popplerMessages = nullptr;

void collectPopplerMessage(ErrorCategory, Goffset, const char* msg) {
  if (t_popplerMessages && t_popplerMessages->size() < 2000) {
    if (!t_popplerMessages->isEmpty()) t_popplerMessages->append(QStringLiteral("; "));
    t_popplerMessages->append(QString::fromUtf8(msg));
  }
}

void setUpPoppler() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    setErrorCallback(&collectPopplerMessage);
  });
}

QString causeOf(int code) {
  switch (code) {
    case errOpenFile: return QStringLiteral("it cannot be opened");
    case errEncrypted: return QStringLiteral("it is encrypted");
    case errBadCatalog:
    case errDamaged: return QStringLiteral("it is damaged");
    default: return QStringLiteral("it is not a PDF file poppler reads (error %1)").arg(code);
  }
}

// Coordinates beyond what a 16.16 value holds are held at its ends: such points lie about
// 11 m off the page, where nothing of the design is.
std::int32_t toFixed(double v) {
  const double f = std::clamp(v * 65536.0, -2147483647.0, 2147483647.0);
  return static_cast<std::int32_t>(std::lround(f));
}

void appendOp(QByteArray& out, std::uint32_t code, std::initializer_list<double> coords) {
  out.append(reinterpret_cast<const char*>(&code), 4);
  for (const double c : coords) {
    const std::int32_t f = toFixed(c);
    out.append(reinterpret_cast<const char*>(&f), 4);
  }
}

// Operator codes of the path records: move, line, curve, close.
constexpr std::uint32_t kMoveTo = 0, kLineTo = 1, kCurveTo = 2, kClose = 6;

QByteArray recordsOf(GfxState* state) {
  QByteArray out;
  const GfxPath* path = state->getPath();
  for (int s = 0; s < path->getNumSubpaths(); ++s) {
    const GfxSubpath* sub = path->getSubpath(s);
    const int n = sub->getNumPoints();
    if (n < 1) continue;
    double x = 0, y = 0;
    state->transform(sub->getX(0), sub->getY(0), &x, &y);
    appendOp(out, kMoveTo, {x, y});
    for (int i = 1; i < n;) {
      if (sub->getCurve(i) && i + 2 < n) {
        double p[6];
        for (int k = 0; k < 3; ++k) state->transform(sub->getX(i + k), sub->getY(i + k), &p[2 * k], &p[2 * k + 1]);
        appendOp(out, kCurveTo, {p[0], p[1], p[2], p[3], p[4], p[5]});
        i += 3;
      } else {
        state->transform(sub->getX(i), sub->getY(i), &x, &y);
        appendOp(out, kLineTo, {x, y});
        ++i;
      }
    }
    if (sub->isClosed()) appendOp(out, kClose, {});
  }
  return out;
}

_EVectorLineCap capOf(int c) {
  return c == 1 ? VectorLineCap_Round : c == 2 ? VectorLineCap_Square : VectorLineCap_Flat;
}
_EVectorJoiningMode joinOf(int j) {
  return j == 1 ? VectorJoiningMode_Round : j == 2 ? VectorJoiningMode_Bevel : VectorJoiningMode_Miter;
}

void penOf(GfxState* state, PdfPen& pen) {
  _SimpleGraphicStateStruct& s = pen.state;
  s.m_eVecJoiningMode = joinOf(state->getLineJoin());
  s.m_eVecLineCapStart = s.m_eVecLineCapEnd = capOf(state->getLineCap());
  s.m_dbStrokeWidth = state->getTransformedLineWidth() * 25.4 / 72.0;
  s.m_dbMiterLimit = state->getMiterLimit();
  s.m_flFlatness = static_cast<float>(std::max(state->getFlatness(), 1));
  double start = 0;
  const std::vector<double>& dash = state->getLineDash(&start);
  const double unit = state->getLineWidth() > 0 ? state->getLineWidth() : 1.0;
  pen.dashes.clear();
  bool any = false;
  for (const double d : dash) {
    pen.dashes.push_back(static_cast<float>(d / unit));
    any = any || d > 0;
  }
  if (!any) pen.dashes.clear();  // all-zero dashes draw the line whole
  s.m_rlDashOffset = pen.dashes.empty() ? 0.0f : static_cast<float>(start / unit);
}

// Through the display transforms, as the proxy turns XYZ back into the picture's RGB.
void rgbToXyz(const GfxRGB& rgb, float xyz[3]) {
  const float in[3] = {static_cast<float>(255 * colToDbl(rgb.r)), static_cast<float>(255 * colToDbl(rgb.g)),
                       static_cast<float>(255 * colToDbl(rgb.b))};
  RGBToXYZ(in, xyz);
}

// poppler holds colour components in 16.16 fixed point, truncated: 0.4 comes back as
// 0.39999, which the design's 255 steps would take as 101, not 102. Four decimals give back
// every value a file writes with up to four.
float componentOf(GfxColorComp c) { return static_cast<float>(std::round(colToDbl(c) * 10000.0) / 10000.0); }

void asGray(GfxColorSpace* cs, const GfxColor* c, PdfColour& out) {
  GfxGray g;
  cs->getGray(c, &g);
  out.space = PDFColorSpace_DeviceGray;
  out.values[0] = componentOf(g);
}
void asRgb(GfxColorSpace* cs, const GfxColor* c, PdfColour& out) {
  GfxRGB rgb;
  cs->getRGB(c, &rgb);
  out.space = PDFColorSpace_DeviceRGB;
  out.values[0] = componentOf(rgb.r);
  out.values[1] = componentOf(rgb.g);
  out.values[2] = componentOf(rgb.b);
}
void asCmyk(GfxColorSpace* cs, const GfxColor* c, PdfColour& out) {
  GfxCMYK k;
  cs->getCMYK(c, &k);
  out.space = PDFColorSpace_DeviceCMYK;
  out.values[0] = componentOf(k.c);
  out.values[1] = componentOf(k.m);
  out.values[2] = componentOf(k.y);
  out.values[3] = componentOf(k.k);
}
// By the number of components of the space the colour is defined in.
void asDevice(GfxColorSpace* cs, int components, const GfxColor* c, PdfColour& out) {
  if (components == 1) return asGray(cs, c, out);
  if (components == 4) return asCmyk(cs, c, out);
  asRgb(cs, c, out);
}

void separationOf(GfxSeparationColorSpace* cs, const GfxColor* c, PdfColour& out) {
  const std::string& name = cs->getName()->toStr();
  if (name == "All") {  // the registration colour: every colourant at this tint
    out.space = PDFColorSpace_DeviceGray;
    out.values[0] = 1.0f - componentOf(c->c[0]);
    return;
  }
  out.space = PDFColorSpace_Separation;
  out.values[0] = componentOf(c->c[0]);
  out.separation = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  GfxColor full;
  full.c[0] = dblToCol(1.0);
  GfxRGB rgb;
  cs->getRGB(&full, &rgb);
  rgbToXyz(rgb, out.xyz);
}

// Answers false for a colour that paints nothing (the separation "None").
bool colourOf(GfxColorSpace* cs, const GfxColor* c, PdfColour& out, PdfSkipped& skipped) {
  out = PdfColour{};
  if (!cs) return true;
  switch (cs->getMode()) {
    case csDeviceGray:
      out.space = PDFColorSpace_DeviceGray;
      out.values[0] = componentOf(c->c[0]);
      break;
    case csDeviceRGB:
      out.space = PDFColorSpace_DeviceRGB;
      for (int i = 0; i < 3; ++i) out.values[i] = componentOf(c->c[i]);
      break;
    case csDeviceCMYK:
      out.space = PDFColorSpace_DeviceCMYK;
      for (int i = 0; i < 4; ++i) out.values[i] = componentOf(c->c[i]);
      break;
    case csSeparation: {
      auto* sep = static_cast<GfxSeparationColorSpace*>(cs);
      if (sep->getName()->toStr() == "None") return false;
      separationOf(sep, c, out);
      break;
    }
    case csIndexed: asDevice(cs, static_cast<GfxIndexedColorSpace*>(cs)->getBase()->getNComps(), c, out); break;
    case csPattern: ++skipped.patternPaints; break;  // stays unknown: the design takes no colour
    case csDeviceN: asCmyk(cs, c, out); break;
    default: asDevice(cs, cs->getNComps(), c, out); break;  // calibrated, Lab, ICC-based
  }
  return true;
}

class PathCollector final : public OutputDev {
 public:
  explicit PathCollector(const std::function<void(PdfPaintedPath&)>& sink) : sink_(sink) {}
  PdfSkipped skipped;

  bool upsideDown() override { return false; }
  bool useDrawChar() override { return false; }
  bool interpretType3Chars() override { return false; }
  bool useShadedFills(int) override { return true; }

  void stroke(GfxState* state) override { paint(state, VectorPDFPathOp_Stroke); }
  void fill(GfxState* state) override { paint(state, VectorPDFPathOp_Fill); }
  void eoFill(GfxState* state) override { paint(state, VectorPDFPathOp_EoFill); }

  void drawString(GfxState*, const GooString*) override { ++skipped.textRuns; }
  void drawImageMask(GfxState*, Object*, Stream*, int, int, bool, bool, bool) override { ++skipped.pictures; }
  void drawImage(GfxState*, Object*, Stream*, int, int, GfxImageColorMap*, bool, const int*, bool) override {
    ++skipped.pictures;
  }
  void drawMaskedImage(GfxState*, Object*, Stream*, int, int, GfxImageColorMap*, bool, Stream*, int, int, bool,
                       bool) override {
    ++skipped.pictures;
  }
  void drawSoftMaskedImage(GfxState*, Object*, Stream*, int, int, GfxImageColorMap*, bool, Stream*, int, int,
                           GfxImageColorMap*, bool) override {
    ++skipped.pictures;
  }
  bool functionShadedFill(GfxState*, GfxFunctionShading*) override { return shaded(); }
  bool axialShadedFill(GfxState*, GfxAxialShading*, double, double) override { return shaded(); }
  bool radialShadedFill(GfxState*, GfxRadialShading*, double, double) override { return shaded(); }
  bool gouraudTriangleShadedFill(GfxState*, GfxGouraudTriangleShading*) override { return shaded(); }
  bool patchMeshShadedFill(GfxState*, GfxPatchMeshShading*) override { return shaded(); }

 private:
  bool shaded() {
    ++skipped.shadings;
    return true;
  }

  // Nothing may be thrown through poppler's frames: a failure here, the colour conversion's
  // included, is kept and the page ends at poppler's next check.
  void paint(GfxState* state, _EVectorPDFPathOpFlags op) {
    if (failure) return;
    try {
      PdfPaintedPath p;
      p.records = recordsOf(state);
      if (p.records.isEmpty()) return;
      penOf(state, p.pen);
      p.ops = op;
      const bool stroke = op == VectorPDFPathOp_Stroke;
      PdfColour& colour = stroke ? p.stroke : p.fill;
      const bool paints = stroke ? colourOf(state->getStrokeColorSpace(), state->getStrokeColor(), colour, skipped)
                                 : colourOf(state->getFillColorSpace(), state->getFillColor(), colour, skipped);
      if (paints) sink_(p);
    } catch (...) {
      failure = std::current_exception();
    }
  }

 public:
  std::exception_ptr failure;

 private:
  const std::function<void(PdfPaintedPath&)>& sink_;
};

}  // namespace

_SimpleGraphicStateStruct* PdfPen::get() {
  state.m_inDashPatternLen = static_cast<int>(dashes.size());
  state.m_prlDashPattern = dashes.empty() ? nullptr : dashes.data();
  return &state;
}

struct PdfDocument::Poppler {
  std::unique_ptr<PDFDoc> doc;
};

PdfDocument::PdfDocument(const QString& path) : doc_(std::make_unique<Poppler>()), path_(path) {
  setUpPoppler();
  QString messages;
  t_popplerMessages = &messages;
  const QByteArray name = QFile::encodeName(path);
  doc_->doc = std::make_unique<PDFDoc>(std::make_unique<GooString>(name.constData(), name.size()));
  t_popplerMessages = nullptr;
  auto refuse = [&](const QString& cause) {
    const QString detail = messages.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(messages);
    VEYRA_THROW_TEXT(err::PictureDecoder, QStringLiteral("%1: %2%3.").arg(path, cause, detail));
  };
  if (!doc_->doc->isOk()) refuse(causeOf(doc_->doc->getErrorCode()));
  if (doc_->doc->isEncrypted() && !doc_->doc->okToPrint()) refuse(QStringLiteral("it is encrypted"));
  pages_ = doc_->doc->getNumPages();
  if (pages_ < 1) refuse(QStringLiteral("it has no page"));
  const double w = doc_->doc->getPageMediaWidth(1), h = doc_->doc->getPageMediaHeight(1);
  if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
    refuse(QStringLiteral("its first page has no size"));
  const bool turned = doc_->doc->getPageRotate(1) % 180 != 0;
  widthPt_ = turned ? h : w;
  heightPt_ = turned ? w : h;
}

PdfDocument::~PdfDocument() = default;

PdfSkipped PdfDocument::paint(const std::function<void(PdfPaintedPath&)>& sink) {
  PathCollector out(sink);
  QString messages;
  t_popplerMessages = &messages;
  const auto stop = [](void* collector) -> bool { return static_cast<PathCollector*>(collector)->failure != nullptr; };
  doc_->doc->displayPage(&out, 1, 72.0, 72.0, 0, true, false, false, stop, &out);
  t_popplerMessages = nullptr;
  if (out.failure) std::rethrow_exception(out.failure);
  return out.skipped;
}

}  // namespace veyra::import::pdf
