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
#include <span>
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
inline constexpr const char* kScreenColorItem = "CF_VEYRASCREENCOLORITEM";
inline constexpr const char* kBgScreenColorItem = "CF_VEYRABGSCREENCOLORITEM";
inline constexpr const char* kPlainMeshScreenColorItem = "CF_VEYRAPLAINMESHSCREENCOLORITEM";
inline constexpr const char* kStripeItem = "CF_VEYRASTRIPEITEM";
inline constexpr const char* kMaskItem = "CF_VEYRAMASKEITEM";
inline constexpr const char* kModelItem = "CF_VEYRAMODELITEM";
inline constexpr const char* kPictureItem = "CF_VEYRAPICTUREITEM";
inline constexpr const char* kColorwayItem = "CF_VEYRACOLORWAYITEM";
inline constexpr const char* kSingleColorItem = "CF_VEYRASINGLECOLORITEM";
inline constexpr const char* kBitmapItem = "CF_VEYRABITMAPITEM";
inline constexpr const char* kTextItem = "CF_VEYRATEXTITEM";
inline constexpr const char* kSpecialScreen = "CF_VEYRASPECIALSCREEN";
inline constexpr const char* kBooleanArray = "CF_VEYRABOOLEANARRAY";
inline constexpr const char* kButton = "CF_VEYRABUTTON";
inline constexpr const char* kHeaderModelItem = "CF_VEYRA2DLISTHEADERITEM_MODEL";
inline constexpr const char* kCombineCell = "CF_VEYRA2DLISTITEM_COMBINE";
inline constexpr const char* kColorCell = "CF_VEYRA2DLISTITEM_COLOR";
inline constexpr const char* kCursorCell = "CF_VEYRA2DLISTITEM_CURSOR";
inline constexpr const char* kVectorListCell = "CF_VEYRA2DLISTITEM_VECTORLIST";
// Offered without data by a drag that carries nothing a receiver could take.
inline constexpr const char* kNoItem = "CF_VEYRANOITEM";

