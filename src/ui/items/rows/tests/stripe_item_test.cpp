// The stripe row on a real test design: the bar of the screen's shades and the controls that
// follow their count, the changes told once with the screen number, the stepped mode offered
// for right angles only, the lock set before the row is made, its drag record and the drops
// it hands on.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <vector>

#include "design_rows_fixture.h"
#include "framework/interfaces/image_model_container.h"
#include "funclib/design_utils/display_colours.h"
#include "platform/memory.h"
#include "testsupport/test_design.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/fields/dimension_field.h"
#include "ui/items/rows/item_colours.h"
#include "ui/items/rows/item_factories.h"
#include "ui/items/rows/stripe_item.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::items::test {
namespace stripe_item_test {
namespace {

// Looks in the design for the screens its tests need instead of fixing their numbers: the first
// with more than three table entries, and the first with exactly two. Two entries mean one shade,
// as the row leaves out entry 0 there.
class StripeRows : public DesignRowsTest {
 protected:
  StripeRows() : DesignRowsTest("stripes.vey") {}
  void SetUp() override {
    DesignRowsTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function. Without this check the
    // code below would go on with a design that may be null.
    if (HasFatalFailure()) return;
    ComPtr<IImageModelContainer> first;
    design->GetImageModelContainer(0, first.ReleaseAndGetAddressOf());
    unsigned short screens = 0;
    first->GetNrOfScreens(&screens, 0);
    for (unsigned short s = 0; s < screens; ++s) {
      const std::vector<unsigned int> t = table(s);
      if (t.size() > 3 && multi < 0) multi = s;
      if (t.size() == 2 && single < 0) single = s;
    }
    ASSERT_GE(multi, 0) << "the test design has a screen of several shades";
  }
  // Asks with 1 where the screen row's test asks with 0. The table is copied and then freed, and a
  // negative count gives an empty vector.
  std::vector<unsigned int> table(unsigned short screen) const {
    int n = 0;
    unsigned int* t = nullptr;
    GetRGBArrayFromScreenNr(design.Get(), screen, 1, &n, &t);
    std::vector<unsigned int> out(t, t + std::max(n, 0));
    CoTaskMemFree(t);
    return out;
  }
  // The 4 is the package number, which the drag record has to carry again.
  CStripeItem* stripe(int screen) {
    return adopt<CStripeItem>(CreateStripeItem(30, &dialog, short(screen), 4, design.Get(), 0), 30, 420);
  }
  static QStringList texts(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  }

