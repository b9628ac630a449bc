// Colorways: their screens and print sequence, the lock, their events and their stored
// forms in both byte orders.
#include <gtest/gtest.h>
#include <lcms2.h>

#include "document/designdata/error_numbers.h"
#include "document/designdata/testing/colorway_fake_design.h"
#include "framework/interfaces/tag_object.h"
#include "framework/interfaces/veyra_create.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "tagfile/xml_archiver.h"
#include "testsupport/display_env.h"
#include "testsupport/record_bytes.h"

namespace colorway_header_test {

using namespace designdata_test;
using namespace veyra::test;
namespace err = veyra::designdata::err;

namespace {

// Ties one colorway object to the fake design it lives in. The design is declared first, so it is
// released after the three interface pointers, which are different views of the same object. Most
// helpers below read through those pointers without checking them, so a failed creation shows up
// in the constructor's expectations first.
struct Colorway {
  ComPtr<FakeDesign> design{new FakeDesign};
  ComPtr<IColorwayHeader> header;
  ComPtr<IColorwayColor> colors;
  ComPtr<ITagObject> tag;

  // Creates the object through its class ID, then adds the screens one by one, so each has gone
  // through AddScreen just as in real use. EXPECT is used because gtest's fatal ASSERT macros
  // return from the function, which a constructor does not allow.
  explicit Colorway(int screens = 0, unsigned short nr = 0) {
    ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_ColorwayHeader);
    EXPECT_TRUE(c);
    // Create takes this struct as a plain block of bytes plus its size, so the order of these
    // initialisers must follow the struct's own layout.
    _ColorwayCreateInfo info{design.Get(), design->colorInfo.Get(), nr};
    EXPECT_EQ(c->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), S_OK) << lastError(c.Get());
    queryInterface(c.Get(), &header);
    queryInterface(c.Get(), &colors);
    queryInterface(c.Get(), &tag);
    for (int i = 0; i < screens; ++i) EXPECT_EQ(header->AddScreen(nullptr), S_OK);
  }
  // FinalDestroy has to be called explicitly, while the members are still alive: the body of a
  // destructor runs before its members are released. The header test covers a colorway whose
  // creation failed.
  ~Colorway() {
    ComPtr<IFinalDestroy> end;
    if (header && SUCCEEDED(header->GetFinalDestroy(end.ReleaseAndGetAddressOf()))) end->FinalDestroy();
  }
  // Returns the number of screens as the colorway reports it. With blotch on, that number includes
  // the background record, so two screens give 2 with blotch off and 3 with it on.
  unsigned short count() {
    unsigned short n = 0;
    char blotch = 0;
    header->GetNrOfScreens(&n, &blotch);
    return n;
  }
  // Lists the print position of each record, the background last. Element i belongs to record i,
  // whatever the print order is.
  std::vector<unsigned short> positions() {
    std::vector<unsigned short> v;
    char blotch = 0;
    header->GetBlotch(&blotch);
    // The background is a record in both modes but is counted only with blotch on. Two screens
    // give 2 + 1 passes with blotch off and 3 + 0 with it on, three records either way.
    for (unsigned short i = 0; i < count() + (blotch ? 0 : 1); ++i) {
      unsigned short p = 0;
      EXPECT_EQ(colors->GetSequenceNr(i, &p), S_OK);
      v.push_back(p);
    }
    return v;
  }
  // Fetches a sequence array and turns it into a vector. The plain form is indexed by print
  // position and yields records; the inverse form is indexed by record and yields positions.
  std::vector<unsigned short> sequence(unsigned short package = 0, char blotch = 1, bool inverse = false) {
    unsigned short n = 0;
    unsigned short* a = nullptr;
    const HRESULT hr =
        inverse ? header->GetSequenceInverse(package, &n, &a, blotch) : header->GetSequence(package, &n, &a, blotch);
    EXPECT_EQ(hr, S_OK);
    // A null array gives an empty range whatever n says, so a failed call ends in a failed
    // expectation and not in a read through null.
    std::vector<unsigned short> v(a, a + (a ? n : 0));
    // The array was allocated for the caller, who must free it with the COM task allocator once
    // the values are copied.
    CoTaskMemFree(a);
    return v;
  }
  // Changes the record's own base colour object in place. Y and Z are set to x + 1 and x + 2, so a
  // single number identifies the colour of a record; x() reads it back.
  void setXYZ(unsigned short screen, float x) {
    ComPtr<IBaseColor> c;
    colors->GetColor(screen, c.ReleaseAndGetAddressOf());
    c->SetXYZ(x, x + 1, x + 2);
  }
  float x(unsigned short screen) {
    float a = 0, b = 0, c = 0;
    EXPECT_EQ(colors->GetXYZColor(screen, &a, &b, &c), S_OK);
    return a;
  }
};

