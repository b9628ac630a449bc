// The overlay calculator: one ink on white gives its calculator's colour at every density,
// densities of 0 add nothing, an opaque ink hides the layers below, and the slots, layers
// and rectangles it cannot simulate are refused.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engines/screening/tests/simulation_fixture.h"
#include "funclib/colour_conversion/packed_pixels.h"

using namespace veyra::screening::test;

namespace {

class Overprint : public Simulation {
 protected:
  // The base SetUp must come first, as ink() and overlay() draw on what it prepares. The slots
  // given here, 0 for paper, 1 for cyan and 2 for yellow, are the numbers that the tests' layer
  // lists refer to.
  void SetUp() override {
    Simulation::SetUp();
    // This is the reference white itself, so each normalised reflection is 1 and the energy (1 -
    // 1)^2 / 2 is 0: the paper adds nothing to the inks above it.
    paper = ink(94.811f, 100, 107.304f);
    cyan = ink(15, 22, 55);
    yellow = ink(70, 78, 9);
    o = overlay();
    ASSERT_EQ(o->setHalftoneCalculator(0, paper), S_OK);
    ASSERT_EQ(o->setHalftoneCalculator(1, cyan), S_OK);
    ASSERT_EQ(o->setHalftoneCalculator(2, yellow), S_OK);
  }
  // Takes one density per prepared layer, in the order of the prepareLayers list, not in the order
  // of the slots.
  std::array<unsigned short, 3> xyz(std::vector<int> densities) {
    std::array<unsigned short, 3> out{};
    EXPECT_EQ(o->overlithDensityToXYZ(densities.data(), static_cast<int>(densities.size()), out.data()), S_OK);
    return out;
  }
  // One pixel of the given buffers through overlithL08ToLab.
  unsigned int labPixel(std::vector<unsigned char*> buffers) {
    unsigned int out = 0;
    EXPECT_EQ(o->overlithL08ToLab(buffers.data(), static_cast<int>(buffers.size()), 1, 1, 0, 0, &out, 1, 1, 0, 0, 255,
                                  1, 1, nullptr, -100),
              S_OK);
    return out;
  }

