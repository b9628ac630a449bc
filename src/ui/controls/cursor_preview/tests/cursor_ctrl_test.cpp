// The cursor preview offscreen: sizes fitted into 50 pixels, grey pixels that are 255 minus
// the creator's model for the fitted cursor, where the preview stands in the control, and a
// creator that fails.
#include <gtest/gtest.h>

#include <QTest>

#include "framework/interfaces/cursor_creator.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "testsupport/cursor_oracle.h"
#include "testsupport/error_record.h"
#include "ui/controls/cursor_preview/cursor_ctrl.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::controls::cursor_preview {
namespace cursor_ctrl_test {
namespace {

// Checks the preview at three levels: the fitted sizes alone, the grey picture against a separate
// model of the creator, and the pixels the control leaves in its host. Host gives the control a
// coloured surround, so places it does not paint can be told from white ones. The last test puts a
// failing creator in the class table for one call and restores the real one before it checks
// anything.
constexpr int kCreatorFailure = 6;

constexpr QRgb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

struct Host {
  QWidget host;
  // The host widget is the Qt parent and deletes the control, so nothing here has to.
  CCursorCtrl* c = new CCursorCtrl(&host);

  explicit Host(QSize size = {100, 60}) {
    QPalette ground = host.palette();
    // Green differs from the white, black and greys the control paints, so a green pixel means
    // that it painted nothing there.
    ground.setColor(QPalette::Window, QColor(0, 128, 0));
    host.setPalette(ground);
    // Leaves a margin of 10 pixels of host on every side of the control.
    host.resize(size + QSize(20, 20));
    c->setGeometry(QRect(QPoint(10, 10), size));
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
  }
  // The control's place in a picture of the host, so what it leaves unpainted shows.
  QImage image() { return host.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(c->geometry()); }
};

TEST(CursorCtrl, FitsTheCursorIntoFiftyPixels) {
  struct Case {
    int w, h, centre;
    PreviewSize want;
  };
  // Sizes are cut, not rounded: 30 x 120 with centre 40 has the factor 50 / 120, so 12.5 becomes
  // 12 and 16.7 becomes 16. In the 1 x 200 case the height is still 50 although the width is cut
  // to 0, while a side of 0 or less at the start gives zeros throughout.
  for (const Case& k : std::vector<Case>{{200, 100, 40, {50, 25, 10}},
                                         {30, 120, 40, {12, 50, 16}},
                                         {20, 20, 7, {20, 20, 7}},
                                         {50, 50, 50, {50, 50, 50}},
                                         {1, 200, 0, {0, 50, 0}},
                                         {0, 20, 5, {}},
                                         {20, -3, 5, {}}}) {
    const PreviewSize got = fitPreview(k.w, k.h, k.centre);
    EXPECT_EQ(got, k.want) << k.w << "x" << k.h << " gives " << got.width << "x" << got.height << " centre "
                           << got.centreSize;
  }
}

TEST(CursorCtrl, ItsPixelsAre255MinusTheCreatorsDensities) {
  struct Case {
    int w, h, centre, border, core;
    _ESoftType soft;
    _EBodyType body;
  };
  // The cases cover four soft types, both body types, densities rising and falling towards the
  // centre, and cursors with and without scaling.
  for (const Case& k : std::vector<Case>{{200, 100, 40, 0, 255, SoftType_Linear, BodyType_Ellipse},
                                         {200, 100, 40, 30, 200, SoftType_SoftCurve, BodyType_Ellipse},
                                         {30, 120, 12, 0, 255, SoftType_Cosinus, BodyType_Box},
                                         {20, 20, 0, 200, 50, SoftType_Sphere, BodyType_Ellipse}}) {
    Host h;
    ASSERT_EQ(h.c->SetCursor(k.w, k.h, k.centre, k.soft, k.border, k.core, k.body), S_OK);
    // The creator is asked for the fitted cursor, so the model must be given the fitted sizes too.
    // 30 x 120 with centre 12 is compared as 12 x 50 with centre 5.
    const PreviewSize s = fitPreview(k.w, k.h, k.centre);
    const QImage& im = h.c->preview();
    ASSERT_EQ(im.size(), QSize(s.width, s.height));
    // The model takes the centre density before the border density, the reverse of SetCursor. The
    // closing 1 is the same value that buildPreview passes after the body type.
    const paintcursors::oracle::Case model{unsigned(s.width),
                                           unsigned(s.height),
                                           unsigned(s.centreSize),
                                           unsigned(k.core),
                                           unsigned(k.border),
                                           int(k.soft),
                                           int(k.body),
                                           1};
    for (int x = 0; x < s.width; ++x)
      for (int y = 0; y < s.height; ++y) {
        const int grey = 255 - int(paintcursors::oracle::expectedPixel(model, x, y));
        // Stops at the first wrong pixel, so that one fault does not print a message for each
        // pixel.
        ASSERT_EQ(im.pixel(x, y), qRgb(grey, grey, grey)) << k.w << "x" << k.h << " at " << x << "," << y;
      }
  }
}

TEST(CursorCtrl, DrawsNothingBeforeTheFirstCursorThenThePreviewCentredInASunkenEdge) {
  ComPtr<ICursorCtrl> made;
  QWidget parent;
  // Makes the control through the registry by its class id, as a host would, and not by its
  // constructor.
  ASSERT_EQ(createControl(CLSID_CursorCtrl, &parent, iid_of<ICursorCtrl>(), (void**)&made), S_OK);
  ASSERT_EQ(controlClsidFromProgId("Pointrel.CursorCtrl.1"), CLSID_CursorCtrl);

  Host h;
  // Neither the middle nor the corner is painted before the first cursor, not even with white or
  // an edge.
  EXPECT_EQ(h.image().pixel(50, 30), qRgb(0, 128, 0));
  EXPECT_EQ(h.image().pixel(0, 0), qRgb(0, 128, 0));
  // A box at full density on both sides: a black 25 x 25 square.
  ASSERT_EQ(h.c->SetCursor(25, 25, 0, SoftType_Linear, 255, 255, BodyType_Box), S_OK);
  const QImage im = h.image();
  // The offset is 100 / 2 - 25 / 2 = 50 - 12 = 38 across and 30 - 12 = 18 down. The square
  // therefore covers 38 to 62 and 18 to 42, and these are its first and last pixels.
  EXPECT_EQ(im.pixel(38, 18), kBlack);
  EXPECT_EQ(im.pixel(62, 42), kBlack);
  // The first four points lie one pixel outside those two corners and pin the square's size and
  // place. The fifth is plain ground.
  for (QPoint white : {QPoint(37, 18), QPoint(38, 17), QPoint(63, 42), QPoint(62, 43), QPoint(10, 30)})
    EXPECT_EQ(im.pixel(white), kWhite) << white.x() << "," << white.y();
  // A sunken edge is dark at the left and light at the right.
  EXPECT_EQ(im.pixel(0, 30), qcolor(GetSysColor(COLOR_BTNSHADOW)).rgb());
  EXPECT_EQ(im.pixel(99, 30), kWhite);
}

TEST(CursorCtrl, ASideOfZeroOrLessGivesAnEmptyPreview) {
  Host h;
  ASSERT_EQ(h.c->SetCursor(25, 25, 0, SoftType_Linear, 255, 255, BodyType_Box), S_OK);
  // Follows a valid cursor on purpose: the empty preview has to replace the black square and not
  // leave it standing.
  ASSERT_EQ(h.c->SetCursor(0, 25, 0, SoftType_Linear, 255, 255, BodyType_Box), S_OK);
  EXPECT_TRUE(h.c->preview().isNull());
  const QImage im = h.image();
  // This point was black inside the square before. White and the edge are still drawn, since the
  // control has had its first cursor.
  EXPECT_EQ(im.pixel(50, 30), kWhite);
  EXPECT_EQ(im.pixel(0, 30), qcolor(GetSysColor(COLOR_BTNSHADOW)).rgb());
}

// A creator whose lines always fail, as the real one does for a depth it has no pixels for.
class CFailingCreator : public ComObject<CFailingCreator, ICursorCreator, CQVErrorImpl> {
 public:
  HRESULT CreateCursorLines(unsigned, unsigned, unsigned, unsigned, unsigned, _ESoftType, _EBodyType, int,
                            IQueryLine**) override {
    // The error record is left before the failure is returned, so that the caller has something to
    // pick up.
    AddError(kCreatorFailure, __LINE__, "failing_creator.cpp");
    return E_FAIL;
  }
  HRESULT FillCursorLines(unsigned, unsigned, unsigned, unsigned, unsigned, _ESoftType, _EBodyType, int,
                          IQueryLine*) override {
    return E_NOTIMPL;
  }
  HRESULT CreateCursorArea(unsigned, unsigned, unsigned, unsigned, unsigned, _ESoftType, _EBodyType, int,
                           IArea**) override {
    return E_NOTIMPL;
  }
  HRESULT FillCursorArea(unsigned, unsigned, unsigned, unsigned, unsigned, _ESoftType, _EBodyType, int,
                         IArea*) override {
    return E_NOTIMPL;
  }
};

TEST(CursorCtrl, AFailingCreatorFailsWithItsRecordAndKeepsThePreview) {
  Host h;
  ASSERT_EQ(h.c->SetCursor(25, 25, 0, SoftType_Linear, 255, 255, BodyType_Box), S_OK);
  // Keeps a copy of the real entry, needed both as the pattern for the failing one and for putting
  // it back.
  const std::optional<ClassInfo> real = ClassTable::instance().find(CLSID_CursorCreator);
  ASSERT_TRUE(real);
  ClassInfo failing = *real;
  // Only the create function differs. The class id stays the same, so the control's own lookup
  // finds the failing creator.
  failing.create = [](REFIID riid, void** ppv) { return createComObject<CFailingCreator>(riid, ppv); };
  ClassTable::instance().registerClass(failing);
  const HRESULT hr = h.c->SetCursor(10, 10, 0, SoftType_Linear, 0, 255, BodyType_Ellipse);
  // Put back before any check, so a failed expectation cannot leave the failing creator to later
  // tests.
  ClassTable::instance().registerClass(*real);
  EXPECT_EQ(hr, E_FAIL);
  // The number is the one the creator recorded, so its record has travelled through the control to
  // the control's caller.
  EXPECT_EQ(test::errorNumber(static_cast<ICursorCtrl*>(h.c)), 6)
      << test::errorText(static_cast<ICursorCtrl*>(h.c)).toStdString();
  // The refused cursor was 10 x 10, so a size of 25 x 25 shows that the earlier picture survived.
  EXPECT_EQ(h.c->preview().size(), QSize(25, 25));
}

}  // namespace
}  // namespace cursor_ctrl_test
}  // namespace veyra::controls::cursor_preview