using Seq = std::vector<unsigned short>;

// New base colours are white in the display's colour space.
class ColorwayHeader : public ::testing::Test {
 protected:
  void SetUp() override { veyra::test::initDisplayOnSrgb(); }
  // Runs after the test body has ended, so the colorways created there are already destroyed when
  // the colour conversion is released.
  void TearDown() override { CCM_ReleaseAll(); }
};

}  // namespace

TEST_F(ColorwayHeader, ANewColorwayHoldsOnlyTheBackgroundUnderItsDefaultName) {
  Colorway cw;
  EXPECT_EQ(cw.count(), 0);
  QString name;
  cw.header->GetName(&name);
  EXPECT_EQ(name, QStringLiteral("Colorway 1"));
  // One position for no screens: the background has a record from the start and, being alone, sits
  // at position 0.
  EXPECT_EQ(cw.positions(), Seq{0});
  // The colorway observes the design and its colour information.
  EXPECT_EQ(cw.design->sinks.size(), 1u);
  EXPECT_EQ(cw.design->colorInfo->sinks.size(), 1u);
}

TEST_F(ColorwayHeader, AddingAndRemovingScreensKeepsOneColourPerScreenAndTheBackgroundLast) {
  Colorway cw(3);
  EXPECT_EQ(cw.count(), 3);
  EXPECT_EQ(cw.positions(), (Seq{0, 1, 2, 3}));
  // Marks the records with X values 0, 10, 20 and 30, the last being the background. The checks
  // below follow the records by these values when their indexes shift.
  for (unsigned short i = 0; i < 4; ++i) cw.setXYZ(i, 10.0f * i);

  // With the background moved away from the end, a new screen is appended after all.
  cw.colors->SetSequenceNr(3, 0);
  // SetSequenceNr changes one record and leaves the others, so both hold position 0 until this
  // second call completes the swap. The positions are then 3, 1, 2, 0 when the new screen takes
  // index 3 with position 4 and pushes the background to index 4.
  cw.colors->SetSequenceNr(0, 3);
  cw.header->AddScreen(nullptr);
  EXPECT_EQ(cw.positions(), (Seq{3, 1, 2, 4, 0}));
  EXPECT_FLOAT_EQ(cw.x(4), 30.0f);  // the background's colour moved with it

  // The cases build on each other: each removes from what the one before left, so their order
  // matters. Removing record 1 from positions 3, 1, 2, 4, 0 frees position 1, and 3, 2, 4 drop to
  // 2, 1, 3 while the background stays at 0.
  struct Case {
    unsigned short removed;
    Seq positions;
    float firstX;  // the colour of the first remaining screen
  } cases[] = {
      {1, {2, 1, 3, 0}, 0.0f},  // positions above the removed one close up
      {0, {1, 2, 0}, 20.0f},
      {1, {1, 0}, 20.0f},
  };
  for (const Case& c : cases) {
    const unsigned short before = cw.count();
    ASSERT_EQ(cw.header->RemoveScreen(c.removed), S_OK);
    EXPECT_EQ(cw.count(), before - 1);
    EXPECT_EQ(cw.positions(), c.positions) << c.removed;
    EXPECT_FLOAT_EQ(cw.x(0), c.firstX) << c.removed;
    // Blotch is off here, so the screen count is also the index of the background record.
    EXPECT_FLOAT_EQ(cw.x(cw.count()), 30.0f) << "the background stays the last record";
  }
  // The background itself, and records beyond it, are out of range.
  EXPECT_EQ(cw.header->RemoveScreen(1), E_FAIL);
  EXPECT_EQ(lastError(cw.header.Get()), err::ModelNotRemovable);
  unsigned short p = 0;
  EXPECT_EQ(cw.colors->GetSequenceNr(7, &p), E_FAIL);
}

// 65 screens and the background make 66 records. The 67 records refused in the damaged-file test
// are one more than that.
TEST_F(ColorwayHeader, AColorwayHoldsAtMostSixtyFiveScreens) {
  Colorway cw(65);
  EXPECT_EQ(cw.count(), 65);
  EXPECT_EQ(cw.header->AddScreen(nullptr), E_FAIL);
  EXPECT_EQ(lastError(cw.header.Get()), err::TooManyColorwayColors);
  EXPECT_EQ(cw.count(), 65);
}

