// The measure handler in the image view over a design of the real pattern, offscreen: the
// distance ruler switched on by its command, the mouse sent to the view as the window system
// sends it, the reports to a recording sink and what the window shows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/input/measure_handler_p.h"
#include "app/input/outline_pen.h"
#include "app/input/tests/measure_design.h"
#include "app/views/distance_ruler_dialog.h"
#include "app/views/image_view.h"
#include "framework/interfaces/coord.h"
#include "testsupport/test_design.h"

namespace veyra::input::test {
namespace measure_handler_test {
namespace {

constexpr int kDistanceRuler = 35029;
constexpr int kWidth = 400, kHeight = 300;

class MeasuredView : public views::CImageView {
 public:
  using BaseView::distanceRuler;
  using BaseView::m_boDistanceRulerActive;
  using BaseView::m_pMeasureEventHandler;
  using CImageView::m_boAutoScrollTimer;
};

struct Report {
  std::string what;
  int sx, sy, ex, ey;
  bool operator==(const Report&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Report& r) {
  return o << r.what << " (" << r.sx << ", " << r.sy << ") - (" << r.ex << ", " << r.ey << ")";
}

class RecordingSink : public ComObject<RecordingSink, IMeasureHandlerSink> {
 public:
  HRESULT OnMeasureChanged(ICoordPair* s, ICoordPair* e) override { return note("changed", s, e); }
  HRESULT OnMeasureFinished(ICoordPair* s, ICoordPair* e) override { return note("finished", s, e); }
  HRESULT OnMeasureAborted() override { return note("aborted", nullptr, nullptr); }
  std::vector<Report> reports;
  std::function<void()> onChanged;
  int count(const std::string& what) const {
    return int(std::count_if(reports.begin(), reports.end(), [&](const Report& r) { return r.what == what; }));
  }

 private:
  HRESULT note(const char* what, ICoordPair* s, ICoordPair* e) {
    Report r{what, 0, 0, 0, 0};
    if (s) s->GetFP(&r.sx, &r.sy);
    if (e) e->GetFP(&r.ex, &r.ey);
    reports.push_back(r);
    if (onChanged && r.what == "changed") onChanged();
    return S_OK;
  }
};

class MeasureInTheView : public ::testing::Test {
 protected:
  void SetUp() override {
    veyra::test::prepareDesignProcess();
    design = makeMeasureDesign(dir.filePath(QStringLiteral("measure.ziz")));
    ASSERT_TRUE(design);
    view = std::make_unique<MeasuredView>();
    view->setPattern(design.Get());
    view->resize(kWidth, kHeight);
    view->show();
    view->OnInitialUpdate();
    ASSERT_TRUE(view->IsRenderReady());
    setZoom(1.0);
    clean = grabbed();
    view->onCommand(kDistanceRuler);
    ASSERT_TRUE(view->m_boDistanceRulerActive);
    send(QEvent::MouseMove, {200, 150}, Qt::NoButton, Qt::NoButton);  // the mouse enters the view
  }
  void TearDown() override {
    view.reset();
    if (design) {
      design->CloseFile(0);
      design->Destroy();
    }
  }

