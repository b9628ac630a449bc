// The selection tools of the image view over a design of the real pattern and the real
// pipeline, offscreen: the tool started by its command, the mouse sent as the window system
// sends it, the view's selection polygon, and what the window shows after every step (the
// clean view and the outline drawn by the test, nothing else).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <memory>

#include "app/input/handler_cursors.h"
#include "app/input/outline_pen.h"
#include "app/input/polygon_handler_p.h"
#include "app/input/tests/measure_design.h"
#include "app/views/image_view.h"
#include "app/views/view_cursors.h"
#include "framework/interfaces/coord.h"
#include "testsupport/test_design.h"

namespace veyra::input::test {
namespace selection_in_view_test {
namespace {

constexpr int kSelectRectangle = 32913, kSelectEllipse = 32914, kDeselect = 35031;
constexpr int kViewWidth = 400, kViewHeight = 300;

class SelectingView : public views::CImageView {
 public:
  using BaseView::m_pSelectionPolygon;
};

// A client that asks the view for an editable selection.
class ClientSink : public ComObject<ClientSink, IPolygonHandlerSink> {
 public:
  HRESULT OnPolygonReady(ICoordPolygon*) override { return note("ready"); }
  HRESULT OnPolygonAborted() override { return note("aborted"); }
  HRESULT OnPolygonChanged(ICoordPolygon*) override { return S_OK; }
  HRESULT OnFetchingStart(_EPolyHdlMode) override { return note("start"); }
  HRESULT OnPolygonModified(ICoordPolygon*) override { return note("modified"); }
  HRESULT OnSinkChanged() override { return note("sink changed"); }
  HRESULT OnRotateCenterChanged(ICoordPair*) override { return S_OK; }
  std::vector<std::string> heard;