// Moves screen 0 behind screen 2 from two starting orders. In the second, the print order screen
// 0, background, screen 1, screen 2 becomes background, screen 1, screen 2, screen 0, so the
// background moves up although it is not part of the move.
TEST_F(ColorwayHeader, ChangeSequenceSkipsTheBackgroundWithoutBlotch) {
  struct Case {
    Seq startPositions;  // screens 0..2, then the background
    Seq positions;
  } cases[] = {
      {{0, 1, 2, 3}, {2, 0, 1, 3}},  // screen 1, screen 2, screen 0, background
      {{0, 2, 3, 1}, {3, 1, 2, 0}},  // the moved screen goes behind, the background to the front
  };
  for (const Case& c : cases) {
    Colorway cw(3);
    Seq start = c.startPositions;
    // The inverse form takes one position per record, the same layout as positions(), so start and
    // result can be compared directly.
    ASSERT_EQ(cw.header->SetSequenceInverse(4, start.data()), S_OK);
    ASSERT_EQ(cw.header->ChangeSequence(0, 2, 1), S_OK);
    EXPECT_EQ(cw.positions(), c.positions);
    ASSERT_FALSE(cw.design->sent.empty());
    EXPECT_EQ(cw.design->sent.front().event, ObserverEvent_BeforeDocChanged);
    EXPECT_EQ(cw.design->sent.back().event, ObserverEvent_ScreenSequenceChanged);
    EXPECT_EQ(cw.design->sent.back().data.size(), 6u);
    // The counter covers both calls above, so setting the order and then moving a screen leads to
    // one halftone initialisation in total.
    EXPECT_EQ(cw.design->halftoneInits, 1);
  }
  Colorway cw(3);
  // Three screens and the background are records 0 to 3, so 4 lies past the end.
  EXPECT_EQ(cw.header->ChangeSequence(0, 4, 0), E_FAIL);
  EXPECT_EQ(lastError(cw.header.Get()), err::ModelNotRemovable);
}

TEST_F(ColorwayHeader, SequencesOfAPackageMarkScreensOutsideIt) {
  Colorway cw(3);
  // Package 1 holds screens 0 and 2 but not screen 1. Package 0 is left as the fake sets it up and
  // yields all three screens below.
  cw.design->screens->screensOfPackage[1] = {0, 2};
  EXPECT_EQ(cw.sequence(0, 1), (Seq{0, 1, 2, 3}));
  EXPECT_EQ(cw.sequence(0, 0), (Seq{0, 1, 2}));
  // Indexed by print position: the slot of the missing screen stays in the array as 0xFFFF, so the
  // array keeps its length and the later screens keep their slots.
  EXPECT_EQ(cw.sequence(1, 0), (Seq{0, 0xFFFF, 2}));
  // Indexed by screen: screen 2 gets position 1, not 2, because positions are counted among the
  // members of the package, while screen 1 has none and reads 0xFFFF.
  EXPECT_EQ(cw.sequence(1, 0, true), (Seq{0, 0xFFFF, 1}));
  Seq order{2, 0, 1, 3};
  // order[p] names the record printed at position p. Record 2 comes first, so the positions read
  // back by record are 1, 2, 0, 3.
  ASSERT_EQ(cw.header->SetSequence(4, order.data()), S_OK);
  EXPECT_EQ(cw.positions(), (Seq{1, 2, 0, 3}));
  EXPECT_EQ(cw.sequence(0, 0, true), (Seq{1, 2, 0}));
  // A sequence that names a record twice would lose one: refused.
  Seq twice{0, 0, 1, 3};
  EXPECT_EQ(cw.header->SetSequence(4, twice.data()), E_FAIL);
  // The length must cover every record, the background included: three entries do not describe the
  // four records here.
  EXPECT_EQ(cw.header->SetSequence(3, order.data()), E_FAIL);
}

TEST_F(ColorwayHeader, TheLockRefusesColourChangesButNotNamesOrScreens) {
  Colorway cw(1);
  cw.header->SetLockColorway(1);
  // The braced list runs all six calls, left to right, before the loop sees the first result.
  for (HRESULT hr :
       {cw.header->SetStatus(cApproved), cw.header->SetProperty(CWP_Etch, 0), cw.header->ResetProperty(CWP_Etch, 0),
        cw.header->SetCalculationProperty(3), cw.header->SetKitchen({}), cw.colors->SetColorKey(0, {})}) {
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(lastError(cw.header.Get()), err::ColorwayLocked);
  }
  // Name, screen list and blotch lie outside the lock, so these calls still succeed after
  // SetLockColorway.
  EXPECT_EQ(cw.header->SetName(QStringLiteral("Locked")), S_OK);
  EXPECT_EQ(cw.header->AddScreen(nullptr), S_OK);
  EXPECT_EQ(cw.header->SetBlotch(1, 0), S_OK);
  // A locked colorway ignores toggles.
  char found = 0;
  // An ignored toggle still returns S_OK, so a caller cannot tell from the result that nothing
  // changed. The status read back below shows it: still on.
  EXPECT_EQ(cw.colors->SetToggleStatusForScreen(0, 0, SelectStatus_Off, 1, &found), S_OK);
  _ESelectStatus s = SelectStatus_Ignore;
  cw.colors->GetToggleStatusForScreen(0, 0, &s, &found);
  EXPECT_EQ(s, SelectStatus_On);
  EXPECT_EQ(found, 1);
}

