// The colour-information command's object lock against a design's call lock. The dialogs'
// command records on the user-interface thread under its object lock, and a recording may call
// its design (job 49 records the design's blend opacity); the host's worker runs the job on its own
// instance, whose design calls inform the dialogs' command under the design's call lock. A sink
// that waited for the object lock there would wait for the recording while the recording waits
// for the design. Every run ends (the test process is ended as a deadlock otherwise); run it
// under ThreadSanitizer too (the tsan preset), which reports the inverted order at once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>

#include "framework/interfaces/observer.h"
#include "replay_fixture.h"
#include "testsupport/watchdog.h"

namespace veyra::colorinfo::test {
namespace {

TEST_F(ColorInfoReplay, RunsEndWhileTheUserInterfaceThreadInformsTheCommand) {
  const veyra::test::Watchdog watchdog(std::chrono::seconds(240), "colour-information runs beside design events");
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  observeDesign(true);
  ASSERT_FALSE(HasFatalFailure());
  // Job 4 with an empty list switches the design's view updates off and on (the design informs
  // its observers when they come on) and changes nothing else.
  const QByteArray bytes = job(4, [](Bytes& b) { b.u16(0).i32(0); });
  constexpr int kRuns = 200;
  unsigned int informed = 0;
  for (int i = 0; i < kRuns; ++i) {
    CBinFileArchiver& a = colorInfo->recorder().archive();
    a.Seek(0, 0);
    a.SetLength(0);
    a.SaveBuffer(bytes.constData(), static_cast<UINT>(bytes.size()));
    const unsigned int id = colorInfo->RunRecordedJob(nullptr, CmdMode_Background);
    ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
    do {
      // A dialog reads the design for what it records (job 49 records the blend opacity).
      colorInfo->recordJob([&](CColorInfoJobRecorder& r) {
        unsigned short opacity = 0;
        ASSERT_EQ(design->GetBlendOpacity(&opacity), S_OK);
        r.RecordJob58(opacity);
      });
      ASSERT_EQ(design->SetBlendOpacity(static_cast<unsigned short>(informed++ % 100), 1), S_OK);
      QCoreApplication::processEvents();
    } while (cmdMgr->IsJobRunning(id));
    drain();
    EXPECT_EQ(std::ranges::count(view->endedJobs(), id), 1) << "run " << i;
  }
  observeDesign(false);
  drain();
  EXPECT_GT(informed, static_cast<unsigned int>(kRuns));
}

}  // namespace
}  // namespace veyra::colorinfo::test
