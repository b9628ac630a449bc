// The models of a package: adding, counting, removing, and the cache they share.
#include <gtest/gtest.h>

#include <tuple>

#include "document/models/error_numbers.h"
#include "model_fixture.h"
#include "platform/memory.h"

namespace veyra::models::test::container_test {
namespace {

// Gives the number of the error the container last recorded. The calls under test return only
// E_FAIL, so each test asks here straight after the failing call, before another call can record
// something else.
int lastError(IImageModelContainer* c) {
  ComPtr<IQVError> e;
  c->QueryInterface(iid_of<IQVError>(), reinterpret_cast<void**>(e.ReleaseAndGetAddressOf()));
  int n = 0;
  e->GetError(&n);
  return n;
}

TEST(ImageModelContainer, CacheSizingFollowsTheLinesAskedFor) {
  Design d(1000, 4);
  auto c = d.container(1000);
  auto& s = Design::impl(c.get())->state();
  // The rows run in order on one container, so each expected change depends on the row before: the
  // second asks for 100 lines again and must report no change. 100 lines give 64 blocks of 1, 640
  // give 64 of 10, 10 give 10 of 1, and 2000 end as one block of 1000, the design's width.
  const struct {
    unsigned lines;
    char first;
    char changed;
    unsigned blocks, perBlock;
  } cases[] = {{100, 1, 1, 64, 1}, {100, 1, 0, 64, 1}, {2000, 0, 1, 1, 1000}, {10, 1, 1, 10, 1}, {640, 1, 1, 64, 10}};
  for (const auto& k : cases) {
    EXPECT_EQ(c->CheckAndSetCacheSize(k.lines, k.first), k.changed) << k.lines;
    EXPECT_EQ(s.blocks, k.blocks) << k.lines;
    EXPECT_EQ(s.linesPerBlock, k.perBlock) << k.lines;
    // The cache can hold fewer lines than asked for: a request for 100 ends with 64 * 1 = 64.
    EXPECT_EQ(s.cachedLines, k.blocks * k.perBlock);
  }
}

TEST(ImageModelContainer, AModelTypeThePixelTypeRefusesLeavesTheContainerUnchanged) {
  Design d(10, 4);
  auto c = d.container(10);
  unsigned short i = 0;
  EXPECT_EQ(c->AddModel(PixmapType_L12Compressed, ModelType_Mask, 0, &i, 0), E_FAIL);
  EXPECT_EQ(lastError(c.get()), err::ModelTypeMismatch);
  EXPECT_EQ(c->AddModel(PixmapType_None, ModelType_Screen, 0, &i, 0), E_FAIL);
  EXPECT_EQ(lastError(c.get()), err::PixelTypeNotValid);
  // Starts at 9 so that the zero below has to come from the call.
  unsigned short n = 9;
  c->GetNrOfModels(&n);
  EXPECT_EQ(n, 0);
  c->GetNrOfMasks(&n, 1);
  EXPECT_EQ(n, 0);
}

TEST(ImageModelContainer, CountersTellTemporaryModelsApart) {
  Design d(10, 4);
  auto c = d.container(10);
  unsigned short i = 0;
  c->AddModel(PixmapType_L08Compressed, ModelType_Screen, 0, &i, 0);
  c->AddModel(PixmapType_L08Compressed, ModelType_AlphaMask, 0, &i, 0);
  c->AddModel(PixmapType_L08Compressed, ModelType_QuickMask, 0, &i, 0);
  // Takes index 3, behind the three lasting models at 0 to 2.
  c->AddTemporaryModel(PixmapType_L08Compressed, ModelType_Screen, &i);
  unsigned short n = 0;
  // For screens the flag 1 counts the temporary one as well, 2 against 1; for masks below, it adds
  // the alpha mask.
  c->GetNrOfScreens(&n, 1);
  EXPECT_EQ(n, 2);
  c->GetNrOfScreens(&n, 0);
  EXPECT_EQ(n, 1);
  c->GetNrOfMasks(&n, 0);
  EXPECT_EQ(n, 1);  // the quick mask, not the alpha mask
  c->GetNrOfMasks(&n, 1);
  EXPECT_EQ(n, 2);
  // Index 0 exists but is a lasting model, so this call refuses it as out of range.
  EXPECT_EQ(c->RemoveTemporaryModel(0), E_FAIL);
  EXPECT_EQ(lastError(c.get()), err::ModelOutOfRange);
  EXPECT_EQ(c->RemoveTemporaryModel(3), S_OK);
  c->GetNrOfModels(&n);
  EXPECT_EQ(n, 3);
}

TEST(ImageModelContainer, APackageHoldsOnePictureAndCanLoseIt) {
  Design d(10, 4);
  auto c = d.container(10);
  unsigned short i = 0;
  c->AddModel(PixmapType_L08Compressed, ModelType_Screen, 0, &i, 0);
  ASSERT_EQ(c->AddPicture(0xFFFFFF, CompressMode_Compressed, 0), S_OK);
  EXPECT_EQ(c->AddPicture(0xFFFFFF, CompressMode_Compressed, 0), E_FAIL);
  EXPECT_EQ(lastError(c.get()), err::PictureExists);
  short at = -1;
  c->GetPicturePosition(&at);
  // The picture went in behind the one screen, at index 1.
  EXPECT_EQ(at, 1);
  EXPECT_EQ(c->RemovePicture(), S_OK);
  c->GetPicturePosition(&at);
  // The variable still held 1, so the call itself must write -1 for a package without a picture.
  EXPECT_EQ(at, -1);
  QString name;
  EXPECT_EQ(c->GetPictureName(&name), E_FAIL);
  EXPECT_EQ(lastError(c.get()), err::NoPicture);
}

TEST(ImageModelContainer, FillCopyAndHistogramWalkEveryLine) {
  Design d(30, 10);
  // Five cached lines for 30 in the design, so walking a model has to go beyond what the cache
  // holds at once.
  auto c = d.container(5);
  unsigned short a = 0, b = 0;
  c->AddModel(PixmapType_L08Compressed, ModelType_Screen, 0, &a, 0);
  c->AddModel(PixmapType_L08Expanded, ModelType_Screen, 0, &b, 0);
  ASSERT_EQ(c->FillModel(a, 200, 1), S_OK);
  // Copies compressed lines into an expanded model, so b gets its 200s only from a.
  ASSERT_EQ(c->CopyModel(a, b, 0), S_OK);
  std::uint64_t* counters = nullptr;
  unsigned size = 0;
  // Expanded and compressed lines, 8 and 12 bits, each counted by its own analyzer.
  unsigned short twelve = 0;
  c->AddModel(PixmapType_L12Compressed, ModelType_Screen, 0, &twelve, 0);
  ASSERT_EQ(c->FillModel(twelve, 4000, 1), S_OK);
  for (auto [model, bins, value] :
       {std::tuple{b, 256u, 200u}, std::tuple{a, 256u, 200u}, std::tuple{twelve, 4096u, 4000u}}) {
    ASSERT_EQ(c->GetHistogram(model, &counters, &size), S_OK);
    ASSERT_EQ(size, bins);
    // 30 lines of 10 pixels make 300, all in the one filled value; an unfilled line would show up
    // in bin 0.
    EXPECT_EQ(counters[value], 300u);
    EXPECT_EQ(counters[0], 0u);
    // Each histogram call hands over a new array that the caller must free, so it is released
    // before the next turn overwrites the pointer.
    CoTaskMemFree(counters);
  }
}

TEST(ImageModelContainer, RemovingTheOnlyModelIsRefused) {
  Design d(10, 4);
  auto c = d.container(10);
  unsigned short i = 0;
  c->AddModel(PixmapType_L08Compressed, ModelType_Screen, 0, &i, 0);
  EXPECT_EQ(c->RemoveModel(0), E_FAIL);
  EXPECT_EQ(lastError(c.get()), err::ModelNotRemovable);
}

TEST(ImageModelContainer, AVirtualModelRefusesItsLinesInsteadOfWaitingForever) {
  Design d(10, 4);
  auto c = d.container(10);
  unsigned short i = 0;
  // The last argument, 1, makes the model virtual. Adding it succeeds; only access to its lines is
  // refused.
  ASSERT_EQ(c->AddModel(PixmapType_L08Compressed, ModelType_Screen, 0, &i, 1), S_OK);
  ComPtr<IImageModel> m;
  ASSERT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), i), S_OK);
  ILineData* line = nullptr;
  EXPECT_EQ(m->ReadLines(0, 1, &line), E_FAIL);
  // A failed read hands out no line, so there is nothing to release.
  EXPECT_EQ(line, nullptr);
  // Filling walks the lines too: it fails the same way.
  EXPECT_EQ(c->FillModel(i, 7, 0), E_FAIL);
}

}  // namespace
}  // namespace veyra::models::test::container_test
