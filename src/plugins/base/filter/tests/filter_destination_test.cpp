// The destination of a filter that results in a new design: made before the sub-threads
// start, written directly into its file only by a job that is no preview.
#include <gtest/gtest.h>

#include "filter_fixture.h"
#include "lending_design.h"
#include "plugins/base/plugin_services.h"

namespace veyra::filtertest {
namespace filter_destination_test {
namespace {

TEST(FilterDestination, OnlyAJobThatIsNoPreviewWritesIntoTheNewDesignsFileAsItGoes) {
  const ComPtr<LendingDesign> source = makeComObject<LendingDesign>(6, 4), dst = makeComObject<LendingDesign>(6, 4);
  const ComPtr<FilterHost> host = makeComObject<FilterHost>();
  host->design = source;
  host->dst = dst;
  for (const _EJobKind kind : {JobKind_Preview, JobKind_DoCmd}) {
    SCOPED_TRACE(kind);
    const ComPtr<TestFilter> filter = makeComObject<TestFilter>();
    DWORD cookie = 0;
    filter->connectionPoint<IHostAccess>().Advise(static_cast<IHostAccess*>(host.Get()), &cookie);
    filter->connectionPoint<ICommandMgr>().Advise(static_cast<ICommandMgr*>(host.Get()), &cookie);
    ComPtr<IFinalDestroy> end;
    ASSERT_EQ(filter->GetFinalDestroy(end.ReleaseAndGetAddressOf()), S_OK);
    filter->selected = {{0, 0}};
    filter->newDesign = true;
    filter->writeDirectly = true;
    filter->subThreads = 3;
    ASSERT_EQ(filter->SetDstPath(-1, QStringLiteral("/designs/Out.ziz")), S_OK);
    _CmdHandle h{7, 0};
    ASSERT_EQ(filter->InitCommand(&h, kind), S_OK);
    filter->resetCounts(6);
    QString name;
    ASSERT_EQ(filter->DoCmd(0, &name), S_OK);
    EXPECT_EQ(filter->handed, std::vector<int>(6, 1));
    const int direct = kind == JobKind_Preview ? 0 : 1;
    EXPECT_EQ(host->writeDirectlyAsked.back(), direct);
    EXPECT_EQ(dst->container->started, direct);
    EXPECT_EQ(dst->container->ended, direct);
    EXPECT_EQ(dst->header->startedAll, direct);
    EXPECT_EQ(dst->header->endedAll, direct);
    EXPECT_EQ(source->container->started, 0);
    EXPECT_EQ(end->FinalDestroy(), S_OK);
  }
}

// The failed run lets go of its destination and the base's DoCmd does it again: the second
// time finds nothing to let go of, and the command runs again.
TEST(FilterDestination, AFailedRunReleasesItsResourcesTwiceWithoutHarm) {
  const ComPtr<LendingDesign> source = makeComObject<LendingDesign>(6, 4), dst = makeComObject<LendingDesign>(6, 4);
  const ComPtr<FilterHost> host = makeComObject<FilterHost>();
  host->design = source;
  host->dst = dst;
  const ComPtr<TestFilter> filter = makeComObject<TestFilter>();
  DWORD cookie = 0;
  filter->connectionPoint<IHostAccess>().Advise(static_cast<IHostAccess*>(host.Get()), &cookie);
  filter->connectionPoint<ICommandMgr>().Advise(static_cast<ICommandMgr*>(host.Get()), &cookie);
  ComPtr<IFinalDestroy> end;
  ASSERT_EQ(filter->GetFinalDestroy(end.ReleaseAndGetAddressOf()), S_OK);
  filter->selected = {{0, 0}};
  filter->newDesign = true;
  filter->subThreads = 2;
  filter->failAt = 3;
  ASSERT_EQ(filter->SetDstPath(-1, QStringLiteral("/designs/Out.ziz")), S_OK);
  for (const int failAt : {3, -1}) {
    filter->failAt = failAt;
    filter->released = 0;
    _CmdHandle h{7, 0};
    ASSERT_EQ(filter->InitCommand(&h, JobKind_DoCmd), S_OK);
    filter->resetCounts(6);
    QString name;
    EXPECT_EQ(filter->DoCmd(0, &name), failAt < 0 ? S_OK : E_FAIL);
    EXPECT_EQ(filter->released, failAt < 0 ? 1 : 2);
    EXPECT_EQ(dst->container->model->stillLent(), 0);
  }
  EXPECT_EQ(end->FinalDestroy(), S_OK);
}

}  // namespace
}  // namespace filter_destination_test
}  // namespace veyra::filtertest