TEST_F(ColorwayHeader, ToggleAndBlotchChangesAreAnnouncedThroughTheDesign) {
  // The number 4 given here turns up again in the event data checked below.
  Colorway cw(2, 4);
  cw.design->colorInfo->mode = ColorInfoMode_Edit;
  char found = 0;
  ASSERT_EQ(cw.colors->SetToggleStatusForScreen(1, 0, SelectStatus_Off, 1, &found), S_OK);
  EXPECT_EQ(cw.design->events(),
            (std::vector<_EObserverEvent>{ObserverEvent_BeforeDocChanged, ObserverEvent_ToggleScreen}));
  EXPECT_EQ(cw.design->sent.back().data, (std::vector<unsigned char>{0, 0, 1, 0, 4, 0}));
  EXPECT_EQ(cw.design->selections, (std::vector<std::vector<unsigned short>>{{0, 1, SelectStatus_Ignore}}));
  EXPECT_EQ(cw.design->overlayUpdates, 1);

  // The fake keeps adding to its list of sent events; without clearing it, the two toggle events
  // would come first in the next comparison.
  cw.design->sent.clear();
  ASSERT_EQ(cw.header->SetBlotch(1, 1), S_OK);
  EXPECT_EQ(cw.design->events(),
            (std::vector<_EObserverEvent>{ObserverEvent_BeforeDocChanged, ObserverEvent_BlotchChanged}));
  // Two screens, plus the background that now counts because blotch is on.
  EXPECT_EQ(cw.count(), 3);

  // A package already listed is refused.
  EXPECT_EQ(cw.colors->AddScreenToPackage(0, 0), E_FAIL);
  EXPECT_EQ(lastError(cw.header.Get()), err::PackageOutOfRange);
}

TEST_F(ColorwayHeader, CloneCopiesColoursPositionsAndSettingsIntoTheNextNumber) {
  Colorway cw(2, 3);
  cw.header->SetName(QStringLiteral("Spring"));
  cw.header->SetDescription(QStringLiteral("Pale"));
  cw.header->SetStatus(cSampled);
  for (unsigned short i = 0; i < 3; ++i) cw.setXYZ(i, 5.0f + i);
  // Record 0 prints last, so the positions are 2, 0, 1. An order other than the default shows that
  // the clone copies positions and does not number its records afresh.
  Seq order{1, 2, 0};
  cw.header->SetSequence(3, order.data());
  // This selection is the one setting checked that does not carry over: the clone reports the
  // screen as selected.
  cw.colors->SetSelectedStatusForScreen(0, 0, SelectStatus_Ignore, nullptr);

  ComPtr<IColorwayHeader> clone;
  ASSERT_EQ(cw.header->Clone(clone.ReleaseAndGetAddressOf(), cw.design.Get(), cw.design->colorInfo.Get()), S_OK);
  ComPtr<IColorwayColor> colors;
  queryInterface(clone.Get(), &colors);
  unsigned short nr = 0, n = 0;
  char blotch = 0;
  clone->GetColorwayNr(&nr);
  clone->GetNrOfScreens(&n, &blotch);
  EXPECT_EQ(nr, 4);
  // Blotch is off in the clone, so its third record, the background, is left out of this count,
  // yet the loop below still reads it by index.
  EXPECT_EQ(n, 2);
  QString name;
  clone->GetName(&name);
  EXPECT_EQ(name, QStringLiteral("Spring"));
  for (unsigned short i = 0; i < 3; ++i) {
    float x = 0, y = 0, z = 0;
    colors->GetXYZColor(i, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, 5.0f + i);
    unsigned short p = 0;
    colors->GetSequenceNr(i, &p);
    EXPECT_EQ(p, cw.positions()[i]);
  }
  _ESelectStatus s = SelectStatus_Off;
  colors->GetSelectedStatusForScreen(0, 0, &s, nullptr);
  EXPECT_EQ(s, SelectStatus_On);
  // The Colorway struct ends only the object it created. The clone is a separate object and needs
  // its own FinalDestroy before the last reference goes.
  ComPtr<IFinalDestroy> end;
  clone->GetFinalDestroy(end.ReleaseAndGetAddressOf());
  end->FinalDestroy();
}

