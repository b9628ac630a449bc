// The walk over a page path's operator records. The buffer comes from an outside front end,
// so every record is measured against the buffer before the first point is converted: a cut
// record leaves the object as it was. Unlike the operators' first form, a move-to opens a
// new figure, as every PDF renderer reads it: two open subpaths are not joined by a line.
#include "pdf_path_build.h"

#include <cstring>

#include "error_numbers.h"
#include "framework/veyra_exception.h"
#include "plugins/edit/vectorbase/error_numbers.h"

namespace veyra::vector_tools {

namespace {

using vector::PointF;

// Turns operator records into typed points and a list of segment ends, in two passes over the same
// buffer. checkRecords() measures each record first, so PdfPathWalk can read points without bounds
// checks of its own. The walk carries the current point, the figure's start and an open flag from
// one record to the next. Its point types are the ones CheckStoredPath() accepts and
// PainterPathOf() draws. The first byte of a record is compared with these enumerators, so their
// order is part of the buffer's format.
enum PdfPathOp : unsigned char { kMoveTo, kLineTo, kCurveTo, kCurveV, kCurveY, kRectangle, kClosePath };

constexpr unsigned int kHeaderBytes = 4;
constexpr unsigned int kPointBytes = 8;

// A header of 4 bytes is followed by 0 to 3 points of 8 bytes: 12 for a line, 28 for a full curve,
// 20 for a rectangle, 4 for a close. An unknown operator counts as a bare header, so the result is
// never 0 and both loops over the buffer advance.
unsigned int recordBytes(unsigned char op) {
  switch (op) {
    case kMoveTo:
    case kLineTo: return kHeaderBytes + kPointBytes;
    case kCurveTo: return kHeaderBytes + 3 * kPointBytes;
    case kCurveV:
    case kCurveY:
    case kRectangle: return kHeaderBytes + 2 * kPointBytes;
    default: return kHeaderBytes;
  }
}

void checkRecords(const unsigned char* buffer, unsigned int size, IPDFSupportCallback* callback) {
  if (!buffer || size == 0)
    VEYRA_THROW_TEXT(err::BadPathBuffer, QStringLiteral("The path of the PDF page holds no operator records."));
  if (!callback)
    VEYRA_THROW_TEXT(err::BadPathBuffer,
                     QStringLiteral("The PDF import gave no callback to convert the points of a path."));
  // The 64-bit position cannot wrap near the top of a 32-bit size. With 14 bytes, a move-to takes
  // 12 and the 2 left are too few for any header, so the buffer is refused.
  for (std::uint64_t at = 0; at < size;) {
    const unsigned int bytes = recordBytes(buffer[at]);
    if (size - at < bytes)
      VEYRA_THROW_TEXT(
          err::BadPathBuffer,
          QStringLiteral("The last operator record of a PDF path reaches past its buffer (%1 bytes).").arg(size));
    at += bytes;
  }
}

// A 16.16 value in points to millimetres.
float fixedToMM(std::int32_t v) { return static_cast<float>(v / 65536.0 * 25.4 / 72.0); }

class PdfPathWalk {
 public:
  PdfPathWalk(unsigned char* matrix, IPDFSupportCallback* callback, BuiltPdfPath& out)
      : matrix_(matrix), callback_(callback), out_(out) {}

  void record(const unsigned char* r) {
    switch (r[0]) {
      case kMoveTo:
        // Nothing is stored yet: openFigure() writes the start point with the first segment, so a
        // move-to without one leaves no trace in the path.
        open_ = false;
        current_ = point(r, 0);
        break;
      case kLineTo: line(point(r, 0)); break;
      case kCurveTo: curve(point(r, 0), point(r, 1), point(r, 2)); break;
      case kCurveV: {
        const PointF p1 = point(r, 0), p2 = point(r, 1);
        // The current point serves as the first control point here; in the next case the end point
        // doubles as the second.
        curve(current_, p1, p2);
        break;
      }
      case kCurveY: {
        const PointF p1 = point(r, 0), p2 = point(r, 1);
        curve(p1, p2, p2);
        break;
      }
      case kRectangle: rectangle(point(r, 0), point(r, 1)); break;
      case kClosePath: close(); break;
      default: break;
    }
  }

