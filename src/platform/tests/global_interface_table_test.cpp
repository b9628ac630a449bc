/*
 * Checks the global interface table by watching reference counts: registering an object yields a
 * cookie and adds a reference, fetching by cookie adds another for the caller, and revoking drops
 * the table's own. The table is shared by the whole process, so the tests revoke the cookies they
 * register, or the probes would stay referenced after the test.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/class_table.h"
#include "platform/global_interface_table.h"

namespace {

struct IProbe : IUnknown {
  VEYRA_INTERFACE(IProbe, IUnknown, "{7A1F3C52-6D0E-4B8A-A2C4-300000000001}")
  virtual int Id() = 0;
};
// CProbe does not implement this one, so asking a probe for it has to end in E_NOINTERFACE.
struct IAbsent : IUnknown {
  VEYRA_INTERFACE(IAbsent, IUnknown, "{7A1F3C52-6D0E-4B8A-A2C4-300000000002}")
};

class CProbe : public ComObject<CProbe, IProbe> {
 public:
  explicit CProbe(int id) : id_(id) {}
  int Id() override { return id_; }

 private:
  int id_;
};

ComPtr<IGlobalInterfaceTable> table() { return createInstance<IGlobalInterfaceTable>(CLSID_StdGlobalInterfaceTable); }

}  // namespace

TEST(GlobalInterfaceTable, IsOneTablePerProcessCreatedByClassId) {
  ComPtr<IGlobalInterfaceTable> a = table(), b = table();
  ASSERT_TRUE(a);
  // Two creations by class id must give the same object, not merely equal ones, and it is the one
  // globalInterfaceTable() hands out.
  EXPECT_EQ(a.Get(), b.Get());
  EXPECT_EQ(a.Get(), veyra::globalInterfaceTable());
}

TEST(GlobalInterfaceTable, RegisterHoldsAReferenceGetAddsOneRevokeDropsIt) {
  auto git = table();
  auto probe = makeComObject<CProbe>(5);
  DWORD cookie = 0;
  ASSERT_EQ(git->RegisterInterfaceInGlobal(probe.Get(), iid_of<IProbe>(), &cookie), S_OK);
  EXPECT_NE(cookie, 0u);
  // One reference is the test's own, the other the table's.
  EXPECT_EQ(probe->refCount(), 2u);

  IProbe* got = nullptr;
  ASSERT_EQ(git->GetInterfaceFromGlobal(cookie, iid_of<IProbe>(), reinterpret_cast<void**>(&got)), S_OK);
  EXPECT_EQ(got->Id(), 5);
  EXPECT_EQ(probe->refCount(), 3u);
  got->Release();

  // Starts as a non-null pointer, so the null check below proves that a failed fetch clears the
  // output.
  void* none = &cookie;
  EXPECT_EQ(git->GetInterfaceFromGlobal(cookie, iid_of<IAbsent>(), &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);

  EXPECT_EQ(git->RevokeInterfaceFromGlobal(cookie), S_OK);
  EXPECT_EQ(probe->refCount(), 1u);
  // A cookie is good for one revoke. After it, both revoking and fetching answer E_INVALIDARG.
  EXPECT_EQ(git->RevokeInterfaceFromGlobal(cookie), E_INVALIDARG);
  EXPECT_EQ(git->GetInterfaceFromGlobal(cookie, iid_of<IProbe>(), &none), E_INVALIDARG);
  EXPECT_EQ(git->RevokeInterfaceFromGlobal(0), E_INVALIDARG);
}

TEST(GlobalInterfaceTable, RefusesBadArguments) {
  auto git = table();
  auto probe = makeComObject<CProbe>(1);
  // Starts at 9 so that the 0 expected after the refused registration must have been written by
  // the call.
  DWORD cookie = 9;
  EXPECT_EQ(git->RegisterInterfaceInGlobal(probe.Get(), iid_of<IAbsent>(), &cookie), E_NOINTERFACE);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(git->RegisterInterfaceInGlobal(nullptr, iid_of<IProbe>(), &cookie), E_INVALIDARG);
  EXPECT_EQ(git->RegisterInterfaceInGlobal(probe.Get(), iid_of<IProbe>(), nullptr), E_POINTER);
  EXPECT_EQ(git->GetInterfaceFromGlobal(1, iid_of<IProbe>(), nullptr), E_POINTER);
  // None of the refused registrations may leave a reference behind.
  EXPECT_EQ(probe->refCount(), 1u);
}

TEST(GlobalInterfaceTable, EightThreadsRegisterGetAndRevoke) {
  auto git = table();
  auto shared = makeComObject<CProbe>(99);
  DWORD sharedCookie = 0;
  ASSERT_EQ(git->RegisterInterfaceInGlobal(shared.Get(), iid_of<IProbe>(), &sharedCookie), S_OK);
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      // Each thread registers a probe of its own under a fresh cookie and also fetches the one
      // shared by all, so a mixed-up cookie shows as a wrong Id.
      auto own = makeComObject<CProbe>(t);
      for (int i = 0; i < 500; ++i) {
        DWORD cookie = 0;
        if (git->RegisterInterfaceInGlobal(own.Get(), iid_of<IProbe>(), &cookie) != S_OK) ++failures;
        // Declared inside the loop, so both fetched references are released at the end of each
        // round.
        ComPtr<IProbe> mine, theirs;
        if (git->GetInterfaceFromGlobal(cookie, iid_of<IProbe>(), reinterpret_cast<void**>(&mine)) != S_OK ||
            mine->Id() != t)
          ++failures;
        if (git->GetInterfaceFromGlobal(sharedCookie, iid_of<IProbe>(), reinterpret_cast<void**>(&theirs)) != S_OK ||
            theirs->Id() != 99)
          ++failures;
        if (git->RevokeInterfaceFromGlobal(cookie) != S_OK) ++failures;
      }
      // After 500 rounds only the thread's own reference may remain; a missed release or revoke
      // would leave more.
      if (own->refCount() != 1) ++failures;
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(git->RevokeInterfaceFromGlobal(sharedCookie), S_OK);
  EXPECT_EQ(shared->refCount(), 1u);
}
