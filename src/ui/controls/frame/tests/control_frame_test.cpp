// The frame every control stands on: creation by class id, events in connection order, and
// lines and edges as GDI draws them.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <stdexcept>

#include "funclib/pixel_maths/colorref.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_event.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::controls {
namespace control_frame_test {
namespace {

TEST(ControlFrame, AClassNotEnteredAnswersClassNotRegistered) {
  QWidget parent;
  // Starts non-null, so the check below shows that a failed creation clears it.
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(createControl(GUID::parse("{00000000-0000-0000-0000-0000000000A1}"), &parent, iid_of<IUnknown>(), &p),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(p, nullptr);
  // The null class id is not registered either, so this also fixes the order: the null ppv is
  // answered first.
  EXPECT_EQ(createControl(GUID{}, &parent, iid_of<IUnknown>(), nullptr), E_POINTER);
  EXPECT_FALSE(registerControl({GUID{}, "X.Y.1", "X.Y", nullptr}));
}

TEST(ControlFrame, HandlersRunInConnectionOrderAndAFailingOneStopsNoOther) {
  ControlEvent<int> event;
  std::vector<int> calls;
  event.connect([&](int v) { calls.push_back(v); });
  const int second = event.connect([&](int v) { calls.push_back(v * 10); });
  // Throws between two working handlers; the 200 expected below comes from the one connected after
  // it.
  event.connect([&](int) { throw std::runtime_error("host failed"); });
  event.connect([&](int v) { calls.push_back(v * 100); });
  event.fire(2);
  EXPECT_EQ(calls, (std::vector<int>{2, 20, 200}));
  // The number that connect returned picks the handler, and the remaining ones keep their order.
  event.disconnect(second);
  calls.clear();
  event.fire(3);
  EXPECT_EQ(calls, (std::vector<int>{3, 300}));
}

// Magenta is none of the colours drawn in these tests, so an untouched pixel can be told from a
// painted one.
QImage canvas() {
  QImage image(12, 8, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  return image;
}

TEST(ControlFrame, LinesLeaveOutTheirLastPixel) {
  QImage image = canvas();
  {
    // The painter ends with this block, before the pixels are read.
    QPainter p(&image);
    p.setPen(controlPen(0));
    gdiLine(p, 1, 1, 5, 1);  // horizontal
    gdiLine(p, 1, 3, 1, 6);  // vertical
    gdiLine(p, 6, 2, 9, 5);  // diagonal
  }
  const QRgb black = qRgb(0, 0, 0);
  EXPECT_EQ(image.pixel(4, 1), black);
  EXPECT_NE(image.pixel(5, 1), black);
  EXPECT_EQ(image.pixel(1, 5), black);
  EXPECT_NE(image.pixel(1, 6), black);
  // From (6,2) the diagonal covers (7,3) and (8,4); its end point (9,5) stays magenta.
  EXPECT_EQ(image.pixel(8, 4), black);
  EXPECT_NE(image.pixel(9, 5), black);
}

TEST(ControlFrame, EdgesDrawTheirTwoRingsInTheSystemColours) {
  struct Case {
    EdgeKind edge;
    int outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
  } cases[] = {{EDGE_SUNKEN, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
               {EDGE_RAISED, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    QImage image = canvas();
    {
      QPainter p(&image);
      // Right and bottom are exclusive: on 12 by 8 the outer ring lies in column 11 and row 7, the
      // inner one in column 10 and row 6.
      drawEdge(p, {0, 0, 12, 8}, c.edge);
    }
    // GetSysColor answers a COLORREF, whose red and blue are swapped against QRgb, hence the
    // conversion.
    auto is = [&](int x, int y, int index) {
      EXPECT_EQ(image.pixel(x, y), RgbFromColorRef(GetSysColor(index))) << x << "," << y;
    };
    is(5, 0, c.outerTopLeft);
    is(0, 4, c.outerTopLeft);
    is(5, 7, c.outerBottomRight);
    is(11, 4, c.outerBottomRight);
    is(5, 1, c.innerTopLeft);
    is(5, 6, c.innerBottomRight);
    is(10, 4, c.innerBottomRight);
    EXPECT_EQ(image.pixel(5, 3), qRgb(255, 0, 255)) << "the inside stays";
  }
}

}  // namespace
}  // namespace control_frame_test
}  // namespace veyra::controls
