// The thumbnail a save stores is a true picture of the design: with the real pipeline, its
// blend stage and the design document's vector stage, the overview of a saved test design
// equals what a fresh block renderer draws of the design at the same fit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/overview.h"
#include "framework/interfaces/pattern.h"
#include "funclib/design_utils/model_positions.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "testsupport/overview_render.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace overview_design_test {

namespace {

constexpr unsigned int kEdge = 150;
constexpr unsigned int kFace = 0x00F0F0F0;

std::vector<unsigned int> storedOverview(const QString& path, char* valid) {
  ComPtr<IPattern> d;
  EXPECT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(d->SetName(path), S_OK);
  EXPECT_EQ(d->FastOpenFile(), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  ComPtr<IOverview> o;
  EXPECT_EQ(d->GetOverview(o.ReleaseAndGetAddressOf()), S_OK);
  std::vector<unsigned int> v;
  if (!o) return v;
  o->IsValid(valid);
  unsigned int n = 0, *p = nullptr;
  EXPECT_EQ(o->GetOverviewTRC(&n, &p), S_OK);
  v.assign(p, p + n);
  CoTaskMemFree(p);
  d->Destroy();
  return v;
}

TEST(SavedOverview, EqualsAFreshBlockRenderOfTheDesign) {
  const QString dir = veyra::test::freshDir(QStringLiteral("overview"));
  struct Case {
    unsigned int width, height;
  };
  for (const Case c : {Case{48, 32}, Case{37, 91}}) {
    SCOPED_TRACE(c.width);
    const QString path = dir + QStringLiteral("/D%1.ziz").arg(c.width);
    veyra::test::DesignSpec spec;
    spec.width = c.width;
    spec.height = c.height;
    ComPtr<IPattern> d = veyra::test::buildDesign(path, spec);
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    char valid = 0;
    const std::vector<unsigned int> stored = storedOverview(path, &valid);
    EXPECT_EQ(valid, 1);
    ASSERT_EQ(stored.size(), std::size_t{kEdge} * kEdge);
    // The square as a fresh block renderer draws the design's screens into its top-left corner.
    const veyra::test::OverviewSquare fresh = veyra::test::renderOverviewSquare(d.Get(), kEdge, kFace);
    EXPECT_TRUE(stored == fresh.pixels);
    // The screens are drawn, not the ground alone (a design made through the API shows its
    // background and pictures only in its views).
    EXPECT_GT(veyra::test::designColours(fresh, kEdge), 8u);
    // Rendered: the design's corner is not the background the overview starts from, and the
    // square beyond a flat design keeps it.
    EXPECT_NE(stored[0], kFace);
    if (c.width > c.height) {
      EXPECT_EQ(stored.back(), kFace);
    }
    EXPECT_EQ(d->CloseFile(0), S_OK);
    d->Destroy();
  }
}

}  // namespace

}  // namespace overview_design_test
