#include "pdf_page_driver.h"

#include <QByteArray>
#include <QTemporaryFile>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "framework/veyra_exception.h"
#include "plugins/import/pdf/pdf_page.h"

namespace veyra::import::pdf {
namespace {

// Every record is an operator the path objects know, whole within the buffer.
void checkRecords(const QByteArray& records) {
  static constexpr int kPoints[] = {1, 1, 3, 2, 2, 2, 0};
  qsizetype at = 0;
  while (at < records.size()) {
    if (records.size() - at < 4) std::abort();
    std::uint32_t op = 0;
    std::memcpy(&op, records.constData() + at, 4);
    if (op > kClose || op == 3 || op == 4 || op == 5) std::abort();  // the reader writes m, l, c and h only
    at += 4 + 8 * qsizetype{kPoints[op]};
  }
  if (at != records.size()) std::abort();
}

constexpr double kPicturePixelsPerPoint = 0.5;

// The pages' pictures at a low resolution, in small bands: every row once, in order, whole.
void drawPictures(PdfDocument& doc, bool pictures) {
  constexpr double kPixelsPerPoint = kPicturePixelsPerPoint;
  const double w = std::ceil(doc.widthPt() * kPixelsPerPoint), h = std::ceil(doc.heightPt() * kPixelsPerPoint);
  if (w * h > 4e6 || !pictures) return;
  const auto width = static_cast<std::uint32_t>(w), height = static_cast<std::uint32_t>(h);
  std::uint32_t next = 0;
  doc.drawPictures(kPixelsPerPoint, width, height, 65536,
                   [&](std::uint32_t row, std::uint32_t rows, std::span<const std::uint8_t> pixels) {
                     if (row != next || rows == 0 || pixels.size() != std::size_t{rows} * width * 4) std::abort();
                     next += rows;
                   });
  if (next != height) std::abort();
}

}  // namespace

void ReadPdfPages(const std::uint8_t* data, std::size_t size) {
  QTemporaryFile file;
  if (!file.open()) std::abort();
  file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  file.flush();
  try {
    PdfDocument doc(file.fileName());
    if (doc.layOut(1e6) < 1 || !(doc.widthPt() > 0) || !(doc.heightPt() > 0)) std::abort();
    // Counted first, the pictures cut what they cover from the paths beneath them.
    const bool pictures = doc.countPictures(kPicturePixelsPerPoint).placed > 0;
    doc.paint([](PdfPaintedPath& p) {
      if (p.records.isEmpty() || !p.ops) std::abort();
      checkRecords(p.records);
    });
    drawPictures(doc, pictures);
  } catch (const CVeyraException&) {
    // a refused file
  }
}

}  // namespace veyra::import::pdf