// The design and its colour information are observed separately. A destroy event from one removes
// the colorway from that one's sinks and leaves the other link in place until its own event
// arrives.
TEST_F(ColorwayHeader, TheDesignsDestroyEventEndsTheLink) {
  Colorway cw(1);
  cw.design->sendDestroy();
  EXPECT_TRUE(cw.design->sinks.empty());
  EXPECT_EQ(cw.design->colorInfo->sinks.size(), 1u);
  cw.design->colorInfo->sendDestroy();
  EXPECT_TRUE(cw.design->colorInfo->sinks.empty());
}

// --- stored forms ---

namespace {

// Returns the bytes even when the save fails; the expectation inside the callback then marks the
// test as failed. The flag intel selects the byte order in which numbers are written.
QByteArray savedColorway(Colorway& cw, bool intel, _EVersionToSave v = VersionToSave_Current) {
  return written(intel, [&](CBinFileArchiver* a) { EXPECT_EQ(cw.tag->SaveTagObj_COM(a, v), S_OK); });
}

// Loads into an existing colorway and returns 0 on success, otherwise the error number of the
// failed load. Tests use it both for round trips and to check which damage is reported.
int loadInto(Colorway& cw, const QByteArray& bytes, bool intel) {
  int error = 0;
  reading(bytes, intel, [&](CBinFileArchiver* a) {
    if (FAILED(cw.tag->LoadTagObjFrom_COM(a, 0))) error = lastError(cw.header.Get());
  });
  return error;
}

// The colorway body of the current form up to the record count.
Bytes currentBody(bool intel, const QString& name, const QString& description, unsigned blotchField,
                  unsigned short records) {
  // The fields up to the record count take 82 bytes plus two per character of the description.
  // "Rusty" gives 92, and the two 64-bit offsets and one byte that follow bring the body to 109.
  // With an empty description the body has 99 bytes and the record count sits at offset 80, which
  // the patching tests below rely on.
  Bytes b(intel);
  b.utf16(name, 10).v(int(description.size())).utf16(description, int(description.size()));
  b.u16(cSampled).v(int(CWP_Etch)).u16(blotchField).v(int(-7));
  b.utf16(QStringLiteral("Cotton"), 10).utf16(QStringLiteral("Rotary"), 6).utf16(QStringLiteral("G1"), 6);
  b.u16(records);
  return b;
}

// Sets the values that the expected bytes of both the current and the legacy form spell out, so a
// change here has to be made there too. "Rotary" fills its six-character field completely.
void dress(Colorway& cw) {
  cw.header->SetName(QStringLiteral("Autumn"));
  cw.header->SetDescription(QStringLiteral("Rusty"));
  cw.header->SetStatus(cSampled);
  cw.header->SetProperty(CWP_Etch, 0);
  cw.header->SetCalculationProperty(-7);
  cw.header->SetKitchen({QStringLiteral("Cotton"), QStringLiteral("Rotary"), QStringLiteral("G1")});
}

}  // namespace

TEST_F(ColorwayHeader, TheCurrentFormMatchesItsGoldenBytesInBothByteOrders) {
  for (bool intel : {true, false}) {
    Colorway cw(1);
    dress(cw);
    cw.header->SetOffsetToNextColorway(0x1234);
    cw.header->SetBlotch(1, 0);
    const QByteArray bytes = savedColorway(cw, intel);
    // A five-character description gives a 109-byte body; the first record follows it.
    Bytes expected(intel);
    expected.head(17089, 10, 102, 109);
    // The first offset, 14 + 109 = 123, counts from the start of the file: the 14-byte head and
    // the body of the colorway lie before the first record. The second is the offset set above.
    expected.raw(currentBody(intel, "Autumn", "Rusty", 1, 2).data()).u64(14 + 109).u64(0x1234).v(char(0));
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(bytes.left(expected.size()).toHex(), expected.data().toHex()) << intel;

    // The first record: position 0, base colour right behind its body, the next record.
    const std::uint64_t record = 14 + 109;
    Bytes first(intel);
    // The 30 bytes are the position (2), two offsets (8 each), the entry count (2) and one entry
    // of 10 bytes. The record starts at 123, so its base colour starts at 123 + 44 = 167 and the
    // next record at 167 + 270 = 437.
    first.head(16484, 50, 101, 30).u16(0).u64(record + 14 + 30).u64(record + 14 + 30 + 14 + 256);
    first.u16(1).u16(0).v(int(SelectStatus_On)).v(int(SelectStatus_On));
    EXPECT_EQ(bytes.mid(int(record), first.size()).toHex(), first.data().toHex());
    // Two records, the screen and the background, each with its base colour, take 314 bytes
    // apiece: 123 + 628 = 751.
    EXPECT_EQ(bytes.size(), int(2 * (14 + 30 + 14 + 256) + record));

    Colorway back;
    ASSERT_EQ(loadInto(back, bytes, intel), 0);
    EXPECT_EQ(back.count(), 2);  // blotch on: the background counts
    QString name, description;
    back.header->GetName(&name);
    back.header->GetDescription(&description);
    EXPECT_EQ(name, QStringLiteral("Autumn"));
    EXPECT_EQ(description, QStringLiteral("Rusty"));
    std::uint64_t next = 0;
    back.header->GetOffsetToNextColorway(&next);
    EXPECT_EQ(next, 0x1234u);
  }
}

