/*
 * Reads grey samples, written as decimal text or as big-endian binary, and turns them into ink
 * amounts. The constructor parses the header and stops right at the first sample; decode() goes on
 * from there without seeking, taking one sample for each pixel. number() serves both the header
 * and a text raster, so comments are skipped in either.
 */
#include "pgm_decoder.h"

#include "plugins/import/readers/picture/own/own_rows.h"

namespace veyra::import {
namespace {

bool space(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool PgmDecoder::recognises(std::span<const std::uint8_t> head, const QString&) {
  return head.size() >= 3 && head[0] == 'P' && (head[1] == '2' || head[1] == '5') && space(head[2]);
}

std::unique_ptr<PictureDecoder> PgmDecoder::open(const QString& path) { return std::make_unique<PgmDecoder>(path); }

PgmDecoder::PgmDecoder(const QString& path) : in_(path, "PGM") {
  if (in_.u8() != 'P') in_.fail(QStringLiteral("Not a PGM file."));
  const std::uint8_t kind = in_.u8();
  if (kind != '2' && kind != '5') in_.fail(QStringLiteral("Not a PGM file."));
  text_ = kind == '2';
  const std::uint32_t w = number(), h = number();
  maxval_ = number();
  if (maxval_ == 0 || maxval_ > 65535)
    in_.fail(QStringLiteral("The maximum grey value %1 is not one of 1 to 65535.").arg(maxval_));
  // Exactly one byte is taken, since the next may already be a binary sample that happens to look
  // like white space.
  if (!space(in_.u8())) in_.fail(QStringLiteral("The header does not end in white space."));
  checkPictureSize(w, h);
  header_.width = w;
  header_.height = h;
  header_.colour = PictureColour::Grey;
  header_.layout = PixelLayout::Ink;
  // Binary samples of one or two bytes; text values of a digit and white space between them.
  const std::uint64_t samples = std::uint64_t(w) * h;
  // The last text value needs no white space after it: three samples fit in the five bytes of "0 0
  // 0".
  in_.holdsPicture(in_.pos(), text_ ? samples * 2 - 1 : samples * (maxval_ > 255 ? 2 : 1), w, h);
}

// The next byte that is not white space or inside a comment.
std::uint8_t PgmDecoder::nextByteOfWord() {
  for (;;) {
    const std::uint8_t c = in_.u8();
    if (c == '#') {
      while (in_.u8() != '\n') {
      }
    } else if (!space(c)) {
      return c;
    }
  }
}

// A decimal number of the header or of a text raster; the white space after it is left.
std::uint32_t PgmDecoder::number() {
  std::uint8_t c = nextByteOfWord();
  if (c < '0' || c > '9') in_.fail(QStringLiteral("A number is expected."));
  std::uint64_t v = 0;
  for (;;) {
    v = v * 10 + (c - '0');
    // Tested after every digit, so the 64-bit value cannot overflow however long the number is.
    if (v > 0xFFFFFFFFu) in_.fail(QStringLiteral("A number is too large."));
    // The last value of a text raster may end with the file.
    if (in_.left() == 0) break;
    const std::uint64_t at = in_.pos();
    c = in_.u8();
    if (c < '0' || c > '9') {
      // The byte after the number is put back, because the constructor checks it as the header's
      // end.
      in_.seek(at);
      break;
    }
  }
  return std::uint32_t(v);
}

std::uint32_t PgmDecoder::sample() {
  std::uint32_t v = 0;
  if (text_)
    v = number();
  else
    v = maxval_ > 255 ? in_.be16() : in_.u8();
  // A larger value would make the ink in decode() negative and wrap round in its byte.
  if (v > maxval_) in_.fail(QStringLiteral("A grey value is above the maximum %1.").arg(maxval_));
  return v;
}

void PgmDecoder::decode(PixelSink& sink) {
  RowWriter out(sink, 1, header_.width, header_.height, header_.layout);
  for (std::uint32_t y = 0; y < header_.height; ++y) {
    std::uint8_t* row = out.row();
    // Grey 0 is full ink, the maximum is none, rounded to the nearest step: with a maximum of 15,
    // sample 7 gives (1785 + 7) / 15 = 119, thus ink 136.
    for (std::uint32_t x = 0; x < header_.width; ++x)
      row[x] = std::uint8_t(255 - (std::uint64_t(sample()) * 255 + maxval_ / 2) / maxval_);
    out.commit();
  }
  out.finish();
}

}  // namespace veyra::import
