// Block copies of a real design whose columns are taller than 16384 rows, written in bands of
// columns as a caller with a buffer smaller than the design does: every pixel lands at its own
// place and reads back from the model and through the repeater.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/repeater.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace {

// A value per pixel that differs between neighbouring rows and between columns, and that
// repeats only every 251 rows: a misplaced run shows.
unsigned char inkAt(std::size_t x, std::size_t y) { return static_cast<unsigned char>((y % 251) + 3 * x + 1); }

struct Tall {
  unsigned width, height;
  unsigned band;  // columns per call
  _EDropKind kind;
  _EBufferMode mode;
};

class RepeaterTallColumns : public testing::TestWithParam<Tall> {};

TEST_P(RepeaterTallColumns, AWholeTileWrittenFromABufferIsStoredPixelForPixel) {
  const Tall t = GetParam();
  const QString dir = veyra::test::freshDir(QStringLiteral("repeater_tall_%1_%2").arg(int(t.kind)).arg(int(t.mode)));
  veyra::test::DesignSpec spec;
  spec.minimal = true;
  spec.width = t.width;
  spec.height = t.height;
  ComPtr<IPattern> design = veyra::test::buildDesign(dir + QStringLiteral("/tall.ziz"), spec);
  ComPtr<IRawData> raw;
  ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(raw->SetDropKind(t.kind), S_OK);
  ComPtr<IRepeater> r;
  ASSERT_EQ(design->GetRepeater(r.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IImageModelContainer> c;
  ASSERT_EQ(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IImageModel> m;
  ASSERT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), 0), S_OK);
  int bytes = 0;
  ASSERT_EQ(m->GetBytesPerPixel(&bytes), S_OK);
  ASSERT_EQ(bytes, 1);

  const std::size_t W = t.width, H = t.height;
  const bool vertical = t.mode == BufferMode_VertLines_OrgLB || t.mode == BufferMode_VertLines_OrgLT;
  const bool fromTop = t.mode == BufferMode_VertLines_OrgLT || t.mode == BufferMode_HorizLines_OrgLT;
  std::vector<unsigned char> buffer(W * H);
  for (std::size_t x = 0; x < W; ++x)
    for (std::size_t y = 0; y < H; ++y) {
      const std::size_t row = fromTop ? H - 1 - y : y;
      buffer[vertical ? x * H + row : row * W + x] = inkAt(x, y);
    }
  if (vertical) {
    // Each band is a buffer of its own: its columns from the band's first one on.
    for (std::size_t x = 0; x < W; x += t.band) {
      const int w = int(std::min<std::size_t>(t.band, W - x));
      ASSERT_EQ(r->CopyBlockFromBuffer(buffer.data() + x * H, w, int(H), 0, 0, 0, 0, int(x), 0, w, int(H), t.mode, 0),
                S_OK)
          << veyra::test::errorText(r.Get()).toStdString();
    }
  } else {
    // Rows side by side: a band is the buffer's columns from bufStartX on.
    for (std::size_t x = 0; x < W; x += t.band) {
      const int w = int(std::min<std::size_t>(t.band, W - x));
      ASSERT_EQ(r->CopyBlockFromBuffer(buffer.data(), int(W), int(H), int(x), 0, 0, 0, int(x), 0, w, int(H), t.mode, 0),
                S_OK)
          << veyra::test::errorText(r.Get()).toStdString();
    }
  }

  for (unsigned x = 0; x < W; ++x) {
    ILineData* line = nullptr;
    ASSERT_EQ(m->ReadLines(int(x), 1, &line), S_OK);
    ASSERT_EQ(line->Uncompress(), S_OK);
    void* pixels = nullptr;
    ASSERT_EQ(line->GetLine(&pixels), S_OK);
    const auto* p = static_cast<const unsigned char*>(pixels);
    std::size_t wrong = 0, first = H;
    for (std::size_t y = 0; y < H; ++y)
      if (p[y] != inkAt(x, y) && wrong++ == 0) first = y;
    line->Release();
    m->DiscardLines(int(x), 1);
    EXPECT_EQ(wrong, 0u) << "column " << x << ", first wrong row " << first;
  }
  // And back through the repeater into a buffer of the same layout.
  std::vector<unsigned char> back(W * H, 0);
  ASSERT_EQ(r->CopyBlockToBuffer(0, 0, 0, 0, back.data(), int(W), int(H), 0, 0, int(W), int(H), 1, 1, t.mode), S_OK)
      << veyra::test::errorText(r.Get()).toStdString();
  EXPECT_TRUE(back == buffer);
  m.Reset();
  c.Reset();
  r.Reset();
  design->Destroy();
}

INSTANTIATE_TEST_SUITE_P(ColumnsPast16384Rows, RepeaterTallColumns,
                         testing::Values(Tall{5, 20000, 2, DropKind_None, BufferMode_VertLines_OrgLB},
                                         Tall{5, 20000, 2, DropKind_Side, BufferMode_VertLines_OrgLB},
                                         Tall{5, 20000, 5, DropKind_Head, BufferMode_VertLines_OrgLB},
                                         Tall{3, 40000, 1, DropKind_None, BufferMode_VertLines_OrgLT},
                                         Tall{5, 20000, 3, DropKind_Side, BufferMode_HorizLines_OrgLB}));

}  // namespace
