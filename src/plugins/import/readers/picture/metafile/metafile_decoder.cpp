/*
 * Turns a metafile's drawing records into rows of pixels. The constructor looks at the first bytes
 * to choose between the enhanced and the Windows kind, reads that header and fixes the pixel size.
 * decode then paints the picture in bands: for each band it plays the whole record stream again
 * from the first record, with a new player and a painter shifted up by the band's top, and copies
 * the finished rows to the sink. Memory therefore stays near one band, while the playing time
 * grows with the number of bands.
 */
#include "metafile_decoder.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "emf_player.h"
#include "framework/interfaces/general_settings.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "plugins/import/readers/error_numbers.h"
#include "plugins/import/readers/picture/own/own_rows.h"
#include "services/service_registry/service_registry.h"
#include "wmf_player.h"

namespace veyra::import {
namespace {

constexpr double kMinRes = 0.1, kMaxRes = 1000.0;              // pixels per millimetre, as the reader clamps
constexpr std::uint64_t kBandBytes = std::uint64_t(64) << 20;  // one band of rows painted at once
constexpr std::uint16_t kEndOfFile = 0x0000;
constexpr std::uint32_t kEmfEndOfFile = 14;

// With no settings service the value stays 0 and is clamped up to 0.1. The finite test comes first
// because std::clamp hands a NaN straight through.
double importResolution() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  double res = 0.0;
  if (settings) settings->GetImportRes(&res);
  return std::isfinite(res) ? std::clamp(res, kMinRes, kMaxRes) : kMinRes;
}

// A record larger than this is left out (a bitmap of that size is read by nobody at once).
constexpr std::uint32_t kMaxRecordBytes = 256u << 20;

// Goes back to byte 0 after looking, since both header readers start from the first byte. A file
// under 44 bytes is left to the Windows reader.
bool startsAsEmf(FileBytes& in) {
  std::uint8_t head[44];
  if (in.size() < sizeof head) return false;
  in.read(head, sizeof head);
  in.seek(0);
  return isEmf(head);
}

// The picture's pixels at `res` pixels per millimetre, refused (5162) beyond a design.
void sizeAt(double widthMM, double heightMM, double res, PictureHeader* h) {
  // At least one pixel each way: 25.4 mm at 10 pixels per mm gives 254, and 0.01 mm gives 1.
  const double w = std::max(1.0, std::round(widthMM * res)), ht = std::max(1.0, std::round(heightMM * res));
  // Capped at 1e12 because converting a double beyond the integer's range is undefined. The
  // narrowing to 32 bits below relies on this check having passed.
  checkPictureSize(std::uint64_t(std::min(w, 1e12)), std::uint64_t(std::min(ht, 1e12)));
  h->width = std::uint32_t(w);
  h->height = std::uint32_t(ht);
  h->resX = h->resY = res;
}

}  // namespace

// Only the suffix counts here. Which kind of metafile it is gets decided by content in the
// constructor, so an enhanced metafile named ".wmf" still plays as one.
bool MetafileDecoder::recognises(std::span<const std::uint8_t>, const QString& path) {
  return path.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive) ||
         path.endsWith(QLatin1String(".emf"), Qt::CaseInsensitive);
}

std::unique_ptr<PictureDecoder> MetafileDecoder::open(const QString& path) {
  return std::make_unique<MetafileDecoder>(path);
}

MetafileDecoder::MetafileDecoder(const QString& path, double pixelsPerMM) : in_(path, "Metafile") {
  const double res = pixelsPerMM > 0 ? pixelsPerMM : importResolution();
  // Whether emf_ holds a value is what later selects the player in decode.
  if (startsAsEmf(in_)) {
    emf_ = readEmfHeader(in_);
    sizeAt(emf_->widthMM(), emf_->heightMM(), res, &header_);
  } else {
    wmf_ = readWmfHeader(in_);
    sizeAt(wmf_.widthMM(), wmf_.heightMM(), res, &header_);
  }
  header_.colour = PictureColour::RGB;
  header_.layout = PixelLayout::BGRA;
}

