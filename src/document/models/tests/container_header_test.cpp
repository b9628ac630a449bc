// The container header: its packages, their names and display order, the background
// structure, and the memory budget's reallocation of every model.
#include <gtest/gtest.h>

#include "document/models/error_numbers.h"
#include "header_fixture.h"
#include "model_fixture.h"
#include "platform/com_object.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/raw_data_stub.h"

namespace veyra::models::test::container_header_test {
namespace {

// Uses EXPECT, so a failed addition is reported and the test goes on. The picture name is derived
// from the package name and differs from it.
void addPackage(IImageModelContainerHeader* h, const QString& name, unsigned x = 0, unsigned y = 0, unsigned w = 0,
                unsigned hgt = 0) {
  EXPECT_EQ(h->AddImageModelContainer(name, QStringLiteral("pic ") + name, x, y, w, hgt, 0, 0, CompressMode_Expanded),
            S_OK);
}

// The index is the package number and the value its display position: {1, 2, 0} means that package
// 2 is shown first, then 0, then 1.
std::vector<unsigned short> positions(IImageModelContainerHeader* h) {
  std::vector<unsigned short> out;
  unsigned short n = 0;
  h->GetNrOfPackages(&n);
  for (unsigned short p = 0; p < n; ++p) {
    unsigned short pos = 0;
    h->GetPackagePosition(p, &pos);
    out.push_back(pos);
  }
  return out;
}

// Stands in for the raw data of a background structure with little more than its size; the
// remaining methods come from the stub.
class FakeBkgRaw : public ComObject<FakeBkgRaw, veyra::test::RawDataStub> {
 public:
  FakeBkgRaw(unsigned w, unsigned h) : w_(w), h_(h) {}
  HRESULT GetWidthPixel(unsigned* w) override {
    *w = w_;
    return S_OK;
  }
  HRESULT GetHeightPixel(unsigned* h) override {
    *h = h_;
    return S_OK;
  }
  HRESULT GetDropPixel(int, int* d) override {
    *d = 0;
    return S_OK;
  }
  // The copy has the same size and is a separate object. The AddRef is the reference that goes to
  // the caller, who has to release it.
  HRESULT Clone(IRawData** out) override {
    *out = new FakeBkgRaw(w_, h_);
    (*out)->AddRef();
    return S_OK;
  }
  HRESULT SetVersionOfBackgroundStructure() override { return S_OK; }

