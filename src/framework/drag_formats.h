#pragma once
// The drag-and-drop formats by which design elements and colours travel between the lists,
// fields, displays and dialogs of the program. Each format is one MIME type, named after its
// clipboard name ("CF_VEYRASINGLECOLOR" is "application/x-veyra-singlecolor"), and carries one
// fixed record, written and read whole with memcpy (little-endian, as the machine is).
//
// Object fields. A field that names an object of the program (the source list, the design,
// the offering control) holds that object's observer id, a 64-bit address, so each record
// keeps its fields in their order with the id fields widened to 64 bits; the record's size is
// its struct's. The id is never used as a pointer: the receiver reaches the object only
// through the drag's source widget (QDropEvent::source()), which answers IDragObjects. A drag
// from another process has no source and is refused; so is a payload shorter than its record.
//
//   const auto r = readDragRecord<SingleColorRecord>(event->mimeData(), event->source());
//   if (!r) return event->ignore();
//   ComPtr<ISingleColor> from;
//   if (FAILED(dragObject(event->source(), r->source, from))) ...
//
// Text fields are UTF-16 blocks of a fixed number of units, zero-terminated within the block
// when shorter; a text filling the block is read to the block's end only.
#include <QByteArray>
#include <QMimeData>
#include <QObject>
#include <QString>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "platform/com_ptr.h"
#include "platform/unknown.h"

