// Following the application's printer, stepped through a fake printer manager, and the
// printer and monitor gamut questions.
#include <gtest/gtest.h>

#include <thread>

#include "colour/icc/icc_manager.h"
#include "icc_manager_fixture.h"
#include "platform/com_object.h"
#include "testsupport/fake_printer_mgr.h"

namespace veyra::icc {
namespace printer_follow_test {
namespace {

using namespace test;
using veyra::test::FakeAppPrinters;
using veyra::test::FakePrinterMgr;

// The -1 values are no valid answer, so a question that leaves its output untouched cannot pass
// for a yes or a no.
struct Answers {
  char available = -1, outNeutral = -1, outVivid = -1;
  HRESULT own = E_FAIL;  // a table-path transform through the own printer model
};

// Asks for a mid grey and a strongly coloured purple with a threshold of 3. The pixel's converted
// bytes are dropped: only the result code matters, since it tells whether an own printer model is
// in use.
Answers ask(IICC* icc) {
  Answers a;
  icc->IsPrinterGamutAvailable(&a.available);
  double neutral[3] = {60, 0, 0}, vivid[3] = {50, 110, -110};
  EXPECT_EQ(icc->IsOutOfPrinterGamut(neutral, 3, &a.outNeutral), S_OK);
  EXPECT_EQ(icc->IsOutOfPrinterGamut(vivid, 3, &a.outVivid), S_OK);
  unsigned char px[4] = {127, 127, 150, 0}, out[3];
  a.own = icc->TREVODoTransform(0, 0xA4499, px, 2, out, 1, 0);
  return a;
}

class PrinterFollowing : public DisplayLibrary {
 protected:
  // The accessor is installed before a test creates its IICC, which looks for the printer manager
  // through it. The fake application gets a bare pointer to the manager, so mgr_ has to outlive
  // app_.
  void SetUp() override {
    SetPrinterMgrAccessor(&FakeAppPrinters::accessor);
    mgr_ = makeComObject<FakePrinterMgr>();
    app_ = std::make_unique<FakeAppPrinters>(mgr_.Get());
    ownProfile_ = saveOwnProfile(veyra::test::freshDir(QStringLiteral("follow")));
  }
  void TearDown() override {
    app_.reset();
    SetPrinterMgrAccessor(nullptr);
  }
  ComPtr<FakePrinterMgr> mgr_;
  std::unique_ptr<FakeAppPrinters> app_;
  QString ownProfile_;
};

TEST_F(PrinterFollowing, StepsThroughOwnLabPlainAndNoPrinter) {
  const int own = mgr_->addPrinter(ownProfile_);
  const int lab = mgr_->addPrinter(kCMYK, true);
  const int plain = mgr_->addPrinter(kAdobe, false);
  // Chosen before the instance exists, so the first answers show that a new instance picks up the
  // current printer by itself.
  mgr_->setLastUsed(own);
  ComPtr<IICC> icc = newICC();
  EXPECT_EQ(mgr_->observerCount(), 1u);
  // Whatever the caller does with its own LCMS profiles, the Lab printer's answer holds.
  icc->LCMSSetSrcProfileFromFile(kAdobe);
  icc->LCMSSetDstProfileFromFile(kSRGB);

  Answers a = ask(icc.Get());
  EXPECT_EQ(a.available, 1);
  EXPECT_EQ(a.outNeutral, 0);
  EXPECT_EQ(a.outVivid, 1);
  EXPECT_EQ(a.own, S_OK);

  // The instance is not told directly; it has to learn of the change as an observer of the
  // manager.
  mgr_->setLastUsed(lab);
  a = ask(icc.Get());
  EXPECT_EQ(a.available, 1);
  EXPECT_EQ(a.outNeutral, 0);
  EXPECT_EQ(a.outVivid, 1);
  EXPECT_EQ(a.own, E_FAIL) << "the own printer's model does not stay behind";

  // Passing through the own printer first gives the plain one something to clear away.
  mgr_->setLastUsed(own);
  mgr_->setLastUsed(plain);
  a = ask(icc.Get());
  EXPECT_EQ(a.available, 0);
  // Without a usable printer profile even grey counts as out of gamut.
  EXPECT_EQ(a.outNeutral, 1);
  EXPECT_EQ(a.own, E_FAIL);

  mgr_->setLastUsed(lab);
  mgr_->setLastUsed(-1);
  a = ask(icc.Get());
  EXPECT_EQ(a.available, 0);
  EXPECT_EQ(a.outNeutral, 1);
  char yes = 1;
  EXPECT_EQ(icc->IsPrintLAB(&yes), E_FAIL);

  // A profile taken away from the current printer: nothing of it stays.
  mgr_->setLastUsed(own);
  // Proves that the model is loaded again, so the failure after the profile is removed comes from
  // the removal.
  ASSERT_EQ(ask(icc.Get()).own, S_OK);
  mgr_->setProfile(own, QString());
  a = ask(icc.Get());
  EXPECT_EQ(a.available, 0);
  EXPECT_EQ(a.own, E_FAIL);

  mgr_->setLastUsed(lab);
  ASSERT_EQ(icc->IsPrintLAB(&yes), S_OK);
  EXPECT_EQ(yes, 1);
  // Releasing must also end the observation, and the Lab printer known a moment ago is forgotten.
  ASSERT_EQ(icc->ReleaseAllInterfaces(), S_OK);
  EXPECT_EQ(mgr_->observerCount(), 0u);
  EXPECT_EQ(icc->IsPrintLAB(&yes), E_FAIL);
}

TEST_F(PrinterFollowing, SetDataForCurrentPrinterAndInstancesOffTheInterfaceThread) {
  ComPtr<IICC> elsewhere;
  // Joining at once means the instance is complete before use. Made on another thread it does not
  // register as an observer, so it knows no printer until SetDataForCurrentPrinter hands it one.
  std::thread([&] { elsewhere = newICC(); }).join();
  EXPECT_EQ(mgr_->observerCount(), 0u);
  Answers a = ask(elsewhere.Get());
  EXPECT_EQ(a.available, 0);
  EXPECT_EQ(a.outNeutral, 1) << "no printer, out of gamut";

  auto printer = makeComObject<veyra::test::FakePrinter>(ownProfile_, false);
  ASSERT_EQ(elsewhere->SetDataForCurrentPrinter(printer.Get()), S_OK);
  a = ask(elsewhere.Get());
  EXPECT_EQ(a.available, 1);
  EXPECT_EQ(a.own, S_OK);
  EXPECT_EQ(elsewhere->SetDataForCurrentPrinter(nullptr), E_FAIL);
}

// No printer is added here, so the answers come from the display side alone. The second colour has
// a chroma of about 156, far beyond the threshold of 2.
TEST_F(PrinterFollowing, MonitorGamutFollowsTheDisplayProfile) {
  ComPtr<IICC> icc = newICC();
  double grey[3] = {50, 0, 0}, vivid[3] = {60, -120, 100};
  char out = -1;
  ASSERT_EQ(icc->IsOutOfMonitorGamut(grey, 2, &out), S_OK);
  EXPECT_EQ(out, 0);
  ASSERT_EQ(icc->IsOutOfMonitorGamut(vivid, 2, &out), S_OK);
  EXPECT_EQ(out, 1);
}

}  // namespace
}  // namespace printer_follow_test
}  // namespace veyra::icc