 private:
  PointF point(const unsigned char* r, int i) {
    // The bytes are copied because a record need not be aligned for 32-bit access and the callback
    // takes writable pointers, while the buffer is const.
    unsigned char source[kPointBytes];
    unsigned char converted[kPointBytes] = {};
    std::memcpy(source, r + kHeaderBytes + i * kPointBytes, kPointBytes);
    callback_->PDF_FixedMatrixTransform(source, matrix_, converted);
    std::int32_t x = 0, y = 0;
    std::memcpy(&x, converted, 4);
    std::memcpy(&y, converted + 4, 4);
    return {fixedToMM(x), fixedToMM(y)};
  }
  void push(std::uint8_t type, PointF p) {
    out_.path.types.push_back(type);
    out_.path.points.push_back(p);
  }
  void openFigure() {
    if (open_) return;
    push(pdfpath::kStart, current_);
    start_ = current_;
    open_ = true;
  }
  void line(PointF p) {
    openFigure();
    push(pdfpath::kLine, p);
    // Both ends are listed for each segment, so two joined lines give four outline points but only
    // three path points.
    out_.outline.insert(out_.outline.end(), {current_, p});
    current_ = p;
  }
  void curve(PointF c1, PointF c2, PointF end) {
    openFigure();
    for (const PointF& p : {c1, c2, end}) push(pdfpath::kBezier, p);
    // The control points go into the path but not into the outline.
    out_.outline.insert(out_.outline.end(), {current_, end});
    current_ = end;
  }
  // A rectangle is a closed figure of its own, normalised to its lower corner.
  void rectangle(PointF corner, PointF size) {
    // A negative size moves the corner: corner (10, 10) with size (-4, 3) gives x = 6, y = 10, w =
    // 4 and h = 3.
    const float x = std::min(corner.x, corner.x + size.x), y = std::min(corner.y, corner.y + size.y);
    const float w = std::abs(size.x), h = std::abs(size.y);
    const PointF corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    push(pdfpath::kStart, corners[0]);
    for (int i = 1; i < 4; ++i) push(pdfpath::kLine, corners[i]);
    // The close bit is set on the last point's type, so a line of 1 becomes 0x81.
    out_.path.types.back() |= pdfpath::kClose;
    out_.outline.insert(out_.outline.end(), std::begin(corners), std::end(corners));
    open_ = false;
    // The walk goes on from the corner as given, not from the normalised one.
    current_ = corner;
  }
  // After a close the next segment starts where the figure started.
  void close() {
    // A close without an open figure, such as a second one in a row, is ignored; types could even
    // be empty here.
    if (!open_) return;
    out_.path.types.back() |= pdfpath::kClose;
    open_ = false;
    current_ = start_;
  }

  unsigned char* matrix_;
  IPDFSupportCallback* callback_;
  BuiltPdfPath& out_;
  PointF current_{};
  PointF start_{};
  bool open_ = false;
};

}  // namespace

BuiltPdfPath BuildPdfPath(const unsigned char* buffer, unsigned int size, unsigned char* matrix,
                          IPDFSupportCallback* callback) {
  checkRecords(buffer, size, callback);
  BuiltPdfPath built;
  PdfPathWalk walk(matrix, callback, built);
  for (std::uint64_t at = 0; at < size; at += recordBytes(buffer[at])) walk.record(buffer + at);
  return built;
}

void CheckStoredPath(const std::vector<std::uint8_t>& types) {
  constexpr std::uint8_t kKnownBits = pdfpath::kTypeMask | pdfpath::kDashMode | pdfpath::kMarker | pdfpath::kClose;
  std::size_t bezierRun = 0;
  for (const std::uint8_t t : types) {
    const std::uint8_t base = t & pdfpath::kTypeMask;
    // Refuses bits outside the known set as well as the base types 2 and 4 to 7.
    if ((t & ~kKnownBits) || (base != pdfpath::kStart && base != pdfpath::kLine && base != pdfpath::kBezier))
      VEYRA_THROW_TEXT(vector::err::SectionMissing,
                       QStringLiteral("A point type of a stored PDF path is not known (%1).").arg(t));
    if (base == pdfpath::kBezier) {
      ++bezierRun;
    } else if (bezierRun % 3) {
      // Leaves the loop with the odd run intact, so the check below reports it: types 0, 3, 3, 1
      // stop here with a run of 2.
      break;
    } else {
      bezierRun = 0;
    }
  }
  if (bezierRun % 3)
    VEYRA_THROW_TEXT(vector::err::SectionMissing,
                     QStringLiteral("A curve of a stored PDF path does not have three points per segment."));
}

QPainterPath PainterPathOf(const StoredPath& path) {
  QPainterPath out;
  const std::size_t n = std::min(path.types.size(), path.points.size());
  const auto at = [&](std::size_t i) { return QPointF(path.points[i].x, path.points[i].y); };
  for (std::size_t i = 0; i < n;) {
    const std::uint8_t base = path.types[i] & pdfpath::kTypeMask;
    std::size_t last = i;
    if (base == pdfpath::kStart) {
      out.moveTo(at(i));
    } else if (base == pdfpath::kBezier && i + 2 < n) {
      out.cubicTo(at(i), at(i + 1), at(i + 2));
      last = i + 2;
    } else {
      out.lineTo(at(i));
    }
    // For a curve the close bit is looked up on its end point, the last of the three.
    if (path.types[last] & pdfpath::kClose) out.closeSubpath();
    i = last + 1;
  }
  return out;
}

}  // namespace veyra::vector_tools