// The default kitchen key fills substrate, process and group alike; the file keeps 10, 6 and 6
// units of them, so the default fits the shortest and a saved colorway reads back whole.
TEST_F(ColorwayHeader, TheDefaultKitchenKeyReadsBackWholeFromTheFile) {
  Colorway cw(1);
  _KitchenKey made;
  cw.header->GetKitchen(&made);
  EXPECT_EQ(made.bstrSubstrate, QStringLiteral("Normal"));
  EXPECT_EQ(made.bstrProcess, made.bstrSubstrate);
  EXPECT_EQ(made.bstrGroup, made.bstrSubstrate);
  Colorway back;
  ASSERT_EQ(loadInto(back, savedColorway(cw, true), true), 0);
  _KitchenKey read;
  back.header->GetKitchen(&read);
  EXPECT_EQ((QStringList{read.bstrSubstrate, read.bstrProcess, read.bstrGroup}),
            (QStringList{made.bstrSubstrate, made.bstrProcess, made.bstrGroup}));
}

TEST_F(ColorwayHeader, BlotchWithTheBackgroundFirstSurvivesTheCurrentForm) {
  Colorway cw(2);
  // Record 2 is the background of this two-screen colorway, so it prints first and the positions
  // by record are 1, 2, 0.
  Seq order{2, 0, 1};
  cw.header->SetSequence(3, order.data());
  cw.header->SetBlotch(1, 0);
  Colorway back;
  ASSERT_EQ(loadInto(back, savedColorway(cw, true), true), 0);
  char blotch = 0;
  back.header->GetBlotch(&blotch);
  EXPECT_EQ(blotch, 1);
  EXPECT_EQ(back.positions(), (Seq{1, 2, 0}));
}

TEST_F(ColorwayHeader, TheLegacyFormHasAFixedBodyAndKeepsColoursAndPositions) {
  for (bool intel : {true, false}) {
    Colorway cw(2);
    dress(cw);
    cw.setXYZ(1, 42.0f);
    cw.colors->SetSequenceNr(0, 1);
    cw.colors->SetSequenceNr(1, 0);
    // Switches the colorway to the legacy form before anything is measured or saved; the save call
    // itself still asks for the current version.
    cw.tag->UpdateMainID_COM(0);
    std::uint64_t deep = 0;
    cw.tag->GetDeepSavedBytes_COM(&deep, VersionToSave_Current);
    const QByteArray bytes = savedColorway(cw, intel);
    // The deep size leaves out the colorway's own head, which has 10 bytes in this form and 14 in
    // the newer ones.
    EXPECT_EQ(std::uint64_t(bytes.size()), 10 + deep);
    Bytes expected(intel);
    expected.head(705, 10, 102, 114).ansi("Autumn", 10).ansi("Rusty", 60).u16(cSampled).v(int(CWP_Etch));
    // Three records are the two screens and the background, although blotch is off. The fields
    // listed take 110 of the 114 body bytes, so the comparison stops four bytes before the end of
    // the body.
    expected.u16(0).v(int(-7)).ansi("Cotton", 10).ansi("Rotary", 6).ansi("G1", 6).u16(3).u32(10 + 114);
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(bytes.left(expected.size()).toHex(), expected.data().toHex());

    Colorway back;
    back.tag->UpdateMainID_COM(0);  // as the colour information does for a legacy design
    ASSERT_EQ(loadInto(back, bytes, intel), 0);
    EXPECT_EQ(back.count(), 2);
    EXPECT_EQ(back.positions(), (Seq{1, 0, 2}));
    EXPECT_FLOAT_EQ(back.x(1), 42.0f);
    short main = 0;
    back.tag->GetMainID_COM(&main);
    EXPECT_EQ(main, 17089);  // written back in the current form
  }
}

TEST_F(ColorwayHeader, AShortChainLoadsWhatItHoldsAndLogsTheDifference) {
  Colorway cw(2);
  QByteArray bytes = savedColorway(cw, true);
  // The second record ends the chain; the count still announces three.
  const int secondNext = 14 + 99 + 14 + 30 + 14 + 256 + 14 + 10;
  // The patched field is the offset to the next record. It follows the 14-byte head, the 2-byte
  // position and the 8-byte colour offset of the second record, at 14 + 99 + 314 + 24 = 451. Zero
  // there means no further record.
  bytes.replace(secondNext, 8, QByteArray(8, '\0'));
  QStringList log;
  auto previous =
      veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& text) { log << text; });
  Colorway back;
  EXPECT_EQ(loadInto(back, bytes, true), 0);
  // The handler writes to a local list, so it is put back before the ASSERT below, which could
  // leave the function early.
  veyra::setPlatformLogHandler(previous);
  // Two records were read. The last one counts as the background, which leaves one screen.
  EXPECT_EQ(back.count(), 1);
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].contains(QStringLiteral("Projected colors differ from real number of colors !")));
}

