// Undo and redo of package changes: the header reloads its structure from undo storage and
// the models parked in package zero come back with every pixel.
#include <gtest/gtest.h>

#include <map>

#include "document/models/error_numbers.h"
#include "header_fixture.h"
#include "model_fixture.h"

namespace veyra::models::test::package_undo_test {
namespace {

constexpr unsigned kW = 8, kH = 4;

// The design's undo storage of one state: the header in the undo form, without pixel data.
class UndoStorage {
 public:
  // Saves the header as it is at this moment, so a storage has to be made before the change it
  // should bring back. The flag stays on the header until it is cleared, hence the return to
  // doFlag_None after the save.
  UndoStorage(HeaderDesign& d, IImageModelContainerHeader* h, const char* name) {
    a_.Open(d.dir + QStringLiteral("/%1.undo").arg(QLatin1String(name)), FileService_File64,
            CFile::modeCreate | CFile::modeReadWrite);
    EXPECT_EQ(h->SetUndoRedoFlag(doFlag_Undo), S_OK);
    EXPECT_EQ(tagOf(h)->SaveTagObj_COM(&a_, VersionToSave_Current), S_OK);
    EXPECT_EQ(h->SetUndoRedoFlag(doFlag_None), S_OK);
  }
  HRESULT load(IImageModelContainerHeader* h, _EdoFlag flag, short transformed = -1) {
    // -1 means that the design says nothing about a transform. The tests pass the number of the
    // transformed copy, or -2 when the last package was replaced.
    if (transformed != -1) {
      EXPECT_EQ(h->SetUndoRedoInfoForTransformPackage(transformed), S_OK);
    }
    EXPECT_EQ(h->SetUndoRedoFlag(flag), S_OK);
    // The result is kept until the flag is cleared, so a failed load does not leave the header in
    // undo or redo mode.
    const HRESULT hr = tagOf(h)->LoadTagObjFrom_COM(&a_, 0);
    EXPECT_EQ(h->SetUndoRedoFlag(doFlag_None), S_OK);
    return hr;
  }
  CBinFileArchiver& archiver() { return a_; }

