// The page header of the print surface: three rows of three cells, each row in its own font and
// colour, and the logo at the left or the right.
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <array>
#include <cmath>
#include <cstring>

#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "header_row.h"
#include "platform/font_record.h"
#include "print_surface.h"
#include "ui/widgets/color_dc.h"
#include "ui/widgets/pattern_dc.h"

namespace veyra::print {

namespace {

// Also the number of cells in a row: the cell index and the alignment table in drawHeader are
// built on it.
constexpr int kRows = 3;
// The logo's pixels are held in memory: a picture larger than this is not read.
constexpr int kLogoAllocationMB = 256;

// Cell numbers 1 to 9 pick a text; 0 or a number outside the table gives the empty string. That
// string is static because the function returns a reference, which must outlive the call.
const QString& cellText(_ECustomHeaderTexts cell, const QString (&texts)[10]) {
  static const QString none;
  const int i = int(cell);
  return i >= 1 && i <= 9 ? texts[i] : none;
}

// The logo at the target height (never enlarged); null when it cannot be read, with a warning.
QImage logoAt(const QString& path, int targetHeight) {
  QImageReader reader(path);
  reader.setAllocationLimit(kLogoAllocationMB);
  // A picture over the allocation limit also comes back null, so it takes the same path as a
  // missing or damaged file.
  QImage logo = reader.read();
  if (logo.isNull()) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("The header logo %1 cannot be read (%2); the header goes without it.")
                                     .arg(path, reader.errorString()));
    return {};
  }
  // A target of 0 or less, as from a logo height of 0 mm, keeps the picture's own size. Otherwise
  // the width follows the height: 1000 x 400 pixels at a target of 118 become 295 x 118. A very
  // narrow logo keeps at least one pixel of width.
  if (targetHeight > 0 && targetHeight < logo.height()) {
    const int width = int(std::trunc(double(targetHeight) * logo.width() / logo.height()));
    logo = logo.scaled(std::max(1, width), targetHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return logo.convertToFormat(QImage::Format_RGB888);
}

}  // namespace

QFont FontOfRecord(const FontRecord& record, int pixels) {
  const QString face = FontRecordFace(record);
  QFont font(face.isEmpty() ? QStringLiteral("Arial") : face);
  // The sign of the height is dropped, and 0 becomes 1 because Qt takes no pixel size below 1.
  font.setPixelSize(std::max(1, std::abs(pixels)));
  // A weight of 0 or less counts as normal (400), and one above 1000 is capped, since Qt's weights
  // run from 1 to 1000.
  font.setWeight(QFont::Weight(record.weight <= 0 ? 400 : std::min<int>(record.weight, 1000)));
  font.setItalic(record.italic != 0);
  font.setUnderline(record.underline != 0);
  font.setStrikeOut(record.strikeOut != 0);
  return font;
}

// After an abort or without a document this returns S_OK before it looks at its arguments. The
// cells come without a length, so the caller must supply nine of them.
HRESULT CPrintingOutOfProcess::DrawHeader(const _ECustomHeaderTexts* cells, const unsigned char* fonts, int fontBytes,
                                          const unsigned char* colours, int colourBytes, const QString& logoPath,
                                          int logoOrientation, double logoHeightMm, const QString& page,
                                          const QString& userHost, const QString& date, const QString& title,
                                          const QString& comment, const QString& calibration, const QString& sequence,
                                          const QString& path, const QString& name) {
  VEYRA_COM_TRY
  if (!drawing()) return S_OK;
  VEYRA_REQUIRE_IN(cells);
  VEYRA_REQUIRE_IN(fonts);
  VEYRA_REQUIRE_IN(colours);
  // Three font records and three colours of 4 bytes (12 bytes) must be there, as drawHeader copies
  // from both buffers without a further check.
  if (fontBytes < int(kRows * kFontRecordSize) || colourBytes < 4 * kRows)
    VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("The header's fonts or colours are incomplete."));
  // The position in this table is the cell number that cellText looks up, so its order must not
  // follow the parameter list: 2 is the path, 9 the calibration.
  const QString texts[10] = {QString(), page, path, name, sequence, title, comment, date, userHost, calibration};
  drawHeader(cells, fonts, colours, logoPath, logoOrientation, logoHeightMm, texts);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Draws the logo first, because its width narrows the room for the rows, then the rows from the
// top down.
void CPrintingOutOfProcess::drawHeader(const _ECustomHeaderTexts* cells, const unsigned char* fonts,
                                       const unsigned char* colours, const QString& logoPath, int logoOrientation,
                                       double logoHeightMm, const QString (&texts)[10]) {
  const int width = pageWidth();
  unsigned int dpiX = 0, dpiY = 0;
  resolution(&dpiX, &dpiY);
  int logoWidth = 0;
  bool logo = false;
  if (!logoPath.isEmpty()) {
    // Millimetres to page pixels: 10 mm at 300 dpi give 118.
    const QImage picture = logoAt(logoPath, int(std::trunc(dpiY * logoHeightMm / 25.4)));
    if (!picture.isNull()) {
      logo = true;
      logoWidth = picture.width();
      const int x = logoOrientation == 1 ? width - logoWidth : 0;
      dc_->GetDC();
      if (filePrinter_)
        dc_->GetPatternDC()->DibDraw(picture, QPoint(x, 0));
      else
        dc_->GetDC()->drawImage(QPoint(x, 0), picture);
    }
  }
  const int left = logo && logoOrientation == 0 ? logoWidth : 0;
  // On a page 2480 pixels wide, a logo of 295 at the right starts at 2185, and the right-hand
  // cells end there.
  const int right = logo && logoOrientation == 1 ? width - logoWidth : width;
  int y = 0;
  for (int r = 0; r < kRows; ++r) {
    FontRecord record;
    std::memcpy(&record, fonts + std::size_t(r) * kFontRecordSize, sizeof record);
    // The record's height is in screen pixels; it goes through points to page pixels. With a
    // screen of 96 dpi and a page of 600 dpi, -16 becomes -12 points and then -100 pixels. The
    // cast of dpiY keeps a negative height from being computed as unsigned.
    selectFont(FontOfRecord(record, ((record.height * 72) / kScreenDpi) * int(dpiY) / 72));
    // Each colour takes four bytes, of which the first three are used.
    const unsigned char* c = colours + 4 * r;
    const float rgb[3] = {float(c[0]), float(c[1]), float(c[2])};
    float xyz[3];
    RGBToXYZ(rgb, xyz);
    dc_->SetForegroundColor(xyz);
    std::array<QString, kRows> row;
    // The cells are stored column by column: row 1 takes the cells 1, 4 and 7.
    for (int column = 0; column < kRows; ++column)
      row[std::size_t(column)] = cellText(cells[r + kRows * column], texts);
    // Taken after selectFont, so that the row is fitted with the widths of its own font.
    const QFontMetricsF metrics(dc_->GetDC()->fontMetrics());
    row = FitHeaderRow(row, metrics, left, width / 2, right);
    for (int column = 0; column < kRows; ++column) {
      const QString& text = row[std::size_t(column)];
      if (text.isEmpty()) continue;
      static constexpr unsigned int kAlign[kRows] = {TA_LEFT, TA_CENTER, TA_RIGHT};
      // The alignment decides what x means in the next call: the text's left edge, its centre or
      // its right edge. The centre stays the middle of the page, even beside a logo.
      dc_->SetTextAlign(kAlign[column]);
      dc_->TextOutW(column == 0 ? left : column == 1 ? width / 2 : right, y, text);
    }
    // A fixed text gives the row's height, so a row with empty cells still takes its space and the
    // rows below keep their place.
    int h = 0;
    measure(QStringLiteral("DUMMY"), nullptr, &h);
    y += h;
  }
}

}  // namespace veyra::print
