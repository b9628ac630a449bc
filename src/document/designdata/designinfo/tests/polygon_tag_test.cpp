// The polygon and auto-cut tags: their bodies in both byte orders with a real coordinate
// polygon, the empty 32-bit form, and the polygon a load gives.
#include <gtest/gtest.h>

#include "design_info_fixture.h"
#include "framework/interfaces/auto_cut_tag.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/polygon_tag.h"
#include "platform/class_table.h"
#include "platform/memory.h"

using namespace designdata_test;

namespace {

// One resolution serves both axes. Empty vectors are allowed and give a polygon without points
// that still has its rounding and resolution.
ComPtr<ICoordPolygon> polygon(std::vector<double> x, std::vector<double> y, _ERoundMode round, double res) {
  ComPtr<ICoordPolygon> p = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  EXPECT_TRUE(p);
  EXPECT_EQ(p->SetPointBuffersMM(x.data(), y.data(), unsigned(x.size()), round, res, res), S_OK);
  return p;
}

// The returned buffer belongs to the caller and is freed after copying. For an empty polygon n is
// 0 and the range is empty.
std::vector<double> coords(ICoordPolygon* p, bool wantX) {
  unsigned int n = 0;
  double* raw = nullptr;
  EXPECT_EQ(wantX ? p->GetPointBufferMMX(&n, &raw) : p->GetPointBufferMMY(&n, &raw), S_OK);
  std::vector<double> v(raw, raw + n);
  CoTaskMemFree(raw);
  return v;
}

}  // namespace

TEST(PolygonTag, APolygonIsStoredWithItsModeRoundingAndResolutions) {
  const std::vector<double> x{0.0, 12.5, 12.5, 0.0}, y{0.0, 0.0, 7.25, 7.25};
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    ComPtr<IPolygonTag> t = createInstance<IPolygonTag>(CLSID_PolygonTag);
    ASSERT_TRUE(t);
    t->SetPolygon(polygon(x, y, RoundMode_None, 11.811).Get());
    t->SetPolyHdlMode(PolyHdlMode_Rect);
    Bytes body(intel);
    // The handling mode (1 for a rectangle), the number of points and the round mode come first,
    // then the resolutions in x and y. All x values follow before all y values, so the size is 3 *
    // 4 + 2 * 8 + 8 * 8 = 92 bytes.
    body.v(1).v(4).v(0).f64(11.811).f64(11.811);
    for (double v : x) body.f64(v);
    for (double v : y) body.f64(v);
    EXPECT_EQ(body.size(), 92);
    const QByteArray expected = Bytes(intel).head(17884, 0, 100, 92).raw(body.data()).data();
    EXPECT_EQ(savedTag(t.Get(), intel), expected);

    ComPtr<IPolygonTag> back = createInstance<IPolygonTag>(CLSID_PolygonTag);
    // The object already holds another polygon, so the load has to replace it. A reference is kept
    // here so that its address cannot be used again for the new one, which the comparison of
    // pointers needs.
    ComPtr<ICoordPolygon> before = polygon({1}, {1}, RoundMode_None, 1);
    back->SetPolygon(before.Get());
    ASSERT_EQ(loadTag(back.Get(), expected, intel), 0);
    ComPtr<ICoordPolygon> loaded;
    ASSERT_EQ(back->GetPolygon(loaded.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded.Get(), before.Get());  // a load always makes a new polygon
    EXPECT_EQ(coords(loaded.Get(), true), x);
    EXPECT_EQ(coords(loaded.Get(), false), y);
    // Starts with a different mode so that the expected one must come from the tag.
    _EPolyHdlMode mode = PolyHdlMode_Polygon;
    back->GetPolyHdlMode(&mode);
    EXPECT_EQ(mode, PolyHdlMode_Rect);
  }
}

