#pragma once
// The pages of a PDF file as painted paths, read with poppler, laid out one below the other,
// the first at the top. Every stroked or filled path comes out in painting order with its
// operator records (points in points, y up from the design's lower left corner, already
// through the current transformation), its pen and its colours (pdf_colour.h). Text comes as
// the outlines of its glyphs, shadings as the bands poppler splits them into, and a clipping
// path cuts what it clips: a cut path arrives as the area that shows, filled. Pictures are
// drawn apart, into rows of the design's picture (pdf_pictures.h).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "framework/interfaces/pdf_vector_obj.h"

namespace veyra::import::pdf {

class PageCollector;

// A spot colourant of a DeviceN colour: its tint and its colour alone at full tint.
struct PdfSpot {
  QString name;
  float value = 0;
  float xyz[3] = {0, 0, 0};
};

// Each spot colourant's colours at evenly spaced tints from 0 to 1 (kTintSamples of them, three
// XYZ values 0..100 each), through its own tint transform and alternate space, as the peers
// show its tints; by name, the first definition of a name as the screen takes the first.
inline constexpr int kTintSamples = 17;
using PdfTintCurves = std::map<QString, std::vector<float>>;

struct PdfColour {
  _EPDFColorSpace space = PDFColorSpace_Unknown;
  float values[4] = {0, 0, 0, 0};
  QString separation;        // the colourant of a separation
  float xyz[3] = {0, 0, 0};  // its alternate colour, 0..100
  // A DeviceN colour's spot colourants beyond the one above, each an ink of its own as a
  // separation is; the colour above holds its process colourants (or its first spot).
  std::vector<PdfSpot> spots;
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

// Operator codes of the path records: move, line, curve, close.
inline constexpr std::uint32_t kMoveTo = 0, kLineTo = 1, kCurveTo = 2, kClose = 6;

struct PdfPaintedPath {
  _EVectorPDFPathOpFlags ops = VectorPDFPathOp_Invisible;
  QByteArray records;  // operator code (32-bit) and 16.16 coordinates, per operator
  PdfPen pen;
  PdfColour stroke, fill;
};

struct PdfSkipped {
  std::uint64_t glyphs = 0;         // glyphs without an outline (a font poppler cannot load)
  std::uint64_t pictures = 0;       // pictures and picture masks
  std::uint64_t patternPaints = 0;  // paths painted with a pattern colour poppler did not expand
  std::uint64_t overLimit = 0;      // 1: a path beyond the most a design takes ended the pages
};

struct PdfPictureCount {
  // The most pixels a picture may have, in its stream and where it lands in the design.
  // Beyond them a picture is drawn as its part that shows, sampled down to twice the density of
  // the device pixels it lands on (at most the most pixels of such a part).
  static constexpr double kMostSourcePixels = 128e6;
  static constexpr double kMostDevicePixels = 64e6;
  static constexpr double kMostWindowPixels = 16e6;
  std::uint64_t placed = 0;    // pictures drawn into the design's picture
  std::uint64_t scaled = 0;    // of them, those of more pixels in their stream than the most
  std::uint64_t tooLarge = 0;  // pictures beyond the most pixels left out (colour-keyed inline ones)
  std::uint64_t damaged = 0;   // pictures poppler refused to draw (their size or colour space broken)
};

class PdfDocument {
 public:
  // Opens the file; a file poppler cannot read, an encrypted one or one without pages
  // throws error 4136 with the file's name and the cause.
  explicit PdfDocument(const QString& path);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // The most paths one file gives a design; the rest are counted as left out.
  static constexpr std::uint64_t kMostPaths = 500000;

  // Lays the pages out one below the other, as many as fit into the height given (at least
  // the first) up to the first page without a size; answers their number. A first page
  // without a size is refused.
  int layOut(double mostHeightPt);

  // Moves the laid-out pages up into a design the height given (its whole pixels), so that
  // the first page's top is the design's top, as a page is drawn from its top.
  void alignTop(double designHeightPt);

  // The laid-out pages' extent, in points: the widest page's media box and the pages' heights
  // added, as the pages show them (their rotation applied).
  double widthPt() const { return widthPt_; }
  double heightPt() const { return heightPt_; }
  int pageCount() const { return pages_; }
  int pagesLaidOut() const { return static_cast<int>(boxes_.size()); }

  // Hands every painted path of the laid-out pages to the sink, in painting order, up to the
  // most paths given, after which the pages end; the sink's exception ends them too.
  PdfSkipped paint(const std::function<void(PdfPaintedPath&)>& sink, std::uint64_t mostPaths = kMostPaths);

  // The laid-out pages' pictures at this many device pixels a point: counted (and which pages
  // hold any noted), then drawn into the design's rows from the top, a band of at most
  // bandBytes at a time, 0x00RRGGBB words, white where no picture lies. The sink takes the
  // band's first row, its rows and their pixels.
  using RowSink = std::function<void(std::uint32_t row, std::uint32_t rows, std::span<const std::uint8_t> pixels)>;
  PdfPictureCount countPictures(double pixelsPerPoint);
  // The tint curves of the spot colourants the last paint met.
  const PdfTintCurves& tintCurves() const { return tints_; }
  void drawPictures(double pixelsPerPoint, std::uint32_t width, std::uint32_t height, std::uint64_t bandBytes,
                    const RowSink& sink);

 private:
  struct Poppler;
  struct Box {
    double widthPt, heightPt, basePt;  // base: its lower edge in the design
  };
  // Reads a laid-out page (from 0) with the collector once for what its pictures cover.
  void survey(PageCollector& out, std::size_t page);
  std::unique_ptr<Poppler> doc_;
  QString path_;
  std::vector<Box> boxes_;
  std::vector<bool> withPictures_;  // per laid-out page, from countPictures
  PdfTintCurves tints_;
  double widthPt_ = 0, heightPt_ = 0;
  int pages_ = 0;
};

}  // namespace veyra::import::pdf
