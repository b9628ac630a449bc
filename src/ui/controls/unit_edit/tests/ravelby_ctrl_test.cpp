// The unit value edit offscreen: what typing leaves in the edit, what the applied text gives,
// the units and resolutions the value is shown in, the design link and the preset menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "framework/observer_events.h"
#include "testsupport/observing_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/qstring_print.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/unit_settings_fake.h"
#include "ui/controls/unit_edit/ravelby_ctrl.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::unit_edit {
namespace ravelby_ctrl_test {
namespace {

using unitproxy::test::PublishedUnits;

// A shown numeric control in the given unit, range 0..100000 pixels at 10 pixels per mm.
struct Field {
  // Declared first, so the settings are published before the control is built and are still there
  // when host destroys it.
  PublishedUnits units;
  QWidget host;
  CRavelbyCtrl* c;
  int changes = 0;
  explicit Field(_ELengthUnit unit = LengthUnit_mm) {
    // Set before the control is built, which then starts in this unit without needing a notice.
    units.settings->unit = unit;
    // The host owns the control as its Qt child, so nothing here deletes it.
    c = new CRavelbyCtrl(&host);
    c->setGeometry(0, 0, 160, 22);
    c->put_Numeric(1);
    c->put_ReadOnly(0);
    c->put_Direction(Direction_Y);
    c->SetRes(10);
    // Connected after the set-up calls, so the count covers only what a test does itself.
    c->valueChanged().connect([this] { ++changes; });
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
  }
  QString text() const { return c->edit()->text(); }
  QStringList entries() const {
    QStringList r;
    // A separator reads back as "-", which keeps list positions equal to entry positions.
    for (QAction* a : c->menu()->actions()) r << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return r;
  }
  // Types into an emptied edit and leaves it with Tab.
  void typeAndApply(const QString& t) {
    c->edit()->setFocus();
    // Typed keys are inserted into whatever text is there, so the shown value has to go first.
    c->SetString(QString());
    QTest::keyClicks(c->edit(), t);
    QTest::keyClick(c->edit(), Qt::Key_Tab);
  }
  double mm() const {
    // The range starts at 0, so -1 left in place tells that the getter wrote nothing.
    double v = -1;
    c->GetMM(&v);
    return v;
  }
  long fp() const {
    long v = -1;
    c->GetFP(&v);
    return v;
  }
};

TEST(RavelbyCtrl, ANewControlIsAReadOnlyTextEntry) {
  PublishedUnits units;
  CRavelbyCtrl c;
  long flag = -1;
  c.get_Numeric(&flag);
  EXPECT_EQ(flag, 0);
  c.get_ReadOnly(&flag);
  EXPECT_EQ(flag, 1);
  // Ignored in text mode, so the value stays 0; the pixel and inch setters below do work there.
  c.SetMM(12);
  double mm = -1;
  c.GetMM(&mm);
  EXPECT_EQ(mm, 0.0) << "SetMM works in numeric mode only";
  c.SetFP(50);
  long fp = 0;
  c.GetFP(&fp);
  EXPECT_EQ(fp, 50);
  c.SetIN(1);
  c.GetMM(&mm);
  EXPECT_DOUBLE_EQ(mm, 25.4) << "SetIN works in both modes";
}

TEST(RavelbyCtrl, ShowsTheValueInTheUnitWithItsDecimals) {
  Field f;
  f.c->SetMM(12.5);
  EXPECT_EQ(f.text(), "12.50");
  EXPECT_EQ(f.c->unitLabel()->text(), "mm");
  // The fake's unit is changed directly, so the notice is sent by hand. 12.5 mm at 10 pixels per
  // mm is 125 pixels, and 12.5 / 25.4 = 0.492 inch, shown as 0.49.
  f.units.settings->unit = LengthUnit_Pixel;
  f.c->InformedAction(0, ObserverEvent_UnitChanged, nullptr, 0);
  EXPECT_EQ(f.text(), "125");
  f.units.settings->unit = LengthUnit_inch;
  f.units.settings->mode = UnitMode_Inch;
  f.c->InformedAction(0, ObserverEvent_UnitChanged, nullptr, 0);
  EXPECT_EQ(f.text(), "0.49");
  EXPECT_EQ(f.c->unitLabel()->text(), "inch");
  EXPECT_EQ(f.changes, 0) << "host values never fire";
}

TEST(RavelbyCtrl, TypingIsFiltered) {
  // In pixels nine digits fit, the minus sign not counted, and both decimal marks are dropped. In
  // mm a comma turns into a point and a second point is dropped. A digit is refused after "3*" and
  // after "5%", but accepted after a leading "*" and after each "/".
  struct Case {
    _ELengthUnit unit;
    // What the operators refer to. With 0 there is nothing to take a part of, so "2*3/4%" leaves
    // just the digits 234.
    long reference;
    const char* typed;
    const char* left;
  } cases[] = {
      {LengthUnit_Pixel, 100000, "1234567890", "123456789"},
      {LengthUnit_Pixel, 100000, "-1234567890", "-123456789"},
      {LengthUnit_Pixel, 100000, "12.5", "125"},
      {LengthUnit_Pixel, 100000, "12,5", "125"},
      {LengthUnit_mm, 100000, "1,5", "1.5"},
      {LengthUnit_mm, 100000, "1.5.2", "1.52"},
      {LengthUnit_mm, 100000, "12345678901.5", "12345678901.5"},
      {LengthUnit_mm, 0, "2*3/4%", "234"},
      {LengthUnit_mm, 100000, "ab1x", "1"},
      {LengthUnit_mm, 100000, "3**2", "3*"},
      {LengthUnit_mm, 100000, "5%%", "5%"},
      {LengthUnit_mm, 100000, "5%3", "5%"},
      {LengthUnit_mm, 100000, "*3", "*3"},
      {LengthUnit_mm, 100000, "1/2/3", "1/2/3"},
      {LengthUnit_mm, 100000, "+7", "7"},
  };
  for (const Case& k : cases) {
    // A new control for each case, so no text or reference carries over from the case before.
    Field f(k.unit);
    f.c->SetReference(k.reference);
    f.c->SetString(QString());
    QTest::keyClicks(f.c->edit(), k.typed);
    EXPECT_EQ(f.text(), k.left) << k.typed;
  }
}

TEST(RavelbyCtrl, TypingCRestoresTheValue) {
  Field f;
  f.c->SetMM(3);
  f.c->SetString(QString());
  // The c is a command and not text: it drops the typed 77 and shows the stored 3 mm again.
  QTest::keyClicks(f.c->edit(), "77c");
  EXPECT_EQ(f.text(), "3.00");
}

TEST(RavelbyCtrl, AppliedTextTakesArithmeticOnTheReference) {
  // The reference is 100000 pixels, or 10000 mm at 10 pixels per mm, and is also the maximum. So
  // 50% gives 50000 pixels and 1/4 gives 2500 mm, while *3 would be 300000 pixels and is cut to
  // 100000. A negative entry ends at the minimum, 0.
  struct Case {
    _ELengthUnit unit;
    const char* typed;
    double expected;  // pixels or mm
  } cases[] = {
      {LengthUnit_Pixel, "50%", 50000},         {LengthUnit_Pixel, "*3", 100000}, {LengthUnit_Pixel, "1/4", 25000},
      {LengthUnit_Pixel, "0/0", 100000},        {LengthUnit_Pixel, "/", 100000},  {LengthUnit_Pixel, "777", 777},
      {LengthUnit_Pixel, "*999999999", 100000}, {LengthUnit_mm, "1/4", 2500},     {LengthUnit_mm, "3*", 10000},
      {LengthUnit_mm, "12.5%", 1250},           {LengthUnit_mm, "-5", 0},
  };
  for (const Case& k : cases) {
    Field f(k.unit);
    f.typeAndApply(k.typed);
    EXPECT_EQ(k.unit == LengthUnit_Pixel ? double(f.fp()) : f.mm(), k.expected) << k.typed;
  }
  Field f(LengthUnit_Pixel);
  // Without a reference a plain number must still be applied as it stands.
  f.c->SetReference(0);
  f.typeAndApply("40");
  EXPECT_EQ(f.fp(), 40);
}

TEST(RavelbyCtrl, OnlyAChangeByTheUserFiresOnce) {
  Field f;
  // The value goes from 0 to 5, which fires; the second 5 leaves it equal and must not. The host's
  // SetMM(8) changes it but is no user action.
  f.typeAndApply("5");
  EXPECT_EQ(f.changes, 1);
  f.typeAndApply("5");
  EXPECT_EQ(f.changes, 1) << "the same value again";
  f.c->SetMM(8);
  EXPECT_EQ(f.changes, 1);
}

TEST(RavelbyCtrl, TextThatIsNoNumberKeepsTheValue) {
  Field f;
  f.c->SetMM(4);
  f.c->edit()->setFocus();
  // Too large for a double, and set through SetString because the typing filter drops letters such
  // as the e. Leaving the edit must then keep the 4 mm.
  f.c->SetString(QStringLiteral("1e999"));
  QTest::keyClick(f.c->edit(), Qt::Key_Tab);
  EXPECT_EQ(f.mm(), 4.0);
  // A host value that is no number is ignored as well, and the shown text stays with it.
  f.c->SetMM(std::nan(""));
  EXPECT_EQ(f.mm(), 4.0);
  EXPECT_EQ(f.text(), "4.00");
}

TEST(RavelbyCtrl, TheRangeClampsTheNextValueOnly) {
  Field f(LengthUnit_Pixel);
  f.c->SetFP(50);
  // Raising the minimum above the current 50 does not move the value; only the next entry, 60, is
  // lifted to 100.
  f.c->SetMinFP(100);
  EXPECT_EQ(f.fp(), 50);
  f.typeAndApply("60");
  EXPECT_EQ(f.fp(), 100);
}

class Raw : public ComObject<Raw, veyra::test::RawDataStub> {
 public:
  // Pixels per mm, different in X and Y, so that a result tells which direction was read.
  double x = 11.8, y = 23.6;
  HRESULT GetResX(double* r) override { return *r = x, S_OK; }
  HRESULT GetResY(double* r) override { return *r = y, S_OK; }
};

class Design : public ComObject<Design, veyra::test::PatternStub, veyra::test::ObservingStub, IObserverSink> {
 public:
  // Held here for the life of the design, so a test can change the resolution after the control
  // has been linked.
  ComPtr<Raw> raw = makeComObject<Raw>();
  int added = 0, removed = 0;
  HRESULT GetRawData(IRawData** out) override {
    // A COM out pointer carries its own reference, which the receiver releases; without this
    // AddRef that release would take away the one held in raw.
    raw->AddRef();
    *out = raw.Get();
    return S_OK;
  }
  HRESULT AddObserver(IObserverSink*) override { return ++added, S_OK; }
  HRESULT RemoveObserver(IObserverSink*) override { return ++removed, S_OK; }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  // The control compares this number with the sender of a destroy notice, so 77 unlinks the design
  // and 12 does not.
  HRESULT GetObserverID(unsigned long* id) override { return *id = 77, S_OK; }
};

TEST(RavelbyCtrl, FollowsTheDesignsResolution) {
  Field f(LengthUnit_Pixel);
  auto design = makeComObject<Design>();
  f.c->SetPattern(design.Get());
  // A second registration would need a second removal, so setting the same design again must add
  // nothing.
  f.c->SetPattern(design.Get());
  EXPECT_EQ(design->added, 1) << "the same design twice";
  // 10 mm are 236 pixels at 23.6 in Y, and 118 at 11.8 once the direction is X.
  f.c->SetMM(10);
  EXPECT_EQ(f.fp(), 236);
  f.c->put_Direction(Direction_X);
  EXPECT_EQ(f.fp(), 118);
  f.c->EnableFPMode(0);
  f.c->SetRes(10);
  EXPECT_EQ(f.fp(), 100) << "pixel mode off takes the own resolution";
  f.c->EnableFPMode(1);
  f.c->InformedAction(12, ObserverEvent_Destroy, nullptr, 0);
  EXPECT_EQ(design->removed, 0) << "another source's destroy";
  f.c->InformedAction(77, ObserverEvent_Destroy, nullptr, 0);
  EXPECT_EQ(design->removed, 1);
  f.c->SetPattern(design.Get());
  // The direction is still X, so this is the resolution in use. As it is no number, the control's
  // own 20 takes over and 10 mm become 200 pixels.
  design->raw->x = std::nan("");
  f.c->SetRes(20);
  EXPECT_EQ(f.fp(), 200) << "a design resolution that is no number";
  f.c->ReleasePattern();
  EXPECT_EQ(design->removed, 2);
}

TEST(RavelbyCtrl, TheOwnResolutionIsLimited) {
  Field f(LengthUnit_Pixel);
  struct Case {
    double res, mmFor1000Pixels;
  } cases[] = {{0.01, 10000}, {5000, 1}, {std::nan(""), 100}};
  // The three results show the limits: 1000 pixels over 10000 mm is 0.1 pixels per mm, over 1 mm
  // it is 1000, and a resolution that is no number gives 10, not the 1000 left by the case before.
  for (const Case& k : cases) {
    f.c->SetMaxFP(1000);
    f.c->SetRes(k.res);
    f.c->SetFP(1000);
    EXPECT_DOUBLE_EQ(f.mm(), k.mmFor1000Pixels) << k.res;
  }
}

TEST(RavelbyCtrl, TheUnitLabelSwitchesTheUnit) {
  Field f(LengthUnit_Pixel);
  // The first click goes from pixels to mm and is also stored in the settings. With pixel mode off
  // the clicks alternate between inch and mm and pass over pixels.
  const QPoint label = f.c->labelRect().center();
  QTest::mouseClick(f.c, Qt::LeftButton, {}, label);
  EXPECT_EQ(f.c->displayUnit(), LengthUnit_mm);
  EXPECT_EQ(f.units.settings->unit, LengthUnit_mm);
  f.c->EnableFPMode(0);
  QTest::mouseClick(f.c, Qt::LeftButton, {}, label);
  EXPECT_EQ(f.c->displayUnit(), LengthUnit_inch);
  QTest::mouseClick(f.c, Qt::LeftButton, {}, label);
  EXPECT_EQ(f.c->displayUnit(), LengthUnit_mm);
}

TEST(RavelbyCtrl, PixelModeOffLeavesPixels) {
  Field f(LengthUnit_Pixel);
  EXPECT_EQ(f.c->displayUnit(), LengthUnit_Pixel);
  // The setting itself stays at pixels; only the display falls back to mm. That is why the notice
  // at the end brings pixels back.
  f.c->EnableFPMode(0);
  EXPECT_EQ(f.c->displayUnit(), LengthUnit_mm);
  f.c->EnableFPMode(1);
  EXPECT_EQ(f.c->displayUnit(), LengthUnit_mm) << "until the next unit notice";
  f.c->InformedAction(0, ObserverEvent_UnitChanged, nullptr, 0);
  EXPECT_EQ(f.c->displayUnit(), LengthUnit_Pixel);
}

TEST(RavelbyMenu, PresetsAreInsertedRemovedAndReset) {
  Field f;
  // Without units the entries are bare numbers, which keeps the expected texts short.
  f.c->put_ShowUnitsInMenu(0);
  f.c->AppendMenuItemMM(1);
  f.c->AppendMenuItemMM(2);
  f.c->InsertMenuItemMM(7, 0);
  EXPECT_EQ(f.entries(), QStringList({"7.00", "1.00", "2.00"}));
  // An index of 0 or more decides alone: the value 0 matches no entry, yet the entry at position 1
  // goes.
  f.c->RemoveMenuItemFP(0, 1);
  EXPECT_EQ(f.entries(), QStringList({"7.00", "2.00"}));
  f.c->RemoveMenuItemMM(9, -1);
  EXPECT_EQ(f.entries().size(), 2) << "a value not shown";
  f.c->RemoveMenuItemMM(7, -1);
  EXPECT_EQ(f.entries(), QStringList({"2.00"}));
  f.c->ResetContent();
  f.c->AppendMenuItemFP(100);
  EXPECT_EQ(f.entries(), QStringList({"10.00"}));
  f.c->put_ShowUnitsInMenu(1);
  EXPECT_EQ(f.entries(), QStringList({"10.00  mm"}));
  // 50 pixels are 5 mm here, so the stored 10 mm preset is lowered and its text follows.
  f.c->SetMaxFP(50);
  EXPECT_EQ(f.entries(), QStringList({"5.00  mm"})) << "a preset above the maximum";
}

TEST(RavelbyMenu, TwentyEntriesAtMost) {
  Field f;
  for (int i = 0; i < 20; ++i) f.c->AppendMenuItemMM(i);
  // The unary plus turns each lambda into a plain function pointer. Without it every lambda has a
  // type of its own and the list could not be deduced. The four ways of adding must all be refused
  // at 20 entries.
  for (auto add :
       {+[](CRavelbyCtrl* c) { c->AppendMenuItemMM(99); }, +[](CRavelbyCtrl* c) { c->AppendMenuItemFP(9); },
        +[](CRavelbyCtrl* c) { c->AppendMenuItem("x"); }, +[](CRavelbyCtrl* c) { c->InsertMenuItemIN(1, 0); }})
    add(f.c);
  EXPECT_EQ(f.entries().size(), 20);
}

TEST(RavelbyMenu, ChoosingAPresetFiresOnlyOnAChange) {
  Field f;
  f.c->AppendMenuItemMM(3);
  // The empty text takes position 1 as a separator, so the 4 mm preset is at position 2 both in
  // the menu and among the presets.
  f.c->AppendMenuItem(QString());
  f.c->AppendMenuItemMM(4);
  EXPECT_EQ(f.entries(), QStringList({"3.00  mm", "-", "4.00  mm"}));
  f.c->menu()->actions()[2]->trigger();
  EXPECT_EQ(f.mm(), 4.0);
  EXPECT_EQ(f.changes, 1);
  // The value is 4 mm already, so the same choice must not fire a second time.
  f.c->menu()->actions()[2]->trigger();
  EXPECT_EQ(f.changes, 1);
  f.c->put_ReadOnly(1);
  f.c->menu()->actions()[0]->trigger();
  EXPECT_EQ(f.mm(), 4.0) << "read-only ignores the menu";
}

TEST(RavelbyMenu, TextEntriesAreCopiedInStringMode) {
  Field f;
  f.c->put_Numeric(0);
  f.c->AppendMenuItem("alpha");
  f.c->AppendMenuItem("beta");
  // Removing by text moves beta to position 0, so the first action must now give beta and not the
  // removed text.
  f.c->RemoveMenuItem("alpha", -1);
  f.c->menu()->actions()[0]->trigger();
  QString t;
  f.c->GetString(&t);
  EXPECT_EQ(t, "beta");
  // A choice in text mode fills the edit but fires no change.
  EXPECT_EQ(f.changes, 0);
}

TEST(RavelbyMenu, TheButtonOpensTheMenuWhileEnabledAndEditable) {
  Field f;
  f.c->AppendMenuItemMM(3);
  int shown = 0;
  QObject::connect(f.c->menu(), &QMenu::aboutToShow, [&] {
    ++shown;
    // Opening the menu blocks in its own event loop, where this timer runs and closes it; without
    // it the click below would not return.
    QTimer::singleShot(0, f.c->menu(), &QMenu::close);
  });
  const QPoint button = f.c->buttonRect().center();
  QTest::mouseClick(f.c, Qt::LeftButton, {}, button);
  QTest::mouseClick(f.c, Qt::LeftButton, {}, button);
  EXPECT_EQ(shown, 2) << "a menu closed without a choice opens at the next click";
  EXPECT_FALSE(f.c->menuOpen());
  f.c->SetEnableControl(0);
  QTest::mouseClick(f.c, Qt::LeftButton, {}, button);
  f.c->SetEnableControl(1);
  f.c->put_ReadOnly(1);
  QTest::mouseClick(f.c, Qt::LeftButton, {}, button);
  EXPECT_EQ(shown, 2) << "disabled, then read-only";
}

TEST(RavelbyCtrl, PaintsTheArrowBesideTheEdit) {
  Field f;
  f.c->SetMM(12.5);
  const QImage g = f.c->grab().toImage();
  // RAVELBY_GRAB=file.png keeps the picture to look at.
  if (const QString path = qEnvironmentVariable("RAVELBY_GRAB"); !path.isEmpty()) g.save(path);
  // One point inside the arrow is enough to show that it is drawn, and its place is relative to
  // the button, so moving the button does not break the check.
  EXPECT_EQ(g.pixelColor(f.c->buttonRect().topLeft() + QPoint(3, 9)), QColor(0, 0, 0)) << "the arrow";
}

}  // namespace
}  // namespace ravelby_ctrl_test
}  // namespace veyra::controls::unit_edit
