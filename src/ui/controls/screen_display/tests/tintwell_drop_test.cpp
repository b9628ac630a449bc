// The screen display's drops: an area of one display onto another's strips, the clipboard
// strip through the real protect-mark clipboard to the other displays' rows, the refusals,
// and the record of a dragged shade.
#include <QMimeData>

#include "funclib/design_utils/display_colours.h"
#include "services/protectmark/protect_mark_clipboard.h"
#include "services/service_registry/service_registry.h"
#include "tintwell_fixture.h"

namespace veyra::controls::tintwell::test {
namespace {

using namespace veyra::drag;

// Builds the data a drag of one of the source's rows would carry: 0 for protect, 1 for mark and 2
// for the clipboard, as the tests use them. Only the count, the source's id and the row are filled
// in, so the tests expect the target to get the shade flags from the source display itself.
std::unique_ptr<QMimeData> arrayOf(CTintwellCtl* source, std::int32_t which) {
  BooleanArrayRecord r;
  unsigned short n = 0;
  source->get_NrOfShades(&n);
  r.count = static_cast<std::int16_t>(n);
  r.source = source->observerId();
  r.which = which;
  auto data = std::make_unique<QMimeData>();
  writeDragRecord(data.get(), kBooleanArray, r);
  return data;
}

QPoint middle(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class Drops : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // A fresh clipboard for each test, registered before the test body makes its displays, so no
    // content carries over.
    clipboard = makeComObject<protectmark::CProtectMarkClipboard>();
    DllSetProtectMarkClipboard(clipboard.Get());
  }
  void TearDown() override {
    // The base teardown runs first, while the clipboard is still registered.
    DisplayTest::TearDown();
    DllReleaseProtectMarkClipboard();
  }
  ComPtr<protectmark::CProtectMarkClipboard> clipboard;
};

TEST_F(Drops, AProtectAreaOntoAnotherDisplaysMarkStripSwitchesMarkingOn) {
  CTintwellCtl* a = display("a", {0, 0, 400, 160}, 5, true);
  CTintwellCtl* b = display("b", {0, 170, 400, 160}, 5, true);
  show();
  const char some[5] = {1, 1, 0, 0, 1};
  a->SetProtect(1, 0);
  a->SetProtectArea(some);
  // Throws away the events of the preparation, so the list checked below holds only what the drop
  // on b caused.
  take();
  const auto data = arrayOf(a, 0);
  const QPoint strip = middle(b->layout().dropStrip(b->layout().markRow));
  EXPECT_TRUE(b->dropAllowed(data.get(), a, strip));
  b->dropFrom(data.get(), a, strip);
  EXPECT_EQ(b->markArea(), (std::vector<char>{1, 1, 0, 0, 1}));
  // The order counts: marking is switched on before the new area is reported.
  EXPECT_EQ(take(), (QStringList{"b mark 1", "b mark area"}));
  EXPECT_FALSE(b->dropAllowed(data.get(), nullptr, strip)) << "another process";
  EXPECT_FALSE(b->dropAllowed(data.get(), a, middle(b->layout().bar))) << "arrays go on the strips only";
}

TEST_F(Drops, TheClipboardStripFillsEveryDisplaysClipboardRowOfTheSameCount) {
  CTintwellCtl* a = display("a", {0, 0, 400, 160}, 5, true);
  CTintwellCtl* b = display("b", {0, 170, 400, 160}, 5, true);
  // Seven shades against the five of a and b, so the content cannot fit its row.
  CTintwellCtl* c = display("c", {0, 340, 400, 160}, 7, true);
  host.resize(420, 520);
  show();
  const char some[5] = {0, 1, 1, 0, 1};
  a->SetMark(1, 0);
  a->SetMarkArea(some);
  // The display drops its own mark row onto its own clipboard row, which fills the shared
  // clipboard.
  a->dropFrom(arrayOf(a, 1).get(), a, middle(a->layout().dropStrip(a->layout().clipboardRow)));
  EXPECT_TRUE(a->clipboardHasContent());
  // a has the content at once; b and c are looked at only after pending work has run.
  settle();
  EXPECT_TRUE(b->clipboardHasContent());
  EXPECT_EQ(b->clipboardCopy(), (std::vector<char>{0, 1, 1, 0, 1}));
  EXPECT_FALSE(c->clipboardHasContent()) << "another number of shades: an empty row";
  // From the clipboard row onto the protect strip.
  b->dropFrom(arrayOf(b, 2).get(), b, middle(b->layout().dropStrip(b->layout().protectRow)));
  EXPECT_EQ(b->protectArea(), (std::vector<char>{0, 1, 1, 0, 1}));
}

TEST_F(Drops, AShadeIsRefusedOverTheBarWithAnArrayAndOfferedWithItsColour) {
  CTintwellCtl* a = display("a", {0, 0, 400, 160}, 5, true);
  CTintwellCtl* b = display("b", {0, 170, 400, 160}, 5, true);
  show();
  SpecialScreenRecord r;
  ASSERT_TRUE(a->specialScreenRecord(&r));
  float xyz[3];
  // hoverShade() counts from 0 and the colour query from 1, hence the added one.
  GetXYZColorFromShadeNr(design.Get(), 1, static_cast<unsigned short>(a->hoverShade() + 1), xyz);
  EXPECT_FLOAT_EQ(r.y, xyz[1]);
  EXPECT_EQ(r.screenNumber, 1);
  EXPECT_EQ(r.shadeCount, 5);
  QMimeData screen;
  writeDragRecord(&screen, kSpecialScreen, r);
  EXPECT_TRUE(b->dropAllowed(&screen, a, middle(b->layout().bar)));
  // Empties the event list, so the check after the drop sees that drop alone.
  take();
  b->dropFrom(&screen, a, middle(b->layout().bar));
  EXPECT_TRUE(take().isEmpty()) << "a shade changes nothing here";
  // Data with both formats: the shade alone was allowed on the bar above, but the array is not,
  // and its refusal wins.
  const auto both = arrayOf(a, 0);
  writeDragRecord(both.get(), kSpecialScreen, r);
  EXPECT_FALSE(b->dropAllowed(both.get(), a, middle(b->layout().bar)));
}

}  // namespace
}  // namespace veyra::controls::tintwell::test
