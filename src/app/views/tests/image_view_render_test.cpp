// The image view shows designs of the real pattern through the real pipeline: each client
// pixel is the design pixel its view position folds to, at every zoom and view start, and a
// changed pixel shows in every copy of the repeat as a full render shows it. The suite runs
// it at pixel ratio 1 and 2.
#include <gtest/gtest.h>

#include <functional>

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "app/views/image_view.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/visualize.h"
#include "funclib/pixel_maths/position.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "testsupport/image_view_design.h"
#include "testsupport/test_design.h"

using namespace veyra;
using namespace veyra::views;

namespace {

struct Shape {
  const char* name;
  unsigned int width, height;
  double dropMM;  // at 2 pixels per millimetre
  _EDropKind kind;
};

class ShownView : public CImageView {
 public:
  using CImageView::state_;
};

// Collects the regions the view is painted in.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QRegion* painted) : painted_(painted) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) *painted_ += static_cast<QPaintEvent*>(e)->region();
    return false;
  }

 private:
  QRegion* painted_;
};

// An object drawn over the window image at a fixed place of the window (a mark that follows
// the mouse, say): a scroll must not carry it along.
class WindowMark : public ComObject<WindowMark, IVisualize> {
 public:
  HRESULT Draw() override { return S_OK; }
  HRESULT DrawEx(QPainter* dc, int, int, unsigned int, unsigned int, int, int, int, int, double, double) override {
    dc->fillRect(QRect(4, 4, 3, 3), Qt::black);
    return S_OK;
  }
  HRESULT IsDrawRepeated(char* repeated) override { return *repeated = 0, S_OK; }
  HRESULT UseExtended(char* extended) override { return *extended = 1, S_OK; }
  HRESULT SetDrawRepeated(char) override { return S_OK; }
};

class ImageViewRender : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    const Shape& s = GetParam();
    QString error;
    design =
        test::makeViewDesign(dir.filePath(QStringLiteral("view.ziz")), {s.width, s.height, s.dropMM, s.kind}, &error);
    ASSERT_TRUE(design) << error.toStdString();
    view = std::make_unique<ShownView>();
    view->setPattern(design.Get());
    const double dpr = view->devicePixelRatioF();
    view->resize(int(kWidth / dpr), int(kHeight / dpr));
    view->show();
    view->OnInitialUpdate();
    ASSERT_TRUE(view->IsRenderReady());
    ASSERT_EQ(view->GetViewWidth(), kWidth);
    table = colourTable();
  }
  void TearDown() override {
    view.reset();
    if (design) {
      design->CloseFile(0);
      design->Destroy();
    }
  }

  QImage grabbed() const { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // What the screen shows once the pending paints are done: the window's backing store, which
  // scrolls keep and move (the view is the top-level window).
  QImage onScreen() const {
    QCoreApplication::processEvents();  // the window's exposure, then its paints
    QCoreApplication::sendPostedEvents(view.get(), QEvent::UpdateRequest);
    const auto* store = view->backingStore() ? dynamic_cast<QImage*>(view->backingStore()->paintDevice()) : nullptr;
    return store ? store->convertToFormat(QImage::Format_RGB32) : QImage();
  }
  const ViewGeometry& geometry() const { return view->state_.geometry; }

  // The colour of every design pixel: the view at zoom 1 from the origin shows the repeat
  // from its bottom-left corner.
  std::vector<QRgb> colourTable() {
    view->SetZoomModeEx(ZoomMode_Zoom, 0);
    view->SetZoomFactor(1.0, Zooming_Origin, 1, 0);
    view->SetViewStart(0, 0);
    EXPECT_EQ(view->identity().UpdateView(), S_OK);
    const QImage shown = grabbed();
    const Shape& s = GetParam();
    std::vector<QRgb> t(std::size_t(s.width) * s.height);
    for (unsigned int y = 0; y < s.height; ++y)
      for (unsigned int x = 0; x < s.width; ++x) t[y * s.width + x] = shown.pixel(int(x), kHeight - 1 - int(y));
    return t;
  }
  // The design pixel that client pixel (x, y from the top) shows; a design without a drop
  // repeats on the plain grid, as a side drop of 0.
  std::pair<int, int> designPixelAt(int x, int y) const {
    const ViewGeometry& g = geometry();
    const int vx = g.viewStartX + x, vy = g.viewStartY + (g.viewHeight - 1 - y);
    const _EDropKind kind = g.dropKind == DropKind_None ? DropKind_Side : g.dropKind;
    const unsigned int drop = g.dropKind == DropKind_None ? 0 : g.fileDrop;
    int fx = 0, fy = 0;
    pixel_maths::VPToFP(vx, vy, &fx, &fy, g.fileWidth, g.fileHeight, drop, kind, g.zoomX, g.zoomY, true);
    return {fx, fy};
  }
  // Client pixels that differ from the oracle.
  int differences(const QImage& shown) const {
    int bad = 0;
    const unsigned int w = GetParam().width;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const auto [fx, fy] = designPixelAt(x, y);
        const QRgb expected = table[std::size_t(fy) * w + fx];
        if ((shown.pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF)) ++bad;
      }
    return bad;
  }
  // Writes one pixel of the design's first screen.
  void setScreenPixel(unsigned int x, unsigned int y, unsigned int value) {
    const ComPtr<IImageModel> m = test::firstScreenOf(design.Get());
    ASSERT_TRUE(m) << "no screen";
    ILineData* line = nullptr;
    ASSERT_EQ(m->ReadLines(int(x), 1, &line), S_OK);
    line->SetPixel(y, value);
    line->Release();
    ASSERT_EQ(m->WriteLines(int(x), 1), S_OK);
  }

  static constexpr int kWidth = 160, kHeight = 120;
  QTemporaryDir dir;
  ComPtr<IPattern> design;
  std::unique_ptr<ShownView> view;
  std::vector<QRgb> table;
};