// Each case overwrites one field of a good file. The offsets hold for an empty description and one
// entry per record: 80 is the record count, 20 the description length, 18 the entry count of the
// first record and 0 its position. Nine entries need 90 bytes in a 30-byte body, and position 5
// lies outside two records.
TEST_F(ColorwayHeader, DamagedCountsFailAndLeaveTheColorwayAsItWas) {
  Colorway cw(1);
  const QByteArray good = savedColorway(cw, true);
  struct Case {
    const char* what;
    int offset;
    QByteArray value;
    int error;
  } cases[] = {
      {"67 records", 14 + 80, Bytes(true).u16(67).data(), err::TooManyColorwayColors},
      {"no record", 14 + 80, Bytes(true).u16(0).data(), err::TooManyColorwayColors},
      {"description beyond the body", 14 + 20, Bytes(true).v(int(1000)).data(), err::CountBeyondRecord},
      {"entries beyond the record", 14 + 99 + 14 + 18, Bytes(true).u16(9).data(), err::CountBeyondRecord},
      {"position beyond the count", 14 + 99 + 14, Bytes(true).u16(5).data(), err::ModelNotRemovable},
  };
  for (const Case& c : cases) {
    QByteArray bad = good;
    bad.replace(c.offset, c.value.size(), c.value);
    // Three screens, unlike the one in the file, so a load that had replaced anything before
    // failing would show in the count or the positions.
    Colorway target(3);
    EXPECT_EQ(loadInto(target, bad, true), c.error) << c.what;
    EXPECT_EQ(target.count(), 3) << c.what;
    EXPECT_EQ(target.positions(), (Seq{0, 1, 2, 3})) << c.what;
  }
}

TEST_F(ColorwayHeader, TheOlderFormLeavesOutScreensVirtualInEveryPackage) {
  Colorway cw(3);
  cw.design->packages = 2;
  cw.design->virtualPackages = {1};
  // Both pairs concern screen 1, which is thereby virtual in package 0 and in package 1 and is
  // left out. Screen 2, which also gets package 1 below, is written.
  cw.design->virtualScreens = {{0, 1}, {1, 1}};
  cw.colors->AddScreenToPackage(2, 1);
  cw.setXYZ(2, 7.0f);
  std::uint64_t deep = 0;
  ASSERT_EQ(cw.tag->GetDeepSavedBytes_COM(&deep, VersionToSave_3_00), S_OK);
  const QByteArray bytes = savedColorway(cw, true, VersionToSave_3_00);
  EXPECT_EQ(std::uint64_t(bytes.size()), 14 + deep);
  Bytes head(true);
  head.head(16984, 10, 101, 99);
  EXPECT_EQ(bytes.left(14).toHex(), head.data().toHex());
  // Three records remain of four: screens 0 and 2 and the background.
  EXPECT_EQ(bytes.mid(14 + 80, 2).toHex(), Bytes(true).u16(3).data().toHex());

  Colorway back;
  ASSERT_EQ(loadInto(back, bytes, true), 0);
  EXPECT_EQ(back.count(), 2);
  EXPECT_EQ(back.positions(), (Seq{0, 1, 2}));  // screen 2 and the background closed the gap
  // Screen 2 has become record 1, recognised by the X value it was given before saving.
  EXPECT_FLOAT_EQ(back.x(1), 7.0f);
  unsigned short n = 0;
  _UIModelProperties* list = nullptr;
  back.colors->GetScreenProperties(1, &n, &list);
  EXPECT_EQ(n, 1);  // the entry of the virtual package is gone
  CoTaskMemFree(list);
}

