// The stored form of the masks: the header's tag and its chain of mask records, in both
// length forms and byte orders, damaged chains, and the older release's copy.
#include <QStringList>

#include "document/designdata/error_numbers.h"
#include "mask_info_fixture.h"
#include "platform/log_hook.h"
#include "tagfile/error_numbers.h"

namespace designdata_test {
namespace {

namespace err = veyra::designdata::err;
namespace tagerr = veyra::tagfile::err;

// Body length of the mask records built here, the same in both length forms. Records lie back to
// back, so the next one starts 3570 bytes further on with a 14-byte tag head and 3566 with a
// 10-byte one.
constexpr std::uint64_t kRecord = 3556;

// Two masks: an ordinary one, current, and the alpha mask of package 1 made from the quick mask.
void fillTwoMasks(IMaskInfoHeader* header, IMaskInfo* info) {
  // A failing ASSERT leaves only this helper; the calling test goes on with whatever was filled so
  // far.
  ASSERT_EQ(header->AddMask(3), S_OK);
  ASSERT_EQ(header->AddMask(5), S_OK);
  ASSERT_EQ(info->SetName(0, QStringLiteral("Édge"), 0), S_OK);
  ASSERT_EQ(info->SetToggleStatusForMask(0, SelectStatus_On, 0), S_OK);
  ASSERT_EQ(info->SetSoftDistance(0, 1.25), S_OK);
  std::vector<unsigned char> picture(kMaskOverviewBytes, 0xA5);
  ASSERT_EQ(info->SetMaskOverview(0, picture.data()), S_OK);
  // Mask 1 is given no name here, yet twoMasks expects "P 1" for it, so the name has to come out
  // of the calls on the masks themselves.
  ASSERT_EQ(info->SetPackageNrForAlphaMask(1, 1), S_OK);
  ASSERT_EQ(info->SetFlagForAlphaMask(1, 1), S_OK);
  ASSERT_EQ(info->SetSelectedStatusForMask(1, SelectStatus_Ignore), S_OK);
  ASSERT_EQ(header->SetCurrentOrdinaryMask(0), S_OK);
}

// The bytes of fillTwoMasks in either length form.
QByteArray twoMasks(bool intel, bool wide) {
  // The header's body is a 2-byte count, the offset of the first mask (8 or 4 bytes) and the
  // 2-byte current mask: 2 + 8 + 2 = 12 or 2 + 4 + 2 = 8. The first record thus starts at 26 or at
  // 18.
  const std::uint64_t head = wide ? 14 : 10, body = wide ? 12 : 8;
  Bytes b(intel);
  appendHeader(b, 2, head + body, 0, wide);
  const std::uint64_t first = head + body;
  // Offsets count from the start of the bytes: the second record is at 26 + 14 + 3556 = 3596 in
  // the wide form and at 18 + 10 + 3556 = 3584 in the narrow one. Its own next offset of 0 ends
  // the chain.
  appendMask(b, {0, 0, QStringLiteral("Édge"), first + head + kRecord, 0xA5, 3, 0, -1, 1, 1, 1.25}, wide);
  appendMask(b, {1, 1, QStringLiteral("P 1"), 0, 0, 5, 1, 1, 0, 2, 0}, wide);
  return b.data();
}

struct Form {
  bool intel, wide;
};
const Form kForms[] = {{true, true}, {false, true}, {true, false}, {false, false}};

std::string formName(const Form& f) {
  return std::string(f.intel ? "Intel" : "Motorola") + (f.wide ? ", 64-bit lengths" : ", 32-bit lengths");
}

TEST_F(MaskInfoTest, TheHeaderAndItsMasksAreWrittenFieldByFieldInEveryForm) {
  fillTwoMasks(header.get(), info());
  ComPtr<ITagObject> tag;
  ASSERT_EQ(queryInterface(header.get(), &tag), S_OK);
  for (const Form& f : kForms) {
    SCOPED_TRACE(formName(f));
    // 1 selects 64-bit lengths and 0 selects 32-bit ones. The same header is saved in all four
    // forms, so a save must leave nothing behind that changes the bytes of the next.
    ASSERT_EQ(tag->UpdateMainID_COM(f.wide ? 1 : 0), S_OK);
    const QByteArray bytes = save(f.intel);
    EXPECT_EQ(bytes, twoMasks(f.intel, f.wide));
    std::uint64_t deep = 0;
    ASSERT_EQ(tag->GetDeepSavedBytes_COM(&deep, VersionToSave_Current), S_OK);
    // The deep size covers the header's body and both whole records but not the header's own tag
    // head. With 64-bit lengths it is 12 + 2 * 3570 = 7152, and the bytes are 7166.
    EXPECT_EQ(deep + (f.wide ? 14 : 10), std::uint64_t(bytes.size()));
  }
}

TEST_F(MaskInfoTest, StoredMasksReadBackInEveryFormAndAreWrittenInTheCurrentOne) {
  for (const Form& f : kForms) {
    SCOPED_TRACE(formName(f));
    renewHeader();
    ComPtr<IMaskInfo> masks;
    // The interface is queried again for each form because it has to belong to the header that
    // renewHeader has just made.
    ASSERT_EQ(queryInterface(header.get(), &masks), S_OK);
    ASSERT_EQ(load(twoMasks(f.intel, f.wide), f.intel), S_OK);
    unsigned short ordinaries = 0, alphas = 0;
    short current = 0, package = 0, model = 0;
    QString name;
    double soft = 0;
    _ESelectStatus toggle{}, selected{};
    char fromQM = 0;
    std::vector<unsigned char> overview(kMaskOverviewBytes);
    // The getters' results are not checked. Name, soft distance, model and package start at values
    // other than the expected ones, so a getter that wrote nothing still fails below.
    header->GetNrOfMasks(&ordinaries, &alphas);
    header->GetCurrentOrdinaryMask(&current);
    masks->GetName(0, &name);
    masks->GetSoftDistance(0, &soft);
    masks->GetToggleStatusForMask(0, &toggle);
    masks->GetMaskOverview(0, overview.data());
    masks->GetImageModelPosition(1, &model);
    masks->GetPackageNrForAlphaMask(1, &package);
    masks->GetSelectedStatusForMask(1, &selected);
    masks->IsAlphaMaskFromQM(1, &fromQM);
    EXPECT_EQ(ordinaries, 1);
    EXPECT_EQ(alphas, 1);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(name, QStringLiteral("Édge"));
    EXPECT_EQ(soft, 1.25);
    EXPECT_EQ(toggle, SelectStatus_On);
    EXPECT_EQ(overview, std::vector<unsigned char>(kMaskOverviewBytes, 0xA5));
    EXPECT_EQ(model, 5);
    EXPECT_EQ(package, 1);
    EXPECT_EQ(selected, SelectStatus_Ignore);
    EXPECT_EQ(fromQM, 1);
    // A header read from a legacy tag is written back with 64-bit lengths.
    EXPECT_EQ(save(f.intel), twoMasks(f.intel, true));
  }
}

TEST_F(MaskInfoTest, WritingBringsTheDisplayOrderBackToTheListOrder) {
  addMasks({0, 1, 2});
  ASSERT_EQ(header->ChangeSequence(0, 2), S_OK);
  ASSERT_NE(sequenceNumbers(), (std::vector<unsigned short>{0, 1, 2}));
  // Only the side effect of saving matters here: the changed sequence numbers are set back to the
  // list order, so the bytes are dropped.
  save(true);
  EXPECT_EQ(sequenceNumbers(), (std::vector<unsigned short>{0, 1, 2}));
}

TEST_F(MaskInfoTest, ALongNameStaysWholeInMemoryAndIsStoredAsItsFirstTwentyCharacters) {
  const QString longName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
  addMasks({0});
  ASSERT_EQ(info()->SetName(0, longName, 0), S_OK);
  const QByteArray bytes = save(true);
  QString name;
  info()->GetName(0, &name);
  EXPECT_EQ(name, longName);
  Bytes expected(true);
  // No current mask was chosen, which is stored as -1. The first record follows at 14 + 12 = 26.
  appendHeader(expected, 1, 26, -1, true);
  appendMask(expected, {0, 0, longName.left(20), 0, 0, 0}, true);
  EXPECT_EQ(bytes, expected.data());

  // A full field has no terminator: the name ends with the field.
  ASSERT_EQ(load(bytes, true), S_OK);
  info()->GetName(0, &name);
  EXPECT_EQ(name, longName.left(20));
}

TEST_F(MaskInfoTest, AVersion100HeaderTakesTheLastOrdinaryMaskAsTheCurrentOne) {
  // A version 100 header has no field for the current mask, so its body is 2 + 8 = 10 bytes.
  const std::uint64_t first = 14 + 10;
  Bytes b(false);
  appendHeader(b, 3, first, 0, true, 100);
  // Each record is measured with the body length of its own version: 3538 bytes in version 100 and
  // 3540 in 101, which adds the package number at the end. The second record is at 24 + 14 + 3538
  // = 3576 and the third at 3576 + 14 + 3540 = 7130.
  const std::uint64_t second = first + 14 + 3538, third = second + 14 + 3540;
  appendMask(b, {0, 0, "a", second, 0, 1}, true, 100);
  appendMask(b, {1, 1, "b", third, 0, 2, 0, 1}, true, 101);  // alpha mask of package 1
  appendMask(b, {2, 2, "c", 0, 0, 3, 0, -1, 1, 0, 0.5}, true, 101);
  ASSERT_EQ(load(b.data(), false), S_OK);
  short current = -1, package = 0;
  _ESelectStatus toggle{};
  header->GetCurrentOrdinaryMask(&current);
  // Mask 1 belongs to a package, so the ordinary masks are 0 and 2, and the last of them is taken.
  EXPECT_EQ(current, 2);
  info()->GetPackageNrForAlphaMask(1, &package);
  EXPECT_EQ(package, 1);
  info()->GetToggleStatusForMask(2, &toggle);  // version 101 carries no statuses
  EXPECT_EQ(toggle, SelectStatus_Off);
}

TEST_F(MaskInfoTest, AShortChainIsLoggedAndKeepsTheMasksRead) {
  QStringList lines;
  auto previous =
      veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& text) { lines << text; });
  Bytes b(true);
  appendHeader(b, 5, 26, -1, true);
  appendMask(b, {0, 0, "only", 0, 0, 4}, true);
  const HRESULT hr = load(b.data(), true);
  // The handler writes into a local list by reference, so it is taken out before the first ASSERT
  // that could leave the test.
  veyra::setPlatformLogHandler(previous);
  ASSERT_EQ(hr, S_OK);
  EXPECT_EQ(lines, QStringList{"Error: Uncorrect number of Masks !"});
  unsigned short ordinaries = 0, alphas = 0;
  header->GetNrOfMasks(&ordinaries, &alphas);
  EXPECT_EQ(ordinaries, 1);
}

