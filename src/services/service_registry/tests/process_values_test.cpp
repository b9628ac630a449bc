/*
 * Checks the process-wide values through their public functions. The values outlive a single test,
 * and several expectations rest on their initial state: UI thread id 0, counters at their start,
 * pressure factor 1. A new test that touches one of these before them in the same process would
 * break them.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/memory.h"
#include "services/service_registry/process_values.h"

TEST(ProcessValues, AppInterfaceOnlyOnTheThreadThatStoredIt) {
  // A made-up address that is only compared; nothing may dereference it.
  auto* itf = reinterpret_cast<CVeyraAppItf*>(0x1000);
  EXPECT_EQ(DllGetUIThreadID(), 0u);
  DllSetVeyraAppItf(itf);
  EXPECT_EQ(DllGetVeyraAppItf(), itf);
  EXPECT_NE(DllGetUIThreadID(), 0u);
  // Starts as the stored pointer, so the null expected below can only come from the getter on the
  // worker.
  CVeyraAppItf* onWorker = itf;
  unsigned long uiOnWorker = 0;
  std::thread([&] {
    onWorker = DllGetVeyraAppItf();
    uiOnWorker = DllGetUIThreadID();
  }).join();
  EXPECT_EQ(onWorker, nullptr);
  EXPECT_EQ(uiOnWorker, DllGetUIThreadID());
  // Keeps the made-up pointer from reaching later tests.
  DllSetVeyraAppItf(nullptr);
}

TEST(ProcessValues, CountersNumberFilesAndPrintDocuments) {
  EXPECT_EQ(GetNewFileCount(), 0);
  EXPECT_EQ(GetNewFileCount(), 1);
  // The two calls above returned 0 and 1 and left the counter at 2. Cancelling returns that 2 and
  // steps back to 1, so the next file gets number 1 again.
  EXPECT_EQ(CancelNewFileCount(), 2);
  EXPECT_EQ(GetNewFileCount(), 1);
  EXPECT_EQ(GetPrintDocCount(), 1);
  EXPECT_EQ(GetPrintDocCount(), 2);
}

TEST(ProcessValues, PatternDispatchIsInsideAtAnyDepth) {
  struct Case {
    int depth;
    bool inside;
  };
  for (Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, true}}) {
    for (int i = 0; i < c.depth; ++i) IncrementPatternSTAInsideDispatch();
    EXPECT_EQ(IsPatternSTAInsideDispatch(), c.inside) << "depth " << c.depth;
    // Undoes the increments, so each case starts from depth 0 again.
    for (int i = 0; i < c.depth; ++i) DecrementPatternSTAInsideDispatch();
  }
  EXPECT_FALSE(IsPatternSTAInsideDispatch());
}

TEST(ProcessValues, PlainValuesKeepWhatIsSet) {
  EXPECT_EQ(GetCursorPressureFactor(), 1.0f);
  SetCursorPressureFactor(0.5f);
  EXPECT_EQ(GetCursorPressureFactor(), 0.5f);
  DllSetRenderingIntent(3);
  DllSetProofRenderingIntent(1);
  EXPECT_EQ(DllGetRenderingIntent(), 3);
  EXPECT_EQ(DllGetProofRenderingIntent(), 1);
  DllSetMouseHookThreadID(77);
  EXPECT_EQ(DllGetMouseHookThreadID(), 77u);
}

TEST(ProcessValues, CopyPasteBufferIsHeldAndFreedOnNull) {
  DllSetCopyPasteBuffer(nullptr);  // nothing held: nothing happens
  void* out = reinterpret_cast<void*>(1);
  DllGetCopyPasteBuffer(&out);
  EXPECT_EQ(out, nullptr);
  void* h = GlobalAlloc(0, 64);
  ASSERT_NE(h, nullptr);
  // From here the process value owns the block, and the test does not free it directly.
  DllSetCopyPasteBuffer(h);
  DllGetCopyPasteBuffer(&out);
  EXPECT_EQ(out, h);
  DllSetCopyPasteBuffer(nullptr);  // frees it (the sanitizer build sees a leak otherwise)
  DllGetCopyPasteBuffer(&out);
  EXPECT_EQ(out, nullptr);
}
