// The input module's classes as their clients create them by class id, and the handlers'
// cursors.
#include <gtest/gtest.h>

#include <QWidget>

#include "app/input/handler_cursors.h"
#include "app/views/view_cursors.h"
#include "framework/interfaces/input_handlers.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/interfaces/view_wnd.h"
#include "framework/interfaces/visualize.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"
#include "platform/com_object.h"

namespace {

// One row of a QueryInterface check: the interface asked for and whether the class must answer it.
// Rows with false matter as much as the others, since they catch an interface added to a class by
// mistake.
struct Answer {
  IID iid;
  bool answered;
};

// Creates each class as a client would, by class id and through IUnknown, then asks that object
// for the listed interfaces. The last calls cover two refusals of creation: an interface the class
// lacks, and an outer object.
TEST(InputModule, EachClassAnswersExactlyTheInterfacesOfItsTable) {
  const struct {
    const char* name;
    CLSID clsid;
    IID defaultInterface;
    std::vector<Answer> answers;
  } cases[] = {
      {"EventHandler",
       CLSID_EventHandler,
       iid_of<IEventHandler>(),
       {{iid_of<IObserving>(), true},
        {iid_of<IObserverSink>(), true},
        {iid_of<IQVError>(), true},
        {iid_of<IVisualize>(), false},
        {iid_of<IMeasureHandler>(), false}}},
      {"MeasureHandler",
       CLSID_MeasureHandler,
       iid_of<IMeasureHandler>(),
       {{iid_of<IVisualize>(), true},
        {iid_of<IObserving>(), true},
        {iid_of<IObserverSink>(), true},
        {iid_of<IQVError>(), true},
        {iid_of<IEventHandler>(), false},
        {iid_of<IMeasureHandlerSink>(), false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<IUnknown> object;
    ASSERT_EQ(CoCreateInstance(c.clsid, nullptr, CLSCTX_INPROC_SERVER, iid_of<IUnknown>(),
                               reinterpret_cast<void**>(object.ReleaseAndGetAddressOf())),
              S_OK);
    void* first = nullptr;
    ASSERT_EQ(object->QueryInterface(c.defaultInterface, &first), S_OK);
    // Holds when the class's IUnknown is reached through its default interface, because the two
    // pointers are compared as plain addresses.
    EXPECT_EQ(first, object.Get()) << "the default interface is the identity";
    // A successful QueryInterface adds a reference that the caller owns. COM interfaces begin with
    // IUnknown, so the untyped pointer can be released through it.
    static_cast<IUnknown*>(first)->Release();
    for (const Answer& a : c.answers) {
      void* p = nullptr;
      const HRESULT hr = object->QueryInterface(a.iid, &p);
      EXPECT_EQ(SUCCEEDED(hr), a.answered) << a.iid.toString();
      if (p) static_cast<IUnknown*>(p)->Release();
    }
    // Starts as a non-null value, so the null check below proves that the failing creation cleared
    // the out parameter.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(c.clsid, nullptr, CLSCTX_INPROC_SERVER, iid_of<IViewWnd>(), &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    // COM lets an aggregated object be asked for IUnknown alone at creation. Asking for it here
    // means the refusal comes from the outer object and not from the interface id.
    EXPECT_EQ(CoCreateInstance(c.clsid, object.Get(), CLSCTX_INPROC_SERVER, iid_of<IUnknown>(), &none),
              CLASS_E_NOAGGREGATION);
  }
}

TEST(InputModule, TheProgIdsNameTheClasses) {
  // The name with a version suffix and the one without must both resolve to the same class id.
  const struct {
    const char* progId;
    CLSID clsid;
  } cases[] = {
      {"Tactrel.EventHandler.1", CLSID_EventHandler},
      {"Tactrel.EventHandler", CLSID_EventHandler},
      {"Tactrel.MeasureHandler.1", CLSID_MeasureHandler},
      {"Tactrel.MeasureHandler", CLSID_MeasureHandler},
  };
  for (const auto& c : cases) {
    CLSID found{};
    EXPECT_EQ(CLSIDFromProgID(QString::fromLatin1(c.progId), &found), S_OK) << c.progId;
    EXPECT_EQ(found, c.clsid) << c.progId;
  }
}

TEST(InputModule, TheMeasureHandlerDrawsThroughTheWindowsPainterOnce) {
  ComPtr<IVisualize> v;
  ASSERT_EQ(createInstance<IVisualize>(CLSID_MeasureHandler, v.ReleaseAndGetAddressOf()), S_OK);
  // 9 is neither of the expected answers, so reading 0 and 1 afterwards proves that both calls
  // wrote their results.
  char repeated = 9, extended = 9;
  ASSERT_EQ(v->IsDrawRepeated(&repeated), S_OK);
  ASSERT_EQ(v->UseExtended(&extended), S_OK);
  EXPECT_EQ(repeated, 0);
  EXPECT_EQ(extended, 1);
  EXPECT_EQ(v->SetDrawRepeated(1), S_OK);
  ASSERT_EQ(v->IsDrawRepeated(&repeated), S_OK);
  EXPECT_EQ(repeated, 0) << "the request is ignored";
  EXPECT_EQ(v->Draw(), S_OK);
}

TEST(InputModule, EveryHandlerCursorHasAnImageWithItsHotspotInside) {
  for (int id : {veyra::input::kPolygonGrabCursor, veyra::input::kMoveCursor, veyra::input::kRotateCursor,
                 veyra::input::kMeasureGrabCursor, veyra::input::kMeasureNormalCursor}) {
    const QCursor c = veyra::views::resourceCursor(id);
    // Stops here for a cursor of another shape, because the pixmap and hotspot checks below make
    // sense for a bitmap cursor alone.
    ASSERT_EQ(c.shape(), Qt::BitmapCursor) << id;
    const QPixmap image = c.pixmap();
    ASSERT_FALSE(image.isNull()) << id;
    // QRect excludes the far edge: with an image 32 pixels wide, a hotspot at x = 31 passes and
    // one at x = 32 fails.
    EXPECT_TRUE(QRect(QPoint(), image.size()).contains(c.hotSpot())) << id;
    EXPECT_EQ(c.hotSpot(), veyra::views::resourceCursorHotspot(id)) << id;
  }
}

// A view whose window is a plain widget.
class WindowedView : public ComObject<WindowedView, IVeyraView> {
 public:
  // Owned by the view and lent out by GetHwnd as a bare pointer, so a caller may use it no longer
  // than the view lives.
  QWidget window;
  HRESULT GetHwnd(QWidget** out) override {
    *out = &window;
    return S_OK;
  }
};

TEST(InputModule, CursorsAreSetOnTheWindowOfTheViewWhoseEventIsHandled) {
  const auto view = makeComObject<WindowedView>();
  // Never passed to the cursor functions; its unchanged arrow shows that the cursor is set on the
  // view's window and not for the whole application.
  QWidget other;
  veyra::input::showResourceCursor(view.Get(), veyra::input::kMeasureGrabCursor);
  EXPECT_EQ(view->window.cursor().pixmap().toImage(),
            veyra::views::resourceCursor(veyra::input::kMeasureGrabCursor).pixmap().toImage());
  EXPECT_EQ(other.cursor().shape(), Qt::ArrowCursor);
  // Walks the enumeration as integers, so the values from CursorType_Arrow to CursorType_Shape
  // must stay contiguous for the cast to name a real type.
  for (int type = CursorType_Arrow; type <= CursorType_Shape; ++type) {
    veyra::input::showCursorOfType(view.Get(), _ECursorType(type));
    const QCursor expected = veyra::views::toolTypeCursor(type);
    EXPECT_EQ(view->window.cursor().shape(), expected.shape()) << type;
  }
  veyra::input::showResourceCursor(nullptr, veyra::input::kMoveCursor);  // no view, no change
}

}  // namespace
