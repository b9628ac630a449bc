/*
 * Exercises the colour information through its public interface: adding, removing, moving,
 * duplicating and looking up colorways, the limits on their number, and the reaction to events.
 * Each test starts with a fresh CInfoDesign that creates the colour information and attaches its
 * event log to it. A test then calls the interface and compares the answers with the log, the
 * design's modified counter and the last error number. In log counts, false selects events whose
 * source is not the design itself.
 */
#include <gtest/gtest.h>

#include "color_info_fixture.h"
#include "document/designdata/error_numbers.h"
#include "framework/interfaces/colorway.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "testsupport/record_bytes.h"

using veyra::test::lastError;

using namespace hueledger_test;
using veyra::designdata::err::ColorwayOutOfRange;

namespace {

class ColorInfoColorways : public ::testing::Test {
 protected:
  // A failed ASSERT inside createColorInfo only leaves that function, so info can be null
  // afterwards, which is why the destructor checks it.
  ColorInfoColorways() {
    design->createColorInfo();
    info = design->colorInfo.Get();
  }
  ~ColorInfoColorways() override {
    if (info) info->Destroy();
  }
  QString nameOf(unsigned short nr) {
    ComPtr<IColorwayHeader> h;
    EXPECT_EQ(info->GetColorwayHeader(nr, h.ReleaseAndGetAddressOf()), S_OK);
    QString n;
    if (h) h->GetName(&n);
    return n;
  }
  unsigned short count() {
    unsigned short n = 0;
    info->GetNumberOfColorways(&n);
    return n;
  }
  unsigned short current() {
    unsigned short c = 0;
    info->GetCurrentColorway(&c);
    return c;
  }
  // Void because ASSERT_EQ can only return from a void function; a failure ends this helper, not
  // the calling test.
  void addNamed(std::initializer_list<const char*> names) {
    for (const char* n : names) ASSERT_EQ(info->AddColorway(QString::fromLatin1(n)), S_OK);
  }

