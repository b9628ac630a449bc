// The line tool without the program: its values and setters, the object handler's outline
// taken into its page, the page's fields calling the setters, and its stored fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>

#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/edit_plugin.h"
#include "framework/interfaces/object_handler.h"
#include "framework/interfaces/pixmap.h"
#include "plugins/edit/vector_tools/line/line_dlg.h"
#include "plugins/edit/vector_tools/line/tool_attributes.h"
#include "plugins/edit/vector_tools/line/vector_line.h"
#include "plugins/edit/vector_tools/tests/tool_design.h"
#include "testsupport/color_info_stub.h"
#include "testsupport/colorway_stub.h"
#include "testsupport/error_record.h"
#include "testsupport/observing_stub.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/vector_render_design.h"
#include "ui/controls/angle_pulldown/angle_pulldown_ctrl.h"
#include "ui/fields/dimension_field.h"

namespace veyra::vector_tools {
namespace {

// The object handler of line mode as far as the tool drives it: it writes down the fetches.
struct Handler : ComObject<Handler, IObjectHandler> {
  // The two counters tell the kinds of fetch apart: FetchObject starts a new line and raises
  // fetches, FetchObjectEx hands over existing points and raises edits. Tests read them before and
  // after a step to see whether the tool went to the handler again.
  int fetches = 0, edits = 0;
  std::vector<ObjectHandlerPoint> last;
  HRESULT SetEndRenderer(IEndRenderer*, unsigned int, unsigned int, unsigned int, _EDropKind, double, double) override {
    return S_OK;
  }
  HRESULT SetEvent(_EventMSG) override { return S_OK; }
  // The comma expression counts first and then yields S_OK. The sink is ignored, so nothing comes
  // back by itself; a test plays the handler's answer by calling OnObjectReady or OnObjectAborted
  // on the line.
  HRESULT FetchObject(_EObjHdlMode mode, double, IObjectHandlerSink*) override {
    EXPECT_EQ(mode, ObjHdlMode_Line);
    return ++fetches, S_OK;
  }
  HRESULT SetView(IVeyraView*) override { return S_OK; }
  HRESULT ReleaseAll() override { return S_OK; }
  HRESULT AddVisualizeObjToRenderer() override { return S_OK; }
  HRESULT RemoveVisualizeObjFromRenderer() override { return S_OK; }
  // assign replaces the earlier points, so last holds the outline of the latest call and not a
  // history. The points are copied here, which lets a test look at them after the call has
  // returned.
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
  // The default initializer makes the handler before the constructor body runs, so
  // setObjectHandler already has an object to take.
  ComPtr<Handler> handler = makeComObject<Handler>();
  CLineDlg* page;
  // The page gets *this while Line is still being built; its CVectorLine base is complete by then.
  // The stroke colour is one entry, so the addresses of single locals serve as arrays of length 1.
  Line() : page(new CLineDlg(*this, 10, 10)) {
    setObjectHandler(handler);
    attachPage(page);
    unsigned short model = 1;
    unsigned int type = PixmapType_L08Expanded, value = 0xff;
    SetStrokeColor(1, &model, &type, &value);
  }
  using CVectorLine::objectPresent;
};

// Ends the line with Destroy and then FinalDestroy instead of delete. The destructor runs the pair
// on the raw pointer, so keep one Owned per line and do not copy it.
struct Owned {
  Line* line = new Line;
  ~Owned() {
    line->Destroy();
    line->FinalDestroy();
  }
  Line* operator->() const { return line; }
};

// Acts as a user who types and leaves the field. setValue alone does not emit editingFinished, so
// the signal is sent by hand. The number is in the unit the editor displays, which need not be
// millimetres.
void typeInto(fields::CDimensionField* f, double shown) {
  f->editor()->setValue(shown);
  emit f->editor()->editingFinished();
}

TEST(LineTool, LengthAndAngleFollowThePointsAndTheEndFollowsThem) {
  struct Case {
    LineValues in;
    double length, angle;
  };
  // Angles run counter-clockwise from the positive x axis and stay within 0 to 360: the end at (1,
  // -1) gives 315, not -45. From (1, 5) to (1, 2) the line points towards smaller y, hence 270.
  // Two equal points have no direction and give length 0 and angle 0.
  for (const Case& c :
       {Case{{0, 0, 3, 4}, 5, 53.13010235415598}, Case{{2, 2, -1, 2}, 3, 180}, Case{{1, 5, 1, 2}, 3, 270},
        Case{{1, 2, 1, 5}, 3, 90}, Case{{1, 1, 1, 1}, 0, 0}, Case{{0, 0, 1, -1}, std::sqrt(2.0), 315}}) {
    // LengthAndAngle works in place, reading the four coordinates and filling in the other two
    // members, so it needs a copy of the constant case.
    LineValues v = c.in;
    LengthAndAngle(v);
    EXPECT_NEAR(v.length, c.length, 1e-12);
    EXPECT_NEAR(v.angle, c.angle, 1e-9);
  }
  Owned line;
  // The new line starts with zeros, so moving the end's x to 10 gives a horizontal line of length
  // 10.
  line->SetX2(10, true);
  EXPECT_EQ(line->values().angle, 0);
  EXPECT_EQ(line->values().length, 10);
  // Setting the angle turns the end about the start and keeps the length: 10 * cos 90 = 0 and 10 *
  // sin 90 = 10, so the end goes from (10, 0) to (0, 10).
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
  // The start's x is still 0, so this setter must return without another FetchObjectEx.
  line->SetX1(0, true);
  EXPECT_EQ(line->handler->edits, edits);
}

TEST(LineTool, ThePageTakesTheOutlineAndItsFieldsCallTheSetters) {
  Owned line;
  // The matrix leaves the points where they are, so the expected values can be read straight off
  // the array: 14.5 - 2 = 12.5 long at angle 0.
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  const ObjectHandlerPoint points[2] = {{2, 3}, {14.5f, 3}};
  ASSERT_EQ(line->OnObjectReady(identity, points, 2), S_OK);
  EXPECT_EQ(line->values(), (LineValues{2, 3, 14.5, 3, 12.5, 0}));
  EXPECT_NEAR(line->page->field(205)->GetMm(), 12.5, 1e-9);
  // Re-armed on the finished line.
  EXPECT_EQ(line->handler->edits, 1);
  // Taking the line's values shows whole millimetres of length.
  line->page->UpdateParameterFromPlugin(true);
  // The exact length is 12.5, and the field shows 12 and not 13. The check above, made before this
  // update, still saw 12.5 in the same field.
  EXPECT_NEAR(line->page->field(205)->GetMm(), 12, 1e-9);
  // The user types an end point: the length follows.
  fields::CDimensionField* endX = line->page->field(246);
  // Scaling the displayed number by 22 / 14.5 asks for 22 mm whatever unit the editor shows,
  // because it now stands for 14.5 mm.
  typeInto(endX, endX->editor()->value() * 22.0 / 14.5);
  // The tolerance is wide because the editor may round the typed number. The length is therefore
  // compared with the x2 that was really stored, less the start's x of 2, and can be checked
  // tightly.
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
  controls::angle_pulldown::CAnglePulldownCtrl* angle = line->page->angle();
  // angleChange is the signal while dragging and angleChanged the one on release. At 30 degrees
  // the end's y is 10 * sin 30 = 5.
  angle->angleChange().fire(30);
  EXPECT_NEAR(line->values().angle, 30, 1e-12);
  EXPECT_NEAR(line->values().y2, 5, 1e-9);
  // A full turn is taken off: 390 - 360 = 30, the angle the line already has.
  angle->angleChanged().fire(390);
  EXPECT_NEAR(line->values().angle, 30, 1e-12);
  // The page's own writes call nothing: showing the values keeps the line's.
  line->page->UpdateParameterFromPlugin(true);
  // The end must still be at 10 * cos 30, about 8.66. If filling the fields called the setters, a
  // rounded display value could come back into the line and move it.
  EXPECT_NEAR(line->values().x2, 10 * std::cos(30 * 0.017453292519943295), 1e-9);
}

// The host's edit dialog as far as the pick-up shows it values.
struct PickUpHost : ComObject<PickUpHost, IEditBasicDialog> {
  int shown = 0;
  std::vector<float> dashes;
  double width = 0;
  HRESULT AddDialogToTab(QWidget*, int, unsigned int) override { return E_NOTIMPL; }
  HRESULT RemoveDialogFromTab(QWidget*) override { return E_NOTIMPL; }
  HRESULT SuppressHotKeys(unsigned int*, unsigned int*, unsigned short) override { return E_NOTIMPL; }
  // Keeps the width and a copy of the n dash entries and ignores the other arguments. The count in
  // shown tells whether a pick-up reached the dialog at all.
  HRESULT SetVectorObjParameter(_EVectorJoiningMode, _EVectorLineCap, _EVectorLineCap, _EVectorFillMode, double w,
                                double, unsigned int, _EVectorDashCap, float, const float* d, int n, _EEditAlgorithm,
                                char) override {
    ++shown;
    width = w;
    dashes.assign(d, d + n);
    return S_OK;
  }
  HRESULT ModifyVectorObject(int, IVectorObj*) override { return E_NOTIMPL; }
  HRESULT GetAlgorithmName(QString* name) override { return *name = QStringLiteral("Flat"), S_OK; }
};

// The pen as a plain value, so that one comparison covers a whole pick-up. It holds the number of
// stroke models but not their colours, and it leaves out the dash offset.
struct PickUpPen {
  double width = 0;
  _EVectorLineCap start{}, end{};
  _EVectorDashCap dashCap{};
  std::vector<float> dashes;
  unsigned int opacity = 0;
  _EEditAlgorithm algorithm{};
  unsigned short strokeModels = 0;
  bool operator==(const PickUpPen&) const = default;
};

PickUpPen penOf(IVectorObj* o) {
  PickUpPen p;
  o->GetVectorStrokeWidth(&p.width);
  o->GetVectorLineCap(&p.start, &p.end);
  o->GetVectorDashCap(&p.dashCap);
  // The offset is fetched because the getter wants a place for it, and is then dropped. The dash
  // array belongs to the caller: it is copied into the vector and then freed. With n = 0 the
  // vector stays empty.
  float offset = 0, *d = nullptr;
  int n = 0;
  o->GetDashPattern(&offset, &d, &n);
  p.dashes.assign(d, d + n);
  CoTaskMemFree(d);
  // Opacity and algorithm are read through another interface of the same object, hence the query.
  ComPtr<IEditPlugIn> edit;
  queryInterface(o, &edit);
  edit->GetOpacity(&p.opacity);
  edit->GetAlgorithm(&p.algorithm);
  unsigned short* models = nullptr;
  unsigned int *types = nullptr, *values = nullptr;
  o->GetStrokeColor(&p.strokeModels, &models, &types, &values);
  // CoTaskMemFree accepts null, so an object without stroke models needs no special case.
  CoTaskMemFree(models), CoTaskMemFree(types), CoTaskMemFree(values);
  return p;
}

// A line of the design's list from (x1, y1) to (x2, y2) with its own pen, in the picture.
void appendPickUpSource(test::ToolDesign& d, double x1, double y1, double x2, double y2, const PickUpPen& pen) {
  // A failing ASSERT leaves this helper but not the calling test, which would go on without the
  // object.
  CFinalDestroyPtr<IPlugInModule> owned(test::makeTool(kLine));
  ComPtr<IVectorObj> v;
  ASSERT_EQ(queryInterface(owned.Get(), &v), S_OK);
  const double xs[] = {x1, x2}, ys[] = {y1, y2};
  ASSERT_EQ(v->SetVectorPolygon(xs, ys, 2), S_OK);
  unsigned short model = 0;
  unsigned int type = PixmapType_TrCExpanded, value = 0x80;
  // The three arrays have one entry, so pen.strokeModels must be 0 or 1 here.
  ASSERT_EQ(v->SetStrokeColor(pen.strokeModels, &model, &type, &value), S_OK);
  ASSERT_EQ(v->SetVectorStrokeWidth(pen.width), S_OK);
  ASSERT_EQ(v->SetVectorLineCap(pen.start, pen.end), S_OK);
  ASSERT_EQ(v->SetVectorDashCap(pen.dashCap), S_OK);
  ASSERT_EQ(v->SetDashPattern(0.5f, pen.dashes.data(), static_cast<int>(pen.dashes.size())), S_OK);
  ComPtr<IEditPlugIn> edit;
  ASSERT_EQ(queryInterface(v.Get(), &edit), S_OK);
  ASSERT_EQ(edit->SetOpacity(pen.opacity), S_OK);
  ASSERT_EQ(edit->SetAlgorithm(pen.algorithm), S_OK);
  ASSERT_EQ(d.list->AppendObject(v.Get()), S_OK);
}

TEST(LineTool, F6TakesThePenOfTheTopmostObjectUnderTheCursorAndItsColoursInOnePackage) {
  veyra::test::PublishedRecorder published;
  test::ToolDesign d;
  d.open(QStringLiteral("line_pickup"));
  // The two pens differ in every member except the model count, so a pick-up that mixed them would
  // fail the comparison.
  const PickUpPen a{
      2, VectorLineCap_Round, VectorLineCap_Triangle, VectorDashCap_Triangle, {2, 1}, 40, EditAlgorithm_DrawFlat, 1};
  const PickUpPen b{
      4, VectorLineCap_Square, VectorLineCap_Flat, VectorDashCap_Round, {3, 1, 1}, 70, EditAlgorithm_DrawNormal, 1};
  // This line runs along y = 10 and the next along x = 20, so they cross at (20, 10).
  appendPickUpSource(d, 10, 10, 30, 10, a);
  appendPickUpSource(d, 20, 5, 20, 15, b);  // on top of a where they cross

  CFinalDestroyPtr<IPlugInModule> owned(test::makeTool(kLine));
  ComPtr<IVectorObj> tool;
  ASSERT_EQ(queryInterface(owned.Get(), &tool), S_OK);
  const ComPtr<PickUpHost> host = makeComObject<PickUpHost>();
  ASSERT_EQ(tool->SetCallBackInterfaces(nullptr, d.design.Get(), nullptr, nullptr, nullptr, host.Get(), nullptr,
                                        nullptr, nullptr),
            S_OK);
  // Sends a key-down message (256) with the key code of F6 (117) and the cursor position in
  // millimetres. An ASSERT inside the lambda ends the lambda, not the test.
  const auto f6 = [&](double x, double y) {
    _EventMSG e;
    e.uiMessage = 256;
    e.uiKeyCode = 117;
    e.dbXMM = x, e.dbYMM = y;
    ASSERT_EQ(tool->OnEvent(&e), S_OK) << veyra::test::errorText(tool.Get()).toStdString();
  };
  const PickUpPen before = penOf(tool.Get());

  f6(80, 25);  // empty space
  EXPECT_EQ(penOf(tool.Get()), before);
  EXPECT_EQ(host->shown, 0);

  // The pen is 2 wide, so its stroke covers y from 9 to 11 and 10.5 hits it. The other line covers
  // x from 18 to 22 and is far from x = 12.
  f6(12, 10.5);  // within a's stroke only
  EXPECT_EQ(penOf(tool.Get()), a);
  ASSERT_EQ(host->shown, 1);
  // The dialog gets the dashes filled up with zeros to 11 entries, while the tool itself keeps the
  // two of the pattern, as the penOf check shows.
  EXPECT_EQ(host->dashes, (std::vector<float>{2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The design now selects the tool's model.
  unsigned short package = 0, count = 0, nonTemporary = 0;
  unsigned short* numbers = nullptr;
  unsigned int* values = nullptr;
  _EPixmapType* types = nullptr;
  short mask = 0;
  ASSERT_EQ(d.design->GetSelectedModelProperties(&package, &numbers, &values, &types, &count, &mask, &nonTemporary, 1),
            S_OK);
  EXPECT_EQ(std::vector<unsigned short>(numbers, numbers + count), std::vector<unsigned short>{0});
  CoTaskMemFree(numbers), CoTaskMemFree(values), CoTaskMemFree(types);
  EXPECT_TRUE(published.texts->messages.empty());

  // Across packages: the pen of the topmost object, the tool's colours kept, warning 75.
  unsigned short none = 0;
  unsigned int noValue = 0;
  _EPixmapType noType = PixmapType_L08Expanded;
  // A count of 0 empties the tool's stroke. If the pick-up took colours across packages, the model
  // count would become 1 and the comparison below would fail.
  ASSERT_EQ(tool->SetStrokeColor(0, &none, reinterpret_cast<unsigned int*>(&noType), &noValue), S_OK);
  ASSERT_EQ(tool->SetPackageNr(1), S_OK);
  f6(20, 10);
  PickUpPen expected = b;
  expected.strokeModels = 0;
  EXPECT_EQ(penOf(tool.Get()), expected);
  EXPECT_EQ(host->width, 4);
  // No message was there after the first pick-up, so this one comes from the F6 at the crossing.
  ASSERT_EQ(published.texts->messages.size(), 1u);
  EXPECT_EQ(published.texts->messages[0].kind, QStringLiteral("warning"));
  EXPECT_EQ(published.texts->messages[0].number, 75);
  ASSERT_EQ(
      tool->SetCallBackInterfaces(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
      S_OK);
}

// A design of touch-fit screens: its focus, and the inverse screen sequence of package 0.
struct TouchFitColourway : ComObject<TouchFitColourway, veyra::test::ColorwayStub> {
  // Indexed by screen; an entry of 0xffff means that the screen is not in the sequence.
  std::vector<unsigned short> inverse;
  // Two bytes per entry and two to spare, so an empty table still asks for a non-zero size: 6
  // entries take 14 bytes. The array passes to the caller.
  HRESULT GetSequenceInverse(unsigned short, unsigned short* n, unsigned short** out, char) override {
    *n = static_cast<unsigned short>(inverse.size());
    *out = static_cast<unsigned short*>(CoTaskMemAlloc(2 * inverse.size() + 2));
    std::copy(inverse.begin(), inverse.end(), *out);
    return S_OK;
  }
};
struct TouchFitColours : ComObject<TouchFitColours, veyra::test::ColorInfoStub, veyra::test::ObservingStub> {
  ComPtr<TouchFitColourway> colourway = makeComObject<TouchFitColourway>();
  HRESULT GetCurrentColorway(unsigned short* c) override { return *c = 0, S_OK; }
  HRESULT GetColorwayHeader(unsigned short, IColorwayHeader** out) override {
    *out = colourway.Get();
    // The caller receives a reference of its own and will release it, so the raw pointer needs
    // this AddRef beside the one the member holds.
    colourway->AddRef();
    return S_OK;
  }
  HRESULT GetColorInfoMode(unsigned int* m) override { return *m = 0, S_OK; }
};
struct TouchFitDesign : veyra::test::VectorRenderDesign {
  ComPtr<TouchFitColours> colours = makeComObject<TouchFitColours>();
  // -2 stands for no screen, both here and in the fill and stroke of the cases below. The package
  // number asked for is ignored.
  short focus = -2;
  HRESULT GetTouchFitFocus(unsigned short, short* s) override { return *s = focus, S_OK; }
  HRESULT GetColorInfo(IColorInfo** out) override {
    *out = colours.Get();
    colours->AddRef();
    return S_OK;
  }
};

TEST(LineTool, SelectingItsModelsKeepsTheTouchFitScreensOnTheFocusAndInTheSequence) {
  struct Case {
    const char* name;
    _EBrushGroupMode mode;
    short fill, stroke, focus;
    std::vector<unsigned short> inverse;
    short wantFill, wantStroke, announced;
  };
  const std::vector<unsigned short> all{0, 1, 2, 3, 4, 5};
  // In the fourth case the stroke is already set, so the focus 3 is not used although it is in the
  // sequence. Screen 2 has the entry 0xffff and gives way to screen 1, the lowest screen with a
  // real entry, even though screen 3 has the smaller entry. The unset fill follows to 1.
  const Case cases[] = {
      {"stroke takes the focus, the fill follows", BrushGroupMode_Stroke, -2, -2, 3, all, 3, 3, 3},
      {"fill takes the focus, a set stroke stays", BrushGroupMode_Fill, -2, 5, 2, all, 2, 5, 2},
      {"both: the stroke becomes the fill's", BrushGroupMode_Both, 1, 4, 2, all, 1, 1, 1},
      {"a screen out of the sequence becomes the first in it",
       BrushGroupMode_Stroke,
       -2,
       2,
       3,
       {0xffff, 2, 0xffff, 1},
       1,
       1,
       1},
      {"no focus in package 0 is screen 0", BrushGroupMode_Both, -2, -2, -2, all, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const ComPtr<TouchFitDesign> design = makeComObject<TouchFitDesign>();
    design->colours->colourway->inverse = c.inverse;
    CVectorLine* tool = new CVectorLine;
    ASSERT_EQ(tool->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr),
              S_OK);
    ASSERT_EQ(tool->SetEdgeToEdge(1), S_OK);
    ASSERT_EQ(tool->SetTouchFitScreen(c.fill, c.stroke), S_OK);
    // The focus is set and the recorded events are cleared after the set-up calls, so what is
    // found below comes from SelectToolModels.
    design->focus = c.focus;
    design->told.clear();
    SelectToolModels(design.Get(), tool, c.mode);
    short fill = 0, stroke = 0;
    tool->GetTouchFitScreen(&fill, &stroke);
    EXPECT_EQ(fill, c.wantFill) << c.name;
    EXPECT_EQ(stroke, c.wantStroke) << c.name;
    ASSERT_FALSE(design->told.empty()) << c.name;
    // Just the last event is examined, so others may come before it.
    EXPECT_EQ(design->told.back().event, ObserverEvent_TouchFitScreenInCIChanged) << c.name;
    std::uint16_t record[2] = {};
    // The size is asserted before the copy, which would otherwise read past a shorter record. The
    // record is two 16-bit words, 0 and then the screen; the cast makes the second comparable with
    // the signed number of the case.
    ASSERT_EQ(design->told.back().data.size(), sizeof record) << c.name;
    std::memcpy(record, design->told.back().data.data(), sizeof record);
    EXPECT_EQ(record[0], 0) << c.name;
    EXPECT_EQ(static_cast<short>(record[1]), c.announced) << c.name;
    // The interfaces are withdrawn while the design still exists, and then the tool is ended by
    // Destroy followed by FinalDestroy.
    tool->SetCallBackInterfaces(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    tool->Destroy();
    tool->FinalDestroy();
  }
}

}  // namespace
}  // namespace veyra::vector_tools
