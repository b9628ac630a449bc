// The common record of a vector object, byte for byte: the current form, the older forms
// without section headers, the 3.00 form, and the reader's rules for what a file may hold.
#include <gtest/gtest.h>

#include "platform/memory.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "plugins/edit/vectorbase/vector_object.h"
#include "plugins/edit/vectorbase/vector_record.h"
#include "testsupport/record_bytes.h"

namespace veyra::vector {
namespace {

using test::Bytes;

// The 10 and 100 are the tag sub id and tag version; the head that record() writes must carry the
// same 10, and its default version is the same 100.
constexpr VectorClassInfo kTestClass{
    "VectorTest", GUID::parse("{D16009D5-652A-4D3F-8BC4-45CAD90CD680}"), 4700, 1310, 10, 100, 202, 102, 101, 103, true};
constexpr short kMain = 21884;

// An object of the test class, ended through its final destroy.
struct Object {
  // A plain pointer because the object is reference counted: its life ends through FinalDestroy,
  // not delete.
  CVectorObject* obj = new CVectorObject(kTestClass);
  ~Object() { obj->FinalDestroy(); }
  CVectorObject* operator->() const { return obj; }
};

// Written field by field, 4 + 2 + 2 + 8 = 16 bytes, so that padding or the layout of the struct in
// memory plays no part.
void clsid(Bytes& b) {
  const CLSID& c = kTestClass.clsid;
  b.u32(c.Data1).u16(c.Data2).u16(c.Data3);
  for (unsigned char x : c.Data4) b.v(x);
}

// The identity section with render mode 1, no next object and rectangle 1, 2, 3, 4.
void identity(Bytes& b, bool old = false) {
  clsid(b);
  if (old)
    b.u16(100).u16(0);
  else
    b.u16(120).u16(10).u32(52);
  // These 28 bytes, the 16 of the class id and the 8-byte section header make 52, so the stored
  // length counts the class id ahead of the header too. The old header has no length and gives 48.
  b.u32(1).u64(0).u32(1).u32(2).u32(3).u32(4);
}

struct EditFields {
  std::vector<std::uint16_t> models;
  std::uint32_t algorithm = 0xFFFFFFFF;
  std::uint8_t edge = 0;
  std::uint32_t opacity = 100;
};

// An id of 0 gives the older form, whose header has no length. A layout below 110 also drops the
// last 9 bytes: algorithm, edge and opacity.
void edit(Bytes& b, const EditFields& e = {}, std::uint16_t layout = 120, std::uint16_t id = 20, int extra = 0) {
  const std::uint32_t n = static_cast<std::uint32_t>(e.models.size());
  b.u16(layout).u16(id);
  // The length includes its own 8-byte header: 8 + 2 + 8 + 9 = 27 without models. Each model adds
  // 10: number 2, colour 4, pixmap type 4.
  if (id) b.u32(27 + 10 * n + extra);
  b.u16(0).u32(n).u32(n);
  // The lists are stored one after the other, all numbers, then all colours, then all types, not
  // model by model.
  for (auto m : e.models) b.u16(m);
  for (std::uint32_t i = 0; i < n; ++i) b.u32(0x10 + i);
  for (std::uint32_t i = 0; i < n; ++i) b.u32(1);
  if (layout >= 110) b.u32(e.algorithm).v(e.edge).u32(e.opacity);
  b.zeros(extra);
}

struct GraphicsFields {
  std::int32_t startCap = 0;
  std::int32_t endCap = 0;
  double width = 1.0;
  std::uint32_t points = 0;
  std::uint32_t fillModels = 0;
  std::int32_t dashes = 0;
  std::int32_t reserved = 0;
  // Stored counts that need not match what follows.
  std::optional<std::uint32_t> pointCount = std::nullopt, fillCount = std::nullopt;
  std::optional<std::int32_t> dashCount = std::nullopt;
};

// With id 0 the section takes layout 100 and loses its length field, so its fixed part shrinks
// from 121 to 117 bytes.
void graphics(Bytes& b, const GraphicsFields& g = {}, std::uint16_t id = 30, int extra = 0) {
  const std::uint32_t p = g.points, m = g.fillModels;
  // A negative dash count is still written as the stored count but has no values behind it, so it
  // must not shrink the length.
  const std::uint32_t k = g.dashes > 0 ? static_cast<std::uint32_t>(g.dashes) : 0;
  b.u16(id ? 120 : 100).u16(id);
  if (id) b.u32(121 + 8 * p + 10 * m + 4 * k + 4 * std::max(0, g.reserved) + extra);
  b.u32(0).u32(g.startCap).u32(g.endCap).u32(0).f64(g.width).f64(10.0).u32(0);
  for (double v : {1.0, 0.0, 0.0, 1.0, 0.0, 0.0}) b.f64(v);
  b.u32(g.pointCount.value_or(p));
  // Point i is (i, 2i), so a test can tell x from y and one point from the next.
  for (std::uint32_t i = 0; i < p; ++i) b.f32(float(i)).f32(float(2 * i));
  // The pair of -2 is kNoTouchFitScreen, the default of both touch-fit fields.
  b.u32(g.fillCount.value_or(m)).u32(g.fillCount.value_or(m)).i16(-2).i16(-2);
  for (std::uint32_t i = 0; i < m; ++i) b.u16(7 + i);
  for (std::uint32_t i = 0; i < m; ++i) b.u32(0x20);
  for (std::uint32_t i = 0; i < m; ++i) b.u32(2);
  b.f32(0.0f).v(g.dashCount.value_or(g.dashes));
  for (std::uint32_t i = 0; i < k; ++i) b.f32(1.5f);
  b.v(g.reserved);
  for (int i = 0; i < g.reserved; ++i) b.u32(0xDEAD);
  b.v(std::uint8_t{0});
  b.zeros(extra);
}

// The record: tag head (64-bit length) and body.
QByteArray record(const Bytes& body, short version = 100) {
  // The head carries the body's exact size, so the body has to be complete before the head is
  // written.
  Bytes r(true);
  r.head(kMain, 10, version, std::uint64_t(body.size())).raw(body.data());
  return r.data();
}

QByteArray saved(CVectorObject* obj) {
  return test::written(true,
                       [&](CBinFileArchiver* a) { ASSERT_EQ(obj->SaveTagObj_COM(a, VersionToSave_Current), S_OK); });
}

Bytes emptyBody() {
  Bytes b(true);
  identity(b);
  edit(b);
  graphics(b);
  return b;
}

// 52 + 27 + 121 = 200: the deep size counts the three sections and leaves out the tag head. The
// second half saves an object that was never loaded, which pins the defaults, among them a
// rectangle of zeros.
TEST(VectorRecord, AnEmptyObjectWritesFiftyTwoTwentySevenAndOneHundredTwentyOneBytes) {
  Object o;
  o->SetOffsetToNext(0);
  test::reading(record(emptyBody()), true, [&](CBinFileArchiver* a) { ASSERT_EQ(o->LoadTagObj_COM(a), S_OK); });
  std::uint64_t bytes = 0;
  ASSERT_EQ(o->GetDeepSavedBytes_COM(&bytes, VersionToSave_Current), S_OK);
  EXPECT_EQ(bytes, 200u);
  EXPECT_EQ(saved(o.obj), record(emptyBody()));
  Object fresh;
  Bytes defaults(true);
  clsid(defaults);
  defaults.u16(120).u16(10).u32(52).u32(1).u64(0).zeros(16);
  edit(defaults);
  graphics(defaults);
  EXPECT_EQ(saved(fresh.obj), record(defaults));
}

TEST(VectorRecord, ModelsPointsAndDashesGrowTheSectionsByTheirSizes) {
  Bytes b(true);
  identity(b);
  // In order: models 3 and 5, algorithm 0, edge to edge 1, opacity 40.
  edit(b, {{3, 5}, 0, 1, 40});
  graphics(b, {.points = 3, .fillModels = 1, .dashes = 2});
  Object o;
  test::reading(record(b), true, [&](CBinFileArchiver* a) { ASSERT_EQ(o->LoadTagObj_COM(a), S_OK); });
  std::uint64_t bytes = 0;
  ASSERT_EQ(o->GetDeepSavedBytes_COM(&bytes, VersionToSave_Current), S_OK);
  // Two stroke models add 20, three points 24, one fill model 10 and two dashes 8, for 262 in all.
  EXPECT_EQ(bytes, 52u + 27 + 20 + 121 + 24 + 10 + 8);
  EXPECT_EQ(saved(o.obj), record(b));
  unsigned int opacity = 0;
  char edge = 0;
  o->GetOpacity(&opacity);
  o->GetEdgeToEdge(&edge);
  EXPECT_EQ(opacity, 40u);
  EXPECT_EQ(edge, 1);
}

TEST(VectorRecord, TheOlderFormsReadWithoutSectionHeaders) {
  struct Case {
    const char* name;
    std::uint16_t editLayout;
    _EEditAlgorithm algorithm;
    unsigned int opacity;
  };
  for (const Case& c : {Case{"layout 100 keeps the defaults", 100, EditAlgorithm_DrawNone, 100},
                        Case{"layout 110 reads the algorithm", 110, EditAlgorithm_DrawFlat, 60}}) {
    SCOPED_TRACE(c.name);
    Bytes b(true);
    identity(b, true);
    // Algorithm 1 and opacity 60 are passed in both cases, but edit() writes them only from layout
    // 110 on; with layout 100 the object must keep DrawNone and 100.
    edit(b, {{4}, 1, 0, 60}, c.editLayout, 0);
    graphics(b, {.points = 2, .fillModels = 1, .dashes = 1}, 0);
    // Checks the test's own bytes before the reader sees them: 219 for layout 100, 228 for layout
    // 110.
    EXPECT_EQ(b.size(), 48 + 14 + 10 + (c.editLayout == 110 ? 9 : 0) + 117 + 16 + 10 + 4);
    Object o;
    test::reading(record(b), true, [&](CBinFileArchiver* a) { ASSERT_EQ(o->LoadTagObj_COM(a), S_OK); });
    _EEditAlgorithm algorithm{};
    unsigned int opacity = 0;
    o->GetAlgorithm(&algorithm);
    o->GetOpacity(&opacity);
    EXPECT_EQ(algorithm, c.algorithm);
    EXPECT_EQ(opacity, c.opacity);
    double* x = nullptr;
    double* y = nullptr;
    unsigned int n = 0;
    ASSERT_EQ(o->GetVectorPolygon(&x, &y, &n), S_OK);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(y[1], 2.0);
    // GetVectorPolygon hands out arrays that the caller owns and must free with CoTaskMemFree.
    CoTaskMemFree(x);
    CoTaskMemFree(y);
  }
}

// Values out of range do not fail the load: a width of 800 comes back as kMaxStrokeWidth, and each
// odd cap value as a valid cap.
TEST(VectorRecord, LoadingLimitsTheStrokeWidthAndMendsTheCaps) {
  Bytes b(true);
  identity(b);
  edit(b);
  graphics(b, {.startCap = 0x12, .endCap = 7, .width = 800.0});
  Object o;
  test::reading(record(b), true, [&](CBinFileArchiver* a) { ASSERT_EQ(o->LoadTagObj_COM(a), S_OK); });
  double width = 0;
  _EVectorLineCap start{}, end{};
  o->GetVectorStrokeWidth(&width);
  o->GetVectorLineCap(&start, &end);
  EXPECT_EQ(width, 500.0);
  EXPECT_EQ(start, VectorLineCap_Round);
  EXPECT_EQ(end, VectorLineCap_Flat);
}

TEST(VectorRecord, WhatANewerWriterAppendedToASectionIsSkipped) {
  Bytes b(true);
  identity(b);
  // Layout 121 with 13 unknown bytes gives a length of 27 + 10 + 13 = 50. The reader has to move
  // on by that length; going by the fields it knows, it would look for the graphics section 13
  // bytes too early.
  edit(b, {{9}, 2, 0, 55}, 121, 20, 13);
  graphics(b, {.points = 1}, 30, 5);
  Object o;
  test::reading(record(b), true, [&](CBinFileArchiver* a) { ASSERT_EQ(o->LoadTagObj_COM(a), S_OK); });
  unsigned int opacity = 0;
  o->GetOpacity(&opacity);
  EXPECT_EQ(opacity, 55u);
  double* x = nullptr;
  double* y = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(o->GetVectorPolygon(&x, &y, &n), S_OK);
  EXPECT_EQ(n, 1u);
  CoTaskMemFree(x);
  CoTaskMemFree(y);
}

Bytes withForeignSections(int count) {
  Bytes b(true);
  identity(b);
  edit(b);
  // A whole section of an unknown id: 8 bytes of header and 4 of content, hence the length 12.
  for (int i = 0; i < count; ++i) b.u16(120).u16(77).u32(12).u32(0xAB);
  graphics(b, {.width = 3.0});
  return b;
}

TEST(VectorRecord, NinetyNineForeignSectionsArePassedAndAHundredthIsRefused) {
  Object o;
  const QByteArray ok = record(withForeignSections(99));
  EXPECT_EQ(test::loadError(*o.obj, ok, true), 0);
  double width = 0;
  o->GetVectorStrokeWidth(&width);
  // The default width is 1.0, so 3.0 shows that the graphics section behind the foreign ones was
  // really read.
  EXPECT_EQ(width, 3.0);
  Object refused;
  EXPECT_EQ(test::loadError(*refused.obj, record(withForeignSections(100)), true), err::SectionMissing);
}

TEST(VectorRecord, CountsTheSectionCannotHoldAreRefusedBeforeAnythingIsAllocated) {
  struct Case {
    const char* name;
    GraphicsFields fields;
    std::uint16_t id;
  };
  // Some counts look harmless in 32-bit arithmetic: 0x20000000 points of 8 bytes come to exactly
  // 2^32, which wraps to 0. The sizes have to be worked out in a wider type or checked by
  // division.
  const Case cases[] = {
      {"all points", {.pointCount = 0xFFFFFFFFu}, 30}, {"points whose size wraps", {.pointCount = 0x20000000u}, 30},
      {"fill models", {.fillCount = 0x80000000u}, 30}, {"dashes", {.dashCount = 0x7FFFFFFF}, 30},
      {"reserved values", {.reserved = 0}, 30},        {"points of an older record", {.pointCount = 0xFFFFFFFFu}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b(true);
    identity(b);
    edit(b);
    if (std::string(c.name) == "reserved values") {
      Bytes g(true);
      graphics(g);
      QByteArray bytes = g.data();
      const std::int32_t huge = 0x40000000;
      // The reserved count is the four bytes before the section's last byte. It is patched in
      // place because graphics() would write as many values as the count says.
      std::memcpy(bytes.data() + bytes.size() - 5, &huge, 4);
      b.raw(bytes);
    } else {
      // With id 0 there is no section length to check against, yet the count must still be
      // refused.
      graphics(b, c.fields, c.id);
    }
    Object o;
    EXPECT_EQ(test::loadError(*o.obj, record(b), true), err::SectionMissing);
  }
}

TEST(VectorRecord, StrokeModelsTheEditSectionCannotHoldAreRefused) {
  Bytes b(true);
  identity(b);
  // 0x19999999 models of 10 bytes take 4294967290 bytes; with the fixed 27 the sum passes 2^32 and
  // wraps to 21, which would seem to fit the stated length of 27.
  b.u16(120).u16(20).u32(27).u16(0).u32(0x19999999).u32(0x19999999).u32(0).v(std::uint8_t{0}).u32(100);
  graphics(b);
  Object o;
  EXPECT_EQ(test::loadError(*o.obj, record(b), true), err::SectionMissing);
}

// 16 + 4 + 4 + 8 + 16 = 48 bytes, with no tag head in front and no edit or graphics section
// behind.
TEST(VectorRecord, TheVersionThreeFormIsFortyEightBytes) {
  Object o;
  std::uint64_t bytes = 0;
  ASSERT_EQ(o->GetDeepSavedBytes_COM(&bytes, VersionToSave_3_00), S_OK);
  EXPECT_EQ(bytes, 48u);
  const QByteArray written = test::written(true, [&](CBinFileArchiver* a) { o->SaveAsTagObj_3_00(a); });
  Bytes expected(true);
  clsid(expected);
  expected.u32(100).u32(1).u64(0).zeros(16);
  EXPECT_EQ(written, expected.data());
}

TEST(VectorRecord, TheClassFieldsBehindTheSectionsAreWrittenBackAsStored) {
  Bytes b = emptyBody();
  b.raw(QByteArray("class's own fields", 18));
  Object o;
  // Version 99 differs from the class's 100, so the test also shows that saving keeps the loaded
  // version along with the 18 trailing bytes.
  test::reading(record(b, 99), true, [&](CBinFileArchiver* a) { ASSERT_EQ(o->LoadTagObj_COM(a), S_OK); });
  EXPECT_EQ(saved(o.obj), record(b, 99));
}

TEST(VectorRecord, ASecondFinalDestroyReleasesNothing) {
  auto* obj = new CVectorObject(kTestClass);
  // This reference keeps the object alive past the first FinalDestroy. A second release would take
  // the count from 1 to 0 and leave keep dangling.
  ComPtr<IVectorObj> keep(obj);
  EXPECT_EQ(obj->FinalDestroy(), S_OK);
  EXPECT_EQ(obj->FinalDestroy(), S_FALSE);
  EXPECT_EQ(obj->refCount(), 1u);
}

}  // namespace
}  // namespace veyra::vector