 private:
  unsigned w_, h_;
};

TEST(ContainerHeader, ANewHeaderHasOnePackageCoveringTheDesignAndATableOfNumberedEntries) {
  HeaderDesign d(40, 16);
  auto h = d.makeHeader();
  unsigned short n = 0;
  EXPECT_EQ(h->GetNrOfPackages(&n), S_OK);
  EXPECT_EQ(n, 1);
  QString name;
  EXPECT_EQ(h->GetPackageName(0, &name), S_OK);
  // Names are kept padded to a fixed 20 characters. nameOf gives the name without the padding,
  // which is why the next check sees just "1".
  EXPECT_EQ(name.size(), 20);
  EXPECT_EQ(nameOf(h.get(), 0), QStringLiteral("1"));
  const auto c = containerOf(h.get(), 0);
  unsigned w = 0, hh = 0;
  c->GetShapeWidth(&w);
  c->GetShapeHeight(&hh);
  EXPECT_EQ(w, 40u);
  EXPECT_EQ(hh, 16u);
  const PackageTable& t = HeaderDesign::impl(h.get())->table();
  // Starts at 1 because entry 0 is in use. The unused entries are numbered in advance, entry 5
  // with position 5 and name "6", and they go into the file in that form.
  for (int i = 1; i < kTableEntries; ++i) {
    EXPECT_EQ(t.entries[i].position, i);
    EXPECT_EQ(t.entries[i].name, QString::number(i + 1));
  }
  // Starts at 0, a valid package number, so that -1 for "no background package" has to come from
  // the call.
  short bkg = 0;
  h->GetPackageNrForBkgStructure(&bkg);
  EXPECT_EQ(bkg, -1);
}

TEST(ContainerHeader, PackageNumbersOutOfRangeAreRefusedWithoutChange) {
  HeaderDesign d(8, 4);
  auto h = d.makeHeader();
  unsigned short us = 0;
  std::uint64_t u64 = 0;
  QString s;
  char c = 0;
  // With one package, 1 is the first number out of range. The calls are kept as lambdas with their
  // names, so one loop can check the result and the error number of each and name the one that
  // fails.
  const std::vector<std::pair<const char*, std::function<HRESULT()>>> calls = {
      {"GetPackagePosition", [&] { return h->GetPackagePosition(1, &us); }},
      {"GetPackageFromPosition", [&] { return h->GetPackageFromPosition(1, &us); }},
      {"SetPackageOffset", [&] { return h->SetPackageOffset(1, 5); }},
      {"GetPackageOffset", [&] { return h->GetPackageOffset(1, &u64); }},
      {"SetPackageName", [&] { return h->SetPackageName(1, QStringLiteral("x")); }},
      {"GetPackageName", [&] { return h->GetPackageName(1, &s); }},
      {"GetNumberOfModels", [&] { return h->GetNumberOfModels(1, &us); }},
      {"SetBackgroundFlag", [&] { return h->SetBackgroundFlag(1, 0, 1); }},
      {"GetBackgroundFlag", [&] { return h->GetBackgroundFlag(1, &c); }},
      {"ChangePackageSequence", [&] { return h->ChangePackageSequence(0, 1); }},
  };
  for (const auto& [what, call] : calls) {
    EXPECT_EQ(call(), E_FAIL) << what;
    EXPECT_EQ(lastError(h.get()), err::PackageOutOfRange) << what;
  }
  // Removing is the exception: for the sole package 0 and for the missing package 7 the call
  // answers S_OK and takes nothing away.
  EXPECT_EQ(h->RemoveImageModelContainer(0), S_OK);
  EXPECT_EQ(h->RemoveImageModelContainer(7), S_OK);
  h->GetNrOfPackages(&us);
  EXPECT_EQ(us, 1);
  // Neither the refused calls nor the two removals without effect may tell the design about a
  // change.
  EXPECT_TRUE(d.pattern->events.empty());
}

TEST(ContainerHeader, AddedPackagesGetUniqueCutNamesAndTheEleventhIsRefused) {
  HeaderDesign d(8, 4);
  auto h = d.makeHeader();
  // The spaces around the name go first, then it is cut to 20 characters. The twentieth is the
  // space after "much", so 19 visible characters remain.
  addPackage(h.get(), QStringLiteral("  a name that is much longer than twenty  "));
  // Cut the same way, this name would equal the one before. It has to be made different without
  // growing beyond 20 characters, so a suffix can't simply be appended.
  addPackage(h.get(), QStringLiteral("a name that is much longer than twenty"));
  EXPECT_EQ(nameOf(h.get(), 1), QStringLiteral("a name that is much"));
  EXPECT_NE(nameOf(h.get(), 2), nameOf(h.get(), 1));
  EXPECT_LE(nameOf(h.get(), 2).size(), 20);
  // Adds packages 3 to 9 under the names "103" to "109", which fills the header up to its limit of
  // ten.
  for (int i = 3; i < kMaxOrdinaryPackages; ++i) addPackage(h.get(), QString::number(100 + i));
  unsigned short n = 0;
  h->GetNrOfPackages(&n);
  EXPECT_EQ(n, 10);
  EXPECT_EQ(d.pattern->packages, 10);
  EXPECT_EQ(h->AddImageModelContainer(QStringLiteral("11"), QString(), 0, 0, 0, 0, 0, 0, CompressMode_Expanded),
            E_FAIL);
  EXPECT_EQ(lastError(h.get()), err::TooManyPackages);
  h->GetNrOfPackages(&n);
  EXPECT_EQ(n, 10);
  // The background package is not an ordinary one.
  EXPECT_EQ(h->AddPackageForBkgStructure(makeComObject<FakeBkgRaw>(8u, 4u).Get(), 0, 100, 0), S_OK);
  // The table counts the background package as well, ten ordinary ones and one more, while
  // GetNrOfPackages leaves it out.
  EXPECT_EQ(HeaderDesign::impl(h.get())->table().count, 11);
  // Nine events for the nine packages added here. The package a new header starts with, the
  // refused one and the background package don't send this event.
  EXPECT_EQ(d.pattern->count(ObserverEvent_AddPackage), 9);
}

TEST(ContainerHeader, RemovingAPackageInTheMiddleKeepsContainersModelsAndTableInStep) {
  HeaderDesign d(8, 4);
  auto h = d.makeHeader();
  for (const char* n : {"b", "c", "d"}) addPackage(h.get(), QString::fromLatin1(n));
  // Keeps the container of package 3 and marks one of its pixels, to show later that the same
  // object moved up and was not replaced by a copy.
  const auto last = containerOf(h.get(), 3);
  stamp(last.Get(), 0, 2, 1, 0x00123456);
  d.pattern->events.clear();

  ASSERT_EQ(h->RemoveImageModelContainer(2), S_OK);
  unsigned short n = 0;
  h->GetNrOfPackages(&n);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(d.pattern->packages, 3);
  // Package 2 was also at position 2, so its removal has to close the gap in the display order as
  // well as in the numbers.
  EXPECT_EQ(positions(h.get()), (std::vector<unsigned short>{0, 1, 2}));
  EXPECT_EQ(nameOf(h.get(), 2), QStringLiteral("d"));
  const auto moved = containerOf(h.get(), 2);
  EXPECT_EQ(moved.Get(), last.Get());
  // The container stores its own package number, which has to follow when it moves from 3 to 2. If
  // it kept the old one, container and table would disagree; the loop below checks this for all
  // that remain.
  EXPECT_EQ(Design::impl(moved.Get())->state().package, 2);
  EXPECT_EQ(pixel(moved.Get(), 0, 2, 1), 0x00123456u);
  for (unsigned short p = 0; p < 3; ++p) EXPECT_EQ(Design::impl(containerOf(h.get(), p).Get())->state().package, p);
  ASSERT_EQ(d.pattern->count(ObserverEvent_RemovePackage), 1);
  for (const SentEvent& e : d.pattern->events) {
    if (e.event == ObserverEvent_RemovePackage) {
      // The event carries the package number as 16 bits, low byte first.
      EXPECT_EQ(e.data, (std::vector<unsigned char>{2, 0}));
    }
  }
  // The history has three additions and the removal; temporary models gone, it is empty.
  const auto& hist = HeaderDesign::impl(h.get())->history();
  ASSERT_EQ(hist.entries().size(), 4u);
  // The entry keeps the number that the package had when it was removed, although another package
  // carries that number now.
  EXPECT_EQ(hist.entries()[3].package, 2);
  // The models of a removed package are parked as temporary ones. Once they are gone nothing can
  // be brought back, so the history is emptied with them.
  EXPECT_EQ(h->RemoveAllTemporaryModels(), S_OK);
  EXPECT_TRUE(hist.entries().empty());
}

TEST(ContainerHeader, RemovingAPackageTellsItsScreensMasksAndPictureAndRenumbersTheLaterOnes) {
  HeaderDesign d(8, 4);
  d.pattern->peers = makeComObject<CFakeDesignPeers>();
  auto h = d.makeHeader();
  // Package 0 exists already, so the screens 5, 6 and 7 land in packages 1, 2 and 3.
  for (unsigned short s : {5, 6, 7})
    ASSERT_EQ(h->AddImageModelContainerWithOneScreen(QString::number(s), 0, 0, 0, 0, HalftoneMode_256, nullptr, 1, s, 0,
                                                     CMYKProperty_None, 0),
              S_OK);
  auto& peers = *d.pattern->peers;
  // One object in front of the package to be removed and two behind it, none in it: the first has
  // to keep its number and the other two have to change from 3 to 2.
  for (unsigned short p : {1, 3, 3}) peers.objects.push_back(makeComObject<CFakeVectorObj>(p));
  // Moves package 2 to display position 0, so that its number and its position differ. The calls
  // expected below show which of the two is passed on.
  h->ChangePackageSequence(2, 0);
  // Drops what was recorded while the packages were being set up.
  peers.calls.clear();
  ASSERT_EQ(h->RemoveImageModelContainer(2), S_OK);
  // The objects are removed by display position, 0, while the picture and the screen are removed
  // by package number, 2. Screen 7 comes last and is told that its package changes from 3 to 2.
  EXPECT_EQ(peers.calls, (std::vector<QString>{QStringLiteral("RemoveObjectsAt 0"), QStringLiteral("RemovePicture 2"),
                                               QStringLiteral("RemoveAlphaMask 1"), QStringLiteral("RemoveScreen 6 2"),
                                               QStringLiteral("ReplacePackage 7 3 2")}));
  EXPECT_EQ(peers.maskPackages, (std::vector<short>{1, 2}));
  using Screen = std::pair<unsigned short, unsigned short>;
  EXPECT_EQ(peers.screens, (std::vector<Screen>{{5, 1}, {7, 2}}));
  std::vector<unsigned short> objectPackages;
  for (const auto& o : peers.objects) objectPackages.push_back(o->package);
  EXPECT_EQ(objectPackages, (std::vector<unsigned short>{1, 2, 2}));
}

TEST(ContainerHeader, MovingAPackageInTheDisplayOrderShiftsThoseBetween) {
  struct Case {
    unsigned short from, to;
    std::vector<unsigned short> expected;
    int events;
  };
  // Moving package 0 to position 2 pulls packages 1 and 2 one place forward: {2, 0, 1}. Moving
  // package 2 to position 0 pushes the other two back: {1, 2, 0}. A move to its own place changes
  // nothing and sends no event.
  for (const Case& c : {Case{0, 2, {2, 0, 1}, 1}, Case{2, 0, {1, 2, 0}, 1}, Case{1, 1, {0, 1, 2}, 0}}) {
    HeaderDesign d(8, 4);
    auto h = d.makeHeader();
    addPackage(h.get(), QStringLiteral("b"));
    addPackage(h.get(), QStringLiteral("c"));
    d.pattern->events.clear();
    EXPECT_EQ(h->ChangePackageSequence(c.from, c.to), S_OK);
    EXPECT_EQ(positions(h.get()), c.expected) << c.from << "->" << c.to;
    EXPECT_EQ(d.pattern->count(ObserverEvent_PackageSequenceChanged), c.events);
    unsigned short p = 9;
    // The way back from position to package has to agree with the table: asked for the place where
    // package 0 is now, it returns 0. The start value 9 is no valid package.
    EXPECT_EQ(h->GetPackageFromPosition(c.expected[0], &p), S_OK);
    EXPECT_EQ(p, 0);
  }
}

TEST(ContainerHeader, RenamingKeepsTheNameUniqueAndTellsTheDesign) {
  HeaderDesign d(8, 4);
  auto h = d.makeHeader();
  addPackage(h.get(), QStringLiteral("b"));
  d.pattern->events.clear();
  // "1" belongs to package 0, so package 1 gets the free name "2" instead. The call still
  // succeeds, so a caller has to read the name back to know it.
  EXPECT_EQ(h->SetPackageName(1, QStringLiteral("1")), S_OK);
  EXPECT_EQ(nameOf(h.get(), 1), QStringLiteral("2"));
  // The package gave up "b" with the first renaming, so the name is free again and is taken
  // unchanged.
  EXPECT_EQ(h->SetPackageName(1, QStringLiteral("b")), S_OK);
  EXPECT_EQ(nameOf(h.get(), 1), QStringLiteral("b"));
  // Both renamings are reported, including the one where the name was adjusted.
  ASSERT_EQ(d.pattern->count(ObserverEvent_PackageNameChanged), 2);
  EXPECT_EQ(d.pattern->events.back().data, (std::vector<unsigned char>{1, 0}));
  char modified = 0;
  h->IsBitmapModified(&modified);
  EXPECT_EQ(modified, 1);
}

TEST(ContainerHeader, TheBackgroundPackageStaysLastAndLeavesNothingBehind) {
  HeaderDesign d(8, 4);
  auto h = d.makeHeader();
  // Smaller than the 8 by 4 design, so the background structure doesn't have to match its size.
  const auto raw = makeComObject<FakeBkgRaw>(6u, 3u);
  ASSERT_EQ(h->AddPackageForBkgStructure(raw.Get(), 1, 77, 0), S_OK);
  // A header holds one background structure at most. The second attempt is refused and, as the
  // checks below show, the first keeps its place and its opacity of 77.
  EXPECT_EQ(h->AddPackageForBkgStructure(raw.Get(), 1, 77, 0), E_FAIL);
  EXPECT_EQ(lastError(h.get()), err::BkgStructureExists);
  EXPECT_EQ(h->AddPackageForBkgStructure(makeComObject<FakeBkgRaw>(0u, 3u).Get(), 1, 77, 0), E_FAIL);
  short bkg = 0;
  h->GetPackageNrForBkgStructure(&bkg);
  EXPECT_EQ(bkg, 1);
  unsigned short opacity = 0;
  EXPECT_EQ(h->GetBkgStructureOpacity(&opacity), S_OK);
  EXPECT_EQ(opacity, 77);

  // An ordinary package is inserted in front of the background package, which moves from number 1
  // to 2. A number taken from GetPackageNrForBkgStructure is therefore out of date after an
  // addition.
  addPackage(h.get(), QStringLiteral("b"));
  h->GetPackageNrForBkgStructure(&bkg);
  EXPECT_EQ(bkg, 2);
  EXPECT_EQ(nameOf(h.get(), 1), QStringLiteral("b"));
  char isBkg = 0;
  // Asks the container too, since it has to have moved along with the number in the table.
  containerOf(h.get(), 2)->GetBkgStructure(&isBkg);
  EXPECT_EQ(isBkg, 1);
  unsigned short n = 0;
  h->GetNrOfPackages(&n);
  EXPECT_EQ(n, 2);

  d.pattern->events.clear();
  EXPECT_EQ(h->RemovePackageForBkgStructure(), S_OK);
  // Once the structure is removed its raw data has to be gone as well, and the pointer handed out
  // is null.
  ComPtr<IRawData> left;
  h->GetBkgStructRawData(left.ReleaseAndGetAddressOf());
  EXPECT_FALSE(left);
  h->GetPackageNrForBkgStructure(&bkg);
  EXPECT_EQ(bkg, -1);
  // Without a background structure the value 0xFFFF is the return value of the call and not the
  // opacity. Setting one is answered with S_FALSE: nothing was done, but it isn't an error.
  EXPECT_EQ(h->GetBkgStructureOpacity(&opacity), 0xFFFF);
  EXPECT_EQ(h->SetBkgStructureOpacity(5), S_FALSE);
  // Removing the background package has an event of its own; an observer that waits for
  // ObserverEvent_RemovePackage isn't told.
  EXPECT_EQ(d.pattern->count(ObserverEvent_RemovePackageForBkgStructure), 1);
  EXPECT_EQ(d.pattern->count(ObserverEvent_RemovePackage), 0);
}

TEST(ContainerHeader, TheBackgroundStructureIsHiddenWhileItsModelIsUnloaded) {
  HeaderDesign d(8, 4);
  auto h = d.makeHeader();
  ASSERT_EQ(h->AddPackageForBkgStructure(makeComObject<FakeBkgRaw>(6u, 3u).Get(), 1, 77, 0), S_OK);
  const auto bkg = containerOf(h.get(), 1);
  // Starts at 9, which is neither hidden nor shown.
  char shown = 9;
  // Whether the structure is shown follows from its model being loaded: unloading gives 0, loading
  // gives 1, and each of the two changes sends one event.
  ASSERT_EQ(bkg->UnloadModel(0), S_OK);
  h->GetBkgStructureToggleStatus(&shown);
  EXPECT_EQ(shown, 0);
  ASSERT_EQ(bkg->LoadModel(0), S_OK);
  h->GetBkgStructureToggleStatus(&shown);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(d.pattern->count(ObserverEvent_ToggleStatusForBkgStruct), 2);
}

TEST(ContainerHeader, ACloneHasTheSamePackagesWithEmptyModelsOfTheSameKinds) {
  HeaderDesign d(8, 4);
  auto h = d.makeHeader();
  unsigned short screen = 0;
  // A screen of a type other than the default, as the one model of package 0, to show that the
  // clone takes over the kind of each model.
  containerOf(h.get(), 0)->AddModel(PixmapType_L12Expanded, ModelType_Screen, 0, &screen, 0);
  addPackage(h.get(), QStringLiteral("b"), 2, 1, 4, 2);
  // A pixel that must not reach the clone; the last check of this test reads the same place there.
  stamp(containerOf(h.get(), 1).Get(), 0, 0, 0, 0x00AABBCC);
  // Order and flag are changed away from their defaults, so a clone that merely builds new
  // packages would differ.
  h->ChangePackageSequence(1, 0);
  h->SetBackgroundFlag(1, 0, 0);
  ASSERT_EQ(h->AddPackageForBkgStructure(makeComObject<FakeBkgRaw>(8u, 4u).Get(), 1, 33, 0), S_OK);

  // Twice the size of the source in both directions. It is declared before the clone, so it is
  // destroyed after it.
  HeaderDesign other(16, 8);
  IImageModelContainerHeader* made = nullptr;
  ASSERT_EQ(h->CloneWithEmptyModels(&made, other.pattern.Get(), -1, 0), S_OK);
  ComPtr<IImageModelContainerHeader> hold;
  // The call has already counted the reference in made, so it is taken over here and not added
  // again.
  hold.Attach(made);
  CFinalDestroyPtr<IImageModelContainerHeader> clone(hold);
  unsigned short n = 0;
  clone->GetNrOfPackages(&n);
  // The two ordinary packages; the background package is cloned too and follows them as number 2.
  ASSERT_EQ(n, 2);
  EXPECT_EQ(nameOf(clone.get(), 1), QStringLiteral("b"));
  EXPECT_EQ(positions(clone.get()), positions(h.get()));
  char flag = 1;
  clone->GetBackgroundFlag(1, &flag);
  EXPECT_EQ(flag, 0);
  short bkg = -1;
  clone->GetPackageNrForBkgStructure(&bkg);
  EXPECT_EQ(bkg, 2);
  unsigned short opacity = 0;
  clone->GetBkgStructureOpacity(&opacity);
  EXPECT_EQ(opacity, 33);
  for (unsigned short p = 0; p < 2; ++p) {
    const auto c = containerOf(clone.get(), p);
    unsigned short models = 0;
    c->GetNrOfModels(&models);
    EXPECT_EQ(models, 1);
    unsigned w = 0;
    c->GetShapeWidth(&w);
    // This holds for package 1 as well, which was made with a width of 4 in the source.
    EXPECT_EQ(w, 16u);  // the destination's size
    ComPtr<IImageModel> m;
    c->GetImageModel(m.ReleaseAndGetAddressOf(), 0);
    _EPixmapType type = PixmapType_None;
    m->GetPixmapType(&type);
    // Package 0 keeps the type of its screen, and package 1 has the picture that came with its
    // addition.
    EXPECT_EQ(type, p == 0 ? PixmapType_L12Expanded : PixmapType_TrCExpanded);
  }
  EXPECT_EQ(pixel(containerOf(clone.get(), 1).Get(), 0, 0, 0), 0xFFFFFFu);  // empty: the fill colour
}

TEST(ContainerHeader, ReallocatingTheModelsKeepsEveryChangedLine) {
  HeaderDesign d(64, 8);
  auto h = d.makeHeader();
  const auto c = containerOf(h.get(), 0);
  unsigned short screen = 0;
  ASSERT_EQ(c->AddModel(PixmapType_L08Expanded, ModelType_Screen, 0, &screen, 0), S_OK);
  // Changes all 64 lines, each with a value of its own from 1 to 64, so a line that is lost or
  // exchanged in a reallocation is noticed.
  for (int x = 0; x < 64; ++x) stamp(c.Get(), screen, x, x % 8, static_cast<unsigned>(x + 1));
  // The sizes shrink, shrink to a single line, grow to all 64 and shrink again. Below 64 not all
  // lines fit into memory, so changed lines have to be put away before their memory goes and
  // fetched again when they are read.
  for (unsigned size : {5u, 1u, 64u, 17u}) {
    h->ReallocAllModels(size);
    EXPECT_EQ(h->GetMemCacheSize(), size);
    unsigned cached = 0;
    c->GetCachedNrOfLines(&cached);
    EXPECT_LE(cached, size);
    for (int x = 0; x < 64; ++x) ASSERT_EQ(pixel(c.Get(), screen, x, x % 8), static_cast<unsigned>(x + 1)) << size;
  }
  // Frozen, nothing moves.
  h->FreezeMemCacheSize(1);
  // While the size is frozen the call is ignored and the 17 lines from the last round stay.
  h->ReallocAllModels(3);
  EXPECT_EQ(h->GetMemCacheSize(), 17u);
  h->FreezeMemCacheSize(0);
}

TEST(ContainerHeader, TheDesignIsRegisteredWithTheMemoryManagerWhileItsModelsMatchTheMemory) {
  const ComPtr<CFakeMemMgr> mgr = makeComObject<CFakeMemMgr>();
  mgr->grantAll = true;
  // The manager is set for the whole process, so it has to be released at the end. The block makes
  // sure that header and design are gone by then.
  DllSetMemMgr(mgr.Get());
  {
    HeaderDesign d(32, 8);
    // A header made in this mode registers itself at once, without a further call.
    auto h = d.makeHeader(LoadModelMode_MatchToMemory);
    EXPECT_EQ(mgr->added, 1);
    // Leaving the mode ends the registration, and the minimum is a cache of one line.
    EXPECT_EQ(h->SetLoadModelMode(LoadModelMode_Min), S_OK);
    EXPECT_EQ(mgr->removed, 1);
    EXPECT_EQ(h->GetMemCacheSize(), 1u);
    EXPECT_EQ(h->SetLoadModelMode(LoadModelMode_MatchToMemory), S_OK);
    EXPECT_EQ(mgr->added, 2);
    EXPECT_EQ(h->GetMemCacheSize(), 32u);  // all granted: every line fits
    EXPECT_EQ(d.pattern->fullInMemory, 1);
    // The mode isn't supported, yet the call has already ended the registration. That is why the
    // next line sets the former mode again: the rest of the test needs a registered header.
    EXPECT_EQ(h->SetLoadModelMode(LoadModelMode_NotLess), E_NOTIMPL);
    EXPECT_EQ(mgr->removed, 2);
    EXPECT_EQ(h->SetLoadModelMode(LoadModelMode_MatchToMemory), S_OK);

    // The header itself is the manager's client; these are the calls through which the manager
    // hands memory out or asks for it back.
    ComPtr<IMemObject> client;
    h->QueryInterface(iid_of<IMemObject>(), reinterpret_cast<void**>(client.ReleaseAndGetAddressOf()));
    unsigned int low = 0;
    client->GetLowMemDemand(&low);
    long long extra = 0;
    // low is unsigned, so with 0 the subtraction would wrap to the largest value and no longer be
    // a demand below the minimum.
    if (low > 0) {
      EXPECT_EQ(client->UpdateMemoryDemand(low - 1, &extra), E_FAIL);
      EXPECT_EQ(lastError(h.get()), err::MemDemandTooLow);
    }
    // With the size frozen, a demand of 0 is accepted but answered with -1 as the extra amount.
    // Once it is released again, the answer is 0 or more.
    h->FreezeMemCacheSize(1);
    EXPECT_EQ(client->UpdateMemoryDemand(0, &extra), S_OK);
    EXPECT_EQ(extra, -1);
    h->FreezeMemCacheSize(0);
    EXPECT_EQ(client->UpdateMemoryDemand(0, &extra), S_OK);
    EXPECT_GE(extra, 0);
    const int removedBefore = mgr->removed;
    // The final destruction ends the registration even though client still holds a reference to
    // the header. Waiting for the last reference would leave the manager with a header that is no
    // longer in use.
    h.reset();
    EXPECT_EQ(mgr->removed, removedBefore + 1);
  }
  DllReleaseMemMgr();
}

}  // namespace
}  // namespace veyra::models::test::container_header_test