// Records at the given positions after a 64-bit header; each next offset as given.
QByteArray chain(unsigned short count, std::uint64_t first, const std::vector<std::uint64_t>& nexts) {
  Bytes b(true);
  appendHeader(b, count, first, -1, true);
  // The records are laid out back to back whatever their next offsets say, so a damaged offset
  // changes the chain but not where the records are.
  for (unsigned short i = 0; i < nexts.size(); ++i) appendMask(b, {i, i, QString::number(i), nexts[i], 0, 0}, true);
  return b.data();
}

TEST_F(MaskInfoTest, ADamagedChainFailsWithoutReadingARecordTwiceAndKeepsTheMasksBefore) {
  // The sound positions are 26, 3596 and 7166; the cases bend single links between them.
  const std::uint64_t at0 = 26, at1 = at0 + 14 + kRecord, at2 = at1 + 14 + kRecord;
  struct Case {
    const char* what;
    QByteArray bytes;
    int error;
    unsigned short kept;
  };
  std::vector<std::uint64_t> tooMany;
  // Each link is sound, so only the number of masks can stop the reader. The last offset, 26 + 25
  // * 3570 = 89276, is the end of the bytes and is not followed, because the 25th mask is already
  // refused.
  for (int i = 0; i < 25; ++i) tooMany.push_back(at0 + (i + 1) * (14 + kRecord));
  QByteArray shortRecord = chain(1, at0, {0});
  // The length follows three 2-byte fields of the tag head and is stored low byte first, so
  // clearing this byte turns 0x0DE4 into 0x0D00.
  shortRecord[at0 + 6] = 0x00;  // the record's length: 3556 -> 3328
  // The column "kept" counts the masks read before the damaged link. The offset near 2^64 is 2^64
  // - 5: adding a 14-byte head to it wraps round to 9, so a plain sum compared with the file size
  // would let it pass.
  const Case cases[] = {
      {"first offset into the header", chain(2, 10, {at1, 0}), tagerr::OtherTagAtPosition, 0},
      {"first offset 0", chain(2, 0, {at1, 0}), tagerr::OtherTagAtPosition, 0},
      {"a cycle back to the first mask", chain(3, at0, {at1, at0, 0}), tagerr::OtherTagAtPosition, 2},
      {"a next offset into the mask before", chain(3, at0, {at1, at1 + 20, 0}), tagerr::OtherTagAtPosition, 2},
      {"a next offset past the file", chain(3, at0, {at1, at2 + 100000, 0}), tagerr::TagBeyondFile, 2},
      {"a next offset near 2^64", chain(2, at0, {~0ull - 4, 0}), tagerr::TagBeyondFile, 1},
      {"more than 24 masks", chain(25, at0, tooMany), err::TooManyMasks, 24},
      {"a record shorter than its fields", shortRecord, err::CountBeyondRecord, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renewHeader();
    EXPECT_EQ(load(c.bytes, true), E_FAIL);
    EXPECT_EQ(lastError(header.get()), c.error);
    unsigned short ordinaries = 0, alphas = 0;
    header->GetNrOfMasks(&ordinaries, &alphas);
    EXPECT_EQ(ordinaries + alphas, c.kept);
  }
}

// --- the older release's copy ---

// Writes the copy and answers the records' fields: mask number, package number, model
// position and next offset, read back from the written bytes.
struct Written3_00 {
  unsigned short count;
  short current;
  std::vector<std::array<std::int64_t, 4>> masks;
};

Written3_00 parse3_00(const QByteArray& bytes) {
  auto at = [&](std::size_t pos, int n) {
    std::int64_t v = 0;
    std::memcpy(&v, bytes.constData() + pos, n);
    // Two-byte fields are sign-extended so that a package number of -1 reads as -1 and not as
    // 65535. Offsets use all 8 bytes and pass through as they are.
    return n == 2 ? std::int64_t(std::int16_t(v)) : v;
  };
  Written3_00 w{static_cast<unsigned short>(at(14, 2)), static_cast<short>(at(24, 2)), {}};
  // Steps by the fixed record size instead of following the next offsets, so those offsets stay an
  // independent value for the tests to compare.
  for (std::size_t pos = 26; pos + 14 + kRecord <= std::size_t(bytes.size()); pos += 14 + kRecord) {
    EXPECT_EQ(at(pos, 2), 17094);
    EXPECT_EQ(at(pos + 4, 2), 102);
    const std::size_t body = pos + 14;
    w.masks.push_back({at(body, 2), at(body + 3538, 2), at(body + 3533, 2), at(body + 44, 8)});
  }
  return w;
}

TEST_F(MaskInfoTest, TheOlderCopyLeavesOutVirtualPackagesAndOrdinaryMasksButTheCurrentOne) {
  design->packages = 4;
  design->virtualPackages = {2};
  addMasks({0, 0, 0, 0});
  ASSERT_EQ(info()->SetPackageNrForAlphaMask(2, 2), S_OK);
  ASSERT_EQ(info()->SetPackageNrForAlphaMask(3, 3), S_OK);
  ASSERT_EQ(header->SetCurrentOrdinaryMask(1), S_OK);
  ComPtr<ITagObject> tag;
  ASSERT_EQ(queryInterface(header.get(), &tag), S_OK);
  std::uint64_t deep = 0;
  ASSERT_EQ(tag->GetDeepSavedBytes_COM(&deep, VersionToSave_3_00), S_OK);
  const QByteArray bytes = save(true, VersionToSave_3_00);
  EXPECT_EQ(std::uint64_t(bytes.size()), 14 + deep);
  const Written3_00 w = parse3_00(bytes);
  EXPECT_EQ(w.count, 2);
  EXPECT_EQ(w.current, 0);
  ASSERT_EQ(w.masks.size(), 2u);
  // Ordinary mask 0 is not current and mask 2 lies in virtual package 2, so both go. Mask 1
  // becomes number 0, and mask 3 becomes number 1 with its package 3 moved down to 2.
  EXPECT_EQ(w.masks[0], (std::array<std::int64_t, 4>{0, -1, 0, 26 + 14 + kRecord}));
  EXPECT_EQ(w.masks[1], (std::array<std::int64_t, 4>{1, 2, 0, 0}));
  // The copy does not change the masks themselves.
  short package = 0;
  info()->GetPackageNrForAlphaMask(3, &package);
  EXPECT_EQ(package, 3);
}

TEST_F(MaskInfoTest, TheOlderCopyOfTwoOrdinaryMasksHoldsOnlyTheCurrentOne) {
  addMasks({0, 0});
  ASSERT_EQ(header->SetCurrentOrdinaryMask(0), S_OK);
  const Written3_00 w = parse3_00(save(true, VersionToSave_3_00));
  EXPECT_EQ(w.count, 1);
  ASSERT_EQ(w.masks.size(), 1u);
  // The one mask left has no follower, although the design's list still has a second mask behind
  // it.
  EXPECT_EQ(w.masks[0][3], 0);
}

TEST_F(MaskInfoTest, TheOlderCopyRenumbersPackagesAndModelsPastWhatItLeavesOut) {
  design->packages = 4;
  design->virtualPackages = {1, 2};
  _ModelProperties present, temporary, mask;
  temporary.boTemporary = 1;
  mask.usModelType = ModelType_Mask;
  design->models[3] = {present, temporary, present, mask, present, present};
  design->models[0] = {present, mask, present};
  addMasks({5, 2});
  ASSERT_EQ(info()->SetPackageNrForAlphaMask(0, 3), S_OK);
  ASSERT_EQ(info()->SetPackageNrForAlphaMask(1, 0), S_OK);
  const Written3_00 w = parse3_00(save(true, VersionToSave_3_00));
  ASSERT_EQ(w.masks.size(), 2u);
  // Package 3 follows two left-out packages; positions 1 and 3 are not in the copy.
  EXPECT_EQ(w.masks[0][1], 1);
  // Model 5 has two dropped models before it, the temporary one at 1 and the mask at 3, so it
  // becomes 3. In package 0 the mask at 1 goes, and model 2 becomes 1.
  EXPECT_EQ(w.masks[0][2], 3);
  EXPECT_EQ(w.masks[1][1], 0);
  EXPECT_EQ(w.masks[1][2], 1);
}

TEST_F(MaskInfoTest, AHeaderWith32BitLengthsHasNoOlderCopy) {
  addMasks({0});
  ASSERT_EQ(header->SetCurrentOrdinaryMask(0), S_OK);
  ComPtr<ITagObject> tag;
  ASSERT_EQ(queryInterface(header.get(), &tag), S_OK);
  ASSERT_EQ(tag->UpdateMainID_COM(0), S_OK);
  // Starts at 1 so that the expected 0 shows the call really wrote its answer.
  std::uint64_t deep = 1;
  ASSERT_EQ(tag->GetDeepSavedBytes_COM(&deep, VersionToSave_3_00), S_OK);
  EXPECT_EQ(deep, 0u);
  EXPECT_TRUE(save(true, VersionToSave_3_00).isEmpty());
}

}  // namespace
}  // namespace designdata_test
