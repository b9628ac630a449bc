/*
 * Checks the Windows-style memory and thread calls the platform layer offers: block sizes, zeroing
 * and lock counts, then thread ids and sleeping.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <set>
#include <thread>

#include "platform/memory.h"
#include "platform/thread.h"

TEST(Memory, GlobalBlocksKnowTheirSizeZeroOnRequestAndCountLocks) {
  // GHND asks for a movable block filled with zeros.
  HGLOBAL h = GlobalAlloc(GHND, 100);
  ASSERT_TRUE(h);
  EXPECT_EQ(GlobalSize(h), 100u);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_TRUE(p);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0) << i;
  std::memset(p, 0xAB, 100);
  EXPECT_EQ(GlobalLock(h), p);
  // Two locks were taken, so the first unlock leaves one and answers 1; the second brings the
  // count to 0.
  EXPECT_EQ(GlobalUnlock(h), 1);  // still locked once
  EXPECT_EQ(GlobalUnlock(h), 0);
  EXPECT_EQ(GlobalUnlock(h), 0);  // an extra unlock does no harm
  EXPECT_EQ(GlobalFree(h), nullptr);

  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(GlobalSize(empty), 0u);
  GlobalFree(empty);
  // A size that no block can have must give null, not a small block from a wrapped sum.
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, SIZE_MAX), nullptr);
  EXPECT_EQ(GlobalSize(nullptr), 0u);
  EXPECT_EQ(GlobalLock(nullptr), nullptr);
  EXPECT_EQ(GlobalFree(nullptr), nullptr);

  void* task = CoTaskMemAlloc(0);
  EXPECT_TRUE(task);
  CoTaskMemFree(task);
  CoTaskMemFree(nullptr);
}

TEST(Thread, IdsAreTheKernelsAndDifferPerThread) {
  // On Linux the main thread's kernel id equals the process id, so this holds only while the test
  // runs on the main thread.
  EXPECT_EQ(GetCurrentThreadId(), static_cast<unsigned long>(getpid()));  // the test's main thread
  unsigned long other = 0;
  // The join comes before other is read, so the plain variable needs no lock.
  std::thread([&] { other = GetCurrentThreadId(); }).join();
  EXPECT_NE(other, 0ul);
  EXPECT_NE(other, GetCurrentThreadId());
  const auto start = std::chrono::steady_clock::now();
  Sleep(20);
  Sleep(0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}
