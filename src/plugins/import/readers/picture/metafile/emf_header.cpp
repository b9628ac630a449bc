/*
 * Recognises an enhanced metafile by its first record, reads that record's sizes and checks them,
 * and builds the transform from device pixels to the picture. The transform divides by values that
 * readEmfHeader() has checked.
 */
#include "emf_header.h"

namespace veyra::import {
namespace {
constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kMinHeaderBytes = 88;

std::uint32_t emfLe32At(std::span<const std::uint8_t> b, std::size_t at) {
  // The top byte is widened before its shift, which would otherwise reach an int's sign bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
}  // namespace

bool isEmf(std::span<const std::uint8_t> head) {
  return head.size() >= 44 && emfLe32At(head, 0) == 1 && emfLe32At(head, 40) == kSignature;
}

EmfHeader readEmfHeader(FileBytes& in) {
  EmfHeader h;
  in.seek(0);
  if (in.le32() != 1) in.fail(QStringLiteral("The file does not begin with its header record."));
  const std::uint32_t size = in.le32();
  if (size < kMinHeaderBytes || size > in.size())
    in.fail(QStringLiteral("The header record's size (%1 bytes) is not one.").arg(size));
  in.skip(16);  // bounds, in device pixels
  for (std::int32_t& v : h.frame) v = std::int32_t(in.le32());
  if (in.le32() != kSignature) in.fail(QStringLiteral("The header's signature is not \" EMF\"."));
  in.skip(4 + 4 + 4);  // version, bytes, records
  h.handles = in.le16();
  in.skip(2 + 4 + 4 + 4);  // reserved, description, palette entries
  for (std::int32_t& v : h.devicePixels) v = std::int32_t(in.le32());
  for (std::int32_t& v : h.deviceMM) v = std::int32_t(in.le32());
  // Right and bottom must exceed left and top.
  if (h.frame[2] <= h.frame[0] || h.frame[3] <= h.frame[1]) in.fail(QStringLiteral("The header's frame is empty."));
  if (h.devicePixels[0] <= 0 || h.devicePixels[1] <= 0 || h.deviceMM[0] <= 0 || h.deviceMM[1] <= 0)
    in.fail(QStringLiteral("The header's reference device has no size."));
  // The header record's size is also the offset of the record after it.
  h.records = size;
  return h;
}

QTransform EmfHeader::deviceToPicture(std::uint32_t width, std::uint32_t height) const {
  // Device pixels to 0.01 mm, then the frame onto the picture.
  const double mmX = 100.0 * deviceMM[0] / devicePixels[0], mmY = 100.0 * deviceMM[1] / devicePixels[1];
  // Applied left to right. With 1280 pixels over 320 mm, pixel 100 is at 2500; a frame starting at
  // 500 leaves 2000, and a widthMM() of 100 with a width of 400 puts it at 80.
  return QTransform::fromScale(mmX, mmY) * QTransform::fromTranslate(-frame[0], -frame[1]) *
         QTransform::fromScale(width / (widthMM() * 100.0), height / (heightMM() * 100.0));
}

}  // namespace veyra::import