TEST(PolygonTag, AnEmptyPolygonKeepsItsRoundingAndResolution) {
  ComPtr<IPolygonTag> t = createInstance<IPolygonTag>(CLSID_PolygonTag);
  t->SetPolygon(polygon({}, {}, RoundMode_CenterFP, 4.0).Get());
  const QByteArray bytes = savedTag(t.Get(), true);
  // The wide header takes 14 bytes. The body has three 4-byte numbers and two doubles, 28 bytes,
  // and no coordinates.
  EXPECT_EQ(bytes.size(), 14 + 28);
  ComPtr<IPolygonTag> back = createInstance<IPolygonTag>(CLSID_PolygonTag);
  ASSERT_EQ(loadTag(back.Get(), bytes, true), 0);
  ComPtr<ICoordPolygon> p;
  back->GetPolygon(p.ReleaseAndGetAddressOf());
  // The start values differ from the expected ones, so a getter that writes nothing is noticed.
  int n = -1;
  _ERoundMode round = RoundMode_None;
  double res = 0;
  p->GetNrOfPoints(&n);
  p->GetRoundMode(&round);
  p->GetResX(&res);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(round, RoundMode_CenterFP);
  EXPECT_DOUBLE_EQ(res, 4.0);
}

TEST(PolygonTag, BadTagsAndMissingPolygonsAreRefused) {
  ComPtr<IPolygonTag> t = createInstance<IPolygonTag>(CLSID_PolygonTag);
  EXPECT_EQ(t->CopyTo(t.Get()), E_NOTIMPL);
  ComPtr<ITagObject> tag;
  queryInterface(t.Get(), &tag);
  // Starts as S_OK so that the failure below can only come from the save inside the lambda. No
  // polygon has been set on the tag at this point.
  HRESULT hr = S_OK;
  written(true, [&](CBinFileArchiver* a) { hr = tag->SaveTagObj_COM(a, VersionToSave_Current); });
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_EQ(lastError(t.Get()), 7);

  Bytes many(true);
  // 1000 points need 16000 bytes of coordinates, but 32 follow. The count has to be refused
  // against the length of the record.
  many.v(0).v(1000).v(0).f64(1).f64(1).zeros(32);
  EXPECT_EQ(loadTag(t.Get(), Bytes(true).head(17884, 0, 100, many.size()).raw(many.data()).data(), true), 4311);
  ComPtr<IFinalDestroy> fd;
  // A polygon tag offers no IFinalDestroy, so its life ends with its last reference.
  EXPECT_EQ(queryInterface(t.Get(), &fd), E_NOINTERFACE);
}

TEST(AutoCutTag, LengthsAreStoredInTheWideFormOnly) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    ComPtr<IAutoCutTag> t = createInstance<IAutoCutTag>(CLSID_AutoCutTag);
    ASSERT_TRUE(t);
    t->SetWidthmm(640.0);
    // A negative length is stored and read back as it is, without a range check or a change of
    // sign.
    t->SetHeightmm(-12.5);
    t->SetDropmm(320.25);
    Bytes body(intel);
    // Width, height and drop are three doubles, 24 bytes, in this order.
    body.f64(640.0).f64(-12.5).f64(320.25);
    const QByteArray wide = Bytes(intel).head(17384, 0, 100, 24).raw(body.data()).data();
    EXPECT_EQ(savedTag(t.Get(), intel), wide);
    EXPECT_EQ(savedTag(t.Get(), intel, VersionToSave_3_00), wide);
    // The narrow form is a bare header with its own tag number and a length of 0, so the three
    // lengths are lost when it is saved.
    const QByteArray narrow = Bytes(intel).head(1000, 0, 100, 0).data();
    EXPECT_EQ(savedTag(t.Get(), intel, VersionToSave_Current, 0), narrow);

    ComPtr<IAutoCutTag> back = createInstance<IAutoCutTag>(CLSID_AutoCutTag);
    // A marker value, neither the default nor the saved drop, to show that the empty form does not
    // reset the object.
    back->SetDropmm(5.0);
    ASSERT_EQ(loadTag(back.Get(), narrow, intel), 0);
    double v = 0;
    back->GetDropmm(&v);
    EXPECT_EQ(v, 5.0);  // the empty form leaves the object as it was
    // Loaded into the same object, so the wide form has to replace the marker.
    ASSERT_EQ(loadTag(back.Get(), wide, intel), 0);
    back->GetHeightmm(&v);
    EXPECT_EQ(v, -12.5);
    back->GetDropmm(&v);
    EXPECT_EQ(v, 320.25);
  }
}
