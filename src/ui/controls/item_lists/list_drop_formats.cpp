/*
 * Two fixed tables pair each clipboard name with the exact byte size of its record, and the cell
 * table adds where a design id lies. A drop handler walks a table in order, turns the name into a
 * MIME type and takes only a payload of the listed size.
 */
#include "list_drop_formats.h"

#include <array>
#include <cstring>

#include "framework/drag_formats.h"

namespace veyra::controls::harrowgate {

std::span<const ListDropFormat> listDropFormats() {
  using namespace drag;
  // The colour record also comes at the screen combo's leading size; a payload has one size,
  // so a drag is told once.
  static constexpr std::array<ListDropFormat, 10> kFormats{{
      {kScreenItem, sizeof(ScreenItemRecord)},
      {kBgScreenItem, sizeof(ScreenItemRecord)},
      {kScreenColorItem, sizeof(ScreenColorRecord)},
      {kPictureItem, sizeof(PictureItemRecord)},
      {kMaskItem, sizeof(MaskItemRecord)},
      {kColorwayItem, sizeof(ColorwayItemRecord)},
      {kModelItem, sizeof(ModelItemRecord)},
      {kColorItem, sizeof(ScreenItemRecord)},
      {kColorItem, sizeof(ScreenColorRecord)},
      {kStripeItem, sizeof(ScreenColorRecord)},
  }};
  // The span points into the static table, so it stays valid after the return.
  return kFormats;
}

std::span<const ListDropFormat> cellDropFormats() {
  using namespace drag;
  // The last two entries leave the offset at -1, so payloadDesign answers 0 for them.
  static constexpr std::array<ListDropFormat, 6> kFormats{{
      {kHeaderModelItem, sizeof(HeaderModelRecord), offsetof(HeaderModelRecord, design)},
      {kCombineCell, sizeof(CombineCellRecord), offsetof(CombineCellRecord, design)},
      {kScreenItem, sizeof(ScreenItemRecord), offsetof(ScreenItemRecord, design)},
      {kScreenColorItem, sizeof(ScreenColorRecord), offsetof(ScreenColorRecord, design)},
      {kCursorCell, sizeof(CursorCellRecord)},
      {kVectorListCell, sizeof(VectorListCellRecord)},
  }};
  return kFormats;
}

QString listDropMime(const char* clipboardName) { return drag::mimeType(clipboardName); }

std::uint64_t payloadDesign(const ListDropFormat& f, const QByteArray& payload) {
  // The exact size match keeps the read below inside the payload.
  if (f.design < 0 || payload.size() != qsizetype(f.bytes)) return 0;
  std::uint64_t id = 0;
  // Copied bytewise because the payload's bytes need not be aligned for a 64-bit read.
  std::memcpy(&id, payload.constData() + f.design, sizeof id);
  return id;
}

}  // namespace veyra::controls::harrowgate
