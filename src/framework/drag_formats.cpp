/*
 * Builds and checks the payloads of drags inside the program. A sender names a format through
 * mimeType and fills text blocks with writeText; a receiver gets the bytes back through
 * dragPayload, which yields nothing unless source, format and size all fit. Object fields travel
 * as observer ids, made by objectId, and dragObjects finds who can turn one back into an object by
 * climbing from the source widget.
 */
#include "framework/drag_formats.h"

#include <algorithm>
#include <array>

#include "framework/interfaces/observer.h"

namespace veyra::drag {

QString mimeType(const char* clipboardName) {
  QString name = QString::fromLatin1(clipboardName);
  // Eight is the length of the prefix; a name without it is kept whole. "CF_VEYRA2DLISTITEM_COLOR"
  // gives "application/x-veyra-2dlistitem_color".
  if (name.startsWith(QLatin1String("CF_VEYRA"))) name.remove(0, 8);
  return QStringLiteral("application/x-veyra-") + name.toLower();
}

IDragObjects* dragObjects(const QObject* source) {
  for (QObject* o = const_cast<QObject*>(source); o; o = o->parent())
    if (auto* objects = dynamic_cast<IDragObjects*>(o)) return objects;
  return nullptr;
}

std::uint64_t objectId(IUnknown* object) {
  if (!object) return 0;
  IObserverSink* sink = nullptr;
  if (FAILED(object->QueryInterface(iid_of<IObserverSink>(), reinterpret_cast<void**>(&sink))) || !sink) return 0;
  unsigned long id = 0;
  const HRESULT hr = sink->GetObserverID(&id);
  // The reference from QueryInterface is given back whether or not GetObserverID succeeded; only
  // the number leaves here, so it keeps nothing alive.
  sink->Release();
  return SUCCEEDED(hr) ? id : 0;
}

// Without the test for 0, a null object would match a record whose id field was never set, as
// objectId answers 0 for both.
bool isObject(IUnknown* object, std::uint64_t id) { return id != 0 && objectId(object) == id; }

QByteArray dragPayload(const QMimeData* data, const QObject* source, const char* clipboardName, std::size_t bytes) {
  if (!data || !source) return {};
  const QString mime = mimeType(clipboardName);
  if (!data->hasFormat(mime)) return {};
  QByteArray payload = data->data(mime);
  if (payload.size() != static_cast<qsizetype>(bytes)) return {};
  return payload;
}

ScreenColorRecord leadOf(const ScreenItemRecord& r) {
  ScreenColorRecord lead;
  // Replaces the default kind of the shorter record, so the lead still tells which element it was
  // cut from.
  lead.kind = r.kind;
  lead.list = r.list;
  lead.itemId = r.itemId;
  lead.modelNumber = r.modelNumber;
  lead.packageNumber = r.packageNumber;
  lead.design = r.design;
  lead.screenNumber = r.screenNumber;
  lead.background = r.background;
  lead.plainMesh = r.plainMesh;
  return lead;
}

std::span<const FormatSize> formatSizes() {
  // kColorItem stands twice, at 64 and at 48 bytes, so a search by name alone finds only the
  // first.
  static const std::array<FormatSize, 28> kSizes{{
      {kScreenItem, sizeof(ScreenItemRecord)},
      {kBgScreenItem, sizeof(ScreenItemRecord)},
      {kPlainMeshScreenItem, sizeof(ScreenItemRecord)},
      {kScreenColorItem, sizeof(ScreenColorRecord)},
      {kBgScreenColorItem, sizeof(ScreenColorRecord)},
      {kPlainMeshScreenColorItem, sizeof(ScreenColorRecord)},
      {kStripeItem, sizeof(ScreenColorRecord)},
      {kMaskItem, sizeof(MaskItemRecord)},
      {kModelItem, sizeof(ModelItemRecord)},
      {kPictureItem, sizeof(PictureItemRecord)},
      {kColorwayItem, sizeof(ColorwayItemRecord)},
      {kColorItem, sizeof(ScreenItemRecord)},
      {kColorItem, sizeof(ScreenColorRecord)},
      {kSingleColorItem, sizeof(SingleColorItemRecord)},
      {kBitmapItem, sizeof(BitmapItemRecord)},
      {kTextItem, sizeof(TextItemRecord)},
      {kSingleColor, sizeof(SingleColorRecord)},
      {kColorBookItem, sizeof(ColorBookItemRecord)},
      {kColorSetItem, sizeof(ColorEntryRecord)},
      {kSpecialScreen, sizeof(SpecialScreenRecord)},
      {kBooleanArray, sizeof(BooleanArrayRecord)},
      {kButton, sizeof(ButtonRecord)},
      {kNoItem, 0},
      {kHeaderModelItem, sizeof(HeaderModelRecord)},
      {kCombineCell, sizeof(CombineCellRecord)},
      {kColorCell, sizeof(ColorCellRecord)},
      {kCursorCell, sizeof(CursorCellRecord)},
      {kVectorListCell, sizeof(VectorListCellRecord)},
  }};
  return kSizes;
}

bool hasDragFormat(const QMimeData* data, const QObject* source, const char* clipboardName) {
  // The size is not looked at, so dragPayload may still come back empty after a true here.
  return data && source && data->hasFormat(mimeType(clipboardName));
}

QString readText(const char16_t* block, std::size_t n) {
  std::size_t length = 0;
  while (length < n && block[length] != 0) ++length;
  return QString(reinterpret_cast<const QChar*>(block), static_cast<qsizetype>(length));
}

void writeText(char16_t* block, std::size_t n, const QString& text) {
  // With n at 0, n - 1 below would wrap to a huge length.
  if (n == 0) return;
  std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(text.size()), n - 1);
  // With n = 4 and two letters followed by a surrogate pair, length starts at 3, unit 2 is the
  // high half, and 2 units are kept.
  if (length > 0 && length < static_cast<std::size_t>(text.size()) && text.at(length - 1).isHighSurrogate()) --length;
  // Clearing the whole block first supplies the terminator and leaves no old text behind it.
  std::memset(block, 0, n * sizeof(char16_t));
  std::memcpy(block, text.utf16(), length * sizeof(char16_t));
}

}  // namespace veyra::drag