MetafileDecoder::Played MetafileDecoder::playWmf(QPainter& painter, const QTransform& pictureToBand) {
  const QRectF box(QPointF(wmf_.left, wmf_.top), QPointF(wmf_.right, wmf_.bottom));
  // Qt applies the left factor first: the box moves to the origin, is scaled to the picture's
  // pixels and is then shifted into the band. A box 1000 units wide on 254 pixels scales by 0.254.
  // The divisions rely on readWmfHeader refusing an empty box.
  const QTransform toBand = QTransform::fromTranslate(-box.x(), -box.y()) *
                            QTransform::fromScale(header_.width / box.width(), header_.height / box.height()) *
                            pictureToBand;
  WmfPlayer player(painter, wmf_.objects, box, toBand);
  in_.seek(wmf_.records);
  std::vector<std::int16_t> params;
  while (in_.left() > 0) {
    // The size counts 16-bit words and includes the record's own three: 7 words mean 4 parameters,
    // or 8 bytes.
    const std::uint32_t words = in_.le32();
    const std::uint16_t function = in_.le16();
    if (words < 3) in_.fail(QStringLiteral("A record is shorter than its own header."));
    // Checked before the resize, so a false size cannot cause a huge allocation. The product is
    // taken in 64 bits because it can exceed 32.
    if (std::uint64_t(words - 3) * 2 > in_.left()) in_.endsEarly();
    if (function == kEndOfFile) break;
    params.resize(words - 3);
    for (std::int16_t& p : params) p = std::int16_t(in_.le16());
    player.play(function, params);
  }
  return {{player.unplayed().begin(), player.unplayed().end()}, player.damaged()};
}

MetafileDecoder::Played MetafileDecoder::playEmf(QPainter& painter, const QTransform& pictureToBand) {
  EmfPlayer player(painter, *emf_, emf_->deviceToPicture(header_.width, header_.height) * pictureToBand,
                   QSizeF(header_.width, header_.height));
  in_.seek(emf_->records);
  std::vector<std::uint8_t> data;
  while (in_.left() > 0) {
    if (in_.left() < 8) in_.endsEarly();
    // Here the size counts bytes and includes the 8 of type and size: 24 leaves 16 bytes of data.
    const std::uint32_t type = in_.le32(), size = in_.le32();
    if (size < 8) in_.fail(QStringLiteral("A record of %1 bytes is shorter than its own header.").arg(size));
    if (size - 8 > in_.left()) in_.endsEarly();
    if (type == kEmfEndOfFile) break;
    if (size - 8 > kMaxRecordBytes) {
      // Skipping the data keeps the reader at the start of the next record.
      in_.skip(size - 8);
      player.skipped(type);
      continue;
    }
    data.resize(size - 8);
    in_.read(data.data(), data.size());
    player.play(type, data);
  }
  return {player.unplayed(), player.damaged()};
}

void MetafileDecoder::decode(PixelSink& sink) {
  const std::uint32_t w = header_.width, h = header_.height;
  // As many rows as fit 64 MiB, but at least one and at most the height. A width of 4000 takes
  // 16000 bytes a row, so a band has 4194 rows.
  const std::uint32_t bandRows = std::uint32_t(std::clamp<std::uint64_t>(kBandBytes / (std::uint64_t(w) * 4), 1, h));
  RowWriter out(sink, 1, w, h, header_.layout);
  QImage band(int(w), int(bandRows), QImage::Format_ARGB32);  // blue, green, red, opacity in memory
  if (band.isNull()) throwPictureError(QStringLiteral("Out of memory for the metafile's band."), __FILE__, __LINE__);
  for (std::uint32_t top = 0; top < h; top += bandRows) {
    // The same image serves each band, so this also wipes what the previous band painted.
    band.fill(Qt::white);
    QPainter painter(&band);
    painter.setRenderHint(QPainter::Antialiasing);
    // Picture row `top` lands on band row 0, and what falls outside the band is clipped by the
    // painter.
    const QTransform pictureToBand = QTransform::fromTranslate(0, -double(top));
    const Played played = emf_ ? playEmf(painter, pictureToBand) : playWmf(painter, pictureToBand);
    painter.end();
    // Each band plays the same records, so the first one's damage and counts stand for the
    // picture, and the log gets one line instead of one per band.
    if (top == 0) {
      damaged_ = played.damaged;
      if (!played.unplayed.empty()) {
        QStringList kinds;
        for (const auto& [type, count] : played.unplayed)
          kinds << (emf_ ? QString::number(type) : QStringLiteral("0x%1").arg(type, 4, 16, QChar(u'0'))) +
                       QStringLiteral(" (%1)").arg(count);
        VEYRA_LOG(LogLevel::Info, QStringLiteral("%1 records not played: %2")
                                      .arg(emf_ ? QStringLiteral("Enhanced metafile") : QStringLiteral("Metafile"),
                                           kinds.join(QStringLiteral(", "))));
      }
    }
    // The last band may be short: 10000 rows in bands of 4194 leave 1612.
    const std::uint32_t rows = std::min(bandRows, h - top);
    for (std::uint32_t r = 0; r < rows; ++r) {
      std::memcpy(out.row(), band.constScanLine(int(r)), std::size_t(w) * 4);
      out.commit();
    }
  }
  out.finish();
}

}  // namespace veyra::import