 private:
  HRESULT note(const char* what) {
    heard.emplace_back(what);
    return S_OK;
  }
};

struct Shown {
  double zoom;
  bool sideDrop;
};

class SelectionInTheView : public ::testing::TestWithParam<Shown> {
 protected:
  void SetUp() override {
    veyra::test::prepareDesignProcess();
    // A side drop of 10 mm (100 file pixels) where asked.
    design = GetParam().sideDrop ? makeMeasureDesign(dir.filePath(QStringLiteral("select.ziz")), 10.0, DropKind_Side)
                                 : makeMeasureDesign(dir.filePath(QStringLiteral("select.ziz")));
    ASSERT_TRUE(design);
    view = std::make_unique<SelectingView>();
    view->setPattern(design.Get());
    view->resize(kViewWidth, kViewHeight);
    view->show();
    view->OnInitialUpdate();
    ASSERT_TRUE(view->IsRenderReady());
    view->SetZoomModeEx(ZoomMode_Zoom, 0);
    view->SetZoomFactor(GetParam().zoom, Zooming_Origin, 1, 0);
    view->SetViewStart(0, 0);
    ASSERT_EQ(view->identity().UpdateView(), S_OK);
    clean = grabbed();
    send(QEvent::MouseMove, at(1, 1), Qt::NoButton, Qt::NoButton);
  }
  void TearDown() override {
    view.reset();
    if (design) {
      design->CloseFile(0);
      design->Destroy();
    }
  }
  // The client point that shows file pixel (fx, fy).
  QPoint at(int fx, int fy) {
    int sx = 0, sy = 0;
    EXPECT_EQ(view->identity().FPToSP(fx, fy, &sx, &sy, 0), S_OK);
    return {sx, view->GetViewHeight() - 1 - sy};
  }
  // Where the outline passes through file pixel (fx, fy): snapped to its centre.
  QPoint outlineAt(int fx, int fy) {
    const QPoint p = at(fx, fy);
    const double z = GetParam().zoom;
    return z > 1 ? QPoint(p.x() + int((z + 1) / 2), p.y() - int((z - 1) / 2)) : p;
  }
  void send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(p), QPointF(view->mapToGlobal(p)), button, buttons, mods);
    QCoreApplication::sendEvent(view.get(), &e);
  }
  QImage grabbed() const { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The clean view with the rectangle's border between two file pixels.
  QImage withBorder(int x1, int y1, int x2, int y2) {
    QImage expected = clean;
    const unsigned int ref = currentOutlineLook().colour;
    const QRgb c = qRgb(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
    const QPoint a = outlineAt(x1, y1), b = outlineAt(x2, y2);
    for (int x = std::min(a.x(), b.x()); x <= std::max(a.x(), b.x()); ++x) {
      expected.setPixel(x, a.y(), c);
      expected.setPixel(x, b.y(), c);
    }
    for (int y = std::min(a.y(), b.y()); y <= std::max(a.y(), b.y()); ++y) {
      expected.setPixel(a.x(), y, c);
      expected.setPixel(b.x(), y, c);
    }
    return expected;
  }
  static int differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  }
  std::vector<std::pair<int, int>> selection() {
    std::vector<std::pair<int, int>> out;
    int n = 0;
    view->m_pSelectionPolygon->GetNrOfPoints(&n);
    for (int i = 0; i < n; ++i) {
      int x = 0, y = 0;
      view->m_pSelectionPolygon->GetPointFP(i, &x, &y);
      out.emplace_back(x, y);
    }
    return out;
  }

  QTemporaryDir dir;
  ComPtr<IPattern> design;
  std::unique_ptr<SelectingView> view;
  QImage clean;
};

// Every step of the drag leaves the clean view and the current rectangle, nothing of the
// earlier ones; the finished rectangle is the view's selection.
TEST_P(SelectionInTheView, ARectangleDraggedWithTheToolIsTheSelectionAndLeavesNothingBehind) {
  ASSERT_NE(currentOutlineLook().style, 2) << "the test draws solid lines";
  const int z = GetParam().zoom > 1 ? 4 : 1;
  const int span = 60 / z;
  view->onCommand(kSelectRectangle);
  send(QEvent::MouseButtonPress, at(10, 10), Qt::LeftButton, Qt::LeftButton);
  for (int step : {span, span / 2, span + 5}) {
    send(QEvent::MouseMove, at(10 + step, 10 + step / 2), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(differing(grabbed(), withBorder(10, 10, 10 + step, 10 + step / 2)), 0) << step;
  }
  send(QEvent::MouseButtonRelease, at(15 + span, 10 + (span + 5) / 2), Qt::LeftButton, Qt::NoButton);
  const int x2 = 15 + span, y2 = 10 + (span + 5) / 2;
  EXPECT_EQ(selection(), (std::vector<std::pair<int, int>>{{10, 10}, {10, y2}, {x2, y2}, {x2, 10}}));
  EXPECT_EQ(differing(grabbed(), withBorder(10, 10, x2, y2)), 0);
  view->onCommand(kDeselect);
  EXPECT_TRUE(selection().empty());
  EXPECT_EQ(differing(grabbed(), clean), 0) << "Deselect takes the outline away";
}

TEST_P(SelectionInTheView, ARightDoubleClickAbortsAndTheToolGoesOn) {
  view->onCommand(kSelectEllipse);
  send(QEvent::MouseButtonPress, at(20, 20), Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, at(40, 30), Qt::NoButton, Qt::LeftButton);
  EXPECT_NE(differing(grabbed(), clean), 0);
  send(QEvent::MouseButtonDblClick, at(40, 30), Qt::RightButton, Qt::RightButton);
  EXPECT_TRUE(selection().empty());
  EXPECT_EQ(differing(grabbed(), clean), 0);
  send(QEvent::MouseButtonRelease, at(40, 30), Qt::RightButton, Qt::NoButton);
  send(QEvent::MouseButtonPress, at(20, 20), Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, at(40, 30), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, at(40, 30), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(selection().size(), 360u) << "the tool fetches again after the abort";
}

// A client's editable rectangle: the hooks and the inside show their cursors, a drag on the
// right edge widens it, and every step leaves nothing of the earlier ones.
TEST_P(SelectionInTheView, AClientsEditableRectangleShowsItsCursorsAndIsWidenedByItsHook) {
  const auto client = makeComObject<ClientSink>();
  ASSERT_EQ(view->identity().SetModeForSelect(PolyHdlMode_Rect, 0), S_OK);
  ASSERT_EQ(view->identity().SetSinkForSelect(client.Get(), 0x1111, 1), S_OK);
  const int z = GetParam().zoom > 1 ? 4 : 1;
  const int x1 = 10, y1 = 10, x2 = 10 + 80 / z, y2 = 10 + 40 / z;
  send(QEvent::MouseButtonPress, at(x1, y1), Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, at(x2, y2), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, at(x2, y2), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(client->heard, (std::vector<std::string>{"start", "ready", "modified"}));
  const auto shows = [&](int resource) {
    return view->cursor().pixmap().toImage() == views::resourceCursor(resource).pixmap().toImage();
  };
  // Inside, away from the hooks and the centre; then halfway into the band of five hook radii.
  send(QEvent::MouseMove, at(x1 + (x2 - x1) / 4, y1 + (y2 - y1) / 4), Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(shows(kMoveCursor)) << "inside";
  const int band = 5 * CPolygonHandler::hookRadius({x1, y1, x2, y2}, GetParam().zoom);
  send(QEvent::MouseMove, at(x2 + (band + 1) / 2, (y1 + y2) / 2 + 1), Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(shows(kRotateCursor)) << "in the band round it";
  send(QEvent::MouseMove, at(x2, (y1 + y2) / 2), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(view->cursor().shape(), Qt::SizeHorCursor) << "on the right edge";
  send(QEvent::MouseButtonPress, at(x2, (y1 + y2) / 2), Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, at(x2 + 20 / z, (y1 + y2) / 2), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, at(x2 + 20 / z, (y1 + y2) / 2), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(client->heard.back(), "modified");
  ComPtr<IPolygonHandler> handler;
  ASSERT_EQ(view->identity().GetPolygonHandler(handler.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<ICoordPolygon> frame;
  handler->GetOuterRect(frame.ReleaseAndGetAddressOf());
  int fx = 0, fy = 0;
  frame->GetPointFP(4, &fx, &fy);
  EXPECT_EQ(fx, x2 + 20 / z) << "the right edge followed the mouse";
  ASSERT_EQ(view->identity().RemoveSinkForSelect(), S_OK);
  EXPECT_EQ(client->heard.back(), "sink changed");
  EXPECT_EQ(differing(grabbed(), clean), 0) << "nothing stays";
}

INSTANTIATE_TEST_SUITE_P(Views, SelectionInTheView,
                         ::testing::Values(Shown{1.0, false}, Shown{4.0, false}, Shown{1.0, true}, Shown{4.0, true}));

}  // namespace
}  // namespace selection_in_view_test
}  // namespace veyra::input::test
