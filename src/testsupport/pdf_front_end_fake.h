#pragma once
// A PDF import front end for tests: it reads the one uncompressed content stream of a
// hand-written one-page PDF (numbers, names, arrays; m l c v y re h, f f* S s B B* b b* n,
// g G rg RG k K, cs CS sc SC scn SCN with DeviceGray, DeviceRGB, DeviceCMYK and Separation
// spaces of the page's resources, w J j M d) and hands every painted path to the pattern
// proxy as its operator records. Its points are two 16.16 values in points (x then y), its
// matrix six 16.16 values (a b c d e f) that its callback applies; the page's own
// coordinates (points, y upwards) pass unchanged under the identity matrix.
#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "framework/interfaces/pattern_proxy.h"
#include "framework/interfaces/pdf_vector_obj.h"
#include "platform/com_object.h"

namespace veyra::test {

inline std::int32_t toFixed(double v) { return static_cast<std::int32_t>(std::lround(v * 65536.0)); }

// The callback: the fixed matrix on a fixed point, a calibration record with a grey gamma,
// and CalRGB taken as XYZ scaled to 100.
class PdfFakeCallback final : public ComObject<PdfFakeCallback, IPDFSupportCallback> {
 public:
  std::int32_t grayGamma = 65536;  // 16.16
  int transforms = 0;

  void PDF_FixedMatrixTransform(unsigned char* point, unsigned char* matrix, unsigned char* out) override {
    ++transforms;
    std::int32_t p[2], m[6];
    std::memcpy(p, point, sizeof p);
    std::memcpy(m, matrix, sizeof m);
    const std::int64_t x = p[0], y = p[1];
    const std::int32_t r[2] = {static_cast<std::int32_t>((m[0] * x + m[2] * y) / 65536 + m[4]),
                               static_cast<std::int32_t>((m[1] * x + m[3] * y) / 65536 + m[5])};
    std::memcpy(out, r, sizeof r);
  }
  void PDF_PrefGetColorCal(unsigned char* record) override {
    std::memcpy(record + kPDFColorCalGrayGammaOffset, &grayGamma, sizeof grayGamma);
  }
  void PDF_ConvertCalRGBToXYZ_D65(float* c, float (*xyz)[3]) override {
    for (int i = 0; i < 3; ++i) (*xyz)[i] = c[i] * 100.0f;
  }
};

// Operator records of one path, as the front end builds them.
class PdfPathRecords {
 public:
  PdfPathRecords& op(unsigned char code, std::initializer_list<double> coords = {}) {
    bytes_.push_back(static_cast<char>(code));
    bytes_.append(3, '\0');
    for (const double v : coords) {
      const std::int32_t f = toFixed(v);
      bytes_.append(reinterpret_cast<const char*>(&f), 4);
    }
    return *this;
  }
  PdfPathRecords& moveTo(double x, double y) { return op(0, {x, y}); }
  PdfPathRecords& lineTo(double x, double y) { return op(1, {x, y}); }
  PdfPathRecords& curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    return op(2, {x1, y1, x2, y2, x3, y3});
  }
  PdfPathRecords& curveV(double x2, double y2, double x3, double y3) { return op(3, {x2, y2, x3, y3}); }
  PdfPathRecords& curveY(double x1, double y1, double x3, double y3) { return op(4, {x1, y1, x3, y3}); }
  PdfPathRecords& rect(double x, double y, double w, double h) { return op(5, {x, y, w, h}); }
  PdfPathRecords& close() { return op(6); }
  bool empty() const { return bytes_.isEmpty(); }
  unsigned char* data() { return reinterpret_cast<unsigned char*>(bytes_.data()); }
  unsigned int size() const { return static_cast<unsigned int>(bytes_.size()); }
  QByteArray& bytes() { return bytes_; }

 private:
  QByteArray bytes_;
};

// The identity as the callback's fixed matrix.
struct PdfFixedMatrix {
  std::int32_t m[6] = {65536, 0, 0, 65536, 0, 0};
  unsigned char* data() { return reinterpret_cast<unsigned char*>(m); }
};