TEST_P(ImageViewRender, EveryClientPixelIsTheDesignPixelItFoldsTo) {
  const Shape& s = GetParam();
  // The drop is the design's: a design without one has none to show.
  ASSERT_EQ(geometry().dropKind, s.kind);
  // The colours differ, or the comparison proves nothing.
  ASSERT_NE(std::count(table.begin(), table.end(), table.front()), std::ptrdiff_t(table.size()));
  struct Case {
    double zoom;
    int startX, startY;
  };
  for (const Case c :
       {Case{1.0, 0, 0}, Case{1.0, -13, 7}, Case{2.0, 45, -30}, Case{3.5, 11, 3}, Case{32.0, 64, 96}, Case{0.37, 0, 0},
        Case{0.37, -5, 9}, Case{0.25, 0, 0}, Case{0.2, 3, 1}, Case{32.0, 15060, 38525}, Case{1.0 / 32, 0, 0}}) {
    view->SetZoomFactor(c.zoom, Zooming_Origin, 1, 0);
    view->SetViewStart(c.startX, c.startY);
    view->UpdateView();
    const QImage shown = grabbed();
    EXPECT_EQ(differences(shown), 0) << s.name << " zoom " << geometry().zoomX << " start " << geometry().viewStartX
                                     << ", " << geometry().viewStartY;
    if (qEnvironmentVariableIsSet("VEYRA_VIEW_PNG") && c.zoom == 2.0)
      shown.save(qEnvironmentVariable("VEYRA_VIEW_PNG") + "/" + s.name + ".png");
  }
}

// The repeat mode the views open in: every copy on the view shows the design's pixels, a
// design without a drop on the plain grid of repeat widths and heights.
TEST_P(ImageViewRender, InTheRepeatModeEveryCopyShowsTheDesign) {
  view->SetZoomModeEx(ZoomMode_Repeat, 0);
  for (const double repeats : {2.5, 4.0}) {
    view->SetZoomFactor(repeats, Zooming_Origin, 1, 0);
    view->SetViewStart(0, 0);
    view->UpdateView();
    ASSERT_EQ(geometry().zoomMode, ZoomMode_Repeat);
    // At least two copies across and up, or no copy but the first is looked at.
    ASSERT_GE(kWidth, 2 * int(geometry().fileWidth * geometry().zoomX));
    ASSERT_GE(kHeight, 2 * int(geometry().fileHeight * geometry().zoomY));
    const QImage shown = grabbed();
    EXPECT_EQ(differences(shown), 0) << GetParam().name << " " << repeats << " repeats";
    if (qEnvironmentVariableIsSet("VEYRA_VIEW_PNG"))
      shown.save(qEnvironmentVariable("VEYRA_VIEW_PNG") + "/" + GetParam().name + "-repeats.png");
  }
}

TEST_P(ImageViewRender, ScrollingShowsWhatAFullRenderShows) {
  // The screen keeps what it showed and moves it: what it shows after each scroll must be
  // what a full render shows, uncovered strips and pixels of a design pixel cut by the edge
  // included.
  const double dpr = view->devicePixelRatioF();
  for (const double zoom : {1.0, 3.0}) {
    view->SetZoomFactor(zoom, Zooming_Origin, 1, 0);
    view->SetViewStart(-20, -10);
    view->UpdateView();
    onScreen();
    for (const QPoint d : {QPoint(1, 0), QPoint(-37, 0), QPoint(2, 0), QPoint(0, 5), QPoint(0, -61), QPoint(-4, 7),
                           QPoint(3, -2), QPoint(kWidth, 0), QPoint(0, -kHeight - 3)}) {
      const ViewGeometry& g = geometry();
      const int wanted = differences(grabbed());
      ASSERT_EQ(wanted, 0) << "before the scroll";
      view->ScrollTo(g.viewStartX + d.x(), g.viewStartY + d.y(), true);
      const QImage shown = onScreen();
      EXPECT_EQ(differences(shown), 0) << GetParam().name << " zoom " << zoom << " by " << d.x() << ", " << d.y();
      if (qEnvironmentVariableIsSet("VEYRA_VIEW_PNG") && zoom == 3.0 && d == QPoint(3, -2))
        shown.save(qEnvironmentVariable("VEYRA_VIEW_PNG") + "/" + GetParam().name + "-scrolled.png");
      EXPECT_EQ(differences(grabbed()), 0) << GetParam().name << " zoom " << zoom << " by " << d.x() << ", " << d.y();
    }
  }
  // A scroll of whole logical pixels paints only the column it uncovered.
  view->SetZoomFactor(1.0, Zooming_Origin, 1, 0);
  view->UpdateView();
  onScreen();
  QRegion painted;
  PaintWatch watch(&painted);
  view->installEventFilter(&watch);
  const int step = int(dpr);
  view->ScrollTo(geometry().viewStartX + step, geometry().viewStartY, true);
  EXPECT_EQ(differences(onScreen()), 0);
  view->removeEventFilter(&watch);
  EXPECT_EQ(painted.boundingRect(), QRect(int(kWidth / dpr) - 1, 0, 1, int(kHeight / dpr)));
}

