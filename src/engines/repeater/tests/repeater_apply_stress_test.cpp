// Strokes on a real design while tile threads read it, as a view renders, and this thread
// changes the drop and its kind: nothing waits for ever, no stroke fails, and no read shows
// part of one apply. Every apply paints the whole tile with one value, so a read that came
// between two applies shows one value in every pixel whatever the drop was.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/repeater.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"
#include "testsupport/watchdog.h"

namespace repeater_apply_stress_test {

namespace {

// The first 8-bit model of package 0.
int eightBitModel(IPattern* design) {
  ComPtr<IImageModelContainer> c;
  // -1 stands for no usable model; the test asserts on it before painting.
  if (FAILED(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()))) return -1;
  unsigned short models = 0;
  c->GetNrOfModels(&models);
  for (unsigned short i = 0; i < models; ++i) {
    ComPtr<IImageModel> m;
    _EPixmapType type = PixmapType_None;
    char isVirtual = 0;
    // A model that fails either call is passed over, not taken as the end of the search.
    if (FAILED(c->GetImageModel(m.ReleaseAndGetAddressOf(), i)) || FAILED(m->GetPixmapType(&type))) continue;
    m->GetVirtualProperty(&isVirtual);
    // Either storage will do, since both are read into buffers of one byte per pixel.
    if ((type == PixmapType_L08Compressed || type == PixmapType_L08Expanded) && !isVirtual) return i;
  }
  return -1;
}

// Strokes paint 20 .. 220; without a drop, pixels outside the tile read as 255.
bool twoValues(const std::vector<unsigned char>& buf) {
  // -1 lies outside the byte range, so the first painted pixel sets the value and the others are
  // compared with it.
  int seen = -1;
  for (unsigned char v : buf) {
    if (v == 255) continue;
    if (seen >= 0 && v != seen) return true;
    seen = v;
  }
  return false;
}

TEST(RepeaterApplyStress, StrokesBesideTileReadsAndDropChangesNeverShowHalfAnApply) {
  const QString dir = veyra::test::freshDir(QStringLiteral("repeater_apply_stress"));
  veyra::test::DesignSpec spec;
  spec.minimal = true;
  ComPtr<IPattern> design = veyra::test::buildDesign(dir + QStringLiteral("/strokes.ziz"), spec);
  ComPtr<IRawData> raw;
  ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(raw->SetDropKind(DropKind_Side), S_OK);
  ASSERT_EQ(raw->SetDropmm(3.25), S_OK);
  ComPtr<IRepeater> r;
  ASSERT_EQ(design->GetRepeater(r.ReleaseAndGetAddressOf()), S_OK);
  const int model = eightBitModel(design.Get());
  ASSERT_GE(model, 0);
  const int W = static_cast<int>(spec.width), H = static_cast<int>(spec.height);
  // Nonzero everywhere and exactly one tile large, so the flat mode writes the value to each tile
  // pixel once.
  std::vector<unsigned char> brush(std::size_t(W * H), 255);
  const auto paintTile = [&](unsigned value, _EBufferApplyIteration it) {
    _BufferApplyPara para;
    para.value = value;
    return r->ApplyBlockFromBuffer(brush.data(), W, H, 0, 0, 0, static_cast<unsigned>(model), 0, 0, W, H,
                                   BufferMode_VertLines_OrgLB, BufferApplyMode_BlendDensityFlat, &para, it);
  };
  // Has to come before the threads start: a read of the design's own pixels could show several
  // values and count as torn.
  ASSERT_EQ(paintTile(20, BufferApplyIteration_Single), S_OK) << veyra::test::errorText(r.Get()).toStdString();

  // Declared before the threads and their joiner, so it is destroyed after them and also covers a
  // join that hangs.
  const veyra::test::Watchdog watchdog(std::chrono::seconds(120), "repeater apply stress");
  std::atomic<bool> stop{false};
  std::atomic<int> applies{0}, failedApplies{0}, reads{0}, failedReads{0}, torn{0};
  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    const _EBufferApplyIteration stroke[] = {BufferApplyIteration_First, BufferApplyIteration_Middle,
                                             BufferApplyIteration_Middle, BufferApplyIteration_Last};
    for (unsigned n = 0; !stop.load(); ++n) {
      // Neighbouring applies always differ in value, even at the wrap from 220 back to 21, so a
      // read across two of them can be told apart.
      if (FAILED(paintTile(21 + n % 200, stroke[n % 4]))) ++failedApplies;
      ++applies;
    }
  });
  for (int t = 0; t < 3; ++t)
    threads.emplace_back([&, t] {
      std::vector<unsigned char> buf(37 * 29);
      const double zooms[] = {0.5, 1, 1.6, 2};
      // The three threads start at 0, 1 and 2 and step by 3, so no two read the same n, while each
      // still goes through all zooms and buffer modes.
      for (int n = t; !stop.load(); n += 3) {
        const HRESULT hr =
            r->CopyBlockToBuffer(0, static_cast<unsigned>(model), n * 7 - 200, 150 - n * 3, buf.data(), 37, 29, 0, 0,
                                 37, 29, zooms[n % 4], zooms[(n / 4) % 4], static_cast<_EBufferMode>(n % 4));
        ++reads;
        // The buffer of a failed read is not examined, as it may hold pixels of an earlier one.
        if (FAILED(hr))
          ++failedReads;
        else if (twoValues(buf))
          ++torn;
      }
    });
  // A failed ASSERT returns from the test early, and destroying a thread that is still joinable
  // would end the process. This guard stops and joins them on that path too.
  struct Joined {
    std::atomic<bool>& stop;
    std::vector<std::thread>& threads;
    ~Joined() {
      stop = true;
      for (auto& t : threads)
        if (t.joinable()) t.join();
    }
  } joined{stop, threads};

  const _EDropKind kinds[] = {DropKind_Side, DropKind_Head, DropKind_None};
  for (int i = 0; i < 60; ++i) {
    // Drop and kind change in two calls, so strokes and reads can also fall between them. Drops
    // run from 0 to 4 mm; as 9 is a multiple of 3, each kind meets the same three, the side drop
    // 0, 1.5 and 3.
    ASSERT_EQ(raw->SetDropmm(0.5 * (i % 9)), S_OK);
    ASSERT_EQ(raw->SetDropKind(kinds[i % 3]), S_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  stop = true;
  // Joined before the checks, so the counts are final and no thread still uses the repeater when
  // the design is destroyed.
  for (auto& t : threads) t.join();

  // Without this and the check on reads, threads that did no work would pass the test.
  EXPECT_GT(applies.load(), 0);
  EXPECT_EQ(failedApplies.load(), 0) << veyra::test::errorText(r.Get()).toStdString();
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(failedReads.load(), 0);
  EXPECT_EQ(torn.load(), 0) << "a read showed two applies";
  raw.Reset();
  design->Destroy();
}

}  // namespace

}  // namespace repeater_apply_stress_test
