// The saved-state read on a real design: after a write inside the edit the block reads as
// the design file holds it, at every zoom and into lines too, while the plain read shows
// the edit.
#include <gtest/gtest.h>

#include <vector>

#include "engines/repeater/repeater_p.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/raw_data.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace repeater_saved_read_test {

namespace {

using veyra::repeater::CRepeater;

// The window is 12 columns by 9 rows with zoom z on both axes. The result is checked with EXPECT
// because a gtest ASSERT returns without a value and can't stand in a function that returns the
// buffer.
std::vector<unsigned char> plainRead(IRepeater* r, unsigned short model, int bytes, int x0, int y0, double z) {
  std::vector<unsigned char> buf(static_cast<std::size_t>(12 * 9 * bytes), 0x5A);
  EXPECT_EQ(r->CopyBlockToBuffer(0, model, x0, y0, buf.data(), 12, 9, 0, 0, 12, 9, z, z, BufferMode_VertLines_OrgLB),
            S_OK)
      << veyra::test::errorText(r).toStdString();
  return buf;
}

// Takes the same window as plainRead, so the two results compare byte for byte. The fill is 0xA5
// here and 0x5A there: a byte that neither read writes then differs instead of passing as equal.
// The last argument, 1, goes with a plain buffer as the target; the read into lines passes 0.
std::vector<unsigned char> savedRead(CRepeater* r, unsigned short model, int bytes, int x0, int y0, double z) {
  std::vector<unsigned char> buf(static_cast<std::size_t>(12 * 9 * bytes), 0xA5);
  EXPECT_EQ(r->ReadSavedBlock(0, model, x0, y0, buf.data(), 12, 9, 0, 0, 12, 9, 0, z, z, BufferMode_VertLines_OrgLB, 1),
            S_OK)
      << veyra::test::errorText(static_cast<IRepeater*>(r)).toStdString();
  return buf;
}

class RepeaterSavedRead : public testing::TestWithParam<_EDropKind> {};

TEST_P(RepeaterSavedRead, AWriteInsideTheEditLeavesTheSavedBlockAsTheFileHoldsIt) {
  const QString dir = veyra::test::freshDir(QStringLiteral("repeater_saved_%1").arg(static_cast<int>(GetParam())));
  veyra::test::DesignSpec spec;
  spec.minimal = true;
  ComPtr<IPattern> design = veyra::test::buildDesign(dir + QStringLiteral("/saved.ziz"), spec);
  ComPtr<IRawData> raw;
  ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(raw->SetDropKind(GetParam()), S_OK);
  ASSERT_EQ(raw->SetDropmm(1.5), S_OK);
  // The save comes after the drop is set and before any ink is written, which fixes the state the
  // saved read must return later.
  ASSERT_EQ(design->SaveFile(QString()), S_OK) << veyra::test::errorText(design.Get()).toStdString();
  ComPtr<IRepeater> r;
  ASSERT_EQ(design->GetRepeater(r.ReleaseAndGetAddressOf()), S_OK);
  // A borrowed pointer to the class behind the interface, needed for ReadSavedBlock. It holds no
  // reference, so it must not be used once r is reset.
  auto* repeater = static_cast<CRepeater*>(r.Get());
  ComPtr<IImageModelContainer> c;
  ASSERT_EQ(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IImageModel> m;
  ASSERT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), 0), S_OK);
  int bytes = 0;
  ASSERT_EQ(m->GetBytesPerPixel(&bytes), S_OK);

  struct At {
    int x0, y0;
    double z;
  };
  const At blocks[] = {{-5, 3, 1}, {40, -2, 1.6}, {7, 30, 0.5}};
  std::vector<std::vector<unsigned char>> before;
  // Taken between the save and the edit, while the design and its file still agree, so the plain
  // read supplies the expected saved pixels.
  for (const At& a : blocks) before.push_back(plainRead(r.Get(), 0, bytes, a.x0, a.y0, a.z));
  // The edit: a block of one value over the tile's edges and the whole tile.
  std::vector<unsigned char> ink(static_cast<std::size_t>(60 * 40 * bytes), 0x33);
  ASSERT_EQ(r->CopyBlockFromBuffer(ink.data(), 60, 40, 0, 0, 0, 0, -8, -4, 60, 40, BufferMode_VertLines_OrgLB, 0), S_OK)
      << veyra::test::errorText(r.Get()).toStdString();
  for (std::size_t i = 0; i < std::size(blocks); ++i) {
    const At& a = blocks[i];
    SCOPED_TRACE(i);
    // The plain read must have changed first; if the write had no effect, the saved comparison
    // after it would prove nothing.
    EXPECT_NE(plainRead(r.Get(), 0, bytes, a.x0, a.y0, a.z), before[i]);
    EXPECT_EQ(savedRead(repeater, 0, bytes, a.x0, a.y0, a.z), before[i]);
  }
  // Into lines, and a target flag that names neither.
  std::vector<ComPtr<ILineData>> lines;
  std::vector<ILineData*> rawLines;
  ComPtr<IImageModel> probe;
  for (int k = 0; k < 12; ++k) {
    ILineData* l = nullptr;
    ASSERT_EQ(m->ReadSavedLines(0, 1, &l), S_OK);
    // Attach takes over the reference without adding one. rawLines merely borrows the pointers, so
    // lines has to stay filled until the read and the checks are done.
    lines.emplace_back().Attach(l);
    rawLines.push_back(l);
  }
  // Start (-5, 3) at zoom 1 is blocks[0] again, so before[0] holds the expected pixels.
  ASSERT_EQ(repeater->ReadSavedBlock(0, 0, -5, 3, rawLines.data(), 12, 9, 0, 0, 12, 9, 0, 1, 1,
                                     BufferMode_VertLines_OrgLB, 0),
            S_OK);
  for (int k = 0; k < 12; ++k)
    for (unsigned y = 0; y < 9; ++y) {
      unsigned v = 0;
      lines[static_cast<std::size_t>(k)]->GetPixel(y, &v);
      unsigned want = 0;
      std::memcpy(&want, before[0].data() + (static_cast<std::size_t>(k) * 9 + y) * bytes,
                  static_cast<std::size_t>(bytes));
      ASSERT_EQ(v, want) << "line " << k << " row " << y;
    }
  std::vector<unsigned char> buf(12 * 9 * 4, 0);
  EXPECT_EQ(
      repeater->ReadSavedBlock(0, 0, 0, 0, buf.data(), 12, 9, 0, 0, 12, 9, 0, 1, 1, BufferMode_VertLines_OrgLB, 2),
      E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(r.Get()), 6);
  lines.clear();
  rawLines.clear();
  m.Reset();
  c.Reset();
  r.Reset();
  design->Destroy();
}

INSTANTIATE_TEST_SUITE_P(EveryDropKind, RepeaterSavedRead,
                         testing::Values(DropKind_Side, DropKind_Head, DropKind_None));

}  // namespace

}  // namespace repeater_saved_read_test
