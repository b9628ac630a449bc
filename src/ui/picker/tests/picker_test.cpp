// The colour picker object: the one pick target and its hand-over, the stored colour, the
// dialog shown and hidden, the spectrophotometer registration, the design followed, and
// calls from another thread.
#include <QTest>
#include <thread>

#include "framework/interfaces/single_color.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"

#include "picker_fixture.h"

namespace veyra::picker::test {
namespace picker_test {
namespace {

// The logs pin down the order: a target is told of the focus first, then asked for its colour, and
// is told of the loss when another takes over.
TEST_F(PickerTest, OnePickTargetAtATimeWithAnEventForEachHandOver) {
  auto a = makeComObject<RecordingTarget>();
  auto b = makeComObject<RecordingTarget>();
  ASSERT_EQ(picker->SetPickTarget(a.Get()), S_OK);
  ASSERT_EQ(picker->SetPickTarget(b.Get()), S_OK);
  // The last entry comes from the second SetPickTarget, which took the role away from a.
  EXPECT_EQ(a->take(), (QStringList{"focus 1", "get", "focus 0"}));
  EXPECT_EQ(b->take(), (QStringList{"focus 1", "get"}));
  EXPECT_EQ(counter->count(ObserverEvent_ColorPickTargetChanged), 2);
  char is = 1;
  picker->IsPickTarget(a.Get(), &is);
  EXPECT_EQ(is, 0);
  picker->IsPickTarget(b.Get(), &is);
  EXPECT_EQ(is, 1);
  EXPECT_EQ(dialog()->newXyz(), (Xyz{41.24f, 21.26f, 1.93f})) << "the dialog shows the new target's colour";

  // The same target again is told it lost the role and then that it has it.
  ASSERT_EQ(picker->SetPickTarget(b.Get()), S_OK);
  // Setting the same target is not a shortcut: it runs the whole hand-over and pulls the colour
  // anew.
  EXPECT_EQ(b->take(), (QStringList{"focus 0", "focus 1", "get"}));

  // A foreign pointer changes nothing.
  counter->events.clear();
  EXPECT_EQ(picker->ReleasePickTarget(a.Get()), S_OK);
  EXPECT_TRUE(counter->events.empty());
  EXPECT_EQ(picker->ReleasePickTarget(b.Get()), S_OK);
  EXPECT_EQ(b->take(), QStringList{"focus 0"});
  EXPECT_EQ(counter->count(ObserverEvent_ColorPickTargetChanged), 1);
  // Starts as a valid pointer, so the null below proves that the call wrote its result.
  IColorPickTarget* held = a.Get();
  EXPECT_EQ(picker->GetPickTarget(&held), S_OK);
  EXPECT_EQ(held, nullptr);
}

TEST_F(PickerTest, ATargetThatDeclinesIsNotKeptAndOneThatFailsStays) {
  auto declining = makeComObject<RecordingTarget>();
  // S_FALSE is a success code, so a test with SUCCEEDED alone would keep this target.
  // SetPickTarget still reports S_OK.
  declining->focusAnswer = S_FALSE;
  ASSERT_EQ(picker->SetPickTarget(declining.Get()), S_OK);
  char is = 1;
  picker->IsPickTarget(declining.Get(), &is);
  EXPECT_EQ(is, 0);
  IColorPickTarget* held = nullptr;
  picker->GetPickTarget(&held);
  EXPECT_EQ(held, nullptr);
  EXPECT_EQ(declining->take(), QStringList{"focus 1"}) << "no colour is pulled from a target that declined";

  counter->events.clear();
  auto failing = makeComObject<RecordingTarget>();
  failing->focusAnswer = E_FAIL;
  // A failure is passed on to the caller, yet the target keeps the role and no change event is
  // sent. This is the opposite of declining, where the call succeeds and the target is dropped.
  EXPECT_EQ(picker->SetPickTarget(failing.Get()), E_FAIL);
  int number = 0;
  ComPtr<IQVError> errors;
  ASSERT_EQ(queryInterface(picker.Get(), &errors), S_OK);
  errors->GetError(&number);
  EXPECT_EQ(number, RecordingTarget::kRefusal) << "the target's own record";
  picker->IsPickTarget(failing.Get(), &is);
  EXPECT_EQ(is, 1);
  EXPECT_TRUE(counter->events.empty());
}

TEST_F(PickerTest, XyzHandedInIsKeptToTwoDecimalsAndPackedColoursUnrounded) {
  ASSERT_EQ(picker->SetColorXYZ(12.345f, 50.0f, 0.004f, QString(), QStringLiteral("Set"), 3), S_OK);
  float x = 0, y = 0, z = 0;
  QString name = QStringLiteral("x"), setName;
  long properties = 0;
  ASSERT_EQ(picker->GetColorXYZ(&x, &y, &z, &name, &setName, &properties), S_OK);
  // 12.345 is rounded up to 12.35, and 0.004 falls to 0. The variables start with other contents,
  // so the null name below is really written by the call.
  EXPECT_EQ(x, 12.35f);
  EXPECT_EQ(y, 50.0f);
  EXPECT_EQ(z, 0.0f);
  EXPECT_TRUE(name.isNull());
  EXPECT_EQ(setName, "Set");
  EXPECT_EQ(properties, 3);
  EXPECT_EQ(dialog()->newXyz(), (Xyz{12.35f, 50.0f, 0.0f}));

  ASSERT_EQ(picker->SetColor(0x00336699), S_OK);
  unsigned long rgb = 0;
  picker->GetColor(&rgb);
  // The expected value takes the same way through XYZ and back, so the test does not rely on that
  // conversion returning exactly 0x00336699.
  EXPECT_EQ(rgb, xyzToPacked(packedToXyz(0x00336699)));
  picker->GetColorXYZ(&x, &y, &z, &name, &setName, &properties);
  EXPECT_EQ(setName, "Set") << "SetColor leaves the names";

  // Without a target only the stored colour changes.
  const Xyz shown = dialog()->newXyz();
  ASSERT_EQ(picker->SetColorForPickTarget(0x000000FF), S_OK);
  EXPECT_EQ(dialog()->newXyz(), shown);
  picker->GetColorXYZ(&x, &y, &z, &name, &setName, &properties);
  EXPECT_EQ((Xyz{x, y, z}), packedToXyz(0x000000FF));
  // Unlike SetColor, this call clears the stored names.
  EXPECT_TRUE(setName.isNull());
}

TEST_F(PickerTest, ShowingPullsTheTargetsColourAndHidingKeepsTheDialog) {
  auto a = makeComObject<RecordingTarget>();
  picker->SetPickTarget(a.Get());
  // Changes the colour behind the picker's back, so the dialog can know it only by asking again.
  // 40.125 has a third decimal that rounding would remove, and the three values are exact as
  // floats.
  a->x = 20.5f, a->y = 30.25f, a->z = 40.125f;
  a->take();
  ASSERT_EQ(picker->ShowWindow(1), S_OK);
  EXPECT_EQ(a->take(), QStringList{"get"});
  EXPECT_EQ(dialog()->newXyz(), (Xyz{20.5f, 30.25f, 40.125f})) << "pulled without rounding";
  char shown = 0;
  picker->IsWindowShown(&shown);
  EXPECT_EQ(shown, 1);
  CVeyraColorDialog* before = dialog();
  ASSERT_EQ(picker->ShowWindow(0), S_OK);
  picker->IsWindowShown(&shown);
  EXPECT_EQ(shown, 0);
  // The same pointer shows that hiding did not make a new dialog.
  EXPECT_EQ(dialog(), before);

  // TearDown calls this a second time, so it has to succeed on a picker that has already let
  // everything go. The flags read below start at 1 or were last 0 before it.
  ASSERT_EQ(picker->ReleaseAllInterfaces(), S_OK);
  char online = 1;
  picker->IsWindowShown(&shown);
  picker->IsOnline(&online);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(online, 0);
  EXPECT_EQ(dialog(), nullptr);
}

// The main window ends its children before the application lets the picker go.
TEST_F(PickerTest, ADialogEndedByItsParentIsForgotten) {
  // Deletes the dialog from outside, as a parent widget does with its children. A stale pointer in
  // the picker would show in the calls that follow.
  delete dialog();
  EXPECT_EQ(dialog(), nullptr);
  char shown = 1;
  EXPECT_EQ(picker->IsWindowShown(&shown), S_OK);
  EXPECT_EQ(shown, 0);
  // Without a dialog the colour is still stored, and showing the window succeeds again.
  EXPECT_EQ(picker->SetColorXYZ(1.0f, 2.0f, 3.0f, {}, {}, 0), S_OK);
  EXPECT_EQ(picker->ShowWindow(1), S_OK);
}

TEST_F(PickerTest, CallsOfAnotherThreadRunOnTheUserInterfaceThread) {
  auto a = makeComObject<RecordingTarget>();
  picker->SetPickTarget(a.Get());
  a->take();
  std::atomic<bool> done{false};
  // Starts as a failure, so S_OK can come only from the finished call.
  std::atomic<HRESULT> result{E_FAIL};
  std::thread other([&] {
    result = picker->SetColorForPickTargetXYZ(1.5f, 2.5f, 3.5f, QString(), QString(), 0);
    done = true;
  });
  // This thread has to keep running its event loop, because the call from the other thread is
  // carried out here. Joining at once would leave both waiting for each other.
  EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
  other.join();
  EXPECT_EQ(result.load(), S_OK);
  // The call returns after it has been carried out, so the target's log is complete once the
  // thread is joined.
  EXPECT_EQ(a->take(), QStringList{"set 1.5 2.5 3.5 [null] [null] 0"});
}

}  // namespace
}  // namespace picker_test
}  // namespace veyra::picker::test

