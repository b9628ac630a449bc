// The package table of a screen in the 3.00 copy.
#include <gtest/gtest.h>

#include "document/designdata/screens/screen_info_form300_p.h"

using namespace veyra::designdata;

namespace {

std::vector<_ModelProperties> models(int count) {
  std::vector<_ModelProperties> m(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) m[std::size_t(i)].usModelPosition = std::uint16_t(i);
  return m;
}

ScreenSetup bare() {
  return ScreenSetup{};  // no design: no output parameter sets
}

}  // namespace

TEST(ScreenInfoForm300, ModelPositionsSkipTheModelsTheOlderProgramDoesNotKnow) {
  CScreenInfo s(bare(), 1, 256, 5);
  std::vector<PackageView> packages(1);
  packages[0].models = models(6);
  packages[0].models[1].boTemporary = 1;
  packages[0].models[3].boTemporary = 1;
  auto keepAll = [](const _ModelProperties&) { return true; };
  EXPECT_EQ(packageTable300(s, packages, keepAll), (std::vector<PackageEntry>{{0, 3}}));

  // Virtual models in package 0 go only when they are pictures or their screen goes.
  packages[0].models[2].boVirtual = 1;
  EXPECT_EQ(packageTable300(s, packages, keepAll), (std::vector<PackageEntry>{{0, 3}}));
  EXPECT_EQ(packageTable300(s, packages, [](const _ModelProperties&) { return false; }),
            (std::vector<PackageEntry>{{0, 2}}));

  // The copy drops ordinary masks as well: they count as removed like the container has it.
  packages[0].models[4].usModelType = ModelType_Mask;
  EXPECT_EQ(packageTable300(s, packages, keepAll), (std::vector<PackageEntry>{{0, 2}}));
  // Only virtual screens stand in; a virtual mask or picture is gone whatever its screen.
  packages[0].models[2].usModelType = ModelType_Picture;
  EXPECT_EQ(packageTable300(s, packages, keepAll), (std::vector<PackageEntry>{{0, 1}}));
}

TEST(ScreenInfoForm300, AScreenWhoseModelTheCopyDropsNamesNoModelInThatPackage) {
  CScreenInfo s(bare(), 1, 256, 2);
  std::vector<PackageView> packages(1);
  packages[0].models = models(3);
  packages[0].models[2].boVirtual = 1;
  EXPECT_EQ(packageTable300(s, packages, [](const _ModelProperties&) { return false; }), std::vector<PackageEntry>{});
  EXPECT_EQ(packageTable300(s, packages, [](const _ModelProperties&) { return true; }),
            (std::vector<PackageEntry>{{0, 2}}));
}

TEST(ScreenInfoForm300, VirtualPackagesAndScreensAreLeftOutAndRenumbered) {
  CScreenInfo s(bare(), 1, 256, 0);
  s.AddScreenToPackage(2, 4);
  s.AddScreenToPackage(3, 1);
  std::vector<PackageView> packages(4);
  packages[1].isVirtual = true;
  packages[2].models = models(5);
  packages[2].models[0].boVirtual = 1;     // virtual outside package 0: gone
  packages[2].models[2].boNonDeleted = 0;  // deleted: gone
  packages[3].screenVirtual = true;
  auto keepAll = [](const _ModelProperties&) { return true; };
  EXPECT_EQ(packageTable300(s, packages, keepAll), (std::vector<PackageEntry>{{0, 0}, {1, 2}}));
}