TEST_F(ColorwayHeader, ARecordReadFromTheDesignFileIsSelectedAndNeverIgnoredInItsToggle) {
  Colorway cw(1);
  cw.colors->SetToggleStatusForScreen(0, 0, SelectStatus_Ignore, 0, nullptr);
  cw.colors->SetSelectedStatusForScreen(0, 0, SelectStatus_Off, nullptr);
  const QByteArray bytes = savedColorway(cw, true);
  for (bool designFile : {false, true}) {
    Colorway back;
    reading(bytes, true, [&](CBinFileArchiver* a) {
      // The archiver exists only inside this callback, so the design is told here, before the
      // load, whether it is reading its own file. If it is, a stored toggle of Ignore becomes Off
      // and the screen comes back selected; otherwise both values return as stored.
      back.design->mainArchiver = designFile ? a : nullptr;
      EXPECT_EQ(back.tag->LoadTagObjFrom_COM(a, 0), S_OK);
    });
    _ESelectStatus toggle = SelectStatus_On, selected = SelectStatus_On;
    back.colors->GetToggleStatusForScreen(0, 0, &toggle, nullptr);
    back.colors->GetSelectedStatusForScreen(0, 0, &selected, nullptr);
    EXPECT_EQ(toggle, designFile ? SelectStatus_Off : SelectStatus_Ignore);
    EXPECT_EQ(selected, designFile ? SelectStatus_On : SelectStatus_Off);
  }
}

TEST_F(ColorwayHeader, TheXmlExportListsTheScreensInPrintOrderAndNumbersTheBackground) {
  Colorway cw(2);
  cw.header->SetName(QStringLiteral("A&B"));
  Seq order{1, 0, 2};
  cw.header->SetSequence(3, order.data());
  cw.header->SetBlotch(1, 0);
  // The fake colour information gets the header for the duration of the export and gives it up
  // again below, before the colorway ends.
  cw.design->colorInfo->header = cw.header.Get();
  const QString path = tempFile("xml");
  {
    // The inner block closes the archiver before the file is opened again for reading.
    CXMLFileArchiver a;
    a.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
    // The export writes just the tags listed: the colorway and its colour records. The base
    // colours have a tag of their own, which is not in the list.
    _XMLTagID ids[] = {{17089, 10}, {16484, 50}};
    EXPECT_EQ(cw.tag->ExtractAsTagXML_COM(&a, 2, ids), S_OK);
    a.Close();
  }
  cw.design->colorInfo->header = nullptr;
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(xml.contains(QStringLiteral("<Name>A&amp;B</Name>")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<PlainMesh>1</PlainMesh>")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<NrOfColorwayColors>3</NrOfColorwayColors>")));
  const int first = xml.indexOf(QStringLiteral("<ScreenNumber>1</ScreenNumber>"));
  const int second = xml.indexOf(QStringLiteral("<ScreenNumber>0</ScreenNumber>"));
  const int background = xml.indexOf(QStringLiteral("<ScreenNumber>2</ScreenNumber>"));
  // Together the comparisons also prove that all three were found: first is at least 0 and each
  // later index is larger, whereas a missing text would give -1.
  EXPECT_TRUE(first >= 0 && first < second && second < background) << xml.toStdString();
  EXPECT_FALSE(xml.contains(QStringLiteral("<BaseColor>")));  // base colours were not asked for
}

TEST_F(ColorwayHeader, RecordsOfTheFirstVersionTakeTheirPackagesFromTheScreens) {
  Colorway cw(2);
  // Gives screen 1 a stored entry for package 2, which must not come back: the loaded list is
  // expected to name package 3 from the fake screens instead.
  cw.colors->AddScreenToPackage(1, 2);
  QByteArray bytes = savedColorway(cw, true);
  const int second = 14 + 99 + 14 + 30 + 14 + 256;
  // The version follows the two 16-bit identifiers in the head, hence the 4. Only the second
  // record is patched to 100; the first keeps 101. Its offset, 427, holds because the first record
  // has a single entry.
  bytes.replace(second + 4, 2, Bytes(true).i16(100).data());
  Colorway back;
  back.design->screens->involved = {0, 3};
  ASSERT_EQ(loadInto(back, bytes, true), 0);
  unsigned short n = 0;
  _UIModelProperties* list = nullptr;
  ASSERT_EQ(back.colors->GetScreenProperties(1, &n, &list), S_OK);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(list[1].usPackageNr, 3);
  EXPECT_EQ(list[1].eToggleStatus, SelectStatus_On);
  CoTaskMemFree(list);
  back.colors->GetScreenProperties(0, &n, &list);
  EXPECT_EQ(n, 1);  // the record of version 101 keeps its stored entries
  CoTaskMemFree(list);
}

// The expectation inside savedColorway already checks that the save succeeds. The lost character
// is reported through a flag on the colorway, which the caller has to ask for after saving.
TEST_F(ColorwayHeader, ANameWithoutAnEightBitFormIsFlaggedInsteadOfFailingTheLegacySave) {
  Colorway cw;
  cw.header->SetName(QString::fromUtf8("Ωmega"));
  cw.tag->UpdateMainID_COM(0);
  char failed = 0;
  savedColorway(cw, true);
  cw.header->IsErrStringConversion(&failed);
  EXPECT_EQ(failed, 1);
}

}  // namespace colorway_header_test