// The first field of the item records: what kind of element travels.
enum ItemKind : std::int32_t {
  ItemKind_Model = 0,  // also the rows that set no kind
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

// "CF_VEYRASCREENCOLORITEM" and its background and plain-mesh forms, "CF_VEYRASTRIPEITEM"
// (kind 16, model number 65535) and the screen combo's "CF_VEYRACOLORITEM": the leading
// fields of the screen record, up to the two flags.
struct ScreenColorRecord {
  std::int32_t kind = ItemKind_ScreenColor;
  std::uint32_t unused0 = 0;
  std::uint64_t list = 0;
  std::uint32_t itemId = 0;
  std::int32_t modelNumber = -1;
  std::int32_t packageNumber = 0;
  std::uint32_t unused1 = 0;
  std::uint64_t design = 0;
  std::int16_t screenNumber = 0;
  std::uint8_t background = 0;
  std::uint8_t plainMesh = 0;
  std::uint32_t unused2 = 0;
};
static_assert(sizeof(ScreenColorRecord) == 48 && offsetof(ScreenColorRecord, screenNumber) == 40);

// The leading fields of a screen record.
ScreenColorRecord leadOf(const ScreenItemRecord& r);

// "CF_VEYRAMASKEITEM".
struct MaskItemRecord {
  std::int32_t kind = ItemKind_Mask;
  std::uint32_t unused0 = 0;
  std::uint64_t list = 0;
  std::uint32_t itemId = 0;
  std::int32_t modelNumber = 0;    // the mask's image model position
  std::int32_t packageNumber = 0;  // its alpha-mask package, 0 none
  std::uint32_t unused1 = 0;
  std::uint64_t design = 0;
  std::uint16_t maskNumber = 0;
  std::uint16_t unused2 = 0;
  std::uint32_t unused3 = 0;
};
static_assert(sizeof(MaskItemRecord) == 48 && offsetof(MaskItemRecord, maskNumber) == 40);

// "CF_VEYRAPICTUREITEM".
struct PictureItemRecord {
  std::int32_t kind = ItemKind_Picture;
  std::uint32_t unused0 = 0;
  std::uint64_t list = 0;
  std::uint32_t itemId = 0;
  std::int32_t modelNumber = 0;  // the picture's model position in its package
  std::int32_t packageNumber = 0;
  std::uint32_t unused1 = 0;
  std::uint64_t design = 0;
};
static_assert(sizeof(PictureItemRecord) == 40 && offsetof(PictureItemRecord, design) == 32);

// "CF_VEYRAMODELITEM".
struct ModelItemRecord {
  std::int32_t kind = ItemKind_Model;
  std::uint32_t unused0 = 0;
  std::uint64_t list = 0;
  std::uint32_t itemId = 0;
  std::uint32_t ownerValue = 0;  // the owner's 16-bit value, zero-extended
  std::int32_t packageNumber = 0;
  std::uint32_t unused1 = 0;
  std::uint64_t design = 0;
  std::int16_t modelNumber = 0;  // -1 the picture of the package
  std::uint16_t unused2 = 0;
  std::int32_t mask = 0;  // the model is a mask
};
static_assert(sizeof(ModelItemRecord) == 48 && offsetof(ModelItemRecord, mask) == 44);

// "CF_VEYRACOLORWAYITEM".
struct ColorwayItemRecord {
  std::int32_t kind = ItemKind_Colorway;
  std::uint32_t unused0 = 0;
  std::uint64_t list = 0;
  std::uint32_t itemId = 0;
  std::uint32_t unused1 = 0;
  std::uint64_t design = 0;
  std::uint16_t colorwayNumber = 0;
  std::uint16_t unused2 = 0;
  std::uint32_t unused3 = 0;
};
static_assert(sizeof(ColorwayItemRecord) == 40 && offsetof(ColorwayItemRecord, colorwayNumber) == 32);

// "CF_VEYRABITMAPITEM": the name is cut to 260 units.
struct BitmapItemRecord {
  std::int32_t kind = ItemKind_Bitmap;
  std::uint32_t unused0 = 0;
  std::uint64_t list = 0;
  std::uint32_t itemId = 0;
  std::uint32_t unused1 = 0;
  std::uint32_t unused2 = 0;
  std::uint32_t unused3 = 0;
  std::uint64_t design = 0;
  std::uint16_t bitmapNumber = 0;
  char16_t name[261] = {};
  std::uint32_t unused4 = 0;
};
static_assert(sizeof(BitmapItemRecord) == 568 && offsetof(BitmapItemRecord, name) == 42);

// "CF_VEYRATEXTITEM": a text row's drag text (cut to 259 units), or a path of the tree
// control.
struct TextItemRecord {
  std::int32_t kind = ItemKind_Text;
  std::uint32_t unused0 = 0;
  std::uint64_t list = 0;
  std::uint32_t itemId = 0;
  std::int32_t ownerValue = 0;
  std::int32_t packageNumber = 0;
  std::uint32_t unused1 = 0;
  std::uint64_t design = 0;
  char16_t text[260] = {};
};
static_assert(sizeof(TextItemRecord) == 560 && offsetof(TextItemRecord, text) == 40);

// "CF_VEYRASINGLECOLORITEM": the single colour row; nothing takes it.
struct SingleColorItemRecord {
  std::int32_t kind = ItemKind_SingleColor;
  std::uint32_t unused0 = 0;
  std::uint64_t list = 0;
  std::uint32_t itemId = 0;
  std::uint32_t zero0 = 0;
  std::uint32_t zero1 = 0;
  std::uint32_t unused1 = 0;
  std::uint64_t zero2 = 0;
};
static_assert(sizeof(SingleColorItemRecord) == 40);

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

// "CF_VEYRABUTTON": the dialog control id of a dragged button.
struct ButtonRecord {
  std::int32_t controlId = 0;
};
static_assert(sizeof(ButtonRecord) == 4);

// "CF_VEYRA2DLISTHEADERITEM_MODEL": a model header of the two-dimensional list.
struct HeaderModelRecord {
  std::uint32_t format = 0;  // the index of this format in the cells' table
  std::uint32_t unused0 = 0;
  std::uint64_t design = 0;
  std::uint16_t modelNumber = 0;
  std::uint16_t packageNumber = 0;
  std::uint32_t unused1 = 0;
};
static_assert(sizeof(HeaderModelRecord) == 24 && offsetof(HeaderModelRecord, modelNumber) == 16);

// "CF_VEYRA2DLISTITEM_COMBINE": a shade of a screen in a combine cell.
struct CombineCellRecord {
  std::uint64_t design = 0;
  std::uint16_t packageNumber = 0;
  std::uint16_t modelNumber = 0;
  std::uint16_t shadeNumber = 0;
  std::uint16_t unused = 0;
};
static_assert(sizeof(CombineCellRecord) == 16);

// "CF_VEYRA2DLISTITEM_COLOR": the colour of a colour cell (0x00BBGGRR).
struct ColorCellRecord {
  std::uint32_t colour = 0;
};
static_assert(sizeof(ColorCellRecord) == 4);

// "CF_VEYRA2DLISTITEM_CURSOR": a paint cursor.
struct CursorCellRecord {
  std::uint16_t index = 0;
  std::uint16_t unused = 0;
  std::uint32_t category = 0;
};
static_assert(sizeof(CursorCellRecord) == 8);

// "CF_VEYRA2DLISTITEM_VECTORLIST": zeros; receivers test only for the format.
struct VectorListCellRecord {
  std::uint8_t value[4] = {};
  std::uint8_t flag = 0;
};
static_assert(sizeof(VectorListCellRecord) == 5);

// Every format with its record's size (the colour item's format also comes at the screen
// combo's leading size), for the lists and the tests.
struct FormatSize {
  const char* clipboardName;
  std::size_t bytes;
};
std::span<const FormatSize> formatSizes();

// What a drag's source widget answers for the object ids its records carry.
struct IDragObjects : IUnknown {
  VEYRA_INTERFACE(IDragObjects, IUnknown, "{2BBBB527-B137-46F9-ADD6-2A3C3F1A8B08}")
  // The object with observer id `id` asked for riid, with a reference; E_INVALIDARG for an
  // id that this source did not offer.
  virtual HRESULT GetDragObject(unsigned long id, REFIID riid, void** ppv) = 0;
};

// The IDragObjects of the drag's source or of its first ancestor that has one (a control
// hosted in a row answers through the row); null when none does (no reference added).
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

// The observer id of an object (what the records carry for it), 0 for null or an object
// without IObserverSink.
std::uint64_t objectId(IUnknown* object);
// Whether object has observer id `id` (false for null and for id 0).
bool isObject(IUnknown* object, std::uint64_t id);

// The payload of clipboardName when the drag comes from this process (it has a source) and
// the payload has exactly `bytes` bytes; empty otherwise.
QByteArray dragPayload(const QMimeData* data, const QObject* source, const char* clipboardName, std::size_t bytes);

// The record of clipboardName in data: none for a drag without a source (another process), a
// format that is absent or a payload of another size than the record's.
template <class Record>
std::optional<Record> readDragRecord(const QMimeData* data, const QObject* source, const char* clipboardName) {
  static_assert(std::is_trivially_copyable_v<Record>);
  const QByteArray bytes = dragPayload(data, source, clipboardName, sizeof(Record));
  if (bytes.isEmpty()) return std::nullopt;
  Record r;
  std::memcpy(&r, bytes.constData(), sizeof r);
  return r;
}

// The leading Lead of a record that comes at Lead's size or at the full size `fullBytes`
// (the colour record of the colour rows and of the screen combo).
template <class Lead>
std::optional<Lead> readLeadingRecord(const QMimeData* data, const QObject* source, const char* clipboardName,
                                      std::size_t fullBytes) {
  static_assert(std::is_trivially_copyable_v<Lead>);
  QByteArray bytes = dragPayload(data, source, clipboardName, sizeof(Lead));
  if (bytes.isEmpty()) bytes = dragPayload(data, source, clipboardName, fullBytes);
  if (bytes.size() < static_cast<qsizetype>(sizeof(Lead))) return std::nullopt;
  Lead r;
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
