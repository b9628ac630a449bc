// The drag records byte for byte (every field at its place, the object ids 64 bits wide), the
// sizes the readers insist on, the text blocks' cuts and the objects reached through the
// drag's source.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QWidget>

#include "framework/drag_formats.h"
#include "testsupport/qstring_print.h"
#include "testsupport/record_bytes.h"

namespace veyra::items::test {
namespace drag_records_test {
namespace {

using veyra::test::Bytes;
using namespace veyra::drag;

// Takes the record's object bytes as they lie in memory, gaps included. The goldens can therefore
// pin the padding to zero as well as the fields.
template <class R>
QByteArray bytesOf(const R& r) {
  return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

// All sixteen bytes of the two ids differ, so an id cut to 32 bits, swapped halves or two ids
// exchanged cannot match a golden by chance.
constexpr std::uint64_t kList = 0x1122334455667788ull, kDesign = 0x99AABBCCDDEEFF01ull;

// Fills each record by field name and compares its raw bytes with a golden spelled out in memory
// order. Moving a member, changing its width or leaving a gap unset breaks the match even where
// the code still compiles.
TEST(DragRecords, EachRecordKeepsItsFieldsInOrderWithWideIds) {
  struct Case {
    const char* name;
    QByteArray record, golden;
  };
  ScreenItemRecord screen;
  // The numbers around each other differ, so two neighbouring fields that trade places show up.
  // The negative screenNumber also proves a signed 16-bit field.
  screen.kind = ItemKind_BgScreen, screen.list = kList, screen.itemId = 3, screen.modelNumber = 4;
  screen.packageNumber = 5, screen.design = kDesign, screen.screenNumber = -2, screen.background = 1;
  screen.plainMesh = 1, screen.shadeNumber = 7, screen.shadeCount = 8, screen.shadeColour = 0x00332211;
  screen.x = 1.5f, screen.y = 2.5f, screen.z = 3.5f;
  // The colour record is the screen record's first 48 bytes in layout, but its golden ends in four
  // zero bytes where the full record has shade number 7 and shade count 8. Those two must not leak
  // into it.
  const ScreenColorRecord lead = leadOf(screen);
  // The kind is not assigned here or in the records below, yet the goldens expect 4 for the mask,
  // 5 for the picture and so on. The records' own defaults must supply it.
  MaskItemRecord mask;
  mask.list = kList, mask.itemId = 2, mask.modelNumber = 9, mask.packageNumber = 1, mask.design = kDesign;
  mask.maskNumber = 6;
  PictureItemRecord picture;
  picture.list = kList, picture.itemId = 1, picture.modelNumber = 2, picture.packageNumber = 3;
  picture.design = kDesign;
  ModelItemRecord model;
  // 0xFFFF has to stay 65535 in a 32-bit field; a 16-bit signed one would turn it into -1.
  model.list = kList, model.itemId = 4, model.ownerValue = 0xFFFF, model.packageNumber = 2, model.design = kDesign;
  // A 16-bit -1 is followed by two zero bytes and then the 32-bit mask flag, so the sign must not
  // spill into the gap.
  model.modelNumber = -1, model.mask = 1;
  ColorwayItemRecord colorway;
  colorway.list = kList, colorway.itemId = 2, colorway.design = kDesign, colorway.colorwayNumber = 3;
  TextItemRecord text;
  text.list = kList, text.itemId = 1, text.ownerValue = -5, text.packageNumber = 2, text.design = kDesign;
  // The golden pads the two letters to 260 UTF-16 units. With the 40 bytes in front that makes 40
  // + 520 = 560 bytes, the size the format table has to give for a text item.
  writeText(text.text, QStringLiteral("Ab"));
  SingleColorRecord single;
  // The colour and three floats end at byte 20, and four zero bytes bring the 64-bit source to
  // offset 24, for 32 bytes in all.
  single.colour = 0x00ABCDEF, single.x = 1, single.y = 2, single.z = 3, single.source = kList;
  HeaderModelRecord header;
  header.format = 1, header.design = kDesign, header.modelNumber = 3, header.packageNumber = 4;
  CombineCellRecord combine;
  combine.design = kDesign, combine.packageNumber = 1, combine.modelNumber = 2, combine.shadeNumber = 3;
  CursorCellRecord cursor;
  cursor.index = 5, cursor.category = 6;
  ButtonRecord button;
  button.controlId = 1234;
  const Case cases[] = {
      {"screen", bytesOf(screen),
       Bytes(true)
           .u32(2)
           .zeros(4)
           .u64(kList)
           .u32(3)
           .u32(4)
           .u32(5)
           .zeros(4)
           .u64(kDesign)
           .i16(-2)
           .v(std::uint8_t(1))
           .v(std::uint8_t(1))
           .u16(7)
           .u16(8)
           .u32(0x00332211)
           .f32(1.5f)
           .f32(2.5f)
           .f32(3.5f)
           .data()},
      {"screen colour", bytesOf(lead),
       Bytes(true)
           .u32(2)
           .zeros(4)
           .u64(kList)
           .u32(3)
           .u32(4)
           .u32(5)
           .zeros(4)
           .u64(kDesign)
           .i16(-2)
           .v(std::uint8_t(1))
           .v(std::uint8_t(1))
           .zeros(4)
           .data()},
      {"mask", bytesOf(mask),
       Bytes(true).u32(4).zeros(4).u64(kList).u32(2).u32(9).u32(1).zeros(4).u64(kDesign).u16(6).zeros(6).data()},
      {"picture", bytesOf(picture),
       Bytes(true).u32(5).zeros(4).u64(kList).u32(1).u32(2).u32(3).zeros(4).u64(kDesign).data()},
      {"model", bytesOf(model),
       Bytes(true)
           .u32(0)
           .zeros(4)
           .u64(kList)
           .u32(4)
           .u32(0xFFFF)
           .u32(2)
           .zeros(4)
           .u64(kDesign)
           .i16(-1)
           .zeros(2)
           .u32(1)
           .data()},
      {"colorway", bytesOf(colorway),
       Bytes(true).u32(13).zeros(4).u64(kList).u32(2).zeros(4).u64(kDesign).u16(3).zeros(6).data()},
      {"text", bytesOf(text),
       Bytes(true)
           .u32(6)
           .zeros(4)
           .u64(kList)
           .u32(1)
           .v(std::int32_t(-5))
           .u32(2)
           .zeros(4)
           .u64(kDesign)
           .utf16(QStringLiteral("Ab"), 260)
           .data()},
      {"single colour", bytesOf(single),
       Bytes(true).u32(8).u32(0x00ABCDEF).f32(1).f32(2).f32(3).zeros(4).u64(kList).data()},
      {"header model", bytesOf(header), Bytes(true).u32(1).zeros(4).u64(kDesign).u16(3).u16(4).zeros(4).data()},
      {"combine", bytesOf(combine), Bytes(true).u64(kDesign).u16(1).u16(2).u16(3).zeros(2).data()},
      {"cursor", bytesOf(cursor), Bytes(true).u16(5).zeros(2).u32(6).data()},
      {"button", bytesOf(button), Bytes(true).u32(1234).data()},
      {"vector list", bytesOf(VectorListCellRecord{}), QByteArray(5, '\0')},
      {"single colour row", bytesOf(SingleColorItemRecord{}), Bytes(true).u32(8).zeros(36).data()},
  };
  // Hex text makes a mismatch readable in the failure output. A record of the wrong length fails
  // too, since the strings then differ in length.
  for (const Case& c : cases) EXPECT_EQ(c.record.toHex(), c.golden.toHex()) << c.name;
}

// Checks the format table against sizes written out as numbers instead of sizeof, so a record that
// grows cannot drag the expectation along with it.
TEST(DragRecords, EveryFormatHasOneMimeTypeAndTheSizeOfItsRecord) {
  struct Expected {
    const char* name;
    std::size_t bytes;
  } expected[] = {{kScreenItem, 64},      {kPlainMeshScreenItem, 64}, {kScreenColorItem, 48}, {kStripeItem, 48},
                  {kMaskItem, 48},        {kModelItem, 48},           {kPictureItem, 40},     {kColorwayItem, 40},
                  {kBitmapItem, 568},     {kTextItem, 560},           {kSingleColor, 32},     {kColorBookItem, 472},
                  {kColorSetItem, 460},   {kSpecialScreen, 32},       {kBooleanArray, 24},    {kButton, 4},
                  {kHeaderModelItem, 24}, {kCombineCell, 16},         {kColorCell, 4},        {kCursorCell, 8},
                  {kVectorListCell, 5},   {kSingleColorItem, 40}};
  for (const Expected& e : expected) {
    bool found = false;
    // Looks for the name and size as a pair and scans the whole table, because a format may be
    // listed at more than one size and the first entry with the name need not be the one wanted.
    for (const FormatSize& f : formatSizes())
      found = found || (QLatin1String(f.clipboardName) == e.name && f.bytes == e.bytes);
    EXPECT_TRUE(found) << e.name;
  }
  QStringList mimes;
  for (const FormatSize& f : formatSizes()) mimes << mimeType(f.clipboardName);
  // Two entries with the same type collapse into one here. If two different formats ever mapped to
  // one type, the count would fall below 27; adding a format means raising it.
  mimes.removeDuplicates();
  EXPECT_EQ(mimes.size(), 27) << "the colour record is listed at two sizes, every other format once";
  EXPECT_EQ(mimeType(kHeaderModelItem), QStringLiteral("application/x-veyra-2dlistheaderitem_model"));
}

TEST(DragRecords, AReaderTakesOnlyItsExactSizeFromThisProcess) {
  QWidget source;
  QMimeData data;
  ScreenItemRecord r;
  r.screenNumber = 4;
  struct Case {
    qsizetype bytes;
    const QObject* source;
    // One byte too few and one too many are both refused. The last case has the right 64 bytes but
    // no source, which is how Qt reports a drag that began in another application.
    bool taken;
  } cases[] = {{64, &source, true}, {63, &source, false}, {65, &source, false}, {64, nullptr, false}};
  for (const Case& c : cases) {
    QByteArray b = bytesOf(r);
    // Cuts or lengthens the same valid record, so the length is the one thing that differs between
    // the first three cases.
    b.resize(c.bytes);
    data.setData(mimeType(kScreenItem), b);
    const auto read = readDragRecord<ScreenItemRecord>(&data, c.source, kScreenItem);
    EXPECT_EQ(read.has_value(), c.taken) << c.bytes;
    if (read) {
      EXPECT_EQ(read->screenNumber, 4);
    }
  }
  // The colour record: the rows' full record and the screen combo's leading one read alike.
  ScreenColorRecord lead;
  lead.kind = ItemKind_Color, lead.screenNumber = 6;
  // The 6 reaches screenNumber by position, as the ninth value. Adding or moving a member ahead of
  // it in ScreenItemRecord changes what this case feeds in.
  for (const QByteArray& b : {bytesOf(lead), bytesOf(ScreenItemRecord{ItemKind_Color, 0, 0, 0, -1, 0, 0, 0, 6})}) {
    data.setData(mimeType(kColorItem), b);
    // The last argument admits the full 64-byte record beside the leading 48-byte one; either way
    // the 48 leading bytes are what is read.
    const auto read = readLeadingRecord<ScreenColorRecord>(&data, &source, kColorItem, sizeof(ScreenItemRecord));
    ASSERT_TRUE(read.has_value()) << b.size();
    EXPECT_EQ(read->screenNumber, 6);
  }
  // 28 bytes are neither 48 nor 64, so a leading reader still refuses a size that is merely short.
  data.setData(mimeType(kColorItem), QByteArray(28, '\0'));
  EXPECT_FALSE(readLeadingRecord<ScreenColorRecord>(&data, &source, kColorItem, sizeof(ScreenItemRecord)));
}

TEST(DragRecords, NamesAreCutInsideTheirBlockAndNeverInsideAPair) {
  BitmapItemRecord bitmap;
  // 300 units go into a name that keeps 260. The unit at index 260 must be the terminator, so the
  // name's block has room for at least 261.
  writeText(bitmap.name, QString(300, u'n'));
  EXPECT_EQ(readText(bitmap.name), QString(260, u'n'));
  EXPECT_EQ(bitmap.name[260], 0);
  TextItemRecord text;
  // The text block holds 260 units. 258 letters plus the two units of the emoji would fill it with
  // no room for a terminator, and keeping 259 would leave half a surrogate pair, so the cut falls
  // back to 258.
  writeText(text.text, QString(258, u'x') + QStringLiteral("\U0001F3A8"));
  EXPECT_EQ(readText(text.text), QString(258, u'x')) << "the pair would end at unit 260";
}

// A row's drop target answers for the objects of its records; a control inside it asks it.
class Source : public QWidget, public IDragObjects {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The widget lives on the test's stack and is not governed by its references, so the counts are
  // constants and Release never deletes.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }
  // Recognises id 7 alone and hands out a null object even on success. The test therefore judges
  // the result code, not the pointer.
  HRESULT GetDragObject(unsigned long id, REFIID, void** ppv) override {
    *ppv = nullptr;
    return id == 7 ? S_OK : E_INVALIDARG;
  }
};

TEST(DragRecords, ObjectsComeOnlyFromTheSourceOrItsFirstAncestorThatAnswers) {
  Source row;
  // A plain widget that does not answer itself; the search has to climb to its parent. The row
  // owns it and deletes it.
  auto* inner = new QWidget(&row);
  QWidget stranger;
  EXPECT_EQ(dragObjects(inner), &row);
  EXPECT_EQ(dragObjects(&stranger), nullptr);
  ComPtr<IUnknown> out;
  EXPECT_EQ(dragObject(inner, 7, out), S_OK);
  // The row was reached and refused the id, and its own result must come back unchanged.
  EXPECT_EQ(dragObject(inner, 8, out), E_INVALIDARG);
  // Here there is no one to ask: neither the widget nor an ancestor answers, and id 7 fails
  // although the row would have known it.
  EXPECT_EQ(dragObject(&stranger, 7, out), E_INVALIDARG);
}

}  // namespace
}  // namespace drag_records_test
}  // namespace veyra::items::test
