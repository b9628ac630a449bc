/*
 * Checks ServiceSlot against the real table: publishing, replacing and revoking, on one thread and
 * on many. Small counted objects stand in for services, so reference counts and the number of live
 * objects show whether the slot and the table give back what they took. The last test covers the
 * getters of the table itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/com_object.h"
#include "services/service_registry/service_registry.h"
#include "services/service_registry/service_slot_p.h"

using veyra::service_registry::ServiceSlot;

namespace {

// The id returned by Ping tells which object a fetch reached.
struct IPing : IUnknown {
  VEYRA_INTERFACE(IPing, IUnknown, "{3E0F6A55-2C11-4B4E-9D7B-5A1C00000001}")
  virtual int Ping() = 0;
};

struct IOther : IUnknown {
  VEYRA_INTERFACE(IOther, IUnknown, "{3E0F6A55-2C11-4B4E-9D7B-5A1C00000002}")
};

// Counts the CPing objects alive; atomic because the last reference may be dropped on any thread.
std::atomic<int> g_live{0};

class CPing : public ComObject<CPing, IPing> {
 public:
  explicit CPing(int id = 0) : id_(id) { ++g_live; }
  ~CPing() override { --g_live; }
  int Ping() override { return id_; }

 private:
  int id_;
};

// The ComPtr takes over the reference that get hands out, so a temporary result gives it back at
// the end of the statement.
ComPtr<IPing> fetch(ServiceSlot& slot) {
  ComPtr<IPing> p;
  slot.get(reinterpret_cast<void**>(p.ReleaseAndGetAddressOf()));
  return p;
}

}  // namespace

TEST(ServiceSlot, PublishReplaceAndRevoke) {
  ServiceSlot slot(iid_of<IPing>());
  auto first = makeComObject<CPing>(1);
  auto second = makeComObject<CPing>(2);
  slot.set(first.Get());
  EXPECT_EQ(fetch(slot)->Ping(), 1);
  // One reference is the test's and one the table's; the fetched one is already gone.
  EXPECT_EQ(first->refCount(), 2u) << "the table holds one reference of its own";

  slot.set(nullptr);
  EXPECT_EQ(fetch(slot)->Ping(), 1) << "NULL leaves the published service";

  slot.set(second.Get());
  EXPECT_EQ(fetch(slot)->Ping(), 2);
  EXPECT_EQ(first->refCount(), 1u) << "the replaced service's cookie is revoked";

  slot.release();
  EXPECT_FALSE(fetch(slot));
  EXPECT_EQ(second->refCount(), 1u);
  slot.release();  // a second release does nothing
  EXPECT_FALSE(fetch(slot));
}

TEST(ServiceSlot, AServiceWithoutTheInterfaceEmptiesTheSlot) {
  ServiceSlot slot(iid_of<IOther>());
  // CPing does not implement IOther, so the table cannot register it under the slot's interface.
  // The temporary goes away at the end of this statement.
  slot.set(makeComObject<CPing>(1).Get());
  EXPECT_FALSE(slot.published()) << "registration fails, so nothing is published";
}

TEST(ServiceSlot, FetchedOnAWorkerThreadTheServiceWorksThere) {
  ServiceSlot slot(iid_of<IPing>());
  auto service = makeComObject<CPing>(7);
  slot.set(service.Get());
  int seen = 0;
  // Joining before the check makes the plain int fit for passing the result between threads.
  std::thread([&] { seen = fetch(slot)->Ping(); }).join();
  EXPECT_EQ(seen, 7);
  slot.release();
}

// Eight readers fetch without pause while this thread publishes and revokes. Each fetch must give
// a working service or null, and no reference may be left over.
TEST(ServiceSlot, FetchesFromEightThreadsWhileReplacedAndRevoked) {
  const int before = g_live.load();
  {
    ServiceSlot slot(iid_of<IPing>());
    std::vector<ComPtr<CPing>> services;
    for (int i = 1; i <= 4; ++i) services.push_back(makeComObject<CPing>(i));
    std::atomic<bool> stop{false};
    std::atomic<int> found{0}, foreign{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t)
      readers.emplace_back([&] {
        while (!stop.load()) {
          if (ComPtr<IPing> p = fetch(slot)) {
            const int id = p->Ping();
            // Increments one of the two counters; an id outside 1 to 4 would mean the reader
            // reached something other than a published service.
            ++(id >= 1 && id <= 4 ? found : foreign);
          }
          std::this_thread::yield();  // the mutex is not fair: let the publisher in
        }
      });
    for (int round = 0; round < 1000; ++round) {
      slot.set(services[static_cast<std::size_t>(round % 4)].Get());
      // Round 7, for example, publishes services[3], whose id is 4, and revokes it at once; the
      // slot then stays empty until round 8 publishes services[0].
      if (round % 7 == 0) slot.release();
    }
    slot.release();
    stop = true;
    // The counts below are exact only after the readers have ended and dropped their last fetched
    // references.
    for (auto& t : readers) t.join();
    EXPECT_EQ(foreign.load(), 0);
    for (auto& s : services) EXPECT_EQ(s->refCount(), 1u) << "every fetched reference was given back";
  }
  // The services are destroyed with the scope above, so a higher count here would mean a leaked
  // reference.
  EXPECT_EQ(g_live.load(), before);
}

TEST(ServiceSlot, TheTableIsOneObject) {
  ComPtr<IGlobalInterfaceTable> a, b;
  GetGIT(a.ReleaseAndGetAddressOf());
  GetGIT(b.ReleaseAndGetAddressOf());
  ASSERT_TRUE(a);
  EXPECT_EQ(a.Get(), b.Get());
  // Compared as a raw pointer, since this getter adds no reference that would have to be released.
  EXPECT_EQ(GetGITNoAddRef(), a.Get());
}