namespace veyra::picker::test {
namespace picker_test {
namespace {

// A colour field of the dialogs (style 273: drag source, drop target, colour focus) and the
// real picker: its focus mark makes it the target, the picker shows its colour, and Apply
// gives it the dialog's colour.
TEST_F(PickerTest, AColourFieldTakesTheTargetThroughItsFocusMark) {
  QWidget host;
  ISingleColor* made = nullptr;
  ASSERT_EQ(controls::createControl(CLSID_SingleColor, &host, iid_of<ISingleColor>(), reinterpret_cast<void**>(&made)),
            S_OK);
  auto* field = static_cast<controls::huemark::CSingleColorCtrl*>(made);
  field->put_Style(273);
  field->put_color(0x004040FF);
  field->setGeometry(10, 10, 120, 22);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  // The field finds the picker through this registration, so it has to be made before the click.
  DllSetColorPicker(picker.Get());
  // Near the left edge, on the focus mark; the click there is what makes the field ask for the
  // target role.
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(6, 6));
  char is = 0;
  picker->IsPickTarget(field, &is);
  EXPECT_EQ(is, 1);
  picker->ShowWindow(1);
  // The low byte is red, so this is R 255, G 64, B 64. It must survive the way from the field
  // through XYZ to the dialog unchanged.
  EXPECT_EQ(xyzToPacked(dialog()->newXyz()), 0x004040FFu);
  // Sends a colour by the picker's own call instead of a click on Apply, and reads it back from
  // the field.
  picker->SetColorForPickTargetXYZ(20.0f, 10.0f, 5.0f, QString(), QString(), 0);
  double x = 0, y = 0, z = 0;
  field->GetColorXYZ(&x, &y, &z);
  EXPECT_EQ(x, 20.0);
  // The field is detached while the picker is still registered; the registration goes last.
  field->Detach();
  DllReleaseColorPicker();
}

}  // namespace
}  // namespace picker_test
}  // namespace veyra::picker::test