namespace veyra::models::test::container_header_test {
namespace {

TEST(ContainerHeader, ARemovedPackageParksItsModelsWithTheirPixelsInPackageZero) {
  HeaderDesign d(8, 4);
  auto h = d.makeHeader();
  addPackage(h.get(), QStringLiteral("b"));
  stamp(containerOf(h.get(), 1).Get(), 0, 3, 2, 0x00ABCDEF);
  // Package 0 has no models of its own yet, so this is 0, and the parked picture goes to that
  // index.
  unsigned short before = 0;
  containerOf(h.get(), 0)->GetNrOfModels(&before);
  ASSERT_EQ(h->RemoveImageModelContainer(1), S_OK);
  auto zero = containerOf(h.get(), 0);
  unsigned short after = 0;
  zero->GetNrOfModels(&after);
  ASSERT_EQ(after, before + 1);
  auto* z = Design::impl(zero.Get());
  // Parked models are appended behind those of package 0, so the former count is the index of the
  // first of them. Temporary is what lets RemoveAllTemporaryModels take them away later.
  const _ModelProperties& parked = z->state().props[before];
  EXPECT_EQ(parked.usModelType, ModelType_Picture);
  EXPECT_EQ(parked.boTemporary, 1);
  EXPECT_EQ(parked.boNonDeleted, 0);
  // The history notes how many models package 0 had before the removal, which tells where the
  // parked ones begin.
  EXPECT_EQ(HeaderDesign::impl(h.get())->history().entries().back().modelsOfPackageZero, before);
  ASSERT_TRUE(z->model(before));
  // Package-zero calls on another package are refused.
  addPackage(h.get(), QStringLiteral("c"));
  // This call reports by exception and not by a return value. Reaching ADD_FAILURE means that
  // nothing was thrown. The null pointer does no harm as long as the package number is checked
  // first.
  try {
    containerOf(h.get(), 1)->AddModelPointerToPackageZero(nullptr, parked, 0);
    ADD_FAILURE();
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), err::PackageOutOfRange);
  }
}