// A pen as the front end hands it over; the dashes live with it.
struct PdfPen {
  std::vector<float> dashes;
  _SimpleGraphicStateStruct state{VectorJoiningMode_Miter,
                                  VectorLineCap_Flat,
                                  VectorLineCap_Flat,
                                  VectorDashCap_Flat,
                                  25.4 / 72,
                                  10.0,
                                  0.25f,
                                  0.0f,
                                  0,
                                  nullptr};
  _SimpleGraphicStateStruct* get() {
    state.m_inDashPatternLen = static_cast<int>(dashes.size());
    state.m_prlDashPattern = dashes.empty() ? nullptr : dashes.data();
    return &state;
  }
};

struct PdfColour {
  _EPDFColorSpace space = PDFColorSpace_DeviceGray;
  float values[4] = {0, 0, 0, 0};  // DeviceGray 0: black
  QString separation;
  float xyz[3] = {41.24f, 21.26f, 1.93f};
};

// One painted path of the page.
struct PdfPagePath {
  _EVectorPDFPathOpFlags ops = VectorPDFPathOp_Invisible;
  PdfPathRecords records;
  PdfPen pen;
  PdfColour stroke, fill;
};

class PdfFrontEndFake {
 public:
  // The page's paths; a file without a content stream gives none.
  static std::vector<PdfPagePath> readPage(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray pdf = f.readAll();
    const qsizetype start = pdf.indexOf("stream");
    const qsizetype end = pdf.indexOf("endstream", start);
    if (start < 0 || end < 0) return {};
    PdfFrontEndFake reader(pdf);
    reader.run(pdf.mid(start + 6, end - start - 6));
    return reader.paths_;
  }