TEST_P(ImageViewRender, ObjectsDrawnOverTheImageAreDrawnAnewAfterAScroll) {
  const ComPtr<WindowMark> mark = makeComObject<WindowMark>();
  ASSERT_EQ(view->identity().SetVisualizeObjToRenderer(mark.Get()), S_OK);
  view->UpdateView();
  onScreen();
  view->ScrollTo(geometry().viewStartX + 6, geometry().viewStartY - 4, true);
  const QImage scrolled = onScreen();
  view->UpdateView();
  EXPECT_EQ(scrolled, onScreen());
  ASSERT_EQ(view->identity().RemoveVisualizeObjFromRenderer(mark.Get()), S_OK);
}

TEST_P(ImageViewRender, AChangedPixelNearASeamShowsInEveryCopy) {
  const Shape& s = GetParam();
  view->SetZoomFactor(1.5, Zooming_Origin, 1, 0);
  view->SetViewStart(-7, -5);
  view->UpdateView();
  for (const QPoint p : {QPoint(int(s.width) - 1, int(s.height) - 1), QPoint(0, 0), QPoint(int(s.width) - 1, 0)}) {
    setScreenPixel(unsigned(p.x()), unsigned(p.y()), 255);
    ASSERT_EQ(view->UpdateViewForFileRect(p.x(), p.y(), p.x(), p.y()), S_OK);
    const QImage partial = grabbed();
    view->UpdateView();
    const QImage full = grabbed();
    EXPECT_EQ(partial, full) << s.name << " pixel " << p.x() << ", " << p.y();
  }
}

// A new drop or resolution of the design: the view takes it from the design's events and
// shows the design as it now folds.
TEST_P(ImageViewRender, AfterANewDropOrResolutionTheViewShowsTheChangedDesign) {
  const Shape& s = GetParam();
  ComPtr<IRawData> raw;
  ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  struct Change {
    const char* what;
    std::function<HRESULT()> apply;
    _EObserverEvent event;
  };
  const Change changes[] = {{"drop", [&] { return raw->SetDropmm(s.dropMM + 2.0); }, ObserverEvent_DropChanged},
                            {"resolution", [&] { return raw->SetResY(3.0); }, ObserverEvent_RawDataChanged}};
  for (const Change& c : changes) {
    if (s.kind == DropKind_None && c.event == ObserverEvent_DropChanged) continue;
    ASSERT_EQ(c.apply(), S_OK) << c.what << " " << test::errorText(raw.Get()).toStdString();
    ASSERT_EQ(view->OnObserverEvent(0, c.event, nullptr, 0), S_OK)
        << c.what << " " << test::errorText(static_cast<IVeyraView*>(&view->identity())).toStdString();
    int drop = 0;
    double resY = 0;
    raw->GetDropPixel(1, &drop);
    raw->GetResY(&resY);
    EXPECT_EQ(int(geometry().fileDrop), drop) << c.what;
    EXPECT_DOUBLE_EQ(geometry().resY, resY) << c.what;
    // The view shows what a view opened on the changed design shows.
    ShownView fresh;
    fresh.setPattern(design.Get());
    fresh.resize(view->size());
    fresh.show();
    fresh.OnInitialUpdate();
    for (ShownView* v : {view.get(), &fresh}) {
      v->SetZoomModeEx(ZoomMode_Zoom, 0);
      v->SetZoomFactor(2.0, Zooming_Origin, 1, 0);
      v->SetViewStart(5, 3);
      v->UpdateView();
    }
    EXPECT_EQ(grabbed(), fresh.grab().toImage().convertToFormat(QImage::Format_RGB32))
        << s.name << " after the " << c.what;
    if (c.event == ObserverEvent_DropChanged) {
      EXPECT_EQ(differences(grabbed()), 0) << s.name << " after the drop";
    }
    fresh.SetRenderPipeline(nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ImageViewRender,
                         ::testing::Values(Shape{"NoDrop", 33, 19, 0, DropKind_None},
                                           Shape{"SideDrop", 37, 23, 4.5, DropKind_Side},
                                           Shape{"HeadDrop", 41, 29, 6.0, DropKind_Head}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
