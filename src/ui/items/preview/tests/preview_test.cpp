// The preview window: the divider arithmetic and mouse of both areas, the dialog's rows by
// mode, its width kept a multiple of 4 and the settled resize, and the component over a
// recording polygon handler and a recording observer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <cstring>
#include <string>

#include "framework/interfaces/coord.h"
#include "framework/observer_events.h"
#include "input_handler_fakes.h"
#include "observer_service_env.h"
#include "platform/class_table.h"
#include "ui/items/preview/preview_dialog.h"
#include "ui/items/preview/preview_window.h"

using namespace veyra;
using namespace veyra::preview;

namespace {

const auto* const g_observer = ::testing::AddGlobalTestEnvironment(new test::ObserverServiceEnvironment);

void mouse(QWidget* w, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers keys = Qt::NoModifier) {
  QMouseEvent e(type, QPointF(x, 2), w->mapToGlobal(QPointF(x, 2)), button, held, keys);
  QApplication::sendEvent(w, &e);
}

TEST(PreviewDivider, PercentagesOfBothAreas) {
  QWidget parent;
  CViewArea view(&parent);
  view.setViewRect({0, 0, 400, 300});
  view.setPosition(200);
  EXPECT_EQ(view.percentage(), 50) << "200 x 100 / 399, truncated";
  view.setFromPercentage(50);
  EXPECT_EQ(view.position(), 200);
  view.setFromPercentage(100);
  EXPECT_EQ(view.position(), 399);
  view.setViewRect({0, 0, 1, 1});
  EXPECT_EQ(view.percentage(), 0) << "no divisor";

  CSliderArea slider(&parent);
  slider.resize(400, 16);
  slider.setPosition(200);
  EXPECT_EQ(slider.percentage(), 50);
  slider.setFromPercentage(100);
  EXPECT_EQ(slider.position(), 399);
  slider.resize(0, 16);
  EXPECT_EQ(slider.percentage(), 0);
}

// Drags are clamped to the area; only the left button alone drags; the right button throws
// the divider to an end. Each move is reported, and a fixed divider does not move.
TEST(PreviewDivider, TheMouseMovesTheDivider) {
  QWidget parent;
  CViewArea view(&parent);
  view.resize(400, 100);
  view.setViewRect({0, 0, 400, 100});
  std::vector<int> moves;
  view.onMoved = [&](int percent, CDividerArea* sender) {
    EXPECT_EQ(sender, &view);
    moves.push_back(percent);
  };
  mouse(&view, QEvent::MouseButtonPress, 100, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(view.position(), 100);
  mouse(&view, QEvent::MouseMove, -30, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(view.position(), 0);
  mouse(&view, QEvent::MouseMove, 900, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(view.position(), 399);
  mouse(&view, QEvent::MouseMove, 50, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(view.position(), 399) << "not with Shift";
  mouse(&view, QEvent::MouseButtonRelease, 50, Qt::LeftButton, Qt::NoButton);
  mouse(&view, QEvent::MouseButtonRelease, 50, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(view.position(), 0) << "from the right end to the left";
  mouse(&view, QEvent::MouseButtonRelease, 50, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(view.position(), 399);
  EXPECT_EQ(moves, (std::vector<int>{25, 0, 100, 0, 100}));
  view.setMovable(false);
  mouse(&view, QEvent::MouseButtonPress, 100, Qt::LeftButton, Qt::LeftButton);
  mouse(&view, QEvent::MouseButtonRelease, 100, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(view.position(), 399);
  EXPECT_EQ(moves.size(), 5u);
}

TEST(PreviewDialog, DisplayModesAndZoomSteps) {
  struct Split {
    const char* modes;
    QStringList entries;
  };
  for (const Split& c :
       {Split{"", {}}, Split{"a#b#c", {"a", "b", "c"}}, Split{"a##c", {"a", "", "c"}}, Split{"a#b#", {"a", "b"}}})
    EXPECT_EQ(splitDisplayModes(QString::fromLatin1(c.modes)), c.entries) << c.modes;
  for (const auto& [index, factor] : {std::pair{0, 0.25}, {1, 0.5}, {2, 1.0}, {3, 2.0}, {5, 4.0}, {-1, 1.0}, {6, 1.0}})
    EXPECT_EQ(zoomFactorOf(index), factor) << index;
}

// The rows each mode shows: the zoom steps, the select button, the slider, the mode list.
TEST(PreviewDialog, RowsByMode) {
  struct Case {
    _EPreviewMode mode;
    bool srcAndDest;
    QString modes;
    int zoomEntries;
    bool zoomEnabled, select, slider, modeList;
  };
  for (const Case& c : {Case{PreviewMode_None, true, "A#B#", 6, true, false, true, true},
                        Case{PreviewMode_Zoom1, true, "", 3, true, true, true, false},
                        Case{PreviewMode_AnyZoom, false, "A#", 6, false, true, false, true}}) {
    CPreviewDialog d(nullptr, {300, 300, c.srcAndDest, c.select, c.modes, 1, c.mode}, nullptr);
    EXPECT_EQ(d.zoomList()->count(), c.zoomEntries) << c.mode;
    EXPECT_EQ(d.zoomList()->currentIndex(), 2) << c.mode;
    EXPECT_EQ(d.zoomList()->isEnabled(), c.zoomEnabled) << c.mode;
    EXPECT_EQ(d.zoomFactor(), 1.0);
    EXPECT_EQ(!d.selectButton()->isHidden(), c.select) << c.mode;
    EXPECT_EQ(!d.sliderArea()->isHidden(), c.slider) << c.mode;
    EXPECT_EQ(!d.displayModes()->isHidden(), c.modeList) << c.mode;
    EXPECT_EQ(!d.displayModeLabel()->isHidden(), c.modeList) << c.mode;
  }
}

// The view area gets exactly the size the owner asks for, also below the window's minimum,
// which then holds the window where it is; the big icon is the window's.
TEST(PreviewDialog, TheViewAreaHasTheWantedSize) {
  for (const QSize wanted : {QSize(300, 300), QSize(100, 80), QSize(640, 120)}) {
    CPreviewDialog d(nullptr, {wanted.width(), wanted.height(), true, true, "A#Bb#", 0, PreviewMode_None}, nullptr);
    EXPECT_EQ(d.viewArea()->size(), wanted);
    EXPECT_EQ(d.viewRect().width(), wanted.width());
    EXPECT_LE(d.minimumWidth(), d.width()) << "a minimum never grows the window";
    EXPECT_LE(d.minimumHeight(), d.height());
    EXPECT_EQ(d.minimumWidth(), std::min(d.width(), CPreviewDialog::kMinimum)) << wanted.width();
    EXPECT_FALSE(d.windowIcon().isNull());
  }
  CPreviewDialog small(nullptr, {100, 80, false, false, "", 0, PreviewMode_None}, nullptr);
  small.show();
  EXPECT_LT(small.height(), CPreviewDialog::kMinimum) << "the window is as small as its view area";
  small.resize(300, 300);
  EXPECT_EQ(small.minimumSize(), QSize(CPreviewDialog::kMinimum, CPreviewDialog::kMinimum)) << "once it is reached";
}

// A view area that comes out 301 wide is kept 304 wide: the window widens by 3. A settled
// resize scales both dividers by new width / old width, an unset one stays unset.
TEST(PreviewDialog, TheWidthIsKeptAMultipleOf4AndTheDividersScale) {
  CPreviewDialog d(nullptr, {400, 200, true, false, "", 0, PreviewMode_None}, nullptr);
  d.show();  // a hidden window hears of its sizes only when shown
  d.dragging = [] { return false; };
  d.settle();  // the first settled size is only recorded
  const int frame = d.width() - d.viewArea()->width();
  d.resize(301 + frame, d.height());
  EXPECT_EQ(d.width(), 304 + frame) << "widened by 3";
  EXPECT_EQ(d.viewRect().width(), 304);
  EXPECT_EQ(d.viewArea()->width(), 304);
  d.resize(400 + frame, d.height());
  d.settle();
  d.enableSlider(true);
  d.viewArea()->setPosition(-1);
  d.sliderArea()->setPosition(200);
  d.resize(300 + frame, d.height());
  d.settle();
  EXPECT_EQ(d.viewRect().width(), 300);
  EXPECT_EQ(d.sliderArea()->position(), 150) << "200 of 400 is 150 of 300";
  EXPECT_EQ(d.viewArea()->position(), -1) << "unset stays unset";
  d.resize(600 + frame, d.height());
  d.settle();
  EXPECT_EQ(d.sliderArea()->position(), 300);
  EXPECT_EQ(d.viewArea()->position(), -1);
}

// New display modes widen the list when their widest entry needs it, never narrow it.
TEST(PreviewDialog, NewDisplayModesOnlyWidenTheList) {
  CPreviewDialog d(nullptr, {500, 200, false, true, "A#B#", 0, PreviewMode_None}, nullptr);
  const int first = d.displayModes()->minimumWidth();
  d.updateDisplayModes(QStringLiteral("A rather long name of a result#B#"), 1);
  const int wider = d.displayModes()->minimumWidth();
  EXPECT_GT(wider, first);
  EXPECT_EQ(d.displayModes()->currentIndex(), 1);
  d.updateDisplayModes(QStringLiteral("C#"), 0);
  EXPECT_EQ(d.displayModes()->minimumWidth(), wider) << "a narrower list keeps its width";
  EXPECT_EQ(d.displayModes()->count(), 1);
  d.updateDisplayModes(QString(), 0);
  EXPECT_TRUE(d.displayModes()->isHidden());
  EXPECT_TRUE(d.displayModeLabel()->isHidden());
}

// What the dialog's owner tells its observers.
class Recorder : public ComObject<Recorder, IObserverSink> {
 public:
  struct Event {
    int event;
    std::vector<int> data;
  };
  std::vector<Event> events;
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) override {
    std::vector<int> values(std::size_t(std::max(size, 0)) / 4);
    if (data && !values.empty()) std::memcpy(values.data(), data, values.size() * 4);
    events.push_back({e, values});
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
  std::vector<int> kinds() const {
    std::vector<int> out;
    for (const Event& e : events) out.push_back(e.event);
    return out;
  }
};

// The polygon handler as the component drives it: the calls in order and the rectangle it got.
class Handler : public test::FakePolygonHandler {
 public:
  std::vector<std::string> calls;
  std::vector<std::pair<double, double>> points;
  HRESULT RemovePolygonFromList(ICoordPolygon*) override { return note("remove"); }
  HRESULT AddPolygonToList(ICoordPolygon*, char, char, char*) override { return note("add"); }
  HRESULT RemoveVisualizeObjFromRenderer() override { return note("unshow"); }
  HRESULT AddVisualizeObjToRenderer() override { return note("show"); }
  HRESULT ReleaseSink() override { return note("release"); }
  HRESULT SetPolygonMode(_EPolyHdlMode) override { return note("rect"); }
  HRESULT FetchPolygonEx(IPolygonHandlerSink*, ICoordPolygon*, char, std::int64_t) override { return note("fetch"); }
  HRESULT SetAndFetchPolygon(IPolygonHandlerSink*, ICoordPolygon* polygon, char, std::int64_t) override {
    points.clear();
    int n = 0;
    polygon->GetNrOfPoints(&n);
    ComPtr<ICoordPair> p;
    createInstance<ICoordPair>(CLSID_CoordPair, p.ReleaseAndGetAddressOf());
    for (int i = 0; i < n; ++i) {
      polygon->GetPoint(i, p.Get());
      double x = 0, y = 0;
      p->GetXMM(&x);
      p->GetYMM(&y);
      points.emplace_back(x, y);
    }
    return note("set");
  }

 private:
  HRESULT note(const char* call) {
    calls.emplace_back(call);
    return S_OK;
  }
};

class PreviewComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(createInstance<IPreview>(CLSID_Preview, preview.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IObserving> observing;
    ASSERT_EQ(queryInterface(preview.Get(), &observing), S_OK);
    ASSERT_EQ(observing->AddObserver(recorder.Get()), S_OK);
  }
  void TearDown() override {
    if (preview) preview->ReleaseAll();
  }
  CPreviewDialog* window() const { return static_cast<CPreview*>(preview.Get())->window(); }
  void init(_EPreviewMode mode, int width = 300, double resY = 10) {
    ASSERT_EQ(preview->Init(0, 0, width, 300, 10, resY, 1, mode, QStringLiteral("One#Two#"), 0, nullptr), S_OK);
  }
  ComPtr<IPreview> preview;
  ComPtr<Recorder> recorder = makeComObject<Recorder>();
  ComPtr<Handler> handler = makeComObject<Handler>();
};

TEST_F(PreviewComponent, BeforeInitAndAfter) {
  int position = 7, w = 0, h = 0;
  EXPECT_EQ(preview->GetSliderPositionVP(&position), S_OK);
  EXPECT_EQ(position, 0) << "no window yet";
  EXPECT_TRUE(FAILED(preview->GetViewWndSize(&w, &h)));
  init(PreviewMode_None, 301);
  EXPECT_EQ(preview->GetSliderPositionVP(&position), S_OK);
  EXPECT_EQ(position, -1) << "never set";
  EXPECT_EQ(preview->GetViewWndSize(&w, &h), S_OK);
  EXPECT_EQ(w, 304) << "301 rounded up to a multiple of 4";
  EXPECT_EQ(h, 300);
  EXPECT_TRUE(window()->isVisible());
  EXPECT_EQ(window()->displayModes()->count(), 2);
  EXPECT_EQ(preview->StartSelecting(), S_FALSE) << "no polygon handler";
  EXPECT_EQ(preview->UpdatePolygon(), S_FALSE);
  EXPECT_TRUE(recorder->events.empty());
}

// Each Init moves the window by the offsets from where it is, its right edge kept on screen.
TEST_F(PreviewComponent, InitPlacesTheWindowAgainEachTime) {
  init(PreviewMode_None);
  const QPoint first = window()->frameGeometry().topLeft();
  ASSERT_EQ(preview->Init(30, 20, 300, 300, 10, 10, 1, PreviewMode_None, {}, 0, nullptr), S_OK);
  EXPECT_EQ(window()->frameGeometry().topLeft(), first + QPoint(30, 20));
  const int screen = QGuiApplication::primaryScreen()->geometry().width();
  ASSERT_EQ(preview->Init(screen, 0, 300, 300, 10, 10, 1, PreviewMode_None, {}, 0, nullptr), S_OK);
  EXPECT_EQ(window()->frameGeometry().left() + window()->frameGeometry().width(), screen);
}

// The fixed part is the view area in millimetres, its height through the X resolution, and
// scaled by the zoom; the handler gets it in the order the host expects.
TEST_F(PreviewComponent, TheFixedPartHasTheViewsSize) {
  struct Case {
    double resY;
    int zoom;
    double side;
  };
  for (const Case& c : {Case{10, 2, 30}, Case{20, 2, 30}, Case{10, 1, 15}}) {
    ASSERT_EQ(createInstance<IPreview>(CLSID_Preview, preview.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IObserving> observing;
    ASSERT_EQ(queryInterface(preview.Get(), &observing), S_OK);
    ASSERT_EQ(observing->AddObserver(recorder.Get()), S_OK);
    init(PreviewMode_Zoom1, 300, c.resY);
    window()->zoomList()->setCurrentIndex(c.zoom);
    handler->calls.clear();
    recorder->events.clear();
    ASSERT_EQ(preview->SetPolygonHandler(handler.Get()), S_OK);
    ASSERT_EQ(preview->StartSelecting(), S_OK);
    EXPECT_EQ(handler->points,
              (std::vector<std::pair<double, double>>{{0, 0}, {0, c.side}, {c.side, c.side}, {c.side, 0}}))
        << c.resY << ' ' << c.zoom;
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"remove", "unshow", "release", "show", "rect", "set"}));
    EXPECT_EQ(recorder->kinds(), std::vector<int>{ObserverEvent_StartPreviewPartSet});
    preview->ReleaseAll();
  }
}

// A finished part is kept drawn and read back in design pixels, both corners included; an
// aborted one starts the next at once; a hidden window lets the handler go.
TEST_F(PreviewComponent, ChoosingAPart) {
  init(PreviewMode_AnyZoom);
  ASSERT_EQ(preview->SetPolygonHandler(handler.Get()), S_OK);
  ASSERT_EQ(preview->StartSelecting(), S_OK);
  EXPECT_EQ(handler->calls.back(), "fetch");
  ComPtr<IPolygonHandlerSink> sink;
  ASSERT_EQ(queryInterface(preview.Get(), &sink), S_OK);
  ASSERT_EQ(sink->OnFetchingStart(PolyHdlMode_Rect), S_OK);
  EXPECT_TRUE(window()->selectButton()->isChecked());

  ComPtr<ICoordPolygon> drawn;
  ComPtr<ICoordPair> corner;
  ASSERT_EQ(createInstance<ICoordPolygon>(CLSID_CoordPolygon, drawn.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(createInstance<ICoordPair>(CLSID_CoordPair, corner.ReleaseAndGetAddressOf()), S_OK);
  drawn->SetRes(10, 10);
  corner->SetRes(10, 10);
  corner->SetRoundMode(RoundMode_FP);
  for (const auto& [x, y] : {std::pair{10, 20}, {10, 69}, {109, 69}, {109, 20}}) {
    corner->SetXFP(x);
    corner->SetYFP(y);
    drawn->AddPoint(corner.Get());
  }
  handler->calls.clear();
  ASSERT_EQ(sink->OnPolygonReady(drawn.Get()), S_OK);
  EXPECT_EQ(handler->calls, (std::vector<std::string>{"remove", "add", "release"}));
  EXPECT_FALSE(window()->selectButton()->isChecked());
  int x = 0, y = 0;
  unsigned int w = 0, h = 0;
  ASSERT_EQ(preview->GetSelectedPart(&x, &y, &w, &h), S_OK);
  EXPECT_EQ(std::vector<int>({x, y, int(w), int(h)}), (std::vector<int>{10, 20, 100, 50}));

  ASSERT_EQ(sink->OnPolygonAborted(), S_OK);
  EXPECT_EQ(recorder->kinds(),
            (std::vector<int>{ObserverEvent_StartPreviewPartSelect, ObserverEvent_PreviewPartSelected,
                              ObserverEvent_StartPreviewPartSelect}));
  ASSERT_EQ(sink->OnSinkChanged(), S_OK);
  EXPECT_EQ(recorder->kinds().back(), ObserverEvent_PreviewPartAborted);
  handler->calls.clear();
  ASSERT_EQ(preview->ShowWindow(0), S_OK);
  EXPECT_EQ(handler->calls, (std::vector<std::string>{"remove", "unshow", "release"})) << "still selecting";
  EXPECT_FALSE(window()->isVisible());
}

// Without a part to choose, selecting only marks it; hiding then releases the handler's sink.
TEST_F(PreviewComponent, NoPartModesOnlyMarkTheSelection) {
  init(PreviewMode_Repeat);
  ASSERT_EQ(preview->SetPolygonHandler(handler.Get()), S_OK);
  ASSERT_EQ(preview->StartSelecting(), S_OK);
  EXPECT_TRUE(handler->calls.empty());
  EXPECT_TRUE(static_cast<CPreview*>(preview.Get())->selecting());
  ASSERT_EQ(preview->ShowWindow(0), S_OK);
  EXPECT_EQ(handler->calls, (std::vector<std::string>{"remove", "unshow", "release"}));
}

// The window's own events: painting asks for the slider's position, the lists tell their
// index, closing hides it, and a resize is told once it settled, the dividers scaled.
TEST_F(PreviewComponent, TheWindowsEvents) {
  init(PreviewMode_None);
  CPreviewDialog* d = window();
  const auto resizes = [this] {
    int n = 0;
    for (int e : recorder->kinds()) n += e == ObserverEvent_ResizePreview;
    return n;
  };
  d->settle();  // the first settled size: nothing told, the host may render again
  EXPECT_EQ(resizes(), 0);
  preview->EnableSlider(1);
  preview->SetSliderPositionVP(200);
  (void)d->viewArea()->grab();  // a paint of the area
  ASSERT_FALSE(recorder->events.empty());
  EXPECT_EQ(recorder->events.back().event, ObserverEvent_UpdatePreviewSlider);
  EXPECT_EQ(recorder->events.back().data, std::vector<int>{200});
  recorder->events.clear();
  d->zoomList()->activated(4);
  d->displayModes()->activated(1);
  EXPECT_EQ(recorder->kinds(),
            (std::vector<int>{ObserverEvent_PreviewZoomChanged, ObserverEvent_PreviewDisplayModeChanged}));
  EXPECT_EQ(recorder->events[0].data, std::vector<int>{4});
  EXPECT_EQ(recorder->events[1].data, std::vector<int>{1});

  recorder->events.clear();
  bool held = true;
  d->dragging = [&held] { return held; };
  const int before = d->viewRect().width();
  d->resize(d->width() - 100, d->height());
  d->settle();
  EXPECT_EQ(resizes(), 0) << "the border is still dragged";
  held = false;
  d->settle();
  ASSERT_EQ(resizes(), 1);
  const int now = d->viewRect().width();
  EXPECT_EQ(now % 4, 0);
  EXPECT_EQ(recorder->events.back().data, (std::vector<int>{0, 0, now, d->viewRect().height()}));
  EXPECT_EQ(d->sliderPosition(), int(200 * (double(now) / before)));

  recorder->events.clear();
  d->close();
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(recorder->kinds(), std::vector<int>{ObserverEvent_HidePreview});
  ASSERT_EQ(preview->ShowWindow(1), S_OK);
  EXPECT_TRUE(d->isVisible());
}

// The host draws into the view area through the painter it is lent; a second one is refused.
TEST_F(PreviewComponent, TheViewAreaIsTheHostsSurface) {
  QPainter* dc = nullptr;
  EXPECT_THROW(preview->GetHDC(&dc), CVeyraException) << "no window";
  init(PreviewMode_None);
  ASSERT_EQ(preview->GetHDC(&dc), S_OK);
  QPainter* second = nullptr;
  EXPECT_THROW(preview->GetHDC(&second), CVeyraException);
  dc->fillRect(0, 0, 10, 10, Qt::red);
  EXPECT_THROW(preview->ReleaseHDC(nullptr), CVeyraException);
  ASSERT_EQ(preview->ReleaseHDC(dc), S_OK);
  EXPECT_EQ(window()->viewArea()->picture().pixelColor(5, 5), QColor(Qt::red));
}

}  // namespace