  void setZoom(double zoom) {
    view->SetZoomModeEx(ZoomMode_Zoom, 0);
    view->SetZoomFactor(zoom, Zooming_Origin, 1, 0);
    view->SetViewStart(0, 0);
    ASSERT_EQ(view->identity().UpdateView(), S_OK);
  }
  // The ruler window's sink gives way to the recorder.
  void record() {
    ComPtr<IMeasureHandler> measure;
    ASSERT_EQ(view->identity().GetMeasureHandler(measure.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(measure->StartMeasure(sink.Get(), view->m_pMeasureEventHandler.Get(), &view->identity()), S_OK);
  }
  // The client point that shows file pixel (fx, fy).
  QPoint at(int fx, int fy) {
    int sx = 0, sy = 0;
    EXPECT_EQ(view->identity().FPToSP(fx, fy, &sx, &sy, 0), S_OK);
    return {sx, view->GetViewHeight() - 1 - sy};
  }
  void send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(p), QPointF(view->mapToGlobal(p)), button, buttons, mods);
    QCoreApplication::sendEvent(view.get(), &e);
  }
  void press(int fx, int fy, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    send(QEvent::MouseButtonPress, at(fx, fy), Qt::LeftButton, Qt::LeftButton, mods);
  }
  void drag(int fx, int fy) { send(QEvent::MouseMove, at(fx, fy), Qt::NoButton, Qt::LeftButton); }
  void hover(int fx, int fy) { send(QEvent::MouseMove, at(fx, fy), Qt::NoButton, Qt::NoButton); }
  void release(int fx, int fy, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    send(QEvent::MouseButtonRelease, at(fx, fy), Qt::LeftButton, Qt::NoButton, mods);
  }
  void clear() { send(QEvent::MouseButtonDblClick, at(0, 0), Qt::RightButton, Qt::RightButton); }
  // A finished line from a to b: laid, released, clicked at its end and released again.
  void lay(QPoint a, QPoint b) {
    press(a.x(), a.y());
    drag(b.x(), b.y());
    release(b.x(), b.y());
    press(b.x(), b.y());
    release(b.x(), b.y());
  }
  Report last() const { return sink->reports.empty() ? Report{} : sink->reports.back(); }
  QImage grabbed() const { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  QTemporaryDir dir;
  ComPtr<IPattern> design;
  std::unique_ptr<MeasuredView> view;
  ComPtr<RecordingSink> sink = makeComObject<RecordingSink>();
  QImage clean;
};

TEST(MeasureTolerances, HookRadiusAndLineToleranceFollowTheZoom) {
  const struct {
    double zoom;
    int radius;
    double tolerance;
  } cases[] = {{1, 5, 6.25}, {4, 1, 1}, {0.25, 20, 72.25}, {2, 3, 2.25}};
  for (const auto& c : cases) {
    EXPECT_EQ(CMeasureHandler::hookRadius(c.zoom), c.radius) << c.zoom;
    EXPECT_DOUBLE_EQ(CMeasureHandler::lineTolerance(c.zoom), c.tolerance) << c.zoom;
  }
}

TEST_F(MeasureInTheView, LayingReleasingFollowingAndClickingFinishesOnTheSecondRelease) {
  record();
  press(40, 100);
  drag(60, 110);
  drag(80, 120);
  EXPECT_EQ(last(), (Report{"changed", 40, 100, 80, 120}));
  release(80, 120);
  EXPECT_EQ(sink->count("finished"), 0) << "the first release after laying reports nothing";
  hover(82, 121);  // the end follows without the button
  EXPECT_EQ(last(), (Report{"changed", 40, 100, 82, 121}));
  press(82, 121);
  release(82, 121);
  ASSERT_EQ(sink->count("finished"), 1);
  EXPECT_EQ(last(), (Report{"finished", 40, 100, 82, 121}));
  const std::size_t reported = sink->reports.size();
  hover(90, 130);
  EXPECT_EQ(sink->reports.size(), reported) << "after the finish the end stays";
  clear();
  EXPECT_EQ(last().what, "aborted");
}

// While the end of a line just laid follows the pointer with no button held, the mouse resting
// in the view's border scrolls it as a drag would; once the line is finished it does not.
TEST_F(MeasureInTheView, TheBorderScrollsWhileTheEndFollowsThePointer) {
  record();
  const QPoint border(kWidth / 2, kHeight - 2);
  press(40, 100);
  drag(80, 120);
  release(80, 120);
  send(QEvent::MouseMove, border, Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(view->m_boAutoScrollTimer) << "the end follows the pointer";
  hover(82, 121);
  press(82, 121);
  release(82, 121);
  ASSERT_EQ(sink->count("finished"), 1);
  send(QEvent::MouseMove, border, Qt::NoButton, Qt::NoButton);
  EXPECT_FALSE(view->m_boAutoScrollTimer) << "the line is finished";
}

TEST_F(MeasureInTheView, ControlHeldAtThePressOrTheReleaseChangesNothing) {
  record();
  lay({40, 100}, {80, 100});
  const std::size_t reported = sink->reports.size();
  press(150, 150, Qt::ControlModifier);
  release(150, 150, Qt::ControlModifier);
  EXPECT_EQ(sink->reports.size(), reported) << "keys 9 and 8: no new line, no finish";
  press(80, 100);  // the end
  drag(90, 105);
  release(90, 105, Qt::ControlModifier);
  EXPECT_EQ(sink->count("finished"), 1) << "keys 8: no finish";
  EXPECT_EQ(last(), (Report{"changed", 40, 100, 90, 105}));
}

// At each zoom a press just inside the hook radius drags the end, one just outside lays a new
// line; the same for the line's body with the line tolerance. Positions are multiples of 4
// so that every zoom shows them exactly.
TEST_F(MeasureInTheView, TheHooksFollowTheZoomOfTheLastDrawing) {
  const struct {
    double zoom;
    int inside, outside;          // offsets from the end in x
    int bodyInside, bodyOutside;  // offsets from the body in y
  } cases[] = {{1, 4, 5, 2, 3}, {4, 0, 1, 0, 1}, {0.25, 16, 20, 8, 12}};
  const int ax = 8, ay = 40, bx = 88, by = 40, mid = 48;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    setZoom(c.zoom);
    record();
    auto probe = [&](int px, int py, int dx, int dy) {
      clear();
      lay({ax, ay}, {bx, by});
      press(px, py);
      drag(px + dx, py + dy);
      release(px + dx, py + dy);
      return last();
    };
    EXPECT_EQ(probe(bx + c.inside, by, 0, 8), (Report{"finished", ax, ay, bx + c.inside, by + 8})) << "end dragged";
    EXPECT_EQ(probe(bx + c.outside, by, 0, 8), (Report{"changed", bx + c.outside, by, bx + c.outside, by + 8}))
        << "a new line";
    EXPECT_EQ(probe(ax - c.inside, ay, 0, 8), (Report{"finished", ax - c.inside, ay + 8, bx, by})) << "start dragged";
    EXPECT_EQ(probe(mid, by + c.bodyInside, 8, 4), (Report{"finished", ax + 8, ay + 4, bx + 8, by + 4}))
        << "the whole line moved";
    EXPECT_EQ(probe(mid, by + c.bodyOutside, 8, 4),
              (Report{"changed", mid, by + c.bodyOutside, mid + 8, by + c.bodyOutside + 4}))
        << "a new line";
  }
}

TEST_F(MeasureInTheView, AVerticalLineIsTakenByItsEndsOnly) {
  record();
  lay({40, 40}, {40, 140});
  press(40, 90);  // on the body
  drag(60, 90);
  release(60, 90);
  EXPECT_EQ(last(), (Report{"changed", 40, 90, 60, 90})) << "a new line";
  clear();
  lay({40, 40}, {40, 140});
  press(41, 139);
  drag(50, 150);
  release(50, 150);
  EXPECT_EQ(last(), (Report{"finished", 40, 40, 50, 150}));
}

// The window image: the clean view with the line in the cursor settings' look, one pixel
// short as GDI draws it, a red cross at the start and a blue one at the end.
TEST_F(MeasureInTheView, TheWindowShowsTheCleanViewWithTheLineAndItsCrosses) {
  const OutlineLook look = currentOutlineLook();
  ASSERT_NE(look.style, 2) << "the test draws solid lines";
  const int y = 100, x1 = 50, x2 = 150;
  press(x1, y);
  drag(x2 - 30, y);
  drag(x2, y);
  release(x2, y);
  QImage expected = clean;
  const QPoint s = at(x1, y), e = at(x2, y);
  const auto colour = [](unsigned int ref) { return qRgb(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF); };
  for (int x = s.x(); x < e.x(); ++x) expected.setPixel(x, s.y(), colour(look.colour));
  for (const auto& [c, rgb] : {std::pair{s, qRgb(255, 0, 0)}, std::pair{e, qRgb(0, 0, 255)}})
    for (int d = -5; d < 5; ++d) {
      expected.setPixel(c.x() + d, c.y(), rgb);
      expected.setPixel(c.x(), c.y() + d, rgb);
    }
  const QImage shown = grabbed();
  ASSERT_EQ(shown.size(), expected.size());
  int differing = 0;
  for (int yy = 0; yy < shown.height(); ++yy)
    for (int xx = 0; xx < shown.width(); ++xx) differing += shown.pixel(xx, yy) != expected.pixel(xx, yy);
  EXPECT_EQ(differing, 0);
  clear();
  EXPECT_EQ(grabbed(), clean) << "a right double click clears the line";
}

TEST_F(MeasureInTheView, TheRulerWindowShowsTheMeasurement) {
  press(100, 50);
  drag(200, 50);
  release(200, 50);
  views::CDistanceRulerDialog* ruler = view->distanceRuler();
  ASSERT_TRUE(ruler);
  EXPECT_TRUE(ruler->isVisible());
  EXPECT_DOUBLE_EQ(ruler->dx(), 10.0);
  EXPECT_DOUBLE_EQ(ruler->distance(), 10.0);
  clear();
  EXPECT_FALSE(ruler->isVisible());
  view->onCommand(kDistanceRuler);
  EXPECT_FALSE(view->m_boDistanceRulerActive);
  EXPECT_FALSE(view->distanceRuler()) << "switching off destroys the window";
}

// A report that switches the ruler off ends the measurement inside the event: the handling
// goes on with what it holds, and nothing of the line stays.
TEST_F(MeasureInTheView, AReportThatEndsTheRulerLeavesNothingBehind) {
  record();
  press(40, 100);
  sink->onChanged = [&] { view->onCommand(kDistanceRuler); };
  drag(80, 100);
  EXPECT_FALSE(view->m_boDistanceRulerActive);
  drag(90, 100);
  release(90, 100);
  EXPECT_EQ(grabbed(), clean);
  view->onCommand(kDistanceRuler);  // on again: without a line, the ends kept
  EXPECT_TRUE(view->m_boDistanceRulerActive);
  EXPECT_EQ(grabbed(), clean);
}

TEST_F(MeasureInTheView, ClosingTheViewEndsTheRuler) {
  EXPECT_TRUE(view->distanceRuler());
  EXPECT_TRUE(view->CloseView());
  EXPECT_FALSE(view->m_boDistanceRulerActive);
  EXPECT_FALSE(view->distanceRuler());
}

}  // namespace
}  // namespace measure_handler_test
}  // namespace veyra::input::test