  // -1 means that no such screen was found. SetUp insists on multi; without single its one test is
  // skipped.
  int multi = -1, single = -1;
};

// Checks the row as made, in mode 0: the bar's colours, the places of the controls, and the limit
// on values that comes from the number of shades.
TEST_F(StripeRows, TheBarShowsEveryShadeAndTheControlsFollowTheirCount) {
  CStripeItem* row = stripe(multi);
  const std::vector<unsigned int> shades = table(static_cast<unsigned short>(multi));
  EXPECT_EQ(row->objectName(), QStringLiteral("70"));
  EXPECT_EQ(row->itemKind(), drag::ItemKind_Stripe);
  EXPECT_EQ(row->shades(), shades);
  EXPECT_TRUE(row->modeBox()->isEnabled());
  EXPECT_EQ(texts(row->modeBox()), (QStringList{singleText(251), singleText(253), singleText(252)}));
  show();
  const QImage shot = row->grab().toImage();
  EXPECT_TRUE(row->firstEdit()->isVisible());
  EXPECT_FALSE(row->secondEdit()->isVisible()) << "mode 0 has one value";
  EXPECT_EQ(row->barRect(), QRect(2, 2, 58, 26));
  EXPECT_EQ(row->lockButton()->geometry(), QRect(63, 4, 22, 21));
  EXPECT_EQ(row->firstField()->geometry().left(), 88);
  EXPECT_EQ(row->modeBox()->geometry().left(), 224);
  // Part i of the bar runs from 2 + round(58 i / n) to 2 + round(58 (i + 1) / n), halves up;
  // below the name and inside the bar's edge.
  const int n = int(shades.size());
  // Gives the part of the bar that column x lies in. Adding n before dividing by 2n rounds halves
  // up: with n = 4 the first part ends at (2 * 58 + 4) / 8 = 15, so it covers columns 2 to 16.
  // Columns past the last border count as the last part.
  auto partAt = [&](int x) {
    for (int i = 0; i < n; ++i)
      if (x < 2 + (2 * (i + 1) * 58 + n) / (2 * n)) return i;
    return n - 1;
  };
  for (int x : {5, 30, 56})
    EXPECT_EQ(shot.pixelColor(x, 23), controls::qcolor(shades[std::size_t(partAt(x))])) << "x " << x;
  // Values are shade numbers 1 .. n - 1.
  row->SetFirstValue(9999);
  // 9999 is cut to the highest shade number; with four shades it would become 3.
  short v = 0;
  row->GetFirstValue(&v);
  EXPECT_EQ(v, n - 1);
  row->SetMode(1);
  EXPECT_TRUE(row->secondEdit()->isVisible());
}

TEST_F(StripeRows, OneShadeShowsItAloneWithoutValuesOrModes) {
  if (single < 0) GTEST_SKIP() << "the test design has no screen of a single shade";
  CStripeItem* row = stripe(single);
  // The table has two entries but the row shows one: entry 0 is left out and entry 1 is the shade.
  EXPECT_EQ(row->shades(), std::vector<unsigned int>{table(static_cast<unsigned short>(single))[1]});
  EXPECT_EQ(texts(row->modeBox()), QStringList{singleText(251)});
  EXPECT_FALSE(row->modeBox()->isEnabled());
  show();
  EXPECT_FALSE(row->firstEdit()->isVisible());
  EXPECT_FALSE(row->secondEdit()->isVisible());
}

// Each change is made twice in a row and must be told once. take empties the list between the
// steps, so each comparison covers just its own step.
TEST_F(StripeRows, ChangesAreToldOnceWithTheScreenNumber) {
  CStripeItem* row = stripe(multi);
  const QString s = QString::number(multi);
  show();
  // Emits the combo's signal as a user's choice would; SetMode is the program's way in.
  row->modeBox()->activated(1);
  row->modeBox()->activated(1);
  EXPECT_EQ(take(dialog.messages), QStringList{"1598 1 " + s}) << "the same mode again tells nothing";
  row->firstEdit()->setFocus();
  // Three backspaces clear what the field shows before the 2 is typed. The first Return tells the
  // value, the second finds it unchanged.
  QTest::keyClicks(row->firstEdit(), QStringLiteral("\b\b\b2"));
  QTest::keyClick(row->firstEdit(), Qt::Key_Return);
  QTest::keyClick(row->firstEdit(), Qt::Key_Return);
  EXPECT_EQ(take(dialog.messages), QStringList{"1599 2 " + s}) << "the same value again tells nothing";
  EXPECT_TRUE(row->firstField()->editor()->isReadOnly()) << "locked at first";
  QTest::mouseClick(row->lockButton(), Qt::LeftButton);
  EXPECT_EQ(take(dialog.messages), QStringList{"1595 0 " + s});
  EXPECT_FALSE(row->firstField()->editor()->isReadOnly());
  // The length is set by the program first, so the changed signal that follows brings nothing new
  // and must stay silent.
  row->SetSecondFp(40);
  long fp = 0;
  row->GetSecondFp(&fp);
  EXPECT_EQ(fp, 40);
  row->secondField()->changed();
  EXPECT_TRUE(dialog.messages.isEmpty()) << "a length the program set is no change";
  press(row, {1, 1}, Qt::RightButton);
  EXPECT_EQ(take(dialog.messages), QStringList{"1594 1 " + s});
}

TEST_F(StripeRows, TheSteppedModeIsOfferedAtRightAnglesOnly) {
  CStripeItem* row = stripe(multi);
  row->SetMode(2);
  row->SetAngle(45);
  // Starts at -1, which is no mode, so the 0 must have been written by the row.
  long mode = -1;
  row->GetMode(&mode);
  EXPECT_EQ(mode, 0) << "the stepped mode gone, the first selected";
  EXPECT_EQ(row->modeBox()->count(), 2);
  row->SetMode(5);
  row->GetMode(&mode);
  EXPECT_EQ(mode, 0) << "an entry the combo does not hold changes nothing";
  // Mode 1 is there at both 45 and 90 degrees, so it must stay selected when the third entry comes
  // back.
  row->SetMode(1);
  row->SetAngle(90);
  EXPECT_EQ(texts(row->modeBox()), (QStringList{singleText(251), singleText(253), singleText(252)}));
  row->GetMode(&mode);
  EXPECT_EQ(mode, 1) << "the selection stays";
}

// The row is made with new because stripe() returns one that is already in the list, and this test
// needs the time before createItemWindow. The lock is kept until the controls exist and is then
// applied to the button and the field.
TEST_F(StripeRows, ALockSetBeforeTheRowIsMadeReachesItsControls) {
  auto* row = new CStripeItem(30, &dialog, short(multi), 4, design.Get(), 0);
  rows.push_back(row);
  row->SetLocked(0);
  // 7 is neither locked nor unlocked, so finding it unchanged shows that the row wrote no answer.
  long locked = 7;
  row->GetLocked(&locked);
  EXPECT_EQ(locked, 7) << "nothing answered before the row is made";
  row->createItemWindow(list->canvas(), 70);
  row->GetLocked(&locked);
  EXPECT_EQ(locked, 0);
  EXPECT_FALSE(row->lockButton()->isChecked());
  EXPECT_FALSE(row->firstField()->editor()->isReadOnly());
}

TEST_F(StripeRows, ItDragsItsStripeAndHandsOnEveryPayloadDropped) {
  CStripeItem* row = stripe(multi);
  press(row, {30, 10});
  moveHeld(row, {60, 10});
  ASSERT_EQ(caught.count, 1);
  drag::ScreenColorRecord r;
  const QByteArray b = caught.payloads.value(drag::mimeType(drag::kStripeItem));
  ASSERT_EQ(b.size(), qsizetype(sizeof r));
  std::memcpy(&r, b.constData(), sizeof r);
  EXPECT_EQ(r.kind, drag::ItemKind_Stripe);
  EXPECT_EQ(r.modelNumber, 0xFFFF);
  EXPECT_EQ(r.packageNumber, 4);
  EXPECT_EQ(r.screenNumber, multi);
  EXPECT_EQ(r.design, drag::objectId(design.Get()));
  std::vector<int> kinds;
  dialog.hook = [&](int number, std::uintptr_t, std::intptr_t l) {
    if (number == item_msg::ItemDropped) kinds.push_back(reinterpret_cast<const _ListDropNotify*>(l)->kind);
  };
  // One payload with two formats must give two notes. Both name ItemKind_Stripe, the second as
  // well, although no kind is set in its record here.
  std::unique_ptr<QMimeData> data(recordData(drag::kStripeItem, r));
  drag::ScreenColorRecord colour;
  drag::writeDragRecord(data.get(), drag::kScreenColorItem, colour);
  row->drop(data.get(), &host, {5, 5}, {});
  EXPECT_EQ(kinds, (std::vector<int>{drag::ItemKind_Stripe, drag::ItemKind_Stripe}));
  // Emptied so that what the locked row does can be told from the two notes above.
  kinds.clear();
  row->LockItem(1);
  EXPECT_EQ(row->drop(data.get(), &host, {5, 5}, {}), Qt::IgnoreAction);
  EXPECT_TRUE(kinds.empty());
}

}  // namespace
}  // namespace stripe_item_test
}  // namespace veyra::items::test
