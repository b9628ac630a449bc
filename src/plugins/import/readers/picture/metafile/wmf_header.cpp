/*
 * Reads the placeable header and the metafile header behind it field by field, so the reader must
 * stand at byte 0 on entry. Fields that the player has no use for are skipped.
 */
#include "wmf_header.h"

#include "framework/veyra_exception.h"
#include "plugins/import/readers/error_numbers.h"

namespace veyra::import {
namespace {
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr unsigned kPlaceableBytes = 22;
}  // namespace

WmfHeader readWmfHeader(FileBytes& in) {
  WmfHeader h;
  if (in.le32() != kPlaceableKey)
    throw CVeyraException(err::PictureLayout, VEYRA_SOURCE_FILE, __LINE__,
                          QStringLiteral("A metafile without a placeable header has no size and is not imported."));
  in.skip(2);  // handle
  h.left = std::int16_t(in.le16());
  h.top = std::int16_t(in.le16());
  h.right = std::int16_t(in.le16());
  h.bottom = std::int16_t(in.le16());
  h.unitsPerInch = in.le16();
  in.skip(4 + 2);  // reserved, checksum
  // An empty box or zero units would later be a divisor, in the millimetre sizes and in the scale
  // to pixels.
  if (h.unitsPerInch == 0 || h.right <= h.left || h.bottom <= h.top)
    in.fail(QStringLiteral("The placeable header's box or units are empty."));
  const std::uint16_t type = in.le16(), headerWords = in.le16();
  if ((type != 1 && type != 2) || headerWords != 9) in.fail(QStringLiteral("The metafile header is not one."));
  in.skip(2 + 4);  // version, size
  h.objects = in.le16();
  in.skip(4 + 2);  // largest record, parameters
  // The first record follows both headers, at byte 22 + 18 = 40.
  h.records = kPlaceableBytes + 18;
  return h;
}

}  // namespace veyra::import
