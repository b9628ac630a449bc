// The progress updater: the progress object's abort answer, the cancel keys with and without
// a progress object, and a failed update.
#include <gtest/gtest.h>

#include "framework/interfaces/progress.h"
#include "framework/progress_updater.h"
#include "framework/veyra_exception.h"
#include "platform/cancel_keys.h"
#include "platform/com_object.h"

namespace progress_updater_test {

namespace {

// A progress object that the test steers between calls: whatever was last put in abort and answer
// is what the next UpdateProgress gives back, so one object can play a running, an aborting and a
// failing display in turn.
class FakeProgress : public ComObject<FakeProgress, IProgress> {
 public:
  char abort = 0;
  HRESULT answer = S_OK;
  std::vector<unsigned int> values;
  HRESULT UpdateProgress(unsigned int cmd, unsigned int sub, unsigned int value, const QString& text,
                         char* aborting) override {
    // The test passes only the command, in the updater's constructor, so sub-command 0 and the
    // null or empty text have to come from the updater itself.
    EXPECT_EQ(cmd, 4125u);
    EXPECT_EQ(sub, 0u);
    EXPECT_TRUE(text.isEmpty());
    values.push_back(value);
    *aborting = abort;
    return answer;
  }
  HRESULT InitProgress(unsigned int, unsigned int, const QString&, char, char) override { return S_OK; }
  HRESULT AutoProgressing(unsigned int, unsigned short) override { return S_OK; }
  HRESULT EndProgress(unsigned int, char) override { return S_OK; }
  HRESULT SetProgressFrame(unsigned int, unsigned int, unsigned int, unsigned int) override { return S_OK; }
  HRESULT StopRunning(unsigned int) override { return S_OK; }
  HRESULT SetNrOfSubThreads(unsigned int, unsigned int, char) override { return S_OK; }
  HRESULT IsUpdaterAborting(unsigned int, char*) override { return S_OK; }
  HRESULT InitProgressForView(unsigned int, unsigned int, const QString&, char, char, IUnknown*) override {
    return S_OK;
  }
};

TEST(ProgressUpdater, AbortsWhenAskedOrWhileACancelKeyIsDownOrWasPressed) {
  (void)veyra::cancelKeyRequested();
  ComPtr<FakeProgress> progress = makeComObject<FakeProgress>();
  CProgressUpdater updater(progress.Get(), 4125);
  EXPECT_FALSE(updater.Update(10));
  progress->abort = 1;
  EXPECT_TRUE(updater.Update(20));
  progress->abort = 0;
  // An update that ends in an abort still delivers its value first: 20 is in the list although
  // that call answered true.
  EXPECT_EQ(progress->values, (std::vector<unsigned int>{10, 20}));

  CProgressUpdater without(nullptr, 4125);
  // A key that stays down aborts update after update, so asking does not use it up; the release
  // before Update(3) ends it.
  veyra::noteCancelKey(true);  // held
  EXPECT_TRUE(without.Update(1));
  EXPECT_TRUE(without.Update(2));
  veyra::noteCancelKey(false);
  EXPECT_FALSE(without.Update(3));
  // A press that is already over still counts for one update: 30 aborts, 40 does not. The press is
  // kept outside the updaters, since noteCancelKey names none of them.
  veyra::noteCancelKey(true);  // pressed and let go between two updates
  veyra::noteCancelKey(false);
  EXPECT_TRUE(updater.Update(30));
  EXPECT_FALSE(updater.Update(40));

  // With abort back at 0 and no key pending, the failed result alone causes the exception.
  progress->answer = E_FAIL;
  EXPECT_THROW(updater.Update(50), CVeyraException);
}

}  // namespace

}  // namespace progress_updater_test