 private:
  CBinFileArchiver a_;
};

void addPackage(IImageModelContainerHeader* h, const QString& name) {
  EXPECT_EQ(h->AddImageModelContainer(name, name, 0, 0, 0, 0, 0, 0, CompressMode_Compressed), S_OK);
}

// Every pixel of model 0 of every package, keyed by the package's name.
std::map<QString, std::vector<unsigned>> pixelsOf(IImageModelContainerHeader* h) {
  std::map<QString, std::vector<unsigned>> out;
  unsigned short n = 0;
  h->GetNrOfPackages(&n);
  for (unsigned short p = 0; p < n; ++p) {
    // Names serve as keys because package numbers shift when a package is removed. Two packages of
    // one name would run together in one vector.
    auto& v = out[nameOf(h, p)];
    for (int x = 0; x < static_cast<int>(kW); ++x)
      for (int y = 0; y < static_cast<int>(kH); ++y) v.push_back(pixel(containerOf(h, p).Get(), 0, x, y));
  }
  return out;
}

std::vector<QString> namesOf(IImageModelContainerHeader* h) {
  std::vector<QString> out;
  unsigned short n = 0;
  h->GetNrOfPackages(&n);
  for (unsigned short p = 0; p < n; ++p) out.push_back(nameOf(h, p));
  return out;
}

unsigned short modelsOf(IImageModelContainerHeader* h, unsigned short p) {
  unsigned short n = 0;
  containerOf(h, p)->GetNrOfModels(&n);
  return n;
}

// Package 0 with a screen and two packages b and c with a picture each, all painted.
struct Painted {
  Painted() : d(kW, kH), h(d.makeHeader()) {
    unsigned short i = 0;
    EXPECT_EQ(containerOf(h.get(), 0)->AddModel(PixmapType_L08Compressed, ModelType_Screen, 0, &i, 0), S_OK);
    addPackage(h.get(), QStringLiteral("b"));
    addPackage(h.get(), QStringLiteral("c"));
    paint(0, 40);
    paint(1, 0x00AB0000);
    paint(2, 0x000000CD);
  }
  void paint(unsigned short p, unsigned base) {
    for (int x = 0; x < static_cast<int>(kW); ++x) stamp(containerOf(h.get(), p).Get(), 0, x, x % kH, base + x);
  }
  // Declared before the header made from it, so the header is destroyed first.
  HeaderDesign d;
  CFinalDestroyPtr<IImageModelContainerHeader> h;
};

TEST(PackageUndo, ARemovedPackageComesBackWithEveryPixelAndARedoParksItAgain) {
  Painted s;
  const auto before = pixelsOf(s.h.get());
  const int step = HeaderDesign::impl(s.h.get())->history().index();
  UndoStorage withB(s.d, s.h.get(), "with");
  ASSERT_EQ(s.h->RemoveImageModelContainer(1), S_OK);
  const auto after = pixelsOf(s.h.get());
  const unsigned short parked = modelsOf(s.h.get(), 0);
  // The screen of package 0 and the picture of the removed package b, parked behind it.
  ASSERT_EQ(parked, 2);
  UndoStorage withoutB(s.d, s.h.get(), "without");

  ASSERT_EQ(withB.load(s.h.get(), doFlag_Undo), S_OK);
  EXPECT_EQ(namesOf(s.h.get()), (std::vector<QString>{"1", "b", "c"}));
  EXPECT_EQ(pixelsOf(s.h.get()), before);
  EXPECT_EQ(modelsOf(s.h.get(), 0), 1);  // the emptied parking slots are gone
  // The undo moves the history back over the removal instead of adding a step of its own.
  EXPECT_EQ(HeaderDesign::impl(s.h.get())->history().index(), step);

  ASSERT_EQ(withoutB.load(s.h.get(), doFlag_Redo), S_OK);
  EXPECT_EQ(namesOf(s.h.get()), (std::vector<QString>{"1", "c"}));
  EXPECT_EQ(pixelsOf(s.h.get()), after);
  EXPECT_EQ(modelsOf(s.h.get(), 0), parked);
  // Model 0 is the screen, so the parked picture is model 1. It is marked temporary and deleted,
  // yet its pixels must last, because the undo below takes them from here.
  const _ModelProperties& p = Design::impl(containerOf(s.h.get(), 0).Get())->state().props[1];
  EXPECT_EQ(p.boTemporary, 1);
  EXPECT_EQ(p.boNonDeleted, 0);

  // A second undo shows that parking by a redo keeps the pixels as well as the first removal did.
  ASSERT_EQ(withB.load(s.h.get(), doFlag_Undo), S_OK);
  EXPECT_EQ(pixelsOf(s.h.get()), before);
}

// A transform adds the transformed copy of a package and removes the original; replacing the
// last package removes it and adds its successor.
TEST(PackageUndo, TransformedAndReplacedPackagesSwapBackAndForthWithTheirPixels) {
  struct Case {
    const char* what;
    unsigned short replaced;
    short transformed;  // what the design tells the header before the load
    std::vector<QString> afterNames;
  };
  const Case cases[] = {
      {"transformed", 1, 2, {"1", "c", "b2"}},
      {"replaced last", 2, -2, {"1", "b", "b2"}},
  };
  for (const Case& c : cases) {
    Painted s;
    const auto before = pixelsOf(s.h.get());
    const int step = HeaderDesign::impl(s.h.get())->history().index();
    UndoStorage original(s.d, s.h.get(), "original");
    // The order of the two changes differs. A replaced last package goes first and its successor
    // takes number 2; a transformed copy is added as number 3 and painted there, and moves down to
    // 2 when package 1 is removed.
    if (c.transformed == -2) {
      ASSERT_EQ(s.h->RemoveImageModelContainer(c.replaced), S_OK);
    }
    addPackage(s.h.get(), QStringLiteral("b2"));
    s.paint(static_cast<unsigned short>(c.transformed == -2 ? 2 : 3), 0x00001100);
    if (c.transformed != -2) {
      ASSERT_EQ(s.h->RemoveImageModelContainer(c.replaced), S_OK);
    }
    ASSERT_EQ(namesOf(s.h.get()), c.afterNames) << c.what;
    const auto after = pixelsOf(s.h.get());
    UndoStorage changed(s.d, s.h.get(), "changed");

    ASSERT_EQ(original.load(s.h.get(), doFlag_Undo, c.transformed), S_OK) << c.what;
    EXPECT_EQ(namesOf(s.h.get()), (std::vector<QString>{"1", "b", "c"})) << c.what;
    EXPECT_EQ(pixelsOf(s.h.get()), before) << c.what;
    // One load takes back both the removal and the addition.
    EXPECT_EQ(HeaderDesign::impl(s.h.get())->history().index(), step) << c.what;

    ASSERT_EQ(changed.load(s.h.get(), doFlag_Redo, c.transformed), S_OK) << c.what;
    EXPECT_EQ(namesOf(s.h.get()), c.afterNames) << c.what;
    EXPECT_EQ(pixelsOf(s.h.get()), after) << c.what;
    // The addition and the removal are a history step each, so the redo moves on by two.
    EXPECT_EQ(HeaderDesign::impl(s.h.get())->history().index(), step + 2) << c.what;
  }
}

// In the first case the stored state has a package the header has lost. In the other two no
// package has changed, and the transform number alone calls for a history step that is not there.
TEST(PackageUndo, AnUndoWithoutItsStepInTheHistoryFailsAndKeepsThePackages) {
  struct Case {
    const char* what;
    bool removeFirst;
    short transformed;
  };
  const Case cases[] = {{"a removal", true, -1}, {"a transform", false, 2}, {"a replaced package", false, -2}};
  for (const Case& c : cases) {
    Painted s;
    UndoStorage stored(s.d, s.h.get(), "stored");
    if (c.removeFirst) {
      ASSERT_EQ(s.h->RemoveImageModelContainer(1), S_OK);
    }
    // In the first case this also discards the parked picture, so the removed package could not be
    // restored with its pixels.
    ASSERT_EQ(s.h->RemoveAllTemporaryModels(), S_OK);  // empties the history
    const auto names = namesOf(s.h.get());
    const auto before = pixelsOf(s.h.get());
    EXPECT_EQ(stored.load(s.h.get(), doFlag_Undo, c.transformed), E_FAIL) << c.what;
    EXPECT_EQ(lastError(s.h.get()), err::DamagedPackageTable) << c.what;
    // The refusal must come before any package is moved: names and pixels are compared with the
    // state just before the load.
    EXPECT_EQ(namesOf(s.h.get()), names) << c.what;
    EXPECT_EQ(pixelsOf(s.h.get()), before) << c.what;
  }
}

TEST(PackageUndo, AnUndoLoadMatchesEveryModelToItsStoredEntryAndSetsLaterOnesAside) {
  HeaderDesign d(kW, kH);
  auto h = d.makeHeader();
  const auto c = containerOf(h.get(), 0);
  unsigned short i = 0;
  for (int m = 0; m < 2; ++m) ASSERT_EQ(c->AddModel(PixmapType_L08Compressed, ModelType_Screen, 0, &i, 0), S_OK);
  for (unsigned short m = 0; m < 2; ++m)
    for (int x = 0; x < static_cast<int>(kW); ++x) stamp(c.Get(), m, x, x % kH, 20u * m + x);
  UndoStorage s(d, h.get(), "entries");
  // Added after the save, so this third model has no entry in the stored state.
  ASSERT_EQ(c->AddModel(PixmapType_L08Compressed, ModelType_Screen, 0, &i, 0), S_OK);
  // In the stored state model 0 was expanded and model 1 not loaded.
  CBinFileArchiver& a = s.archiver();
  unsigned long long tag = 0, D = 0;
  // Follows the stored places by hand: byte 18 holds the place of the container tag, and 14 bytes
  // into that tag stands the place D of its description block. Model entries of 18 bytes begin at
  // D + 46.
  a.Seek(18, 0);
  a.LoadValue(tag);
  a.Seek(static_cast<std::int64_t>(tag + 14), 0);
  a.LoadValue(D);
  a.Seek(static_cast<std::int64_t>(D + 46 + 2), 0);
  // The casts fix how many bytes are overwritten: two for the type of model 0 at D + 48, one for
  // the state of model 1 at D + 80. A wider value would spill into the neighbouring fields.
  a.SaveValue(static_cast<unsigned short>(PixmapType_L08Expanded));
  a.Seek(static_cast<std::int64_t>(D + 46 + 18 + 16), 0);
  a.SaveValue(static_cast<unsigned char>(0));

  ASSERT_EQ(s.load(h.get(), doFlag_Undo), S_OK);
  auto* impl = Design::impl(c.Get());
  const auto& props = impl->state().props;
  EXPECT_EQ(props[0].usPixmapType, PixmapType_L08Expanded);
  EXPECT_EQ(props[1].boLoaded, 0);
  // A model stored as not loaded gives up its line memory, though it was loaded just before the
  // undo.
  EXPECT_FALSE(impl->model(1)->HasLineMemory());
  // The model without a stored entry is not dropped from the list but parked as temporary and
  // deleted.
  EXPECT_EQ(props[2].boTemporary, 1);
  EXPECT_EQ(props[2].boNonDeleted, 0);
  EXPECT_FALSE(impl->model(2)->HasLineMemory());
  // Loading model 1 again must bring back 20 to 27, so its pixels have to outlive the release of
  // its line memory.
  ASSERT_EQ(c->LoadModel(1), S_OK);
  for (unsigned short m = 0; m < 2; ++m)
    for (int x = 0; x < static_cast<int>(kW); ++x)
      EXPECT_EQ(pixel(c.Get(), m, x, x % kH), 20u * m + x) << m << " " << x;
}

}  // namespace
}  // namespace veyra::models::test::package_undo_test