  ComPtr<CInfoDesign> design = makeComObject<CInfoDesign>();
  // Borrowed: the reference is held by design->colorInfo.
  IColorInfo* info = nullptr;
};

TEST_F(ColorInfoColorways, ANewColourInformationHasOneColorwayNoScreensAndThePluginMode) {
  // The 9s differ from the expected 0, so a getter that writes nothing fails the test.
  unsigned short screens = 9, masks = 9, pictures = 9;
  unsigned int mode = 0;
  char engraving = 0;
  _UIModelProperties* list = nullptr;
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(current(), 0);
  info->GetNumberOfScreens(0, &screens);
  info->GetNumberOfMasks(&masks);
  info->GetPictureProperties(&pictures, &list);
  info->GetColorInfoMode(&mode);
  info->GetEngravingMode(&engraving);
  EXPECT_EQ(screens, 0);
  EXPECT_EQ(masks, 0);
  EXPECT_EQ(pictures, 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(mode, unsigned(ColorInfoMode_Plugin));
  EXPECT_EQ(engraving, 1);
  // It observes its design: the design's end lets it go and tells its own observers.
  design->announceDestroy();
  // The log observes the design too and would also see its Destroy; false leaves that one out and
  // counts what the colour information passed on.
  EXPECT_EQ(design->log->count(ObserverEvent_Destroy, false), 1);
}

TEST_F(ColorInfoColorways, OutOfRangeNumbersAreRefusedWithTheColorwayError) {
  ComPtr<IColorwayHeader> h;
  EXPECT_EQ(info->GetColorwayHeader(1, h.ReleaseAndGetAddressOf()), E_FAIL);
  EXPECT_EQ(lastError(info), ColorwayOutOfRange);
  EXPECT_EQ(info->RemoveColorway(0), E_FAIL);  // the only one
  EXPECT_EQ(lastError(info), ColorwayOutOfRange);
  unsigned short nr = 0;
  EXPECT_EQ(info->GetColorwayNumber(QStringLiteral("none"), &nr), E_FAIL);
  EXPECT_EQ(info->SetCurrentColorway(3, 1), E_FAIL);
  EXPECT_EQ(info->SetNumberOfColorways(0), E_FAIL);
  addNamed({"B"});
  // The same call with a single colorway is refused, as above; with two, a number past the end
  // succeeds without removing.
  EXPECT_EQ(info->RemoveColorway(7), S_OK);  // past the end: nothing happens
  EXPECT_EQ(count(), 2);
}

TEST_F(ColorInfoColorways, AddingNumbersTheCloneAndAnnouncesItOnce) {
  // Colorway 0 exists from the start, so Blue becomes 1 and Red 2.
  addNamed({"Blue", "Red"});
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(nameOf(2), QStringLiteral("Red"));
  unsigned short nr = 0;
  EXPECT_EQ(info->GetColorwayNumber(QStringLiteral("Red"), &nr), S_OK);
  EXPECT_EQ(nr, 2);
  EXPECT_EQ(info->GetColorwayNumber(QStringLiteral("red"), &nr), E_FAIL);  // case counts
  EXPECT_EQ(design->log->count(ObserverEvent_AddColorway, false), 2);
  EXPECT_GT(design->modified, 0);
  ComPtr<IColorwayHeader> h;
  info->GetColorwayHeader(2, h.ReleaseAndGetAddressOf());
  h->GetColorwayNr(&nr);
  EXPECT_EQ(nr, 2);
}

TEST_F(ColorInfoColorways, TheThousandthColorwayIsTheLast) {
  // 999 and one more reach the limit of 1000. From there both adding and duplicating must fail and
  // leave the count alone.
  ASSERT_EQ(info->SetNumberOfColorways(999), S_OK);
  EXPECT_EQ(info->AddColorway(QStringLiteral("last")), S_OK);
  EXPECT_EQ(info->AddColorway(QStringLiteral("one more")), E_FAIL);
  EXPECT_EQ(lastError(info), ColorwayOutOfRange);
  EXPECT_EQ(info->DuplicateColorway(0), E_FAIL);
  EXPECT_EQ(count(), 1000);
}

TEST_F(ColorInfoColorways, RemovingKeepsTheSameHeaderCurrentOrStepsBackFromTheEnd) {
  struct Case {
    unsigned short current, removed;
    unsigned short currentAfter;
    const char* currentName;
  } cases[] = {
      {2, 0, 1, "C"},  // before the current one: same header, one number lower
      {2, 2, 1, "B"},  // the current one and the last: the previous one
      {1, 1, 1, "C"},  // the current one, not the last: its follower takes its number
      {0, 2, 0, "A"},  // after it: nothing moves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "current " << c.current << " removed " << c.removed);
    // Shrinking to one colorway gives each case the same start. The one left may carry a name from
    // the case before, so it is renamed to A below.
    ASSERT_EQ(info->SetNumberOfColorways(1), S_OK);
    ComPtr<IColorwayHeader> first;
    info->GetColorwayHeader(0, first.ReleaseAndGetAddressOf());
    first->SetName(QStringLiteral("A"));
    addNamed({"B", "C"});
    ASSERT_EQ(info->SetCurrentColorway(c.current, 0), S_OK);
    // The log keeps growing over the cases and the shrinking between them, so only the difference
    // is checked.
    const int removedEvents = design->log->count(ObserverEvent_RemoveColorway, false);
    ASSERT_EQ(info->RemoveColorway(c.removed), S_OK);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(current(), c.currentAfter);
    EXPECT_EQ(nameOf(current()), QString::fromLatin1(c.currentName));
    EXPECT_EQ(design->log->count(ObserverEvent_RemoveColorway, false), removedEvents + 1);
    // The headers left must be numbered without a gap, each by its own place.
    for (unsigned short i = 0; i < 2; ++i) {
      ComPtr<IColorwayHeader> h;
      unsigned short nr = 9;
      info->GetColorwayHeader(i, h.ReleaseAndGetAddressOf());
      h->GetColorwayNr(&nr);
      EXPECT_EQ(nr, i);
    }
  }
}

TEST_F(ColorInfoColorways, MovingAColorwayKeepsTheCurrentHeaderCurrent) {
  struct Case {
    unsigned short current;
    unsigned short expected;
  } cases[] = {{1, 0}, {0, 2}, {2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    ASSERT_EQ(info->SetNumberOfColorways(1), S_OK);
    addNamed({"B", "C"});
    ASSERT_EQ(info->SetCurrentColorway(c.current, 0), S_OK);
    const QString name = nameOf(c.current);
    // Moves the first colorway to the end: A, B, C becomes B, C, A. Current 1 therefore turns into
    // 0, 0 into 2, and 2 into 1, while the name read before the move must still be the current
    // one.
    ASSERT_EQ(info->ChangeColorwaySequence(0, 2, 1), S_OK);
    EXPECT_EQ(current(), c.expected);
    EXPECT_EQ(nameOf(current()), name);
  }
  const SeenEvent* e = design->log->last(ObserverEvent_ColorwaySequenceChanged);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->data, (std::vector<unsigned char>{0, 0, 2, 0, 0, 0}));
}

TEST_F(ColorInfoColorways, ADuplicateTakesTheNextFreeDefaultName) {
  ComPtr<IColorwayHeader> first;
  info->GetColorwayHeader(0, first.ReleaseAndGetAddressOf());
  first->SetName(QStringLiteral("Way 4"));
  ASSERT_EQ(info->DuplicateColorway(0), S_OK);
  const QString name = nameOf(1);
  // The number in the existing name, 4, is taken, so the copy ends in 5. Only the ending and the
  // length of at most 10 characters are checked, not the text in front.
  EXPECT_TRUE(name.endsWith(QStringLiteral(" 5"))) << name.toStdString();
  EXPECT_LE(name.size(), 10);
}

TEST_F(ColorInfoColorways, TheDesignsEndLeavesTheChildrenAndAForeignEndIsIgnored) {
  ComPtr<IObserverSink> sink;
  ASSERT_EQ(queryInterface(info, &sink), S_OK);
  // 12345 is not the design's ID, so this Destroy must not be passed on. An engraving change from
  // the same source is still taken over, with its new value in the one data byte.
  sink->InformedAction(12345, ObserverEvent_Destroy, nullptr, 0);
  EXPECT_EQ(design->log->count(ObserverEvent_Destroy, false), 0);
  unsigned char off = 0;
  sink->InformedAction(12345, ObserverEvent_EngravingModeChanged, &off, 1);
  char engraving = 1;
  info->GetEngravingMode(&engraving);
  EXPECT_EQ(engraving, 0);
  design->announceDestroy();
  // The colorway must still be counted and reachable after the design has announced its end.
  EXPECT_EQ(count(), 1);
  ComPtr<IColorwayHeader> h;
  EXPECT_EQ(info->GetColorwayHeader(0, h.ReleaseAndGetAddressOf()), S_OK);
}

TEST_F(ColorInfoColorways, GetDeletedColorsFindsNoneInANewDesignAndLeavesItUnmodified) {
  unsigned short n = 7;
  // Non-null start values show that the call itself writes null; they are never dereferenced.
  unsigned short* colorways = reinterpret_cast<unsigned short*>(1);
  unsigned short* screens = reinterpret_cast<unsigned short*>(1);
  EXPECT_EQ(info->GetDeletedColors(&n, &colorways, &screens), S_OK);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(colorways, nullptr);
  EXPECT_EQ(screens, nullptr);
  EXPECT_EQ(design->modified, 0);
}

}  // namespace
