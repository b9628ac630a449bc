// The list of masks: adding, removing, the display order, names, statuses, the overview
// and copies, as the design's observers see them.
#include <QStringList>
#include <cstring>

#include "document/designdata/error_numbers.h"
#include "mask_info_fixture.h"
#include "platform/com_object.h"
#include "platform/log_hook.h"

namespace designdata_test {
namespace {

namespace err = veyra::designdata::err;
using Seq = std::vector<unsigned short>;

// Sets the sequence numbers of masks 0 .. n-1.
void setSequence(IMaskInfo* info, const Seq& seq) {
  // The numbers are stored as given, without a check that they form an order, so a test can also
  // set a broken one. A failed assertion ends only this helper, not the test that called it.
  for (unsigned short i = 0; i < seq.size(); ++i) ASSERT_EQ(info->SetSequenceNr(i, seq[i]), S_OK);
}

TEST_F(MaskInfoTest, ANewMaskIsOrdinaryAtTheEndOfTheListAndTheTwentyFifthIsRefused) {
  for (unsigned short i = 0; i < 24; ++i) ASSERT_EQ(header->AddMask(100 + i), S_OK);
  const unsigned short last = 23;
  char ordinary = 0;
  unsigned short seq = 0;
  short model = 0, package = 0;
  // Both start as Ignore, which is neither of the expected answers, so a getter that writes
  // nothing is noticed.
  _ESelectStatus toggle = SelectStatus_Ignore, selected = SelectStatus_Ignore;
  ASSERT_EQ(info()->IsOrdinaryMask(last, &ordinary), S_OK);
  ASSERT_EQ(info()->GetSequenceNr(last, &seq), S_OK);
  ASSERT_EQ(info()->GetImageModelPosition(last, &model), S_OK);
  ASSERT_EQ(info()->GetPackageNrForAlphaMask(last, &package), S_OK);
  ASSERT_EQ(info()->GetToggleStatusForMask(last, &toggle), S_OK);
  ASSERT_EQ(info()->GetSelectedStatusForMask(last, &selected), S_OK);
  EXPECT_EQ(ordinary, 1);
  EXPECT_EQ(seq, 23);
  EXPECT_EQ(model, 123);
  // Package -1 is what marks a mask as ordinary; a package number makes it an alpha mask.
  EXPECT_EQ(package, -1);
  EXPECT_EQ(toggle, SelectStatus_Off);
  EXPECT_EQ(selected, SelectStatus_On);

  // The list is full at 24. The refused call leaves the count as it was, and adding masks raises
  // no event.
  EXPECT_EQ(header->AddMask(200), E_FAIL);
  EXPECT_EQ(lastError(header.get()), err::TooManyMasks);
  unsigned short ordinaries = 0, alphas = 0;
  header->GetNrOfMasks(&ordinaries, &alphas);
  EXPECT_EQ(ordinaries, 24);
  EXPECT_TRUE(log->events.empty());
}

TEST_F(MaskInfoTest, RemovingAMaskClosesTheGapInTheDisplayOrderAndFollowsTheCurrentMask) {
  addMasks({5, 6, 7});
  // Mask 0 stands at position 2, mask 1 at 0 and mask 2 at 1. Removing mask 1 frees position 0, so
  // the other two move from 2 and 1 to 1 and 0.
  setSequence(info(), {2, 0, 1});
  ASSERT_EQ(header->SetCurrentOrdinaryMask(2), S_OK);
  ASSERT_EQ(header->RemoveMask(1), S_OK);
  EXPECT_EQ(sequenceNumbers(), (Seq{1, 0}));
  short current = 0, model = 0;
  header->GetCurrentOrdinaryMask(&current);
  EXPECT_EQ(current, 1);  // it was behind the removed mask
  ASSERT_EQ(info()->GetImageModelPosition(1, &model), S_OK);
  EXPECT_EQ(model, 7);

  // This time the current mask itself is removed, which leaves none current instead of passing the
  // role to a neighbour.
  ASSERT_EQ(header->RemoveMask(1), S_OK);
  header->GetCurrentOrdinaryMask(&current);
  EXPECT_EQ(current, -1);
  EXPECT_EQ(header->RemoveMask(1), E_FAIL);
  EXPECT_EQ(lastError(header.get()), err::MaskOutOfRange);
  EXPECT_TRUE(log->events.empty());
}

TEST_F(MaskInfoTest, ChangingTheDisplayOrderShiftsTheMasksBetweenAndTellsTheDesign) {
  struct Case {
    unsigned short from, to;
    Seq after;
  };
  // Moving position 0 to 2 puts mask 0 last and moves masks 1 and 2 one place forward, giving {2,
  // 0, 1}. A move onto the same position succeeds and changes nothing.
  for (const Case& c : {Case{0, 2, {2, 0, 1}}, Case{2, 0, {1, 2, 0}}, Case{1, 1, {0, 1, 2}}}) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    renewHeader();
    ComPtr<IMaskInfo> masks;
    ASSERT_EQ(queryInterface(header.get(), &masks), S_OK);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(header->AddMask(0), S_OK);
    // The log belongs to the design, which all cases share, so the events of the case before must
    // go.
    log->events.clear();
    log->payloads.clear();
    ASSERT_EQ(header->ChangeSequence(c.from, c.to), S_OK);
    unsigned short n = 0, *seq = nullptr;
    header->GetSequenceInverse(&n, &seq);
    EXPECT_EQ(Seq(seq, seq + n), c.after);
    CoTaskMemFree(seq);
    // Without an event there is no payload to look into, so the checks below are skipped.
    if (c.from == c.to) {
      EXPECT_TRUE(log->events.empty());
      continue;
    }
    ASSERT_EQ(log->events, std::vector<_EObserverEvent>{ObserverEvent_MaskSequenceChanged});
    // The old position is in the first two bytes and the new one in the next two.
    ASSERT_EQ(log->payloads[0].size(), 6u);
    unsigned short from = 0, to = 0;
    std::memcpy(&from, log->payloads[0].data(), 2);
    std::memcpy(&to, log->payloads[0].data() + 2, 2);
    EXPECT_EQ(from, c.from);
    EXPECT_EQ(to, c.to);
  }
  // The header of the last case holds three masks, so position 3 is the first one out of range.
  EXPECT_EQ(header->ChangeSequence(0, 3), E_FAIL);
  EXPECT_EQ(lastError(header.get()), err::MaskOutOfRange);
}

TEST_F(MaskInfoTest, TheSequenceListsTheMasksInDisplayOrderAndItsInverseTheirPositions) {
  addMasks({0, 0, 0});
  setSequence(info(), {2, 0, 1});
  unsigned short n = 0, *masks = nullptr;
  ASSERT_EQ(header->GetSequence(&n, &masks), S_OK);
  // Position 0 holds mask 1, position 1 mask 2 and position 2 mask 0. The inverse below is indexed
  // by mask and gives back the numbers that were set.
  EXPECT_EQ(Seq(masks, masks + n), (Seq{1, 2, 0}));
  CoTaskMemFree(masks);
  EXPECT_EQ(sequenceNumbers(), (Seq{2, 0, 1}));

  // A broken order still ends, with 0xFFFF where no mask stands.
  setSequence(info(), {1, 1, 7});
  // Masks 0 and 1 both claim position 1 and the lower one is listed; 7 lies outside the list, so
  // positions 0 and 2 stay empty.
  ASSERT_EQ(header->GetSequence(&n, &masks), S_OK);
  EXPECT_EQ(Seq(masks, masks + n), (Seq{0xFFFF, 0, 0xFFFF}));
  CoTaskMemFree(masks);
}

TEST_F(MaskInfoTest, ANameIsUniqueAmongTheMasksAndOnlyARealChangeIsAnnounced) {
  addMasks({0, 1});
  ASSERT_EQ(info()->SetName(0, QStringLiteral("Ground"), 1), S_OK);
  ASSERT_EQ(log->events, std::vector<_EObserverEvent>{ObserverEvent_MaskNameChanged});
  // The payload is the mask number alone, as 16 bits.
  EXPECT_EQ(log->payloads[0], (std::vector<unsigned char>{0, 0}));
  EXPECT_EQ(design->modified, 1);

  log->events.clear();
  // Giving a mask the name it already has is no clash with itself; it succeeds without an event or
  // a modified flag.
  EXPECT_EQ(info()->SetName(0, QStringLiteral("Ground"), 1), S_OK);
  EXPECT_EQ(info()->SetName(1, QString(), 1), S_OK);  // null equals the empty name it has
  EXPECT_TRUE(log->events.empty());
  EXPECT_EQ(design->modified, 1);

  EXPECT_EQ(info()->SetName(1, QStringLiteral("Ground"), 1), E_FAIL);
  EXPECT_EQ(lastError(header.get()), err::MaskNameTaken);
  EXPECT_EQ(info()->SetName(1, QStringLiteral("ground"), 0), S_OK);  // names are case-sensitive
  short nr = 0;
  // The lookup minds case too: it finds mask 1 and not mask 0, which is called "Ground".
  header->GetMaskNr(QStringLiteral("ground"), &nr);
  EXPECT_EQ(nr, 1);
  header->GetMaskNr(QStringLiteral("none"), &nr);
  EXPECT_EQ(nr, -1);
}

TEST_F(MaskInfoTest, AnAlphaMaskIsNamedAfterItsPackage) {
  addMasks({0, 1, 2});
  ASSERT_EQ(info()->SetName(1, QStringLiteral("Kept"), 0), S_OK);
  ASSERT_EQ(info()->SetPackageNrForAlphaMask(0, 2), S_OK);
  // With -1 the mask stays ordinary and keeps the name it was given.
  ASSERT_EQ(info()->SetPackageNrForAlphaMask(1, -1), S_OK);
  QString name;
  info()->GetName(0, &name);
  EXPECT_EQ(name, "P 2");
  info()->GetName(1, &name);
  EXPECT_EQ(name, "Kept");

  // The name is taken: the call fails, the package number stays.
  EXPECT_EQ(info()->SetPackageNrForAlphaMask(2, 2), E_FAIL);
  EXPECT_EQ(lastError(header.get()), err::MaskNameTaken);
  short package = 0, alpha = 0, byModel = 0;
  info()->GetPackageNrForAlphaMask(2, &package);
  EXPECT_EQ(package, 2);
  // Masks 0 and 2 now both carry package 2; the lookup answers with the lower number.
  header->GetAlphaMaskNrForPackage(2, &alpha);
  EXPECT_EQ(alpha, 0);
  unsigned short ordinaries = 0, alphas = 0;
  header->GetNrOfMasks(&ordinaries, &alphas);
  EXPECT_EQ(ordinaries, 1);
  // Mask 2 counts as an alpha mask although its naming failed, because its package number was set.
  EXPECT_EQ(alphas, 2);
  // An ordinary mask counts as package 0.
  header->GetMaskNrFromPosition(1, 0, &byModel);
  EXPECT_EQ(byModel, 1);
  // Mask 2 does have model 2, but in package 2, so a search in package 0 finds nothing.
  header->GetMaskNrFromPosition(2, 0, &byModel);
  EXPECT_EQ(byModel, -1);
}

TEST_F(MaskInfoTest, OrdinaryMasksAreListedAscendingAndNoneLeavesTheArrayUntouched) {
  addMasks({0, 1, 2});
  ASSERT_EQ(info()->SetPackageNrForAlphaMask(0, 1), S_OK);
  unsigned short n = 0, *masks = nullptr;
  ASSERT_EQ(header->GetNrOfOrdinaryMasks(&n, &masks), S_OK);
  EXPECT_EQ(Seq(masks, masks + n), (Seq{1, 2}));
  CoTaskMemFree(masks);

  renewHeader();
  // The pointer starts at a local variable to show that an empty list doesn't write it. A caller
  // therefore has to look at the count before reading or freeing the array.
  unsigned short untouched = 0;
  masks = &untouched;
  ASSERT_EQ(header->GetNrOfOrdinaryMasks(&n, &masks), S_OK);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(masks, &untouched);
}

TEST_F(MaskInfoTest, TogglingAMaskWithUpdateRefreshesTheOverlayAndAnnouncesTheNewStatus) {
  addMasks({4, 5});
  ASSERT_EQ(info()->SetToggleStatusForMask(1, SelectStatus_On, 1), S_OK);
  // The order matters here: observers hear of the coming change before they hear of the toggle.
  EXPECT_EQ(log->events, (std::vector<_EObserverEvent>{ObserverEvent_BeforeDocChanged, ObserverEvent_ToggleMask}));
  // The mask number takes bytes 0 and 1 and the status bytes 4 to 7; the two between are not
  // checked.
  ASSERT_EQ(log->payloads[1].size(), 8u);
  unsigned short nr = 0;
  int status = 0;
  std::memcpy(&nr, log->payloads[1].data(), 2);
  std::memcpy(&status, log->payloads[1].data() + 4, 4);
  EXPECT_EQ(nr, 1);
  EXPECT_EQ(status, SelectStatus_On);
  EXPECT_EQ(design->overlayUpdates, 1);
  EXPECT_EQ(design->modified, 1);

  log->events.clear();
  // Together these two calls raise modified from 1 to 2, with no event and no overlay update: the
  // first sets the status the mask already has, the second passes 0 for the update.
  ASSERT_EQ(info()->SetToggleStatusForMask(1, SelectStatus_On, 1), S_OK);  // unchanged
  ASSERT_EQ(info()->SetToggleStatusForMask(0, SelectStatus_Ignore, 0), S_OK);
  EXPECT_TRUE(log->events.empty());
  EXPECT_EQ(design->overlayUpdates, 1);
  EXPECT_EQ(design->modified, 2);
}

TEST_F(MaskInfoTest, TheOverviewScalesTheWholeDesignIntoItsSquare) {
  addMasks({3, 0});
  ASSERT_EQ(info()->SetPackageNrForAlphaMask(0, 2), S_OK);
  ASSERT_EQ(header->UpdateMaskOverview(0), S_OK);
  ASSERT_EQ(design->repeater->calls.size(), 1u);
  const OverviewCall& c = design->repeater->calls[0];
  // The package and model asked for are those of the mask, not its number in the list.
  EXPECT_EQ(c.package, 2);
  EXPECT_EQ(c.model, 3u);
  EXPECT_EQ(c.bufferWidth, 59);
  EXPECT_EQ(c.bufferHeight, 59);
  EXPECT_EQ(c.width, 59);
  EXPECT_EQ(c.height, 59);
  // The width shrinks from 590 to 59 and the height from 118 to 59, each with its own zoom, so the
  // design's proportions are not kept.
  EXPECT_DOUBLE_EQ(c.zoomX, 0.1);
  EXPECT_DOUBLE_EQ(c.zoomY, 0.5);
  EXPECT_EQ(c.mode, BufferMode_HorizLines_OrgLB);
  std::vector<unsigned char> overview(kMaskOverviewBytes);
  ASSERT_EQ(info()->GetMaskOverview(0, overview.data()), S_OK);
  // The fake repeater fills with the model number plus one, here 3 + 1.
  EXPECT_EQ(overview, std::vector<unsigned char>(kMaskOverviewBytes, 4));
  ASSERT_EQ(log->events, std::vector<_EObserverEvent>{ObserverEvent_MaskOverviewChanged});
  EXPECT_EQ(log->payloads[0], (std::vector<unsigned char>{0, 0}));

  // A mask without a model fails with the same error as a mask number past the end, and neither
  // reaches the repeater.
  ASSERT_EQ(info()->SetImageModelPosition(1, -1), S_OK);
  EXPECT_EQ(header->UpdateMaskOverview(1), E_FAIL);
  EXPECT_EQ(lastError(header.get()), err::MaskOutOfRange);
  EXPECT_EQ(header->UpdateMaskOverview(2), E_FAIL);
  EXPECT_EQ(lastError(header.get()), err::MaskOutOfRange);
  EXPECT_EQ(design->repeater->calls.size(), 1u);
}

TEST_F(MaskInfoTest, AMaskNumberBeyondTheListFailsWithErrorThreeAndChangesNothing) {
  addMasks({0});
  short model = 7;
  EXPECT_EQ(info()->GetImageModelPosition(1, &model), E_FAIL);
  EXPECT_EQ(lastError(header.get()), 3);
  // The output still holds the 7 from before the call, so a failing getter leaves it alone.
  EXPECT_EQ(model, 7);
  EXPECT_EQ(info()->SetName(1, QStringLiteral("x"), 1), E_FAIL);
  EXPECT_EQ(info()->SetToggleStatusForMask(5, SelectStatus_On, 1), E_FAIL);
  EXPECT_EQ(lastError(header.get()), 3);
  // A count raised past the records held reaches no record.
  ASSERT_EQ(header->SetNrOfMasks(3), S_OK);
  // The count now says 3 while one record exists. A mask number therefore has to be checked
  // against the records held, not just against the count.
  EXPECT_EQ(info()->GetImageModelPosition(2, &model), E_FAIL);
  EXPECT_TRUE(log->events.empty());
}

TEST_F(MaskInfoTest, TheCurrentOrdinaryMaskNamesItsModel) {
  addMasks({8, 9});
  short model = 0;
  header->GetModelNrForCurrentOrdinaryMask(&model);
  // Adding masks makes none of them current, so there is no model to name.
  EXPECT_EQ(model, -1);
  ASSERT_EQ(header->SetCurrentOrdinaryMaskOfModelNr(4), S_OK);  // no current mask: nothing
  ASSERT_EQ(header->SetCurrentOrdinaryMask(1), S_OK);
  header->GetModelNrForCurrentOrdinaryMask(&model);
  EXPECT_EQ(model, 9);
  // This writes the model into the current mask, mask 1; mask 0 keeps its 8.
  ASSERT_EQ(header->SetCurrentOrdinaryMaskOfModelNr(4), S_OK);
  header->GetModelNrForCurrentOrdinaryMask(&model);
  EXPECT_EQ(model, 4);
  info()->GetImageModelPosition(0, &model);
  EXPECT_EQ(model, 8);
  // Read as a signed 16-bit number, 0xFFFF is -1, so this clears the current mask.
  ASSERT_EQ(header->SetCurrentOrdinaryMask(0xFFFF), S_OK);
  short current = 0;
  header->GetCurrentOrdinaryMask(&current);
  EXPECT_EQ(current, -1);
}

TEST_F(MaskInfoTest, ACloneHoldsEveryMaskWithAllItsFields) {
  addMasks({3, 4});
  std::vector<unsigned char> picture(kMaskOverviewBytes);
  // The values change from byte to byte and start again after 255, so a copy that is shifted by a
  // byte or cut short doesn't match.
  for (int i = 0; i < kMaskOverviewBytes; ++i) picture[i] = static_cast<unsigned char>(i);
  ASSERT_EQ(info()->SetName(0, QStringLiteral("Outline"), 0), S_OK);
  ASSERT_EQ(info()->SetToggleStatusForMask(0, SelectStatus_On, 0), S_OK);
  ASSERT_EQ(info()->SetSelectedStatusForMask(0, SelectStatus_Ignore), S_OK);
  ASSERT_EQ(info()->SetMaskOverview(0, picture.data()), S_OK);
  ASSERT_EQ(info()->SetSoftDistance(0, 2.5), S_OK);
  // This also names the mask "P 1", which the last check looks for in the clone.
  ASSERT_EQ(info()->SetPackageNrForAlphaMask(1, 1), S_OK);
  // The flag set here is the one that IsAlphaMaskFromQM reads back.
  ASSERT_EQ(info()->SetFlagForAlphaMask(1, 1), S_OK);
  setSequence(info(), {1, 0});
  ASSERT_EQ(header->SetCurrentOrdinaryMask(0), S_OK);

  IMaskInfoHeader* raw = nullptr;
  ASSERT_EQ(header->Clone(&raw, design.Get(), colorInfo.Get()), S_OK);
  CFinalDestroyPtr<IMaskInfoHeader> clone(ComPtr<IMaskInfoHeader>::adopt(raw));
  // Declared after the clone and so released before it, which lets the clone end unheld.
  ComPtr<IMaskInfo> copy;
  ASSERT_EQ(queryInterface(clone.get(), &copy), S_OK);

  QString name;
  _ESelectStatus toggle{}, selected{};
  double soft = 0;
  unsigned short seq = 0;
  short model = 0, package = 0, current = 0;
  char fromQM = 0;
  std::vector<unsigned char> overview(kMaskOverviewBytes);
  copy->GetName(0, &name);
  copy->GetToggleStatusForMask(0, &toggle);
  copy->GetSelectedStatusForMask(0, &selected);
  copy->GetMaskOverview(0, overview.data());
  copy->GetSoftDistance(0, &soft);
  copy->GetSequenceNr(0, &seq);
  copy->GetImageModelPosition(1, &model);
  copy->GetPackageNrForAlphaMask(1, &package);
  copy->IsAlphaMaskFromQM(1, &fromQM);
  clone->GetCurrentOrdinaryMask(&current);
  EXPECT_EQ(name, "Outline");
  EXPECT_EQ(toggle, SelectStatus_On);
  EXPECT_EQ(selected, SelectStatus_Ignore);
  EXPECT_EQ(overview, picture);
  EXPECT_EQ(soft, 2.5);
  EXPECT_EQ(seq, 1);
  EXPECT_EQ(model, 4);
  EXPECT_EQ(package, 1);
  EXPECT_EQ(fromQM, 1);
  EXPECT_EQ(current, 0);
  copy->GetName(1, &name);
  EXPECT_EQ(name, "P 1");
}

TEST_F(MaskInfoTest, TheDesignsDestructionMakesTheHeaderLetGoAndTellItsOwnObservers) {
  addMasks({0});
  ComPtr<IObserving> own;
  ASSERT_EQ(queryInterface(header.get(), &own), S_OK);
  ComPtr<CMaskEventLog> ownLog = makeComObject<CMaskEventLog>();
  ASSERT_EQ(own->AddObserver(ownLog.Get()), S_OK);
  // The header doesn't pass a mode change of the colour information on to its own observers.
  ASSERT_EQ(colorInfo->InformObservers(ObserverEvent_ColorInfoModeChanged, nullptr, 0), S_OK);
  EXPECT_TRUE(ownLog->events.empty());

  ASSERT_EQ(design->InformObservers(ObserverEvent_Destroy, nullptr, 0), S_OK);
  EXPECT_EQ(ownLog->events, std::vector<_EObserverEvent>{ObserverEvent_Destroy});
  // Without the design there is no overview to compute and nobody to tell.
  EXPECT_EQ(header->UpdateMaskOverview(0), E_FAIL);
  EXPECT_EQ(lastError(header.get()), 7);
  // Asking for an announcement without a design is no error: the name is set and the design isn't
  // marked as modified.
  ASSERT_EQ(info()->SetName(0, QStringLiteral("Alone"), 1), S_OK);
  EXPECT_EQ(design->modified, 0);

  // The end of the colour information is passed on as well, as a second event after the design's.
  ASSERT_EQ(colorInfo->InformObservers(ObserverEvent_Destroy, nullptr, 0), S_OK);
  EXPECT_EQ(ownLog->events.size(), 2u);
  // The log is declared last and so goes first, before the header; it is taken off the list while
  // it still exists.
  own->RemoveObserver(ownLog.Get());
}

TEST_F(MaskInfoTest, EndingAHeaderThatIsStillHeldWarnsOnceAndLeavesTheHolderAValidObject) {
  QStringList lines;
  auto previous =
      veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& text) { lines << text; });
  // The header nobody else holds is the control: it ends without a line, so the one warning comes
  // from the second.
  CFinalDestroyPtr<IMaskInfoHeader> unheld = makeHeader();
  unheld.reset();
  CFinalDestroyPtr<IMaskInfoHeader> other = makeHeader();
  ComPtr<IMaskInfoHeader> holder(other.get());
  other.reset();
  // The handler writes to a local list, so the former one is put back before the test leaves its
  // scope.
  veyra::setPlatformLogHandler(previous);
  EXPECT_EQ(lines, QStringList{"Warning: One or more outstanding reference during Mask Info Header destruction !"});
  // The holder's reference keeps the object alive after its owner let go, and it still takes
  // masks.
  EXPECT_EQ(holder->AddMask(0), S_OK);
}

}  // namespace
}  // namespace designdata_test
