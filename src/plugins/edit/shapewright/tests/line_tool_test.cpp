// The line tool without the program: its values and setters, the object handler's outline
// taken into its page, the page's fields calling the setters, and its stored fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>

#include "framework/interfaces/object_handler.h"
#include "framework/interfaces/pixmap.h"
#include "plugins/edit/shapewright/line/line_dlg.h"
#include "plugins/edit/shapewright/line/vector_line.h"
#include "ui/controls/tiltwick/angle_pulldown_ctrl.h"
#include "ui/fields/dimension_field.h"

namespace veyra::shapewright {
namespace {

// The object handler of line mode as far as the tool drives it: it writes down the fetches.
struct Handler : ComObject<Handler, IObjectHandler> {
  int fetches = 0, edits = 0;
  std::vector<ObjectHandlerPoint> last;
  HRESULT SetEndRenderer(IEndRenderer*, unsigned int, unsigned int, unsigned int, _EDropKind, double, double) override {
    return S_OK;
  }
  HRESULT SetEvent(_EventMSG) override { return S_OK; }
  HRESULT FetchObject(_EObjHdlMode mode, double, IObjectHandlerSink*) override {
    EXPECT_EQ(mode, ObjHdlMode_Line);
    return ++fetches, S_OK;
  }
  HRESULT SetView(IVeyraView*) override { return S_OK; }
  HRESULT ReleaseAll() override { return S_OK; }
  HRESULT AddVisualizeObjToRenderer() override { return S_OK; }
  HRESULT RemoveVisualizeObjFromRenderer() override { return S_OK; }
  HRESULT FetchObjectEx(_EObjHdlMode, double, const ObjectHandlerPoint* p, unsigned int n, double, double, double,
                        double, double, double, IObjectHandlerSink*) override {
    last.assign(p, p + n);
    return ++edits, S_OK;
  }
  HRESULT SetAngle(double, char) override { return S_OK; }
  HRESULT GetAngle(double*) override { return E_NOTIMPL; }
  HRESULT SetPolygonCorners(unsigned int) override { return E_NOTIMPL; }
  HRESULT SetObjectClosed(char) override { return E_NOTIMPL; }
  HRESULT SetStarProperties(unsigned int, unsigned int) override { return E_NOTIMPL; }
  HRESULT SetStrokeWidth(double) override { return S_OK; }
  HRESULT SelectCurve() override { return E_NOTIMPL; }
  HRESULT SelectAllPoints() override { return E_NOTIMPL; }
  HRESULT DeleteSelectedPoints() override { return E_NOTIMPL; }
  HRESULT IsPointInCurveSelected(char*) override { return E_NOTIMPL; }
  HRESULT IsCurveSelectable(char*) override { return E_NOTIMPL; }
  HRESULT ReleaseSink() override { return S_OK; }
  HRESULT SetAngleOnlyForHandler(double) override { return E_NOTIMPL; }
  HRESULT SetAddPointMode(char) override { return E_NOTIMPL; }
  HRESULT IsAddPointMode(char*) override { return E_NOTIMPL; }
  HRESULT SetFigurePoints(const unsigned int*, unsigned int) override { return E_NOTIMPL; }
  HRESULT GetFigurePoints(unsigned int**, unsigned int*) override { return E_NOTIMPL; }
};

// A line with its page and a recording handler, as DoUI leaves it, without a design.
struct Line : CVectorLine {
  ComPtr<Handler> handler = makeComObject<Handler>();
  CLineDlg* page;
  Line() : page(new CLineDlg(*this, 10, 10)) {
    setObjectHandler(handler);
    attachPage(page);
    unsigned short model = 1;
    unsigned int type = PixmapType_L08Expanded, value = 0xff;
    SetStrokeColor(1, &model, &type, &value);
  }
  using CVectorLine::objectPresent;
};

struct Owned {
  Line* line = new Line;
  ~Owned() {
    line->Destroy();
    line->FinalDestroy();
  }
  Line* operator->() const { return line; }
};

void typeInto(fields::CDimensionField* f, double shown) {
  f->editor()->setValue(shown);
  emit f->editor()->editingFinished();
}

TEST(LineTool, LengthAndAngleFollowThePointsAndTheEndFollowsThem) {
  struct Case {
    LineValues in;
    double length, angle;
  };
  for (const Case& c :
       {Case{{0, 0, 3, 4}, 5, 53.13010235415598}, Case{{2, 2, -1, 2}, 3, 180}, Case{{1, 5, 1, 2}, 3, 270},
        Case{{1, 2, 1, 5}, 3, 90}, Case{{1, 1, 1, 1}, 0, 0}, Case{{0, 0, 1, -1}, std::sqrt(2.0), 315}}) {
    LineValues v = c.in;
    LengthAndAngle(v);
    EXPECT_NEAR(v.length, c.length, 1e-12);
    EXPECT_NEAR(v.angle, c.angle, 1e-9);
  }
  Owned line;
  line->SetX2(10, true);
  EXPECT_EQ(line->values().angle, 0);
  EXPECT_EQ(line->values().length, 10);
  line->SetAngle(90, true, true);
  EXPECT_NEAR(line->values().x2, 0, 1e-12);
  EXPECT_NEAR(line->values().y2, 10, 1e-12);
  // The rebuild hands the new points to the handler, and the page shows the end.
  ASSERT_EQ(line->handler->last.size(), 2u);
  EXPECT_NEAR(line->handler->last[1].y, 10, 1e-6);
  EXPECT_NEAR(line->page->field(247)->GetMm(), 10, 1e-9);
  EXPECT_TRUE(line->objectPresent());
  // The same value again changes nothing.
  const int edits = line->handler->edits;
  line->SetX1(0, true);
  EXPECT_EQ(line->handler->edits, edits);
}

TEST(LineTool, ThePageTakesTheOutlineAndItsFieldsCallTheSetters) {
  Owned line;
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  const ObjectHandlerPoint points[2] = {{2, 3}, {14.5f, 3}};
  ASSERT_EQ(line->OnObjectReady(identity, points, 2), S_OK);
  EXPECT_EQ(line->values(), (LineValues{2, 3, 14.5, 3, 12.5, 0}));
  EXPECT_NEAR(line->page->field(205)->GetMm(), 12.5, 1e-9);
  // Re-armed on the finished line.
  EXPECT_EQ(line->handler->edits, 1);
  // Taking the line's values shows whole millimetres of length.
  line->page->UpdateParameterFromPlugin(true);
  EXPECT_NEAR(line->page->field(205)->GetMm(), 12, 1e-9);
  // The user types an end point: the length follows.
  fields::CDimensionField* endX = line->page->field(246);
  typeInto(endX, endX->editor()->value() * 22.0 / 14.5);
  EXPECT_NEAR(line->values().x2, 22, 0.05);
  EXPECT_NEAR(line->values().length, line->values().x2 - 2, 1e-9);
  // Abort: six zeros, and a new line is fetched.
  const int fetches = line->handler->fetches;
  ASSERT_EQ(line->OnObjectAborted(), S_OK);
  EXPECT_EQ(line->values(), LineValues{});
  EXPECT_EQ(line->page->field(214)->GetMm(), 0);
  EXPECT_EQ(line->handler->fetches, fetches + 1);
  EXPECT_FALSE(line->objectPresent());
}

TEST(LineTool, TheAngleDragsWithoutAndIsReleasedWithForce) {
  Owned line;
  line->SetX2(10, true);
  controls::tiltwick::CAnglePulldownCtrl* angle = line->page->angle();
  angle->angleChange().fire(30);
  EXPECT_NEAR(line->values().angle, 30, 1e-12);
  EXPECT_NEAR(line->values().y2, 5, 1e-9);
  angle->angleChanged().fire(390);
  EXPECT_NEAR(line->values().angle, 30, 1e-12);
  // The page's own writes call nothing: showing the values keeps the line's.
  line->page->UpdateParameterFromPlugin(true);
  EXPECT_NEAR(line->values().x2, 10 * std::cos(30 * 0.017453292519943295), 1e-9);
}

}  // namespace
}  // namespace veyra::shapewright
