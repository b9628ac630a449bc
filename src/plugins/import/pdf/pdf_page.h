#pragma once
// The first page of a PDF file as painted paths, read with poppler. Every stroked or filled
// path comes out in painting order with its operator records (points in page points, y up from
// the page's lower left corner, already through the current transformation), its pen and its
// colours. Colours in spaces the design maps as they are (grey, RGB, CMYK, separations) keep
// their values; calibrated, ICC-based, indexed, Lab and DeviceN colours arrive as the device
// space poppler converts them to for their number of components. Text, pictures and shadings
// are counted, not painted: the design holds the page's vector paths.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "framework/interfaces/pdf_vector_obj.h"

namespace veyra::import::pdf {

struct PdfColour {
  _EPDFColorSpace space = PDFColorSpace_Unknown;
  float values[4] = {0, 0, 0, 0};
  QString separation;        // the colourant of a separation
  float xyz[3] = {0, 0, 0};  // its alternate colour, 0..100
};

struct PdfPen {
  _SimpleGraphicStateStruct state{VectorJoiningMode_Miter,
                                  VectorLineCap_Flat,
                                  VectorLineCap_Flat,
                                  VectorDashCap_Flat,
                                  25.4 / 72,
                                  10.0,
                                  1.0f,
                                  0.0f,
                                  0,
                                  nullptr};
  std::vector<float> dashes;  // multiples of the line width, as the pen draws them
  // The state with its dash pointer on this pen's own dashes.
  _SimpleGraphicStateStruct* get();
};

struct PdfPaintedPath {
  _EVectorPDFPathOpFlags ops = VectorPDFPathOp_Invisible;
  QByteArray records;  // operator code (32-bit) and 16.16 coordinates, per operator
  PdfPen pen;
  PdfColour stroke, fill;
};

struct PdfSkipped {
  int textRuns = 0;
  int pictures = 0;
  int shadings = 0;
  int patternPaints = 0;  // paths painted with a pattern colour
};

class PdfDocument {
 public:
  // Opens the file; a file poppler cannot read, an encrypted one or one without pages
  // throws error 4136 with the file's name and the cause.
  explicit PdfDocument(const QString& path);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // The first page's media box, in points, as the page shows it (its rotation applied).
  double widthPt() const { return widthPt_; }
  double heightPt() const { return heightPt_; }
  int pageCount() const { return pages_; }

  // Hands every painted path of the first page to the sink, in painting order; the sink's
  // exception ends the page.
  PdfSkipped paint(const std::function<void(PdfPaintedPath&)>& sink);

 private:
  struct Poppler;
  std::unique_ptr<Poppler> doc_;
  QString path_;
  double widthPt_ = 0, heightPt_ = 0;
  int pages_ = 0;
};

}  // namespace veyra::import::pdf
