// The registry's creating fetch and shortcuts with the real components behind them.
#include <gtest/gtest.h>

#include "framework/interfaces/coord.h"
#include "framework/interfaces/text_manager.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"

namespace real_services_test {

// Fetches once with create and once without; the same address both times shows that the first call
// published what it made.
TEST(RealServices, TheTextManagerIsCreatedOnceAndPublished) {
  ComPtr<ITextManager> first, second;
  DllGetLexivar(first.ReleaseAndGetAddressOf(), true);
  ASSERT_TRUE(first);
  DllGetLexivar(second.ReleaseAndGetAddressOf(), false);
  EXPECT_EQ(first.Get(), second.Get()) << "the created object is the published one";
  DllReleaseLexivar(true);
  // Without create the emptied slot is not filled again, so null is the proof of the release.
  DllGetLexivar(second.ReleaseAndGetAddressOf(), false);
  EXPECT_FALSE(second);
}

TEST(RealServices, CoordPairsComeFromThePublishedPool) {
  ComPtr<ICoordPool> pool = createInstance<ICoordPool>(CLSID_CoordPool);
  ASSERT_TRUE(pool);
  DllSetCoordPool(pool.Get());
  ComPtr<ICoordPair> a, b;
  DllGetCoordPair(a.ReleaseAndGetAddressOf(), __FILE__, __LINE__);
  // The file name and line differ from the call above on purpose of no effect: the registry
  // ignores them.
  DllGetCoordPairSetRes(b.ReleaseAndGetAddressOf(), "elsewhere.cpp", 1, 10.0, 20.0);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_NE(a.Get(), b.Get()) << "a pair someone holds is not handed out again";
  int x = 0, y = 0;
  ASSERT_EQ(b->SetMM(1.0, 2.0), S_OK);
  ASSERT_EQ(b->GetFP(&x, &y), S_OK);
  // The resolution set through the registry scales each axis by itself: 1.0 times 10 gives 10, and
  // 2.0 times 20 gives 40.
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 40);
  DllReleaseCoordPool(true);
}

}  // namespace real_services_test
