/*
 * Turns a placeable Windows metafile into rows of BGRA pixels. The constructor reads the header
 * and fixes the pixel size from the millimetre size and the resolution. decode then replays the
 * whole record list once per band of rows, each time shifted up, and passes the painted rows to
 * the sink, so memory stays bounded by the band and not by the picture height.
 */
#include "metafile_decoder.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/interfaces/general_settings.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "plugins/import/tollimar/error_numbers.h"
#include "plugins/import/tollimar/picture/own/own_rows.h"
#include "services/presker/service_registry.h"
#include "wmf_player.h"

namespace veyra::import {
namespace {

constexpr double kMinRes = 0.1, kMaxRes = 1000.0;              // pixels per millimetre, as the reader clamps
constexpr std::uint64_t kBandBytes = std::uint64_t(64) << 20;  // one band of rows painted at once
constexpr std::uint16_t kEndOfFile = 0x0000;

// Without a settings object the value stays 0 and is clamped to the minimum; a value that is not
// finite also gives the minimum.
double importResolution() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  double res = 0.0;
  if (settings) settings->GetImportRes(&res);
  return std::isfinite(res) ? std::clamp(res, kMinRes, kMaxRes) : kMinRes;
}

// Checks two fields, at bytes 0 and 40, and goes back to the start so that the header reader finds
// the file from its first byte.
bool isEmf(FileBytes& in) {
  if (in.size() < 44) return false;
  const std::uint32_t type = in.le32();
  in.seek(40);
  const std::uint32_t signature = in.le32();
  in.seek(0);
  return type == 1 && signature == 0x464D4520;  // " EMF"
}

}  // namespace

bool MetafileDecoder::recognises(std::span<const std::uint8_t>, const QString& path) {
  return path.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive) ||
         path.endsWith(QLatin1String(".emf"), Qt::CaseInsensitive);
}

std::unique_ptr<PictureDecoder> MetafileDecoder::open(const QString& path) {
  return std::make_unique<MetafileDecoder>(path);
}

MetafileDecoder::MetafileDecoder(const QString& path, double pixelsPerMM) : in_(path, "WMF") {
  if (isEmf(in_))
    throw CVeyraException(err::PictureLayout, VEYRA_SOURCE_FILE, __LINE__,
                          QStringLiteral("Enhanced metafiles (EMF) are not imported."));
  wmf_ = readWmfHeader(in_);
  const double res = pixelsPerMM > 0 ? pixelsPerMM : importResolution();
  const double w = std::max(1.0, std::round(wmf_.widthMM() * res)),
               h = std::max(1.0, std::round(wmf_.heightMM() * res));
  // The cap keeps the conversion from double to integer defined for huge sizes, and the check runs
  // before the values are narrowed to 32 bits. 100 mm at 10 pixels per millimetre gives 1000
  // pixels.
  checkPictureSize(std::uint64_t(std::min(w, 1e12)), std::uint64_t(std::min(h, 1e12)));
  header_.width = std::uint32_t(w);
  header_.height = std::uint32_t(h);
  header_.resX = header_.resY = res;
  header_.colour = PictureColour::RGB;
  header_.layout = PixelLayout::BGRA;
}

// Seeks to the first record on each call, since decode calls it once per band. A list without an
// end record stops when the bytes run out.
void MetafileDecoder::playRecords(WmfPlayer& player) {
  in_.seek(wmf_.records);
  std::vector<std::int16_t> params;
  while (in_.left() > 0) {
    const std::uint32_t words = in_.le32();
    const std::uint16_t function = in_.le16();
    // The length counts 16-bit words and includes the 3 of the record header, so a length of 7
    // means 4 parameters. Both checks come before the resize, so a false length cannot wrap or
    // allocate more than the file holds.
    if (words < 3) in_.fail(QStringLiteral("A record is shorter than its own header."));
    if (std::uint64_t(words - 3) * 2 > in_.left()) in_.endsEarly();
    if (function == kEndOfFile) return;
    params.resize(words - 3);
    for (std::int16_t& p : params) p = std::int16_t(in_.le16());
    player.play(function, params);
  }
}

void MetafileDecoder::decode(PixelSink& sink) {
  const std::uint32_t w = header_.width, h = header_.height;
  // At width 2000 a row takes 8000 bytes, so a band has 67108864 / 8000 = 8388 rows; it has at
  // least one and no more than the picture.
  const std::uint32_t bandRows = std::uint32_t(std::clamp<std::uint64_t>(kBandBytes / (std::uint64_t(w) * 4), 1, h));
  const QRectF box(QPointF(wmf_.left, wmf_.top), QPointF(wmf_.right, wmf_.bottom));
  RowWriter out(sink, 1, w, h, header_.layout);
  QImage band(int(w), int(bandRows), QImage::Format_ARGB32);  // blue, green, red, opacity in memory
  if (band.isNull()) throwPictureError(QStringLiteral("Out of memory for the metafile's band."), __FILE__, __LINE__);
  for (std::uint32_t top = 0; top < h; top += bandRows) {
    band.fill(Qt::white);
    QPainter painter(&band);
    painter.setRenderHint(QPainter::Antialiasing);
    // Applied left to right: the box corner moves to 0, the box is scaled to the full picture,
    // then row `top` of the picture becomes row 0 of the band.
    const QTransform toDevice = QTransform::fromTranslate(-box.x(), -box.y()) *
                                QTransform::fromScale(w / box.width(), h / box.height()) *
                                QTransform::fromTranslate(0, -double(top));
    // A new player per band starts with a fresh object table and drawing state, as the replay from
    // the first record needs.
    WmfPlayer player(painter, wmf_.objects, box, toDevice);
    playRecords(player);
    painter.end();
    // Each band replays the same records, so logging the first one is enough.
    if (top == 0 && !player.unplayed().empty()) {
      QStringList kinds;
      for (const auto& [function, count] : player.unplayed())
        kinds << QStringLiteral("0x%1 (%2)").arg(function, 4, 16, QChar(u'0')).arg(count);
      VEYRA_LOG(LogLevel::Info,
                QStringLiteral("Metafile records not played: %1").arg(kinds.join(QStringLiteral(", "))));
    }
    const std::uint32_t rows = std::min(bandRows, h - top);
    for (std::uint32_t r = 0; r < rows; ++r) {
      std::memcpy(out.row(), band.constScanLine(int(r)), std::size_t(w) * 4);
      out.commit();
    }
  }
  out.finish();
}

}  // namespace veyra::import
