// Copying the transformer's selection into a clipboard shape. The arithmetic against oracles:
// the screen sequence reduced to the used screens, the extent, the renumbering. Then real
// designs: four screens in two packages, two grouped objects on screen 2 and one on screen 4,
// the shape reopened in a second process; an object on the picture model; a few objects out
// of a 40-screen design; and Ctrl+C, Ctrl+X and the menu with the real command manager.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <algorithm>
#include <numeric>
#include <random>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/edit_plugin.h"
#include "framework/interfaces/event_msg.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/memory_settings.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/vector_grp_list.h"
#include "platform/class_table.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/vector_tools/transformer/context_menu.h"
#include "plugins/edit/vector_tools/transformer/transformer_clipboard.h"
#include "plugins/edit/vector_tools/transformer/transformer_input.h"
#include "plugins/edit/vector_tools/transformer/vector_transformer.h"
#include "testsupport/child_process.h"
#include "testsupport/error_record.h"
#include "testsupport/host_managers.h"
#include "testsupport/qstring_print.h"
#include "testsupport/transformer_host.h"
#include "tool_design.h"

namespace veyra::vector_tools {
namespace {

// Step 8 said otherwise: entry 0, then the used entries as their ranks among themselves
// (1..k in their old order), then the count for the background.
std::vector<unsigned short> rankOracle(const std::vector<unsigned short>& inverse, const std::vector<short>& used) {
  // Positions of the used screens in the given order. A screen past the end of the sequence is
  // left out, and so is a negative one, because the cast turns it into a huge index.
  std::vector<unsigned short> kept;
  for (short s : used)
    if (static_cast<std::size_t>(s) < inverse.size()) kept.push_back(inverse[static_cast<std::size_t>(s)]);
  std::vector<unsigned short> out{0};
  // The rank is one more than the count of smaller kept positions. Positions are distinct in a
  // shuffle, so the ranks come out as 1..k without gaps: kept 5, 3 gives 2, 1. This counts instead
  // of sorting, so it shares no method with a sort that might be wrong in the same way.
  for (unsigned short v : kept)
    out.push_back(
        static_cast<unsigned short>(1 + std::count_if(kept.begin(), kept.end(), [&](auto o) { return o < v; })));
  // The size is taken before the push, so with k kept screens the last entry is k + 1, and with
  // none the result is 0, 1.
  out.push_back(static_cast<unsigned short>(out.size()));
  return out;
}

// The generator has a fixed seed, so a failing round fails again with the same sequence and the
// same used screens.
TEST(ClipboardShapePlan, TheSequenceKeepsTheUsedScreensInTheirOrderNumberedFromOne) {
  std::mt19937 rng(19203);
  for (int round = 0; round < 500; ++round) {
    // From 2 to 41 entries, so there is at least one screen behind entry 0 and the shuffle's start
    // at begin() + 1 stays inside the vector.
    const auto n = static_cast<unsigned short>(2 + rng() % 40);
    // Entry 0 stays 0; the others are a shuffle of 1..n-1.
    std::vector<unsigned short> inverse(n);
    std::iota(inverse.begin(), inverse.end(), 0);
    std::shuffle(inverse.begin() + 1, inverse.end(), rng);
    // Used screens are collected in ascending order, each with a chance of one in three. Short
    // sequences therefore also give empty lists now and then.
    std::vector<short> used;
    for (short s = 1; s < n; ++s)
      if (rng() % 3 == 0) used.push_back(s);
    ASSERT_EQ(CompactScreenSequence(inverse, used), rankOracle(inverse, used)) << "round " << round;
  }
  // Fixed: of screens 1..5 printed at 5, 3, 1, 4, 2, screens 1 and 2 keep their order swapped.
  EXPECT_EQ(CompactScreenSequence({0, 5, 3, 1, 4, 2}, {1, 2}), (std::vector<unsigned short>{0, 2, 1, 3}));
  // With no used screen only entry 0 and the background are left, and the background moves down to
  // 1.
  EXPECT_EQ(CompactScreenSequence({0, 1, 2}, {}), (std::vector<unsigned short>{0, 1}));
}

TEST(ClipboardShapePlan, TheExtentHasOnePixelOfMarginAndScreensBecomeTheShapesModels) {
  // Two rectangles 10 pixels per mm: union (1, 2)..(5, 3.5).
  const ShapeExtent e = ExtentOfRects({{1, 2, 2, 1}, {3, 2.5f, 2, 1}}, 10, 20);
  // The origin lies one pixel outside the union, and a pixel differs per axis: 1 - 1/10 = 0.9
  // across and 2 - 1/20 = 1.95 down.
  EXPECT_DOUBLE_EQ(e.originX, 0.9);
  EXPECT_DOUBLE_EQ(e.originY, 1.95);
  EXPECT_EQ(e.width, 42u);   // 10 × 4 + 2
  EXPECT_EQ(e.height, 32u);  // 20 × 1.5 + 2
  // 0.26 mm at 10 pixels per mm is 2.6 pixels: cut to 2, plus the two margin pixels, gives 4.
  // Rounding would give 5. The height of zero does no harm here.
  EXPECT_EQ(ExtentOfRects({{0, 0, 0.26f, 0}}, 10, 10).width, 4u) << "truncated, not rounded";

  // A used screen becomes its index in this list as a model, one more when a picture takes model
  // 0: screen 4 gives 1, or 2 behind a picture. As a touch-fit screen it is the index plus one.
  // Screen 3 is not in the list, so its model falls back to 0 and its touch fit to -2, while 0, -1
  // and -2 pass through the touch fit unchanged.
  const std::vector<short> used{2, 4, 9};
  const struct {
    short screen;
    unsigned short model, behindPicture;
    short touchFit;
  } cases[] = {{2, 0, 1, 1}, {4, 1, 2, 2}, {9, 2, 3, 3}, {3, 0, 0, -2}, {0, 0, 0, 0}, {-1, 0, 0, -1}, {-2, 0, 0, -2}};
  for (const auto& c : cases) {
    EXPECT_EQ(ShapeModelOfScreen(c.screen, used, false), c.model) << c.screen;
    EXPECT_EQ(ShapeModelOfScreen(c.screen, used, true), c.behindPicture) << c.screen;
    EXPECT_EQ(ShapeTouchFitScreen(c.screen, used), c.touchFit) << c.screen;
  }
}

// This environment variable carries the path of the written shape to the second process. Its being
// set is also how a process knows that it is the child.
constexpr const char* kShapeIn = "CLIPBOARD_SHAPE_IN";

// Fetches one interface of a design through the getter passed in, and the interface type is
// deduced from that getter. A failed call is recorded without stopping the test, so the result can
// be null and a caller that goes on to use it depends on the call having worked.
template <class T>
ComPtr<T> part(IPattern* design, HRESULT (IPattern::*get)(T**)) {
  ComPtr<T> p;
  EXPECT_EQ((design->*get)(p.ReleaseAndGetAddressOf()), S_OK);
  return p;
}

// Colours and print order are both read from the colorway that is current in the design, so source
// and shape are compared through the same path.
ComPtr<IColorwayHeader> colorway(IPattern* design) {
  const ComPtr<IColorInfo> info = part(design, &IPattern::GetColorInfo);
  unsigned short current = 0;
  EXPECT_EQ(info->GetCurrentColorway(&current), S_OK);
  ComPtr<IColorwayHeader> h;
  EXPECT_EQ(info->GetColorwayHeader(current, h.ReleaseAndGetAddressOf()), S_OK);
  return h;
}

// A missing colour gives 0, which is also black. The failed expectation above it is what tells the
// two apart.
unsigned int rgbOf(IPattern* design, unsigned short screen) {
  ComPtr<IColorwayColor> colours;
  EXPECT_EQ(queryInterface(colorway(design).Get(), colours.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IBaseColor> c;
  EXPECT_EQ(colours->GetColor(screen, c.ReleaseAndGetAddressOf()), S_OK);
  unsigned int rgb = 0;
  if (c) c->GetRGBColor(&rgb);
  return rgb;
}

// The result is indexed by screen and holds print positions, with entry 0 in front. The call
// allocates the array, so it is copied out and freed here.
std::vector<unsigned short> inverseSequence(IPattern* design) {
  unsigned short n = 0, *seq = nullptr;
  EXPECT_EQ(colorway(design)->GetSequenceInverse(0, &n, &seq, 0), S_OK);
  std::vector<unsigned short> out(seq, seq + n);
  CoTaskMemFree(seq);
  return out;
}

// The source screen of each model of the package, model by model.
std::vector<short> screensOfModels(IPattern* design, unsigned short package) {
  // Only the count is wanted from the states: it is the number of models in the package. The array
  // itself still belongs to the caller and is freed at once.
  unsigned short n = 0;
  char* states = nullptr;
  EXPECT_EQ(design->GetUIStates(package, &n, &states), S_OK);
  CoTaskMemFree(states);
  const ComPtr<IScreenInfoHeader> screens = part(design, &IPattern::GetScreenInfoHeader);
  std::vector<short> out;
  for (unsigned short m = 0; m < n; ++m) {
    // -9 is a marker: if the call leaves it untouched, it appears in the list and fails the
    // comparison instead of passing for a screen.
    short s = -9;
    screens->GetScreenNrFromPosition(m, package, &s);
    out.push_back(s);
  }
  return out;
}

// The reverse of screensOfModels. Model numbers count within one package, so the same screen has
// to be looked up in the package it belongs to. If it is not there, a failure is recorded and the
// result is one past the last model.
unsigned short modelOfScreen(IPattern* design, unsigned short package, short screen) {
  const std::vector<short> s = screensOfModels(design, package);
  const auto it = std::find(s.begin(), s.end(), screen);
  EXPECT_NE(it, s.end()) << "screen " << screen << " in package " << package;
  return static_cast<unsigned short>(it - s.begin());
}

// All three arrays are allocated for the caller, so the types and values are freed too although
// only the models are returned.
std::vector<unsigned short> strokeModels(IVectorObj* o) {
  unsigned short n = 0, *m = nullptr;
  unsigned int *t = nullptr, *v = nullptr;
  EXPECT_EQ(o->GetStrokeColor(&n, &m, &t, &v), S_OK);
  std::vector<unsigned short> out(m, m + n);
  CoTaskMemFree(m), CoTaskMemFree(t), CoTaskMemFree(v);
  return out;
}

// The union of the objects' rectangles with pen, top left, in millimetres.
std::pair<double, double> topLeft(IVectorObjList* list) {
  unsigned int n = 0;
  list->GetNrOfObjects(&n);
  // Start values far outside a design, so the first object replaces them. An empty list would
  // return them as they are.
  double left = 1e9, top = 1e9;
  for (unsigned int i = 0; i < n; ++i) {
    ComPtr<IVectorObj> o;
    EXPECT_EQ(list->GetObject(i, o.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IVectorObjUIHelper> h;
    EXPECT_EQ(queryInterface(o.Get(), h.ReleaseAndGetAddressOf()), S_OK);
    double x = 0, y = 0, w = 0, hh = 0;
    EXPECT_EQ(h->GetBoundingRect(&x, &y, &w, &hh), S_OK);
    left = std::min(left, x), top = std::min(top, y);
  }
  return {left, top};
}

// Opens for reading only. On failure the reason is recorded and null returned, so callers assert
// the pointer before using it.
ComPtr<IPattern> openShape(const QString& path) {
  ComPtr<IPattern> design;
  EXPECT_EQ(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), S_OK);
  if (!design || FAILED(design->SetName(path)) || FAILED(design->OpenFile(PatternAccess_Read))) {
    ADD_FAILURE() << "cannot open " << path.toStdString() << ": " << veyra::test::errorText(design.Get()).toStdString();
    return nullptr;
  }
  return design;
}

// The fixture serves two processes. The parent has a design, a host and mostly a tool, and writes
// shapes. The child has only the path in shapeIn, and its tests must not touch the design, the
// tool or the command manager. Each test therefore begins by skipping itself in the wrong process.
class ClipboardShape : public ::testing::Test, protected veyra::test::HostManagers {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(SHAPEWRIGHT_PLUGIN_DIR)); }
  void SetUp() override {
    shapeIn = QProcessEnvironment::systemEnvironment().value(QString::fromLatin1(kShapeIn));
    if (!shapeIn.isEmpty()) return;  // a child only opens the shape
    d.open(QStringLiteral("clipboard_source"));
    // A fatal assertion inside a helper leaves only that helper, so the set-up has to ask after
    // each one whether to go on.
    if (HasFatalFailure()) return;
    startHost();
    if (HasFatalFailure()) return;
    // The folder is emptied for each test, which lets the tests count the shapes from zero. The
    // slash is added because file names are appended to the path directly.
    clipDir = veyra::test::freshDir(QStringLiteral("clipboard_shapes")) + u'/';
    ComPtr<IMemorySettings> memory;
    ASSERT_EQ(queryInterface(plugin::settingsStore().Get(), memory.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(memory->SetClipboardFileDir(clipDir), S_OK);
    info = part(d.design.Get(), &IPattern::GetColorInfo);
    ASSERT_TRUE(info);
  }
  void TearDown() override {
    // The tool is a raw pointer and has to be taken down by hand, while the design it works on is
    // still open. It is null in the child and when the set-up stopped early.
    if (tool) {
      tool->DoUI(UIJob_Hide);
      tool->Destroy();
      tool->FinalDestroy();
      tool = nullptr;
    }
    // The child opened no design and started no host. In the parent the references into the design
    // and the command manager are dropped before the design closes and the host stops.
    if (shapeIn.isEmpty()) {
      info = nullptr;
      cmdMgr = nullptr;
      d.close();
      drain();
      stopHost();
    }
  }
  // A screen of package 0 (or of a new package 1) in the colour; its screen number.
  void addScreen(unsigned int rgb, unsigned short package = 0) {
    ComPtr<IBaseColor> c;
    ASSERT_EQ(createInstance<IBaseColor>(CLSID_BaseColor, c.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(c->SetRGBColor(rgb), S_OK);
    // The new screen's number is not returned. Tests rely on screens being numbered in the order
    // of these calls, beginning with 2 after the design's own screen.
    ASSERT_EQ(info->AddScreen(HalftoneMode_256, c.Get(), 0, package, 1, 0, -1, 1, 0, CMYKProperty_None, 0), S_OK)
        << veyra::test::errorText(info.Get()).toStdString();
  }
  void addPackage() {
    const ComPtr<IImageModelContainerHeader> h = part(d.design.Get(), &IPattern::GetImageModelContainerHeader);
    ASSERT_EQ(h->AddImageModelContainer(QStringLiteral("Motif"), QString(), 4, 2, 20, 16, 0xFFFFFF, 0,
                                        CompressMode_Compressed),
              S_OK);
  }
  // A box drawn with the models of the package, stroke and selected models alike.
  void addBox(double x, double y, unsigned short package, std::vector<unsigned short> models) {
    CFinalDestroyPtr<IPlugInModule> owned(test::makeTool(kBox));
    ComPtr<IVectorObj> v;
    ASSERT_EQ(queryInterface(owned.Get(), &v), S_OK);
    // A square of 2 mm whose top left corner is (x, y). The pen of 0.2 mm reaches beyond it, so
    // the rectangle with pen is larger.
    const double xs[] = {x, x + 2, x + 2, x}, ys[] = {y, y, y + 2, y + 2};
    ASSERT_EQ(v->SetVectorPolygon(xs, ys, 4), S_OK);
    ASSERT_EQ(v->SetVectorStrokeWidth(0.2), S_OK);
    // One type and one value per model, because the three arrays are passed with a single count.
    std::vector<unsigned int> types(models.size(), 1), values(models.size(), 255);
    ASSERT_EQ(v->SetStrokeColor(static_cast<unsigned short>(models.size()), models.data(), types.data(), values.data()),
              S_OK);
    ASSERT_EQ(v->SetSelectedModels(static_cast<unsigned short>(models.size()), models.data()), S_OK);
    ASSERT_EQ(v->SetPackageNr(package), S_OK);
    ASSERT_EQ(d.list->AppendObject(v.Get()), S_OK) << veyra::test::errorText(d.list.Get()).toStdString();
  }
  void startTool() {
    tool = static_cast<CVectorTransformer*>(newShape(kTransformer));
    _CmdHandle handle{};
    ASSERT_EQ(cmdMgr->GetNewVectorCmdID(&handle.uiCmdID), S_OK);
    // Kept so that a test can undo this tool's command by its number.
    cmdId = handle.uiCmdID;
    ASSERT_EQ(tool->InitCommand(&handle, JobKind_UI), S_OK);
    ComPtr<ICommandMgrForVecObjs> commands;
    ASSERT_EQ(cmdMgr.As(&commands), S_OK);
    ASSERT_EQ(tool->SetCallBackInterfaces(view.Get(), d.design.Get(), nullptr, nullptr, nullptr, host.Get(), nullptr,
                                          nullptr, commands.Get()),
              S_OK);
    // The tool is created last: by then it has its command number, the view, the design and the
    // command manager that it works with.
    ASSERT_EQ(tool->DoUI(UIJob_Create), S_OK) << veyra::test::errorText(static_cast<IVectorObj*>(tool)).toStdString();
  }
  // The tool on every object, Ctrl+C's copy, and the one shape it wrote, opened.
  ComPtr<IPattern> copyAll() {
    startTool();
    if (HasFatalFailure()) return nullptr;
    tool->SelectAll();
    tool->CopySelectionToShape();
    EXPECT_EQ(shapes().size(), 1);
    // The count is checked again because the expectation above does not stop, and front() needs an
    // entry.
    return shapes().size() == 1 ? openShape(clipDir + shapes().front()) : nullptr;
  }
  // Read from the disk at each call, so the count follows every copy made in between.
  QStringList shapes() const { return QDir(clipDir).entryList({QStringLiteral("*.ziz")}, QDir::Files, QDir::Name); }
  unsigned int objects() {
    unsigned int n = 0;
    d.list->GetNrOfObjects(&n);
    return n;
  }

  QString shapeIn, clipDir;
  test::ToolDesign d;
  // Points into the open design, so it is set after opening and released before closing.
  ComPtr<IColorInfo> info;
  ComPtr<test::HostView> view = makeComObject<test::HostView>();
  ComPtr<test::PageHost> host = makeComObject<test::PageHost>();
  // Owned by the fixture once startTool has run; TearDown destroys it.
  CVectorTransformer* tool = nullptr;
  unsigned int cmdId = 0;
};

TEST_F(ClipboardShape, TwoPackagesBecomeOneWithOnlyTheUsedScreensAndTheGroupKept) {
  if (!shapeIn.isEmpty()) GTEST_SKIP() << "the parent's half";
  // Screen 1 is the design's own; 2 and 3 join package 0, 4 a second package.
  addScreen(0x2050C0), addScreen(0x30A040);
  addPackage();
  addScreen(0xC02020, 1);
  ASSERT_FALSE(HasFatalFailure());
  // The print order 3, 4, 1, 2 instead of the order of adding.
  const ComPtr<IColorwayHeader> sequence = colorway(d.design.Get());
  ASSERT_EQ(sequence->ChangeSequence(3, 1, 0), S_OK) << veyra::test::errorText(sequence.Get()).toStdString();
  ASSERT_EQ(sequence->ChangeSequence(4, 2, 0), S_OK);
  const std::vector<unsigned short> before = inverseSequence(d.design.Get());
  // Entry 0 and four screens: the oracle below reads up to index 4, and would silently leave out a
  // screen that had no entry.
  ASSERT_GE(before.size(), 5u);
  // In an ascending sequence the ranks would equal the order of adding, and the test could not
  // tell whether the print order was carried over.
  ASSERT_FALSE(std::is_sorted(before.begin(), before.end())) << "the order was changed";
  // Both are model numbers within their own package, so they can be equal although they mean
  // different screens.
  const unsigned short onTwo = modelOfScreen(d.design.Get(), 0, 2), onFour = modelOfScreen(d.design.Get(), 1, 4);
  addBox(1, 1, 0, {onTwo});
  addBox(4, 2, 0, {onTwo});
  addBox(7, 3, 1, {onFour});
  ASSERT_FALSE(HasFatalFailure());
  test::markWhole(d.root().Get(), 0);
  test::markWhole(d.root().Get(), 1);
  // The third box stays outside the group, so the child can check both that the group survived and
  // that it did not grow.
  test::group(d.root().Get(), {0, 1});
  startTool();
  tool->SelectAll();
  ASSERT_EQ(tool->selection().Count(), 3u);
  tool->CopySelectionToShape();
  ASSERT_EQ(shapes(), QStringList{QStringLiteral("d_copy1.ziz")});
  // The shape flag's mark: the settings name the last copied part when the shape closes.
  ComPtr<IMemorySettings> memory;
  ASSERT_EQ(queryInterface(plugin::settingsStore().Get(), memory.ReleaseAndGetAddressOf()), S_OK);
  QString last;
  ASSERT_EQ(memory->GetLastCopyPart(&last), S_OK);
  EXPECT_EQ(last, clipDir + QStringLiteral("d_copy1.ziz"));
  // The source keeps its objects in their packages.
  for (unsigned int i = 0; i < 3; ++i) {
    // 9 is a package the design does not have, so a call that sets nothing fails the comparison.
    unsigned short p = 9;
    d.at(i)->GetPackageNr(&p);
    EXPECT_EQ(p, i == 2 ? 1 : 0) << i;
  }

  double resX = 0, resY = 0;
  const ComPtr<IRawData> raw = part(d.design.Get(), &IPattern::GetRawData);
  raw->GetResX(&resX), raw->GetResY(&resY);
  // Printed as 3, 4, 1, 2, screen 2 is at position 4 and screen 4 at position 2. Their ranks are 2
  // and 1, so the expected sequence is 0, 2, 1, 3.
  const std::vector<unsigned short> expected = rankOracle(before, {2, 4});
  QStringList seq;
  for (unsigned short v : expected) seq << QString::number(v);
  // The child has no source design to compare with, so everything it expects travels in its
  // environment: the sequence, the colours of screens 2 and 4, and the size of a pixel in
  // millimetres. Seventeen digits bring a double back exactly. The filter runs only the tests
  // whose names begin with Child.
  QString output;
  EXPECT_TRUE(
      veyra::test::runTestChild(QStringLiteral("ClipboardShape.Child*"),
                                {{QString::fromLatin1(kShapeIn), clipDir + QStringLiteral("d_copy1.ziz")},
                                 {QStringLiteral("CLIPBOARD_SEQUENCE"), seq.join(u',')},
                                 {QStringLiteral("CLIPBOARD_COLOURS"),
                                  QStringLiteral("%1,%2").arg(rgbOf(d.design.Get(), 2)).arg(rgbOf(d.design.Get(), 4))},
                                 {QStringLiteral("CLIPBOARD_PIXEL"),
                                  QStringLiteral("%1,%2").arg(1.0 / resX, 0, 'g', 17).arg(1.0 / resY, 0, 'g', 17)}},
                                &output))
      << output.toStdString();
}

TEST_F(ClipboardShape, ChildOpensTheShapeOfTwoPackages) {
  if (shapeIn.isEmpty()) GTEST_SKIP() << "a child's half";
  const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // SetUp returned early in this process, so the test prepares it and registers the plugins itself
  // before the shape with its objects is opened.
  veyra::test::prepareDesignProcess();
  PluginRegistrar::instance().scan(QStringLiteral(SHAPEWRIGHT_PLUGIN_DIR));
  ComPtr<IPattern> shape = openShape(shapeIn);
  ASSERT_TRUE(shape);
  unsigned short packages = 0;
  shape->GetNrOfPackages(&packages);
  EXPECT_EQ(packages, 1u);
  EXPECT_EQ(screensOfModels(shape.Get(), 0), (std::vector<short>{1, 2})) << "screen 2 as model 0, then screen 4";
  const QStringList colours = env.value(QStringLiteral("CLIPBOARD_COLOURS")).split(u',');
  EXPECT_EQ(rgbOf(shape.Get(), 1), colours[0].toUInt()) << "the base colour of the first used screen";
  EXPECT_EQ(rgbOf(shape.Get(), 2), colours[1].toUInt());
  std::vector<unsigned short> expected;
  for (const QString& v : env.value(QStringLiteral("CLIPBOARD_SEQUENCE")).split(u',')) expected.push_back(v.toUShort());
  expected.pop_back();  // the background's entry is not read back without blotch
  // For the parent's order this leaves 0, 2, 1: the second used screen still prints before the
  // first.
  EXPECT_EQ(inverseSequence(shape.Get()), expected);

  const ComPtr<IVectorObjList> list = part(shape.Get(), &IPattern::GetVectorObjList);
  unsigned int n = 0;
  list->GetNrOfObjects(&n);
  ASSERT_EQ(n, 3u);
  for (unsigned int i = 0; i < n; ++i) {
    ComPtr<IVectorObj> o;
    ASSERT_EQ(list->GetObject(i, o.ReleaseAndGetAddressOf()), S_OK);
    unsigned short p = 9;
    o->GetPackageNr(&p);
    EXPECT_EQ(p, 0u) << i;
    // The third box came from another package and now names model 1 of the common one. The first
    // two share model 0.
    EXPECT_EQ(strokeModels(o.Get()), std::vector<unsigned short>{static_cast<unsigned short>(i == 2 ? 1 : 0)}) << i;
  }
  ComPtr<IVectorGrpList> root;
  ASSERT_EQ(list->GetVectorGrpList(root.ReleaseAndGetAddressOf()), S_OK);
  // Gives the first and last object index of the innermost group that holds the object, so two
  // objects of one group give the same pair.
  const auto deepest = [&](unsigned int object) {
    ComPtr<IVectorGrpList> g;
    unsigned int idx = 0;
    EXPECT_EQ(root->GetGroupListAndIdxOfObject(GroupType_Deepest, object, g.ReleaseAndGetAddressOf(), &idx), S_OK);
    _SimpleGroupInfo info;
    if (g) g->GetGroupInfo(idx, &info);
    return std::pair{info.m_uiStartIdx, info.m_uiEndIdx};
  };
  EXPECT_EQ(deepest(0), (std::pair{0u, 1u})) << "the group of the first two";
  EXPECT_EQ(deepest(1), (std::pair{0u, 1u}));
  EXPECT_NE(deepest(2), (std::pair{0u, 1u}));
  const QStringList pixel = env.value(QStringLiteral("CLIPBOARD_PIXEL")).split(u',');
  const auto [left, top] = topLeft(list.Get());
  // The shape's origin is one pixel left of and above the union of the objects, so measured from
  // that origin the union begins one pixel in on each axis. The tolerance covers the rounding of
  // the stored coordinates.
  EXPECT_NEAR(left, pixel[0].toDouble(), 1e-5) << "one pixel inside";
  EXPECT_NEAR(top, pixel[1].toDouble(), 1e-5);
  shape->CloseFile(0);
  shape->Destroy();
}

TEST_F(ClipboardShape, AnObjectOnThePictureGivesAWhitePictureModelWithEveryScreenBehind) {
  if (!shapeIn.isEmpty()) GTEST_SKIP() << "the parent's half";
  addScreen(0x2050C0);
  ComPtr<IImageModelContainer> container;
  ASSERT_EQ(d.design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(container->AddPicture(0x336699, CompressMode_Compressed, 0), S_OK);
  short picture = -1;
  ASSERT_EQ(container->GetPicturePosition(&picture), S_OK);
  ASSERT_GE(picture, 0);
  // The first box uses the picture and screen 2, the second only screen 1. Together they use both
  // screens, so neither is dropped from the shape.
  addBox(1, 1, 0, {static_cast<unsigned short>(picture), modelOfScreen(d.design.Get(), 0, 2)});
  addBox(4, 1, 0, {modelOfScreen(d.design.Get(), 0, 1)});
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IPattern> shape = copyAll();
  ASSERT_TRUE(shape);
  ComPtr<IImageModelContainer> made;
  ASSERT_EQ(shape->GetImageModelContainer(0, made.ReleaseAndGetAddressOf()), S_OK);
  short madePicture = -1;
  made->GetPicturePosition(&madePicture);
  EXPECT_EQ(madePicture, 0);
  const std::vector<short> screens = screensOfModels(shape.Get(), 0);
  ASSERT_EQ(screens.size(), 3u);
  // Model 0 is the picture, so the comparison with the screens starts at model 1.
  EXPECT_EQ(std::vector<short>(screens.begin() + 1, screens.end()), (std::vector<short>{1, 2}));
  EXPECT_EQ(rgbOf(shape.Get(), 1), rgbOf(d.design.Get(), 1));
  EXPECT_EQ(rgbOf(shape.Get(), 2), rgbOf(d.design.Get(), 2));
  const ComPtr<IVectorObjList> list = part(shape.Get(), &IPattern::GetVectorObjList);
  ComPtr<IVectorObj> first, second;
  ASSERT_EQ(list->GetObject(0, first.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(list->GetObject(1, second.ReleaseAndGetAddressOf()), S_OK);
  // With a picture in front, screens 1 and 2 become models 1 and 2 instead of 0 and 1.
  EXPECT_EQ(strokeModels(first.Get()), (std::vector<unsigned short>{0, 2})) << "the picture stays model 0";
  EXPECT_EQ(strokeModels(second.Get()), (std::vector<unsigned short>{1}));
  shape->CloseFile(0);
  shape->Destroy();
}

TEST_F(ClipboardShape, FiveObjectsOutOfFortyScreensHoldOnlyTheirScreens) {
  if (!shapeIn.isEmpty()) GTEST_SKIP() << "the parent's half";
  // Each screen gets its own grey, 0x212121 for screen 33, so a colour taken from a wrong screen
  // shows.
  for (unsigned int s = 2; s <= 40; ++s) addScreen(0x010101u * s);
  ASSERT_FALSE(HasFatalFailure());
  // Boxes 0, 2 and 4 are on screen 7, boxes 1 and 3 on screen 33. They stand 3 mm apart and are 2
  // mm wide, so they do not overlap.
  for (unsigned int i = 0; i < 5; ++i) addBox(1 + 3 * i, 1, 0, {modelOfScreen(d.design.Get(), 0, i % 2 == 0 ? 7 : 33)});
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IPattern> shape = copyAll();
  ASSERT_TRUE(shape);
  EXPECT_EQ(screensOfModels(shape.Get(), 0), (std::vector<short>{1, 2}));
  // Screen 33 is the second used screen in ascending order and so becomes screen 2 of the shape.
  EXPECT_EQ(rgbOf(shape.Get(), 2), rgbOf(d.design.Get(), 33));
  shape->CloseFile(0);
  shape->Destroy();
}

TEST_F(ClipboardShape, CtrlCCtrlXAndTheMenuWriteShapesAndCutIsUndone) {
  if (!shapeIn.isEmpty()) GTEST_SKIP() << "the parent's half";
  addBox(1, 1, 0, {1});
  addBox(4, 1, 0, {1});
  ASSERT_FALSE(HasFatalFailure());
  startTool();
  // The assertion leaves only the lambda, so a refused key is recorded while the test goes on.
  const auto key = [&](unsigned int message, unsigned int code) {
    _EventMSG e;
    e.uiMessage = message;
    e.uiKeyCode = code;
    ASSERT_EQ(tool->OnEvent(&e), S_OK);
  };
  EXPECT_FALSE(tool->IsModuleContextMenuCmdEnabled(kCmdCopyToClipboardShape, nullptr)) << "nothing selected";
  // Control goes down before the letter and is released after it, so every shortcut starts with
  // Control up. The commas keep that order.
  key(msg::KeyDown, kVkControl), key(msg::KeyDown, 'C'), key(msg::KeyUp, kVkControl);
  EXPECT_TRUE(shapes().isEmpty()) << "no shape of nothing";
  tool->SelectAll();
  key(msg::KeyDown, kVkControl), key(msg::KeyDown, 'C'), key(msg::KeyUp, kVkControl);
  EXPECT_EQ(shapes().size(), 1);
  ASSERT_TRUE(tool->IsModuleContextMenuCmdEnabled(kCmdCopyToClipboardShape, nullptr));
  ASSERT_TRUE(tool->IsModuleContextMenuCmdEnabled(kCmdCut, nullptr));
  EXPECT_EQ(tool->OnModuleContextMenuCmd(kCmdCopyToClipboardShape), S_OK);
  EXPECT_EQ(shapes().size(), 2);
  // Copying, by key or by menu, leaves the design's objects in place.
  EXPECT_EQ(objects(), 2u);
  // A change undone first leaves a redo entry, which the cut's removal replaces.
  tool->DeleteSelection();
  // The tool's own command number is used here; the undo after the cut asks the design's list
  // instead.
  ASSERT_EQ(cmdMgr->UndoCmds(1, &cmdId, view.Get(), d.design.Get(), 0), S_OK);
  ASSERT_EQ(objects(), 2u);
  // The objects just brought back are selected anew, so the cut does not depend on what the undo
  // left selected.
  tool->SelectAll();
  key(msg::KeyDown, kVkControl), key(msg::KeyDown, 'X'), key(msg::KeyUp, kVkControl);
  EXPECT_EQ(shapes().size(), 3);
  EXPECT_EQ(objects(), 0u) << "cut removes the selection";
  EXPECT_EQ(tool->selection().Count(), 0u);
  // Edit > Undo takes the design's last done command.
  ComPtr<IPatternCmds> done;
  ASSERT_EQ(queryInterface(d.design.Get(), done.ReleaseAndGetAddressOf()), S_OK);
  unsigned int last = 0, doneEntries = 0;
  ASSERT_EQ(done->GetNrOfDoneEntries(&doneEntries), S_OK);
  // The first removal was undone and its redo entry replaced, so the cut is the only command done.
  // The boxes were appended straight to the list and left no entry.
  EXPECT_EQ(doneEntries, 1u);
  ASSERT_EQ(done->GetLastDoneCmdID(0, &last), S_OK);
  ASSERT_EQ(cmdMgr->UndoCmds(1, &last, view.Get(), d.design.Get(), 0), S_OK);
  EXPECT_EQ(objects(), 2u) << "undo brings them back";
}

}  // namespace
}  // namespace veyra::vector_tools