// A model of a removed package that a caller still holds goes to package 0 with its
// reference: releasing it later leaves package 0's container with the references it had.
TEST(ContainerHeader, AModelHeldAcrossItsPackagesRemovalIsReleasedOnPackageZero) {
  HeaderDesign d(8, 4);
  auto h = d.makeHeader();
  addPackage(h.get(), QStringLiteral("b"));
  ComPtr<IImageModel> held;
  ASSERT_EQ(containerOf(h.get(), 1)->GetImageModel(held.ReleaseAndGetAddressOf(), 0), S_OK);
  // Release returns the count that is left, so a pair of AddRef and Release reads the number of
  // references without changing it.
  const auto references = [](IUnknown* o) {
    o->AddRef();
    return o->Release();
  };
  // This pointer is itself one of the references counted, in the value before as well as in those
  // after, so the differences come from the model alone.
  const ComPtr<IImageModelContainer> zero = containerOf(h.get(), 0);
  const ULONG before = references(zero.Get());
  ASSERT_EQ(h->RemoveImageModelContainer(1), S_OK);
  EXPECT_EQ(references(zero.Get()), before + 1);  // the held model counts there now
  // The model has to release the container it belongs to now. If it still pointed to that of the
  // removed package, the count of package 0 would stay one too high and its container would never
  // be freed.
  held = nullptr;
  EXPECT_EQ(references(zero.Get()), before);
}

}  // namespace
}  // namespace veyra::models::test::container_header_test
