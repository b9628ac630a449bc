// The slider's properties: clamps, the setters' side effects, what is ignored, the colour
// array and the saved set-up with its load-order effects.
#include <gtest/gtest.h>

#include <QBuffer>
#include <climits>

#include "framework/interfaces/glidery_ctrl.h"
#include "glidery_fixture.h"
#include "platform/memory.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::controls::slider {
namespace glidery_props_test {
namespace {

// Calls the setters, getters and the save and load pair straight on controls that are never shown,
// and reads the outcome back through the getters or the property struct. Where a test depends on
// painting having happened, it grabs the control. The saved set-up is a row of four-byte fields,
// so the later tests cut it short or replace one field by its offset. Loading goes through the
// setters in the order of the fields, which is why some saved values have no effect.
int value(IGlideryCtrl& s) {
  int v = 0;
  EXPECT_EQ(s.get_Value(&v), S_OK);
  return v;
}

// The clamp works between the smaller and the larger end, whichever is called the minimum: in
// 100..0 a 150 becomes 100 and a -5 becomes 0. When both ends are 7 nothing but 7 can result.
TEST(GlideryProps, ValueIsClampedIntoTheRangeEitherWayItRuns) {
  struct Case {
    int minimum, maximum, put, expected;
  } cases[] = {{0, 100, 150, 100},
               {0, 100, -5, 0},
               {100, 0, 150, 100},
               {100, 0, -5, 0},
               {INT_MIN, INT_MAX, INT_MIN, INT_MIN},
               {INT_MAX, INT_MIN, INT_MAX, INT_MAX},
               {7, 7, INT_MIN, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " put " << c.put);
    CGlideryCtrl s;
    s.put_MaxRange(c.maximum);
    s.put_MinRange(c.minimum);
    ASSERT_EQ(s.put_Value(c.put), S_OK);
    EXPECT_EQ(value(s), c.expected);
  }
}

TEST(GlideryProps, RangeSettersPullTheValueInAndMarkItsTextStale) {
  CGlideryCtrl s;
  s.put_Value(20);
  s.grab();  // a paint clears the stale mark
  ASSERT_FALSE(s.valueTextStale());
  EXPECT_EQ(s.put_MinRange(50), S_OK);
  EXPECT_EQ(value(s), 50);
  EXPECT_TRUE(s.valueTextStale());
  s.grab();
  // Putting the minimum it already has is no change, so the text is not marked again.
  EXPECT_EQ(s.put_MinRange(50), S_OK);
  EXPECT_FALSE(s.valueTextStale());
}

TEST(GlideryProps, SubRangeAndVerticalDependOnTheDoubleSlider) {
  CGlideryCtrl s;
  int v = 0;
  s.put_SubValue(30);
  s.get_SubValue(&v);
  EXPECT_EQ(v, 100) << "a single slider reads 100";
  s.put_SubMinRange(40);
  s.get_SubMinRange(&v);
  EXPECT_EQ(v, 0) << "ignored while single";
  // The order matters: the flag is set while the slider is still single, since a double slider
  // ignores the setter.
  s.put_VSlider(true);
  s.put_DoubleSlider(true);
  bool b = false;
  s.get_VSlider(&b);
  EXPECT_TRUE(b) << "DoubleSlider leaves an existing vertical flag";
  s.put_VSlider(false);
  s.get_VSlider(&b);
  EXPECT_TRUE(b) << "VSlider is ignored on a double slider";
  s.put_SubMinRange(40);
  s.get_SubValue(&v);
  EXPECT_EQ(v, 40);
}

TEST(GlideryProps, DescriptionTextsOfTheSameWordsChangeNothing) {
  CGlideryCtrl s;
  s.SetDescriptionText({}, {}, 10, 10);
  EXPECT_EQ(s.props().descriptions, Descriptions::None) << "two null texts equal the stored empty ones";
  s.SetDescriptionText("soft", "hard", 30, 40);
  s.SetDescriptionColor(1, 2);
  // Only the widths are new here. The call is ignored as a whole, so the width stays 30 and the
  // descriptions stay in colour mode.
  s.SetDescriptionText("soft", "hard", 70, 80);
  EXPECT_EQ(s.props().descriptions, Descriptions::Colours);
  EXPECT_EQ(s.props().leftTextWidth, 30);
  QString t;
  s.GetDescriptionRText(&t);
  EXPECT_EQ(t, "hard");
}

TEST(GlideryProps, StyleAndTypeResetTheColoursAndThreeDIgnoresNewOnes) {
  CGlideryCtrl s;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  s.put_SliderStyle(SliderStyle_3D);
  // Ignored in 3D, where the colour stays the system's button face.
  s.put_SliderColor(0x123456);
  COLORREF c = 0;
  s.get_SliderColor(&c);
  EXPECT_EQ(c, face);
  s.put_SliderStyle(SliderStyle_Simple);
  s.get_SliderColor(&c);
  EXPECT_EQ(c, 0u);
  s.get_SliderBGColor(&c);
  EXPECT_EQ(c, 0u);
  // The colour type brings its own style and line height along, undoing the simple style set
  // above.
  s.put_SliderType(SliderType_Color);
  EXPECT_EQ(s.props().style, SliderStyle_3D);
  EXPECT_EQ(s.props().lineHeight, 10);
  s.put_SliderType(SliderType_Normal);
  EXPECT_EQ(s.props().lineHeight, 5);
}

TEST(GlideryProps, ColourArrayIsCopiedAndANullBufferWithACountIsRefused) {
  CGlideryCtrl s;
  // Starting values that cannot be mistaken for a result, so the checks show that an empty array
  // still writes both outputs. The made-up address is never read through.
  unsigned short n = 9;
  COLORREF* out = reinterpret_cast<COLORREF*>(1);
  ASSERT_EQ(s.GetColorArray(&n, &out), S_OK);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(out, nullptr);
  const COLORREF colours[] = {1, 2, 3};
  ASSERT_EQ(s.SetColorArray(3, colours, 12), S_OK);
  EXPECT_EQ(s.SetColorArray(5, nullptr, 8), E_POINTER);
  ASSERT_EQ(s.GetColorArray(&n, &out), S_OK);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(out[2], 3u);
  EXPECT_EQ(s.props().lineHeight, 12) << "the refused call kept the line height too";
  // The getter hands out a copy that the caller owns and must free with the COM allocator.
  CoTaskMemFree(out);
}

TEST(GlideryProps, GettersRefuseANullOutParameter) {
  CGlideryCtrl s;
  EXPECT_EQ(s.get_Value(nullptr), E_FAIL);
  int n = 0;
  EXPECT_EQ(s.GetError(&n), S_OK);
  EXPECT_EQ(n, CVeyraException::NullPointer);
}

QByteArray saved(CGlideryCtrl& s) {
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  QDataStream out(&b);
  EXPECT_EQ(s.saveProperties(out), S_OK);
  return bytes;
}

HRESULT load(CGlideryCtrl& s, const QByteArray& bytes) {
  QDataStream in(bytes);
  return s.loadProperties(in);
}

TEST(GlideryProps, SavedSetUpRoundTripsThroughTheSetters) {
  CGlideryCtrl a;
  a.resize(120, 30);
  a.put_MaxRange(500);
  a.put_Value(321);
  a.put_EnableFocus(true);
  a.put_CtrlFocus(true);
  a.put_DoubleSlider(true);
  a.put_SubMaxRange(200);
  a.put_SubValue(44);
  a.put_SendAlwaysValueChangedEvent(false);
  const QByteArray bytes = saved(a);
  // 19 fields of four bytes, 76 in all. The first two are the size, 120 = 0x78 and 30 = 0x1e.
  // QDataStream writes big-endian unless told otherwise, so the control has to set the byte order
  // itself.
  ASSERT_EQ(bytes.size(), 4 * 19);
  EXPECT_EQ(bytes.left(8), QByteArray::fromHex("780000001e000000")) << "the extent, little-endian";
  CGlideryCtrl b;
  ASSERT_EQ(load(b, bytes), S_OK);
  EXPECT_EQ(b.size(), QSize(120, 30));
  EXPECT_EQ(saved(b), bytes);
  EXPECT_EQ(value(b), 321);
  EXPECT_TRUE(b.props().ctrlFocus);
}

TEST(GlideryProps, LoadOrderEffectsStay) {
  CGlideryCtrl single;
  const QByteArray singleBytes = saved(single);
  // Field 14 starts at byte 56; 0x64 is 100, the sub-value a single slider reports.
  EXPECT_EQ(singleBytes.mid(4 * 14, 4), QByteArray::fromHex("64000000")) << "a single slider saves 100";

  CGlideryCtrl a;
  a.put_DoubleSlider(true);
  QByteArray bytes = saved(a);
  // The vertical flag is the last field, at byte 72, so the double flag has taken effect by the
  // time it is applied.
  bytes.replace(4 * 18, 4, QByteArray::fromHex("01000000"));  // VSlider true
  CGlideryCtrl b;
  ASSERT_EQ(load(b, bytes), S_OK);
  EXPECT_FALSE(b.props().vertical) << "VSlider after a loaded DoubleSlider true is ignored";
}

TEST(GlideryProps, ATruncatedSetUpFailsWithARecordAndChangesNothing) {
  CGlideryCtrl a;
  a.put_Value(5);
  CGlideryCtrl b;
  b.put_Value(77);
  // 30 bytes hold seven whole fields and half of the eighth. The 77 survives because no value is
  // applied from a stream that ends early.
  EXPECT_EQ(load(b, saved(a).left(30)), E_FAIL);
  int v = 0;
  b.get_Value(&v);
  EXPECT_EQ(v, 77);
  _QVComError record;
  ASSERT_EQ(b.GetAllInfo(&record), S_OK);
  EXPECT_TRUE(record.bstrLangIndependant.contains("end early"));
}

TEST(GlideryProps, CreatedByClassIdAndProgId) {
  QWidget parent;
  IGlideryCtrl* s = nullptr;
  // The parent widget owns the new control and deletes it, so the test does not release the
  // pointer.
  ASSERT_EQ(createControl(CLSID_GlideryCtrl, &parent, iid_of<IGlideryCtrl>(), reinterpret_cast<void**>(&s)), S_OK);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(static_cast<CGlideryCtrl*>(s)->parentWidget(), &parent);
  EXPECT_EQ(controlClsidFromProgId("Glidery.GlideryCtrl.1"), CLSID_GlideryCtrl);
  EXPECT_EQ(controlClsidFromProgId("Glidery.GlideryCtrl"), CLSID_GlideryCtrl);
}

}  // namespace
}  // namespace glidery_props_test
}  // namespace veyra::controls::slider
