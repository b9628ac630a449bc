// What the header asks its design, answered by the design utilities on a full design: the
// checked names of packages and the halftone modes the memory budget weighs.
#include "document/models/container_header_p.h"
#include "real_design_fixture.h"

namespace veyra::models::test {
namespace design_answers_test {
namespace {

TEST_F(RealDesign, APackageNamedLikeAnotherIsNumbered) {
  const ComPtr<IImageModelContainerHeader> h = header();
  ASSERT_EQ(packageName(0), QStringLiteral("1"));
  struct Case {
    const char* given;
    const char* named;
  };
  const Case cases[] = {{"1", "2"}, {"01", "2"}, {" Mo:tif ", "Motif 2"}, {"1 Motif", "1 Motif"}};
  for (const Case& c : cases) {
    ASSERT_EQ(h->SetPackageName(1, QString::fromUtf8(c.given)), S_OK);
    EXPECT_EQ(packageName(1), QString::fromUtf8(c.named)) << c.given;
  }
  ASSERT_EQ(h->AddImageModelContainer(QStringLiteral("1 Motif"), QString(), 0, 0, 0, 0, 0, 0, CompressMode_Compressed),
            S_OK);
  EXPECT_EQ(packageName(2), QStringLiteral("2"));
}

// The budget of a compressed two-level screen grows with the design's width, not with its
// pixels: on a wide, low design it asks for megabytes where 256 shades ask for a fraction.
TEST_F(RealDesign, ATwoLevelScreenIsBudgetedAsTwoLevel) {
  veyra::test::DesignSpec wide;
  wide.width = 24000;
  wide.height = 8;
  wide.minimal = true;
  build(wide);
  const unsigned short screen = addScreen(HalftoneMode_2);
  auto* h = static_cast<CImageModelContainerHeader*>(header().Get());
  auto demand = [&] {
    unsigned int lines = 0;
    h->RecalcMemCacheSize(&lines, PixmapType_None, -1);
    return h->budget().maxDemand;
  };
  const unsigned int twoLevel = demand();
  ASSERT_EQ(screens()->SetNrOfShades(screen, HalftoneMode_256), S_OK);
  const unsigned int shades = demand();
  EXPECT_GE(twoLevel, shades + 2) << "two-level " << twoLevel << ", 256 shades " << shades;
}

}  // namespace
}  // namespace design_answers_test
}  // namespace veyra::models::test