namespace veyra::drag {

// The MIME type of a clipboard name: "CF_VEYRA" is cut off and the rest lower-cased.
QString mimeType(const char* clipboardName);

inline constexpr const char* kColorBookItem = "CF_VEYRACOLORBOOKITEM";
inline constexpr const char* kColorSetItem = "CF_VEYRACOLORSETITEM";
inline constexpr const char* kSingleColor = "CF_VEYRASINGLECOLOR";
inline constexpr const char* kColorItem = "CF_VEYRACOLORITEM";
inline constexpr const char* kScreenItem = "CF_VEYRASCREENITEM";
inline constexpr const char* kBgScreenItem = "CF_VEYRABGSCREENITEM";
inline constexpr const char* kPlainMeshScreenItem = "CF_VEYRAPLAINMESHSCREENITEM";
inline constexpr const char* kSpecialScreen = "CF_VEYRASPECIALSCREEN";
inline constexpr const char* kBooleanArray = "CF_VEYRABOOLEANARRAY";
// Offered without data by a drag that carries nothing a receiver could take.
inline constexpr const char* kNoItem = "CF_VEYRANOITEM";

// The first field of the item records: what kind of element travels.
enum ItemKind : std::int32_t {
  ItemKind_Model = 0,
  ItemKind_Screen = 1,
  ItemKind_BgScreen = 2,
  ItemKind_PlainMeshScreen = 3,
  ItemKind_Mask = 4,
  ItemKind_Picture = 5,
  ItemKind_Text = 6,
  ItemKind_Color = 7,
  ItemKind_SingleColor = 8,
  ItemKind_Bitmap = 9,
  ItemKind_ScreenColor = 10,
  ItemKind_BgScreenColor = 11,
  ItemKind_PlainMeshScreenColor = 12,
  ItemKind_Colorway = 13,
  ItemKind_ColorAndText = 14,
  ItemKind_ColorEntry = 15,
  ItemKind_Stripe = 16,
};

// "CF_VEYRASINGLECOLOR": a colour of a single colour field.
struct SingleColorRecord {
  std::int32_t kind = ItemKind_SingleColor;
  std::uint32_t colour = 0;  // 0x00BBGGRR
  float x = 0, y = 0, z = 0;
  std::uint32_t unused = 0;
  std::uint64_t source = 0;  // observer id of the offering field
};
static_assert(sizeof(SingleColorRecord) == 32 && offsetof(SingleColorRecord, source) == 24);

// "CF_VEYRASCREENITEM", "CF_VEYRABGSCREENITEM", "CF_VEYRAPLAINMESHSCREENITEM" and
// "CF_VEYRACOLORITEM": a screen, or a colour item, of a design.
struct ScreenItemRecord {
  std::int32_t kind = ItemKind_Screen;
  std::uint32_t unused0 = 0;
  std::uint64_t list = 0;  // observer id of the source list
  std::uint32_t itemId = 0;
  std::int32_t modelNumber = -1;  // the screen's image model position, -1 none
  std::int32_t packageNumber = 0;
  std::uint32_t unused1 = 0;
  std::uint64_t design = 0;  // observer id of the design
  std::int16_t screenNumber = 0;
  std::uint8_t background = 0;
  std::uint8_t plainMesh = 0;
  std::uint16_t shadeNumber = 0;
  std::uint16_t shadeCount = 0;
  std::uint32_t shadeColour = 0;  // 0x00BBGGRR
  float x = 0, y = 0, z = 0;      // of the selected shade
};
static_assert(sizeof(ScreenItemRecord) == 64 && offsetof(ScreenItemRecord, design) == 32 &&
              offsetof(ScreenItemRecord, x) == 52);

// The colour entry of a colour book or colour set ("CF_VEYRACOLORSETITEM" carries it alone).
struct ColorEntryRecord {
  std::int32_t kind = ItemKind_ColorEntry;
  std::int32_t entryValue = 0;
  char16_t bookName[50] = {};
  char16_t colourName[50] = {};
  char16_t label[101] = {};
  std::uint16_t unused = 0;
  std::int32_t inMonitorGamut = 0;
  std::int32_t inPrinterGamut = 0;
  float x = 0, y = 0, z = 0;
  std::uint32_t displayColour = 0;
  std::int32_t selected = 0;
  std::int32_t current = 0;
  std::int32_t properties = 0;  // the base colour property
  std::int32_t reserved = 0;
  std::int32_t monitorGamutChecked = 0;
  std::int32_t printerGamutChecked = 0;
};
static_assert(sizeof(ColorEntryRecord) == 460 && offsetof(ColorEntryRecord, x) == 420 &&
              offsetof(ColorEntryRecord, properties) == 444);

// "CF_VEYRACOLORBOOKITEM": the entry and the colour block view that offers it.
struct ColorBookItemRecord {
  ColorEntryRecord entry;
  std::uint32_t unused = 0;
  std::uint64_t source = 0;  // observer id of the offering view
};
static_assert(sizeof(ColorBookItemRecord) == 472 && offsetof(ColorBookItemRecord, source) == 464);

// "CF_VEYRASPECIALSCREEN": one shade of a screen, written by the screen display.
struct SpecialScreenRecord {
  std::int16_t packageNumber = 0;
  std::int16_t screenNumber = 0;
  std::int16_t third = 0;
  std::uint16_t unused0 = 0;
  std::int32_t unused1 = 0;
  std::uint16_t shadeCount = 0;
  std::uint16_t shadeNumber = 0;  // from 1
  std::uint32_t shadeColour = 0;  // 0x00BBGGRR
  float x = 0, y = 0, z = 0;
};
static_assert(sizeof(SpecialScreenRecord) == 32 && offsetof(SpecialScreenRecord, x) == 20);

// "CF_VEYRABOOLEANARRAY": one area array of a screen display; the entries stay with the
// source display, which the receiver reaches through IDragObjects.
struct BooleanArrayRecord {
  std::int16_t count = 0;
  std::uint16_t unused0 = 0;
  std::uint32_t unused1 = 0;
  std::uint64_t source = 0;  // observer id of the source display
  std::int32_t which = 0;    // 0 protect, 1 mark, 2 compression
  std::uint32_t unused2 = 0;
};
static_assert(sizeof(BooleanArrayRecord) == 24);

// What a drag's source widget answers for the object ids its records carry.
struct IDragObjects : IUnknown {
  VEYRA_INTERFACE(IDragObjects, IUnknown, "{2BBBB527-B137-46F9-ADD6-2A3C3F1A8B08}")
  // The object with observer id `id` asked for riid, with a reference; E_INVALIDARG for an
  // id that this source did not offer.
  virtual HRESULT GetDragObject(unsigned long id, REFIID riid, void** ppv) = 0;
};

// The source's IDragObjects (no reference added), null for a source that has none.
IDragObjects* dragObjects(const QObject* source);

// The object of id `id` offered by the drag's source, as Interface; E_INVALIDARG when the
// source has no IDragObjects or does not know the id.
template <class Interface>
HRESULT dragObject(const QObject* source, std::uint64_t id, ComPtr<Interface>& out) {
  out.Reset();
  IDragObjects* objects = dragObjects(source);
  if (!objects) return E_INVALIDARG;
  return objects->GetDragObject(static_cast<unsigned long>(id), iid_of<Interface>(),
                                reinterpret_cast<void**>(out.ReleaseAndGetAddressOf()));
}

// The record of clipboardName in data: none for a drag without a source (another process), a
// format that is absent or a payload shorter than the record. A longer payload is read for
// the record's size only.
template <class Record>
std::optional<Record> readDragRecord(const QMimeData* data, const QObject* source, const char* clipboardName) {
  static_assert(std::is_trivially_copyable_v<Record>);
  if (!data || !source) return std::nullopt;
  const QString mime = mimeType(clipboardName);
  if (!data->hasFormat(mime)) return std::nullopt;
  const QByteArray bytes = data->data(mime);
  if (bytes.size() < static_cast<qsizetype>(sizeof(Record))) return std::nullopt;
  Record r;
  std::memcpy(&r, bytes.constData(), sizeof r);
  return r;
}

// Whether data offers clipboardName (from this process).
bool hasDragFormat(const QMimeData* data, const QObject* source, const char* clipboardName);

template <class Record>
void writeDragRecord(QMimeData* data, const char* clipboardName, const Record& r) {
  static_assert(std::is_trivially_copyable_v<Record>);
  data->setData(mimeType(clipboardName), QByteArray(reinterpret_cast<const char*>(&r), sizeof r));
}

// A text block of n units: up to the first zero or the block's end.
QString readText(const char16_t* block, std::size_t n);
template <std::size_t N>
QString readText(const char16_t (&block)[N]) {
  return readText(block, N);
}
// Into a block of n units: cut to n - 1 (one less where the cut would split a surrogate
// pair), zero-terminated, the rest zero.
void writeText(char16_t* block, std::size_t n, const QString& text);
template <std::size_t N>
void writeText(char16_t (&block)[N], const QString& text) {
  writeText(block, N, text);
}

}  // namespace veyra::drag
