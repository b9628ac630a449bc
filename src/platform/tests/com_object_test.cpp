/*
 * Exercises reference-counted components built from ComObject and the ComPtr that holds them. CDog
 * combines an interface chain with a mixin that brings two more interfaces, and the tests move
 * between them with As. A global counter of living dogs shows when the last reference has gone, so
 * a leaked reference in one test would upset the counts in the next.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/com_creation.h"

namespace {

struct IAnimal : IUnknown {
  VEYRA_INTERFACE(IAnimal, IUnknown, "{6B1B3B10-5E0B-4F7E-9C0A-000000000001}")
  virtual int Legs() = 0;
};
struct IDog : IAnimal {
  VEYRA_INTERFACE(IDog, IAnimal, "{6B1B3B10-5E0B-4F7E-9C0A-000000000002}")
  virtual int Barks() = 0;
};
struct INamed : IUnknown {
  VEYRA_INTERFACE(INamed, IUnknown, "{6B1B3B10-5E0B-4F7E-9C0A-000000000003}")
  virtual int NameLength() = 0;
};
struct IUnrelated : IUnknown {
  VEYRA_INTERFACE(IUnrelated, IUnknown, "{6B1B3B10-5E0B-4F7E-9C0A-000000000004}")
};

// A mixin that implements two interfaces at once, as the framework's helpers do.
class NamedMixin : public INamed, public IUnrelated {
 public:
  using com_interfaces = veyra::Interfaces<INamed, IUnrelated>;
  int NameLength() override { return 3; }
};

struct IMissing : IUnknown {
  VEYRA_INTERFACE(IMissing, IUnknown, "{6B1B3B10-5E0B-4F7E-9C0A-0000000000FF}")
};

// A plain int is enough: dogs are constructed and destroyed on the test's own thread, because the
// threaded test keeps its first reference until after the joins.
int g_alive = 0;

// IAnimal is not listed here; it has to be found as a base of IDog.
class CDog : public ComObject<CDog, IDog, NamedMixin> {
 public:
  CDog() { ++g_alive; }
  ~CDog() override { --g_alive; }
  int Legs() override { return 4; }
  int Barks() override { return 2; }
};

}  // namespace

TEST(ComObject, AnswersEveryListedInterfaceAndItsBases) {
  ComPtr<IDog> dog = makeComObject<CDog>();
  ComPtr<IAnimal> animal;
  ASSERT_EQ(dog.As(&animal), S_OK);
  EXPECT_EQ(animal->Legs(), 4);
  ComPtr<INamed> named;
  ASSERT_EQ(dog.As(&named), S_OK);
  EXPECT_EQ(named->NameLength(), 3);
  ComPtr<IUnrelated> unrelated;
  EXPECT_EQ(dog.As(&unrelated), S_OK);
  ComPtr<IMissing> missing;
  EXPECT_EQ(dog.As(&missing), E_NOINTERFACE);
  EXPECT_FALSE(missing);
}

// The object holds several IUnknown bases, one for each interface branch, so equal pointers show
// that the query settles on one of them.
TEST(ComObject, IUnknownIsOneIdentityWhicheverInterfaceIsAsked) {
  ComPtr<IDog> dog = makeComObject<CDog>();
  ComPtr<INamed> named = dog.As<INamed>();
  ComPtr<IUnknown> a = dog.As<IUnknown>(), b = named.As<IUnknown>();
  ASSERT_TRUE(a);
  EXPECT_EQ(a.Get(), b.Get());
}

TEST(ComObject, LastReleaseDeletesEvenWhenCountedFromManyThreads) {
  {
    ComPtr<IDog> dog = makeComObject<CDog>();
    EXPECT_EQ(g_alive, 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&] {
        for (int i = 0; i < 10000; ++i) {
          // One copy and one query per round raise and drop the count together; a lost update
          // would delete the dog early or leave it alive at the end.
          ComPtr<IDog> copy = dog;
          ComPtr<INamed> n = copy.As<INamed>();
        }
      });
    for (auto& t : threads) t.join();
    EXPECT_EQ(g_alive, 1);
  }
  EXPECT_EQ(g_alive, 0);
}

TEST(ComPtr, AdoptDetachAndOutParameters) {
  IDog* raw = nullptr;
  ASSERT_EQ(createComObject<CDog>(iid_of<IDog>(), reinterpret_cast<void**>(&raw)), S_OK);
  // adopt takes over the reference that createComObject handed out. Adding another would keep
  // g_alive at 1 after the final Release.
  ComPtr<IDog> owned = ComPtr<IDog>::adopt(raw);
  EXPECT_EQ(g_alive, 1);
  IDog* out = nullptr;
  ASSERT_EQ(owned.CopyTo(&out), S_OK);
  out->Release();
  // Detach empties the pointer without releasing, so the caller now owes the Release below.
  IDog* detached = owned.Detach();
  EXPECT_FALSE(owned);
  EXPECT_EQ(g_alive, 1);
  detached->Release();
  EXPECT_EQ(g_alive, 0);
  // out still holds the stale address from CopyTo, so the null check after this shows that the
  // failing query overwrites it.
  EXPECT_EQ(queryInterface<IDog>(nullptr, &out), E_POINTER);
  EXPECT_EQ(out, nullptr);
}