  ICOMHalftone *paper = nullptr, *cyan = nullptr, *yellow = nullptr;
  ICOMOverlay* o = nullptr;
};

TEST_F(Overprint, OneInkOnWhiteGivesItsCalculatorsColourAtEveryDensity) {
  const int layers[] = {1};
  ASSERT_EQ(o->prepareLayers(1, layers), S_OK);
  for (int d = 0; d < 256; ++d) {
    const auto got = labOf16(xyz({d}).data());
    const auto want = labOf(cyan, d);
    EXPECT_LT(DeltaE(got.data(), want.data()), 0.5) << "density " << d;
    unsigned char density = static_cast<unsigned char>(d);
    const unsigned int packed = labPixel({&density});
    const auto w = veyra::colour_conversion::encodeLab8(want[0], want[1], want[2]);
    // The packed pixel carries L in bits 16 to 23, a in bits 8 to 15 and b in the lowest eight.
    // One step of difference is allowed for the rounding to 8 bits.
    EXPECT_NEAR(int((packed >> 16) & 0xFF), w.L, 1) << "density " << d;
    EXPECT_NEAR(int((packed >> 8) & 0xFF), w.a, 1) << "density " << d;
    EXPECT_NEAR(int(packed & 0xFF), w.b, 1) << "density " << d;
  }
}

TEST_F(Overprint, ADensityOfZeroAddsNothing) {
  const int layers[] = {1, 2};
  ASSERT_EQ(o->prepareLayers(2, layers), S_OK);
  for (int d : {0, 60, 255}) {
    const auto alone = labOf16(xyz({d, 0}).data());
    const auto want = labOf(cyan, d);
    EXPECT_LT(DeltaE(alone.data(), want.data()), 0.5) << d;
  }
  // Two inks darken each other.
  EXPECT_LT(xyz({200, 200})[1], std::min(xyz({200, 0})[1], xyz({0, 200})[1]));
}

TEST_F(Overprint, AnOpaqueInkHidesTheLayersBelowIt) {
  ASSERT_EQ(yellow->setProperty(BCP_Opaque), S_OK);
  const int layers[] = {1, 2};
  ASSERT_EQ(o->prepareLayers(2, layers), S_OK);
  // Later entries of the layer list lie on top, so with {1, 2} yellow covers cyan. The buffers
  // hold the addresses of these variables; assigning to them is enough to change the next
  // simulated pixel.
  unsigned char cyanDensity = 0, yellowDensity = 40;
  const unsigned int onPaper = labPixel({&cyanDensity, &yellowDensity});
  for (unsigned char c : {1, 128, 255}) {
    cyanDensity = c;
    EXPECT_EQ(labPixel({&cyanDensity, &yellowDensity}), onPaper) << int(c);
  }
  // The opaque ink shows its full tone at any density, and a missing buffer is density 254.
  const auto full = labOf(yellow, 255);
  const unsigned int got = labPixel({&cyanDensity, nullptr});
  EXPECT_NEAR(int((got >> 16) & 0xFF), veyra::colour_conversion::encodeLab8(full[0], full[1], full[2]).L, 1);
  // Layers above it still add.
  const int above[] = {2, 1};
  // The order is reversed, and the buffers below follow it: yellow is now the lower layer and cyan
  // at 200 prints over it, so the pixel must differ from the covered one.
  ASSERT_EQ(o->prepareLayers(2, above), S_OK);
  yellowDensity = 40;
  cyanDensity = 200;
  EXPECT_NE(labPixel({&yellowDensity, &cyanDensity}), onPaper);
}

TEST_F(Overprint, RefusesSlotsLayersAndRectanglesItCannotSimulate) {
  // One slot number out of range fails the whole list, although slot 1 before it is valid.
  const int past[] = {1, 66};
  EXPECT_EQ(o->prepareLayers(2, past), E_FAIL);
  EXPECT_EQ(lastErrorOf(o), 23);
  const int empty[] = {5};
  // prepareLayers accepts a slot that has no calculator. The failure comes only when densities are
  // simulated, so success here does not promise a usable overlay.
  ASSERT_EQ(o->prepareLayers(1, empty), S_OK);
  std::array<unsigned short, 3> out{};
  const int d[] = {10};
  EXPECT_EQ(o->overlithDensityToXYZ(d, 1, out.data()), E_FAIL) << "an empty slot";
  EXPECT_EQ(lastErrorOf(o), 23);
  // A calculator of 255 levels has no full tone to read.
  const int short_[] = {2};
  ASSERT_EQ(o->prepareLayers(1, short_), S_OK);
  // Any size but 256 leaves 255 levels, numbered 0 to 254. setSize also clears the tables, so
  // setXYZ fills them again; what remains wrong is just the absent level 255.
  ASSERT_EQ(yellow->setSize(4096), S_OK);
  const float xyz[3] = {70, 78, 9};
  ASSERT_EQ(yellow->setXYZ(xyz), S_OK);
  EXPECT_EQ(o->overlithDensityToXYZ(d, 1, out.data()), E_FAIL);
  EXPECT_EQ(lastErrorOf(o), 23);
  // Starts beyond either buffer.
  const int good[] = {1};
  ASSERT_EQ(o->prepareLayers(1, good), S_OK);
  unsigned char density = 9;
  unsigned char* buffers[] = {&density};
  unsigned int pixel = 0;
  // The source is one pixel wide and the start is 2. The next call has a valid source start, but
  // starts at 5 in an output that is one pixel high.
  EXPECT_EQ(o->overlithL08ToTRC(buffers, 1, 1, 1, 2, 0, &pixel, 1, 1, 0, 0, 255, 1, 1, nullptr, -100), E_FAIL);
  EXPECT_EQ(lastErrorOf(o), 23);
  EXPECT_EQ(o->overlithL08ToTRC(buffers, 1, 1, 1, 0, 0, &pixel, 1, 1, 0, 5, 255, 1, 1, nullptr, -100), E_FAIL);
  EXPECT_EQ(o->setHalftoneCalculator(66, cyan), E_FAIL);
}

TEST_F(Overprint, ACalculatorsNewColourReachesTheOverlayAndADestroyedOneLeavesIt) {
  const int layers[] = {1};
  ASSERT_EQ(o->prepareLayers(1, layers), S_OK);
  const auto before = xyz({255});
  const float magenta[3] = {35, 18, 30};
  // prepareLayers is not called again after this: the overlay has to learn of the new colour from
  // the calculator's notification.
  ASSERT_EQ(cyan->setXYZ(magenta), S_OK);
  const auto now = labOf16(xyz({255}).data());
  const auto want = labOf(cyan, 255);
  EXPECT_NE(xyz({255}), before);
  EXPECT_LT(DeltaE(now.data(), want.data()), 0.5);
  // The simulation tells the overlay that the calculator goes.
  ASSERT_EQ(simulation->destroyHalftone(cyan), S_OK);
  std::array<unsigned short, 3> out{};
  const int d[] = {255};
  EXPECT_EQ(o->overlithDensityToXYZ(d, 1, out.data()), E_FAIL) << "its slot is empty";
}

TEST_F(Overprint, ColourChangesOnAnotherThreadNeitherBreakASimulationNorGetLost) {
  const int layers[] = {1, 2};
  ASSERT_EQ(o->prepareLayers(2, layers), S_OK);
  std::atomic<bool> done{false};
  std::thread painter([&] {
    for (int i = 0; i < 300; ++i) {
      // X cycles through 10 to 59 while Y and Z stay put, so successive changes give different
      // colours and a lost last one can be told from the others.
      const float xyz[3] = {10.0f + i % 50, 20, 30};
      cyan->setXYZ(xyz);
    }
    done = true;
  });
  std::vector<unsigned char> a(64 * 64, 120), b(64 * 64, 60);
  unsigned char* buffers[] = {a.data(), b.data()};
  std::vector<unsigned int> out(64 * 64);
  while (!done)
    ASSERT_EQ(o->overlithL08ToTRC(buffers, 2, 64, 64, 0, 0, out.data(), 64, 64, 0, 0, 255, 64, 64, nullptr, -100),
              S_OK);
  // The thread must have ended before the final colour is compared, or a later setXYZ could still
  // alter cyan between the reads.
  painter.join();
  // The last loop index is 299 and 299 % 50 = 49, so X ends at 59. A fresh ink of that colour
  // gives the values that cyan must have reached.
  const float last[3] = {10.0f + 299 % 50, 20, 30};
  ICOMHalftone* same = ink(last[0], last[1], last[2]);
  EXPECT_EQ(cyan->getEnergy(255, 0), same->getEnergy(255, 0));
  const auto got = labOf16(xyz({255, 0}).data());
  const auto want = labOf(same, 255);
  EXPECT_LT(DeltaE(got.data(), want.data()), 0.5) << "the last change was taken";
}

TEST_F(Overprint, AClonePrintsWithTheSameCalculators) {
  ICOMOverlay* clone = nullptr;
  ASSERT_EQ(o->CloneButUseSameHTCalculator(&clone), S_OK);
  const int d[] = {128};
  std::array<unsigned short, 3> mine{}, theirs{};
  ASSERT_EQ(o->overlithDensityToXYZ(d, 1, mine.data()), S_OK);
  ASSERT_EQ(clone->overlithDensityToXYZ(d, 1, theirs.data()), S_OK);
  EXPECT_EQ(mine, theirs);
  // The clone is a raw pointer that no fixture member holds, so the test ends it itself: Destroy
  // first, then Release, after which the pointer must not be used.
  clone->Destroy();
  clone->Release();
}

}  // namespace
