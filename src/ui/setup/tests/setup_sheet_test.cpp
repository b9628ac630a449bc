// The setup sheet: its five pages in order, Apply, OK and Cancel passed on to them, Enter and
// Escape, the pages other modules add, and the general page's sink.
#include <QKeyEvent>
#include <QPushButton>

#include "framework/interfaces/float_field.h"
#include "framework/interfaces/observer.h"
#include "framework/observer_events.h"
#include "platform/com_object.h"
#include "setup_fixture.h"

namespace veyra::setup::test {
namespace {

using Sheet = SetupTest;

// The returned value stays 0 if the getter writes nothing, because its result code is not looked
// at here.
double storedDeltaE(IGeneralSettings* s) {
  double v = 0;
  s->GetGamutDeltaE(&v);
  return v;
}

// The sink is null between construction and create(), so code that wants to observe the general
// page has to call create() first.
TEST_F(Sheet, FivePagesInOrderAndTheSinkOnlyOnceMade) {
  CSetupDialog sheet(QStringLiteral("Setup"), nullptr, nullptr);
  EXPECT_EQ(sheet.GetGeneralSetupObserverSink(), nullptr);
  sheet.create();
  ASSERT_EQ(sheet.tabs()->count(), 5);
  QStringList labels;
  for (int i = 0; i < 5; ++i) labels << sheet.tabs()->tabText(i);
  EXPECT_EQ(labels, (QStringList{"General", "System", "Colour", "Confirmation", "Directory"}));
  EXPECT_NE(sheet.GetGeneralSetupObserverSink(), nullptr);
  // Buttons are found by object name: 21000 is OK, 21001 Cancel and 3 Apply, as the clicks in the
  // next test show. With none of them default, Enter has no button to press.
  for (const char* id : {"21000", "21001", "3"}) {
    auto* b = sheet.findChild<QPushButton*>(id);
    ASSERT_NE(b, nullptr) << id;
    EXPECT_FALSE(b->isDefault()) << "no default button";
  }
}

TEST_F(Sheet, ApplyStoresCancelShowsTheAppliedAndOkHides) {
  CSetupDialog sheet(QStringLiteral("Setup"), nullptr, nullptr);
  sheet.create();
  sheet.show();
  IFloatField* gamut = sheet.colourPage()->gamutField();
  // 3.5 goes from the field to the store with Apply. The later 7 is pending when Cancel comes, so
  // the field must fall back to 3.5, and 4.25 then shows that OK stores as well as hides.
  gamut->SetValue(3.5);
  sheet.findChild<QPushButton*>("3")->click();
  EXPECT_DOUBLE_EQ(storedDeltaE(store.Get()), 3.5);
  EXPECT_TRUE(sheet.isVisible()) << "Apply keeps the sheet open";
  gamut->SetValue(7);
  sheet.findChild<QPushButton*>("21001")->click();
  double shown = 0;
  gamut->GetValue(&shown);
  EXPECT_DOUBLE_EQ(shown, 3.5) << "Cancel after Apply shows what Apply stored";
  EXPECT_FALSE(sheet.isVisible());
  sheet.show();
  gamut->SetValue(4.25);
  sheet.findChild<QPushButton*>("21000")->click();
  EXPECT_DOUBLE_EQ(storedDeltaE(store.Get()), 4.25);
  EXPECT_FALSE(sheet.isVisible());
}

TEST_F(Sheet, EnterDoesNothingAndEscapeCancels) {
  CSetupDialog sheet(QStringLiteral("Setup"), nullptr, nullptr);
  sheet.create();
  sheet.show();
  // The starting value is read from the store, so the checks do not depend on a particular
  // default. The 9 below is still pending when Enter is pressed, and Escape has to drop it.
  const double before = storedDeltaE(store.Get());
  sheet.colourPage()->gamutField()->SetValue(9);
  QTest::keyClick(&sheet, Qt::Key_Return);
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_DOUBLE_EQ(storedDeltaE(store.Get()), before);
  QTest::keyClick(&sheet, Qt::Key_Escape);
  EXPECT_FALSE(sheet.isVisible());
  double shown = 0;
  sheet.colourPage()->gamutField()->GetValue(&shown);
  EXPECT_DOUBLE_EQ(shown, before);
}

TEST_F(Sheet, ElevenModulePagesAreTabsWithTheirTitles) {
  CSetupDialog sheet(QStringLiteral("Setup"), nullptr, nullptr);
  sheet.create();
  // Module pages follow the five built-in ones, so page i gets tab 5 + i: Module 0 is at 5 and the
  // untitled page, i = 10, at 15, which makes 16 tabs.
  for (int i = 0; i < 11; ++i) {
    auto* page = new QWidget;
    page->setWindowTitle(i == 10 ? QString() : QStringLiteral("Module %1").arg(i));
    sheet.AddDynTab(page);
  }
  EXPECT_EQ(sheet.tabs()->count(), 16);
  EXPECT_EQ(sheet.modulePages().size(), 11);
  EXPECT_GE(sheet.modulePages().capacity(), 11);
  EXPECT_EQ(sheet.tabs()->tabText(5), "Module 0");
  EXPECT_EQ(sheet.tabs()->tabText(15), "") << "no title, an empty label";
}

// Writes down the events of a source.
class Events : public ComObject<Events, IObserverSink> {
 public:
  std::vector<int> seen;
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char*, int) override {
    seen.push_back(e);
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
};

TEST_F(Sheet, EachApplyOfTheGeneralPageIsTold) {
  CSetupDialog sheet(QStringLiteral("Setup"), nullptr, nullptr);
  sheet.create();
  ComPtr<IObserving> observing;
  ASSERT_EQ(queryInterface(sheet.GetGeneralSetupObserverSink(), observing.ReleaseAndGetAddressOf()), S_OK);
  const auto events = makeComObject<Events>();
  ASSERT_EQ(observing->AddObserver(events.Get()), S_OK);
  // Nothing is edited between the two calls, so the event has to come for each Apply and not for
  // each changed value. Other events may be recorded too; the count picks out this one.
  sheet.OnApply();
  sheet.OnApply();
  EXPECT_EQ(std::count(events->seen.begin(), events->seen.end(), int(ObserverEvent_RegistrySettingsChanged)), 2);
  // Locals are destroyed in reverse order, events before the sheet, so the observer is taken off
  // while both still exist.
  observing->RemoveObserver(events.Get());
}

}  // namespace
}  // namespace veyra::setup::test