  // Every path through the proxy; the first failure ends it.
  static HRESULT appendPage(IPatternProxy& proxy, std::vector<PdfPagePath>& paths, std::uint64_t* parseErrors) {
    PdfFixedMatrix matrix;
    for (PdfPagePath& p : paths) {
      unsigned int howAdded = 0;
      const HRESULT hr =
          proxy.AppendPathObject(p.ops, p.records.data(), p.records.size(), matrix.data(), sizeof matrix.m, p.pen.get(),
                                 p.stroke.space, p.stroke.values, p.stroke.separation, p.stroke.xyz, p.fill.space,
                                 p.fill.values, p.fill.separation, p.fill.xyz, 4294967295u, &howAdded, parseErrors);
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  }

 private:
  explicit PdfFrontEndFake(const QByteArray& pdf) {
    static const QRegularExpression separation(QStringLiteral(R"(/(\w+)\s*\[\s*/Separation\s*/(\w+))"));
    for (auto it = separation.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
      const auto m = it.next();
      separations_[m.captured(1)] = m.captured(2);
    }
  }

  void run(const QByteArray& content) {
    static const QRegularExpression token(QStringLiteral(R"(\[|\]|/[^\s/\[\]]+|[^\s/\[\]]+)"));
    for (auto it = token.globalMatch(QString::fromLatin1(content)); it.hasNext();) {
      const QString t = it.next().captured(0);
      bool number = false;
      const double v = t.toDouble(&number);
      if (number) {
        operands_.push_back(v);
      } else if (t.startsWith(u'/')) {
        name_ = t.mid(1);
      } else if (t != QLatin1String("[") && t != QLatin1String("]")) {
        apply(t);
        operands_.clear();
      }
    }
  }

  double at(std::size_t i) const { return i < operands_.size() ? operands_[i] : 0.0; }

  void setColour(PdfColour& c, _EPDFColorSpace space) {
    c.space = space;
    for (std::size_t i = 0; i < 4; ++i) c.values[i] = static_cast<float>(at(i));
  }
  void selectSpace(PdfColour& c) {
    if (name_ == QLatin1String("DeviceGray")) c.space = PDFColorSpace_DeviceGray;
    if (name_ == QLatin1String("DeviceRGB")) c.space = PDFColorSpace_DeviceRGB;
    if (name_ == QLatin1String("DeviceCMYK")) c.space = PDFColorSpace_DeviceCMYK;
    if (const auto s = separations_.find(name_); s != separations_.end()) {
      c.space = PDFColorSpace_Separation;
      c.separation = s->second;
    }
    c.values[0] = c.space == PDFColorSpace_Separation ? 1.0f : 0.0f;
  }
  // Dashes and their offset go over as multiples of the line width, as the pen draws them.
  void paint(int ops, bool closeFirst) {
    if (closeFirst) path_.records.close();
    pen_.dashes.clear();
    const double width = widthPt_ > 0 ? widthPt_ : 1.0;
    for (std::size_t i = 0; i + 1 < dashPt_.size(); ++i) pen_.dashes.push_back(static_cast<float>(dashPt_[i] / width));
    pen_.state.m_rlDashOffset = static_cast<float>(dashPt_.empty() ? 0.0 : dashPt_.back() / width);
    path_.ops = static_cast<_EVectorPDFPathOpFlags>(ops);
    path_.pen = pen_;
    path_.stroke = stroke_;
    path_.fill = fill_;
    if (!path_.records.empty()) paths_.push_back(path_);
    path_ = PdfPagePath{};
  }

  void apply(const QString& op) {
    PdfPathRecords& r = path_.records;
    constexpr int S = VectorPDFPathOp_Stroke, F = VectorPDFPathOp_Fill, E = VectorPDFPathOp_EoFill;
    if (op == QLatin1String("m")) r.moveTo(at(0), at(1));
    if (op == QLatin1String("l")) r.lineTo(at(0), at(1));
    if (op == QLatin1String("c")) r.curveTo(at(0), at(1), at(2), at(3), at(4), at(5));
    if (op == QLatin1String("v")) r.curveV(at(0), at(1), at(2), at(3));
    if (op == QLatin1String("y")) r.curveY(at(0), at(1), at(2), at(3));
    if (op == QLatin1String("re")) r.rect(at(0), at(1), at(2), at(3));
    if (op == QLatin1String("h")) r.close();
    if (op == QLatin1String("f") || op == QLatin1String("F")) paint(F, false);
    if (op == QLatin1String("f*")) paint(E, false);
    if (op == QLatin1String("S")) paint(S, false);
    if (op == QLatin1String("s")) paint(S, true);
    if (op == QLatin1String("B")) paint(F | S, false);
    if (op == QLatin1String("B*")) paint(E | S, false);
    if (op == QLatin1String("b")) paint(F | S, true);
    if (op == QLatin1String("b*")) paint(E | S, true);
    if (op == QLatin1String("n")) paint(VectorPDFPathOp_Invisible, false);
    if (op == QLatin1String("g")) setColour(fill_, PDFColorSpace_DeviceGray);
    if (op == QLatin1String("G")) setColour(stroke_, PDFColorSpace_DeviceGray);
    if (op == QLatin1String("rg")) setColour(fill_, PDFColorSpace_DeviceRGB);
    if (op == QLatin1String("RG")) setColour(stroke_, PDFColorSpace_DeviceRGB);
    if (op == QLatin1String("k")) setColour(fill_, PDFColorSpace_DeviceCMYK);
    if (op == QLatin1String("K")) setColour(stroke_, PDFColorSpace_DeviceCMYK);
    if (op == QLatin1String("cs")) selectSpace(fill_);
    if (op == QLatin1String("CS")) selectSpace(stroke_);
    if (op == QLatin1String("sc") || op == QLatin1String("scn")) setColour(fill_, fill_.space);
    if (op == QLatin1String("SC") || op == QLatin1String("SCN")) setColour(stroke_, stroke_.space);
    if (op == QLatin1String("w")) {
      widthPt_ = at(0);
      pen_.state.m_dbStrokeWidth = widthPt_ * 25.4 / 72;
    }
    if (op == QLatin1String("J")) pen_.state.m_eVecLineCapStart = pen_.state.m_eVecLineCapEnd = capOf(at(0));
    if (op == QLatin1String("j")) pen_.state.m_eVecJoiningMode = joinOf(at(0));
    if (op == QLatin1String("M")) pen_.state.m_dbMiterLimit = at(0);
    if (op == QLatin1String("d")) dashPt_ = operands_;
  }
  static _EVectorLineCap capOf(double v) {
    return v == 1 ? VectorLineCap_Round : v == 2 ? VectorLineCap_Square : VectorLineCap_Flat;
  }
  static _EVectorJoiningMode joinOf(double v) {
    return v == 1 ? VectorJoiningMode_Round : v == 2 ? VectorJoiningMode_Bevel : VectorJoiningMode_Miter;
  }

  std::map<QString, QString> separations_;  // resource name to separation name
  std::vector<double> operands_;
  double widthPt_ = 1.0;
  std::vector<double> dashPt_;  // the d operands in points, the phase last
  QString name_;
  PdfPagePath path_;
  PdfPen pen_;
  PdfColour stroke_, fill_;
  std::vector<PdfPagePath> paths_;
};

}  // namespace veyra::test
