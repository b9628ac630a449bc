// The repeater of a real design: virtual models, and the repeater under load: a worker reads blocks at every zoom and
// in every layout while this thread, as the user interface does, changes the drop and its kind, adds and removes
// packages, and at last destroys the design. Events come from the thread that holds the design lock while the worker's
// block holds the repeater lock: nothing may wait for the other. After the Destroy every block fails with error 7.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/repeater.h"
#include "funclib/design_utils/model_queries_design.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"
#include "testsupport/watchdog.h"

namespace repeater_stress_test {

namespace {

TEST(RepeaterStress, ReadsOnAWorkerSurviveDropAndPackageChangesAndTheDesignsDestroy) {
  const QString dir = veyra::test::freshDir(QStringLiteral("repeater_stress"));
  veyra::test::DesignSpec spec;
  spec.minimal = true;
  ComPtr<IPattern> design = veyra::test::buildDesign(dir + QStringLiteral("/stress.ziz"), spec);
  ComPtr<IRawData> raw;
  ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(raw->SetDropKind(DropKind_Side), S_OK);
  ASSERT_EQ(raw->SetDropmm(3.25), S_OK);
  ComPtr<IRepeater> r;
  ASSERT_EQ(design->GetRepeater(r.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  unsigned short models = 0;
  {
    ComPtr<IImageModelContainer> c;
    ASSERT_EQ(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(c->GetNrOfModels(&models), S_OK);
    ASSERT_GT(models, 0);
  }

  const veyra::test::Watchdog watchdog(std::chrono::seconds(120), "repeater stress");
  // destroying: set before the Destroy is called, destroyed: after it returned; a read that
  // starts in between may go either way.
  std::atomic<bool> destroying{false}, destroyed{false}, stop{false};
  std::atomic<int> readsBefore{0}, failedBefore{0}, readsAfter{0}, wrongAfter{0};
  std::atomic<int> firstFailure{0};
  std::thread worker([&] {
    std::vector<unsigned char> buf(37 * 29 * 4);
    const double zooms[] = {0.5, 1, 1.6, 2};
    for (int n = 0; !stop.load(); ++n) {
      const bool before = !destroying.load(), after = destroyed.load();
      const HRESULT hr = r->CopyBlockToBuffer(0, static_cast<unsigned>(n % models), n * 7 - 200, 150 - n * 3,
                                              buf.data(), 37, 29, n % 5 - 2, n % 3, 37, 29, zooms[n % 4],
                                              zooms[(n / 4) % 4], static_cast<_EBufferMode>(n % 4));
      if (after) {
        ++readsAfter;
        if (hr != E_FAIL || veyra::test::errorNumber(r.Get()) != 7) ++wrongAfter;
      } else if (before) {
        ++readsBefore;
        if (FAILED(hr)) {
          ++failedBefore;
          int none = 0;
          firstFailure.compare_exchange_strong(none, veyra::test::errorNumber(r.Get()));
        }
      }
      if (n % 50 == 0) r->DeactivateThread(0);
    }
  });
  // Joined also when an assertion below ends the test early.
  struct Joined {
    std::atomic<bool>& stop;
    std::thread& worker;
    ~Joined() {
      stop = true;
      if (worker.joinable()) worker.join();
    }
  } joined{stop, worker};

  const _EDropKind kinds[] = {DropKind_Side, DropKind_Head, DropKind_None};
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(raw->SetDropmm(0.5 * (i % 9)), S_OK);
    ASSERT_EQ(raw->SetDropKind(kinds[i % 3]), S_OK);
    // Packages are added in the first half and removed in the second: a package added after
    // a removal finds the removed one's mask name still taken (error 4290).
    if (i < 30 && i % 4 == 0) {
      ASSERT_EQ(header->AddImageModelContainer(QStringLiteral("Extra %1").arg(i), QStringLiteral("pic %1").arg(i), 2, 3,
                                               12, 9, 0, 0, CompressMode_Compressed),
                S_OK)
          << "step " << i << ": " << veyra::test::errorText(header.Get()).toStdString();
    } else if (i >= 30 && i % 4 == 2) {
      ASSERT_EQ(header->RemoveImageModelContainer(1), S_OK) << veyra::test::errorText(header.Get()).toStdString();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  header.Reset();
  raw.Reset();
  destroying = true;
  ASSERT_EQ(design->Destroy(), S_OK);
  destroyed = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  stop = true;
  worker.join();

  EXPECT_GT(readsBefore.load(), 0);
  EXPECT_EQ(failedBefore.load(), 0) << "every read before the Destroy succeeds; the first failure: error "
                                    << firstFailure.load();
  EXPECT_GT(readsAfter.load(), 0);
  EXPECT_EQ(wrongAfter.load(), 0) << "every read after the Destroy fails with error 7";
  // The repeater let go of the design: ours is the last reference.
  design->AddRef();
  EXPECT_EQ(design->Release(), 1u);
}

}  // namespace

namespace {

TEST(RepeaterDesign, VirtualModelsReadAsTheDesignsBackgroundColourOrNoInk) {
  const QString dir = veyra::test::freshDir(QStringLiteral("repeater_virtual"));
  ComPtr<IPattern> design = veyra::test::buildDesign(dir + QStringLiteral("/virtual.ziz"), veyra::test::DesignSpec{});
  ComPtr<IRepeater> r;
  ASSERT_EQ(design->GetRepeater(r.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IImageModelContainer> c;
  ASSERT_EQ(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
  unsigned short models = 0;
  ASSERT_EQ(c->GetNrOfModels(&models), S_OK);
  const unsigned background = GetTrcBackgroundColor(design.Get());
  int colours = 0, eights = 0;
  for (unsigned short i = 0; i < models; ++i) {
    ComPtr<IImageModel> m;
    ASSERT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), i), S_OK);
    _EPixmapType type = PixmapType_None;
    ASSERT_EQ(m->GetPixmapType(&type), S_OK);
    char isVirtual = 0;
    ASSERT_EQ(m->GetVirtualProperty(&isVirtual), S_OK);
    const bool colour = type == PixmapType_TrCCompressed || type == PixmapType_TrCExpanded;
    if (colour && !isVirtual)
      ASSERT_EQ(m->SetVirtualProperty(1), S_OK);
    else if (!isVirtual)
      continue;
    // Into the ring of a smaller buffer, bottom-up rows: every element is written.
    std::vector<unsigned> buf(5 * 4, 0xA5A5A5A5u);
    ASSERT_EQ(r->CopyBlockToBuffer(0, i, -7, 3, reinterpret_cast<unsigned char*>(buf.data()), 5, 4, -1, 2, 9, 6, 1, 1,
                                   BufferMode_HorizLines_OrgLT),
              S_OK)
        << veyra::test::errorText(r.Get()).toStdString();
    if (colour) {
      ++colours;
      EXPECT_EQ(buf, std::vector<unsigned>(5 * 4, background)) << "model " << i;
    } else {
      ++eights;
      const auto* bytes = reinterpret_cast<const unsigned char*>(buf.data());
      EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 5 * 4), std::vector<unsigned char>(5 * 4, 0))
          << "model " << i;
    }
  }
  EXPECT_GT(colours, 0);
  EXPECT_GT(eights, 0);
  design->Destroy();
}

}  // namespace

}  // namespace repeater_stress_test
