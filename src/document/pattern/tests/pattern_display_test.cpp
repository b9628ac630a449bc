// How a design is shown: blend opacity, display mode, protection and quick mask display,
// annotations, brush groups, touch-fit focus, protected and marked shades, rendering objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "document/pattern/tests/pattern_packages_fixture.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/rendering_obj.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "testsupport/test_design.h"

namespace veyra::pattern::test {
namespace pattern_display_test {
namespace {

using Display = FullDesign;
using Events = std::vector<_EObserverEvent>;

// These four recur in the expected sequences below. A change that rebuilds the overlay is heard as
// kAdd followed by kStruct, while one that only needs a redraw ends with kDoc.
constexpr auto kBefore = ObserverEvent_BeforeDocChanged;
constexpr auto kDoc = ObserverEvent_DocChanged;
constexpr auto kAdd = ObserverEvent_AddItemsToOverlayStruct;
constexpr auto kStruct = ObserverEvent_OverlayStructChanged;

// Each row runs on a design of its own: before sets the starting state unheard, then the events of
// change are compared as a whole sequence, so an extra, missing or reordered event fails the row.
TEST_F(Display, EachChangeIsAnnouncedOnceAndARepeatedValueNotAtAll) {
  struct Case {
    const char* what;
    // Runs before listen(), so whatever it triggers never reaches the recorded events. Its results
    // are not checked.
    std::function<void(IPattern*)> before;
    // Must return S_OK in the silent rows too: repeating a value or passing 0 for the update is a
    // success, not an error.
    std::function<HRESULT(IPattern*)> change;
    // The complete sequence in order. An empty list demands silence, either because the value is
    // already set or because no update was asked for.
    Events heard;
  } cases[] = {
      {"blend 5 to 6",
       [](IPattern* p) { p->SetBlendOpacity(5, 0); },
       [](IPattern* p) { return p->SetBlendOpacity(6, 1); },
       {kBefore, ObserverEvent_BlendOpacityChanged, kDoc}},
      {"blend 5 to 10 rebuilds the layers",
       [](IPattern* p) { p->SetBlendOpacity(5, 0); },
       [](IPattern* p) { return p->SetBlendOpacity(10, 1); },
       {kBefore, ObserverEvent_BlendOpacityChanged, kAdd, kStruct}},
      {"blend without update", [](IPattern*) {}, [](IPattern* p) { return p->SetBlendOpacity(6, 0); }, {}},
      {"same blend",
       [](IPattern* p) { p->SetBlendOpacity(5, 0); },
       [](IPattern* p) { return p->SetBlendOpacity(5, 1); },
       {}},
      {"overlay display without update",
       [](IPattern*) {},
       [](IPattern* p) { return p->SetDisplayMode(DisplayMode_Overlay, 0); },
       {}},
      {"overlay display makes the overlay",
       [](IPattern*) {},
       [](IPattern* p) { return p->SetDisplayMode(DisplayMode_Overlay, 1); },
       {kBefore, kAdd, kStruct, ObserverEvent_DisplayModeChanged}},
      {"back to the normal display",
       [](IPattern* p) { p->SetDisplayMode(DisplayMode_Overlay, 0); },
       [](IPattern* p) { return p->SetDisplayMode(DisplayMode_Normal, 1); },
       {kBefore, ObserverEvent_DisplayModeChanged, kDoc}},
      {"overlay protection silently", [](IPattern*) {}, [](IPattern* p) { return p->SetOverlayProtection(1, 0); }, {}},
      {"overlay protection",
       [](IPattern*) {},
       [](IPattern* p) { return p->SetOverlayProtection(1, 1); },
       {ObserverEvent_OverlayProtectionChanged}},
      {"quick mask display",
       [](IPattern*) {},
       [](IPattern* p) { return p->SetQuickMaskDisplayMode(QuickMaskDisplayMode_Opaque, 1); },
       {kBefore, ObserverEvent_QuickMaskDisplayModeChanged, kDoc}},
      {"same quick mask display",
       [](IPattern*) {},
       [](IPattern* p) { return p->SetQuickMaskDisplayMode(QuickMaskDisplayMode_Contour, 1); },
       {}},
      {"annotations hidden",
       [](IPattern*) {},
       [](IPattern* p) { return p->SetAnnotationStatus(0); },
       {ObserverEvent_AnnotationStatusChanged, kDoc}},
      {"annotations as they are", [](IPattern*) {}, [](IPattern* p) { return p->SetAnnotationStatus(1); }, {}},
      {"brush group",
       [](IPattern*) {},
       [](IPattern* p) { return p->SetBrushGroupMode(BrushGroupMode_Group); },
       {ObserverEvent_BrushGroupChanged}},
      {"same brush group",
       [](IPattern*) {},
       [](IPattern* p) { return p->SetBrushGroupMode(BrushGroupMode_Stroke); },
       {}},
      {"protected screens",
       [](IPattern*) {},
       [](IPattern* p) { return p->ActivateProtectedScreens(1); },
       {kAdd, kStruct}},
      {"same protected screens", [](IPattern*) {}, [](IPattern* p) { return p->ActivateProtectedScreens(0); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // gtest has already called SetUp once for the test and will call TearDown once at its end.
    // Tearing down first and setting up again keeps those calls paired and gives the row a new
    // design.
    TearDown();
    SetUp();
    c.before(d.Get());
    listen();
    ASSERT_EQ(c.change(d.Get()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    EXPECT_EQ(sink->events(), c.heard);
  }
}

TEST_F(Display, EventsCarryTheNewValueAndTheGettersAnswerIt) {
  listen();
  ASSERT_EQ(d->SetBlendOpacity(7, 1), S_OK);
  // Event 0 is the announcement before the change, event 1 the opacity itself. Its payload has the
  // two bytes of an unsigned short, so 7 shows up in the first, low byte.
  ASSERT_EQ(sink->heard.at(1).data.size(), 2u);
  EXPECT_EQ(sink->heard[1].data[0], 7);
  ASSERT_EQ(d->SetDisplayMode(DisplayMode_Density, 1), S_OK);
  // Counted from the end, because the list still holds the events of the blend change and the mode
  // event is expected just before the closing one.
  const Heard& mode = sink->heard.at(sink->heard.size() - 2);
  ASSERT_EQ(mode.data.size(), 4u);
  EXPECT_EQ(mode.data[0], DisplayMode_Density);

  unsigned short opacity = 0;
  _EDisplayMode display = DisplayMode_Normal;
  // 9 is neither of the flag's values, so a first getter that writes nothing fails the comparison
  // with 1.
  char flag = 9;
  ASSERT_EQ(d->GetBlendOpacity(&opacity), S_OK);
  ASSERT_EQ(d->GetDisplayMode(&display), S_OK);
  EXPECT_EQ(opacity, 7);
  EXPECT_EQ(display, DisplayMode_Density);
  ASSERT_EQ(d->SetMultiplyVectorObjs(1), S_OK);
  ASSERT_EQ(d->GetMultiplyVectorObjs(&flag), S_OK);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(d->SetUIInstance(1), S_OK);
  ASSERT_EQ(d->GetUIInstance(&flag), S_OK);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(d->GetBlendOpacity(nullptr), E_POINTER);

  // The overlay displays calculate by remission, the others blend.
  _EOverlayCalcMethod method = OverlayCalcMethod_AlphaBlend;
  // Sent without update: the calculation method has to follow the display mode even when nobody is
  // notified.
  ASSERT_EQ(d->SetDisplayMode(DisplayMode_OverlaySimulation, 0), S_OK);
  ASSERT_EQ(d->GetOverlayCalcMethod(&method), S_OK);
  EXPECT_EQ(method, OverlayCalcMethod_XYZ_Remission);
  ASSERT_EQ(d->SetDisplayMode(DisplayMode_Flat, 0), S_OK);
  ASSERT_EQ(d->GetOverlayCalcMethod(&method), S_OK);
  EXPECT_EQ(method, OverlayCalcMethod_AlphaBlend);
}

TEST_F(Display, TheTouchFitFocusIsKeptPerPackage) {
  short screen = 0;
  // As long as no package has a focus, asking for one is an error with its own number, not a
  // default answer.
  EXPECT_EQ(d->GetTouchFitFocus(0, &screen), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 4334);
  listen();
  ASSERT_EQ(d->SetTouchFitFocus(1, 3), S_OK);
  ASSERT_EQ(d->SetTouchFitFocus(1, 3), S_OK);
  // Two equal calls, one event: the second finds the focus already at 3 and stays silent.
  EXPECT_EQ(sink->events(), Events{ObserverEvent_TouchFitFocusChanged});
  ASSERT_EQ(d->GetTouchFitFocus(0, &screen), S_OK);
  // Once package 1 has a focus, package 0 no longer fails. It answers -2, which marks a package
  // whose own focus was never set.
  EXPECT_EQ(screen, -2);
  ASSERT_EQ(d->GetTouchFitFocus(1, &screen), S_OK);
  EXPECT_EQ(screen, 3);
  // The design has packages 0 and 1, so index 2 is out of range and is refused with the same error
  // number as a missing focus.
  EXPECT_EQ(d->SetTouchFitFocus(2, 1), E_FAIL);
  EXPECT_EQ(lastErrorNumber(), 4334);
}

// Adds nothing to the interface, since the test only looks at the object's identity and its
// reference count.
class CRenderingObj : public ComObject<CRenderingObj, IRenderingObj> {};

TEST_F(Display, ARenderingObjectKeepsItsIndexAndARemovedSlotIsReused) {
  ComPtr<CRenderingObj> objs[4] = {makeComObject<CRenderingObj>(), makeComObject<CRenderingObj>(),
                                   makeComObject<CRenderingObj>(), makeComObject<CRenderingObj>()};
  unsigned int index[4] = {};
  for (int i = 0; i < 3; ++i) ASSERT_EQ(d->AddRenderingObj(objs[i].Get(), &index[i]), S_OK);
  EXPECT_EQ(std::vector<unsigned int>(index, index + 3), (std::vector<unsigned int>{0, 1, 2}));
  ASSERT_EQ(d->RemoveRenderingObj(1), S_OK);
  // Removing a slot that is already empty, or an index far past the end as below, succeeds and
  // changes nothing.
  ASSERT_EQ(d->RemoveRenderingObj(1), S_OK);
  ASSERT_EQ(d->RemoveRenderingObj(40), S_OK);
  unsigned int count = 0;
  IRenderingObj** list = nullptr;
  ASSERT_EQ(d->GetRenderingObjList(&count, &list), S_OK);
  // The list does not shrink: the removed entry stays as a null slot, so the object at index 2
  // keeps the index its owner was given.
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(list[1], nullptr);
  EXPECT_EQ(list[2], objs[2].Get());
  // The caller owns a reference to each object in the list as well as the array. Without these
  // releases the reference counts at the end would be too high.
  for (unsigned int i = 0; i < count; ++i)
    if (list[i]) list[i]->Release();
  CoTaskMemFree(list);
  // The freed slot 1 is filled before the list grows, so the new object gets index 1 and not 3.
  ASSERT_EQ(d->AddRenderingObj(objs[3].Get(), &index[3]), S_OK);
  EXPECT_EQ(index[3], 1u);
  // The design lets go of them when it is destroyed.
  ASSERT_EQ(d->Destroy(), S_OK);
  // Release returns the remaining count, so AddRef and Release together read it: 1 becomes 2 and
  // then 1 again when only the pointer in objs is left. This includes objs[1], which was removed
  // earlier.
  for (auto& o : objs) {
    o->AddRef();
    EXPECT_EQ(o->Release(), 1u);
  }
  d.Reset();
}

// The 8-bit screen 1 and the 12-bit screen 2 of the main package (models 0 and 1); screen 3
// has only a virtual stand-in there.
unsigned int valueAt(IPattern* d, unsigned short model, int x, int y) {
  // The helper returns a value, so it cannot use ASSERT, which needs a void function. A failed
  // step is reported and the helper runs on.
  ComPtr<IImageModelContainer> c;
  EXPECT_EQ(d->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IImageModel> m;
  EXPECT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), model), S_OK);
  unsigned int v = 0;
  EXPECT_EQ(m->GetColorFromPosition(x, y, &v), S_OK);
  return v;
}

// Drops the events about the modified flag and keeps the rest in order, so that the tests need not
// fix where that event falls: before, PatternChanged, add becomes before, add.
Events withoutModified(const Events& e) {
  Events out;
  std::copy_if(e.begin(), e.end(), std::back_inserter(out), [](auto x) { return x != ObserverEvent_PatternChanged; });
  return out;
}

TEST_F(Display, APickedPositionTogglesTheShadesUnderItInEveryVisibleScreen) {
  // A position where both screens have a value.
  int x = 0, y = 0;
  // The inner break leaves y below 32 only when a position was found, and that ends the outer loop
  // too. If there is none, x runs to 48 and the assertion after the loop stops the test.
  for (x = 0; x < 48; ++x) {
    for (y = 0; y < 32; ++y)
      if (valueAt(d.Get(), 0, x, y) && valueAt(d.Get(), 1, x, y)) break;
    if (y < 32) break;
  }
  ASSERT_LT(x, 48);
  const unsigned int v1 = valueAt(d.Get(), 0, x, y), v2 = valueAt(d.Get(), 1, x, y);
  ComPtr<IScreenInfo> screens;
  ASSERT_EQ(d->GetScreenInfo(screens.ReleaseAndGetAddressOf()), S_OK);

  listen();
  // Outside the design the same position of the repeat is picked.
  ASSERT_EQ(d->SetMultipleProtection(x + 48, y - 32, 0, 0), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  // Each of the two visible screens gives its own pair of area and protection events, but the
  // overlay is rebuilt once for the whole pick.
  EXPECT_EQ(withoutModified(sink->events()),
            (Events{kBefore, ObserverEvent_ProtectAreaChanged, ObserverEvent_ProtectChanged,
                    ObserverEvent_ProtectAreaChanged, ObserverEvent_ProtectChanged, kAdd, kStruct}));
  // The payload is the screen number as two bytes, low byte first, so {1, 0} is screen 1.
  EXPECT_EQ(sink->heard.at(1).data, (std::vector<unsigned char>{1, 0}));
  char modified = 0;
  ASSERT_EQ(d->GetModifiedFlag(&modified), S_OK);
  EXPECT_EQ(modified, 1);
  for (const auto& [s, v] : {std::pair{1, v1}, std::pair{2, v2}}) {
    SCOPED_TRACE(s);
    char flag = 0, shown = 0;
    // The value stored at the position serves directly as the shade's index within the screen.
    ASSERT_EQ(screens->IsProtected(static_cast<unsigned short>(s), static_cast<int>(v), &flag), S_OK);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(screens->GetShowProtect(static_cast<unsigned short>(s), &shown), S_OK);
    EXPECT_EQ(shown, 1);
  }
  // Picking again releases them.
  ASSERT_EQ(d->SetMultipleProtection(x, y, 0, 0), S_OK);
  // Both start at 1 so that a getter that leaves them untouched cannot pass for a released shade.
  char flag = 1, shown = 1;
  ASSERT_EQ(screens->IsProtected(1, static_cast<int>(v1), &flag), S_OK);
  ASSERT_EQ(screens->GetShowProtect(1, &shown), S_OK);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(shown, 0);

  // The whole screen: every shade at once.
  ASSERT_EQ(d->SetMultipleProtection(x, y, 0, 1), S_OK);
  int n = 0;
  char* flags = nullptr;
  ASSERT_EQ(screens->GetProtect(1, 0, &n, &flags), S_OK);
  // all_of is true for an empty range, and a single shade would not show that the whole screen was
  // taken, so more than one is required first.
  ASSERT_GT(n, 1);
  EXPECT_TRUE(std::all_of(flags, flags + n, [](char c) { return c == 1; }));
  CoTaskMemFree(flags);
}

TEST_F(Display, AMarkedShadeIsHandedToTheRenderersWithTheOverlay) {
  int x = 0, y = 0;
  while (valueAt(d.Get(), 0, x, y) == 0) ++y;
  // Read before marking, because this value is the index looked up in the renderers' table further
  // down.
  const unsigned int v = valueAt(d.Get(), 0, x, y);
  listen();
  ASSERT_EQ(d->SetMultipleMark(x, y, 0, 0), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  const Events heard = withoutModified(sink->events());
  // Only the start of the sequence is fixed here. The size check keeps the two index accesses
  // below within the list.
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard[1], ObserverEvent_MarkAreaChanged);
  EXPECT_EQ(heard[2], ObserverEvent_MarkChanged);

  // The overlay structure is read only after a further display change, so the mark also has to
  // survive that.
  ASSERT_EQ(d->SetBlendOpacity(5, 1), S_OK);
  int entire = 0, screen = 0, picture = 0, mask = 0;
  _structOverlayCalc* a = nullptr;
  ASSERT_EQ(d->GetOverlayStructForCurrentColorway(&entire, &screen, &picture, &mask, &a, nullptr), S_OK);
  // Points into the entry for package 0, model 0, the same model valueAt read v from. It is
  // borrowed and dies with the entry's table in the clean-up loop.
  const char* marked = nullptr;
  for (int i = 0; i < entire; ++i)
    if (a[i].usPackageNr == 0 && a[i].usModelPos == 0) marked = a[i].pboMarked;
  ASSERT_NE(marked, nullptr);
  EXPECT_EQ(marked[v], 1);
  // The table has one flag for each of the 256 values of an 8-bit screen. Exactly one may be set,
  // so no neighbouring shade was marked along with v.
  EXPECT_EQ(std::count(marked, marked + 256, 1), 1);
  // Each entry carries its own colour reference and its own table. The array goes last because the
  // loop reads through it, and CoTaskMemFree accepts a null table.
  for (int i = 0; i < entire; ++i) {
    if (a[i].pIBaseColor) a[i].pIBaseColor->Release();
    CoTaskMemFree(a[i].pboMarked);
  }
  CoTaskMemFree(a);
}

TEST_F(Display, APickWhereNoVisibleScreenHasAValueTogglesTheBackgroundsDisplay) {
  ComPtr<IColorInfo> info;
  ASSERT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IColorwayHeader> header;
  ASSERT_EQ(info->GetColorwayHeader(0, header.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IColorwayColor> colors;
  ASSERT_EQ(queryInterface(header.Get(), &colors), S_OK);
  char found = 0;
  // With both screens of the main package switched off, the pick finds no shade to toggle and
  // falls through to the background.
  for (unsigned short s : {1, 2}) ASSERT_EQ(colors->SetToggleStatusForScreen(s, 0, SelectStatus_Off, 0, &found), S_OK);
  ComPtr<IScreenInfo> screens;
  ASSERT_EQ(d->GetScreenInfo(screens.ReleaseAndGetAddressOf()), S_OK);
  listen();
  ASSERT_EQ(d->SetMultipleProtection(3, 4, 0, 0), S_OK);
  EXPECT_EQ(withoutModified(sink->events()),
            (Events{kBefore, ObserverEvent_ProtectAreaChanged, ObserverEvent_ProtectChanged, kAdd, kStruct}));
  // Screen number 0 is the background, here again as two bytes.
  EXPECT_EQ(sink->heard.at(1).data, (std::vector<unsigned char>{0, 0}));
  char shown = 0;
  ASSERT_EQ(screens->GetShowProtect(0, &shown), S_OK);
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace pattern_display_test
}  // namespace veyra::pattern::test
