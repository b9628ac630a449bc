#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <thread>

#include "platform/class_table.h"
#include "services/observer/observer_service.h"
#include "test_sinks.h"

namespace observer_service_test {

using veyra::test::CRecordingSink;

namespace {

constexpr unsigned long kSource = 0x1000;
constexpr unsigned long kOther = 0x2000;

class ObserverService : public ::testing::Test {
 protected:
  void SetUp() override {
    service = createInstance<IObserver>(CLSID_ObserverService);
    ASSERT_TRUE(service);
    for (auto& s : sinks) s = makeComObject<CRecordingSink>();
  }

  int lastError() {
    _QVComError r;
    ComPtr<IQVError> errors = service.As<IQVError>();
    return errors && errors->GetAllInfo(&r) == S_OK ? r.inErrNumber : -1;
  }
  HRESULT inform(unsigned long source, _EObserverEvent reason = ObserverEvent_DocChanged) {
    return service->InformObservers(source, reason, nullptr, 0);
  }

  ComPtr<IObserver> service;
  ComPtr<CRecordingSink> sinks[3];
};

}  // namespace

TEST_F(ObserverService, IsCreatedByClassIdAndProgId) {
  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID("Veyra.Observer.1", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_ObserverService);
  EXPECT_TRUE(service.As<IQVError>());
}

TEST_F(ObserverService, DeliversToTheSourcesSinksInOrderOfRegistration) {
  std::vector<int> order;
  for (int i = 0; i < 3; ++i) {
    sinks[i]->onEvent = [&order, i] {
      order.push_back(i);
      return S_OK;
    };
    ASSERT_EQ(service->AddObserver(i == 1 ? kOther : kSource, sinks[2 - i].Get()), S_OK);
  }
  unsigned char data[3] = {1, 2, 3};
  EXPECT_EQ(service->InformObservers(kSource, ObserverEvent_DropChanged, data, 3), S_OK);
  EXPECT_EQ(order, (std::vector<int>{2, 0}));  // sinks[1] was registered for the other source
  const auto got = sinks[2]->events();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].source, kSource);
  EXPECT_EQ(got[0].reason, ObserverEvent_DropChanged);
  EXPECT_EQ(got[0].data, QByteArray("\1\2\3", 3));
  EXPECT_EQ(inform(0x3000), S_OK) << "a source nobody observes";
}

TEST_F(ObserverService, RegistrationErrorsAreRecorded) {
  ASSERT_EQ(service->AddObserver(kSource, sinks[0].Get()), S_OK);
  EXPECT_EQ(service->AddObserver(kSource, sinks[0].Get()), E_FAIL);
  EXPECT_EQ(lastError(), ObserverError_AlreadyRegistered);
  EXPECT_EQ(service->AddObserver(kOther, sinks[0].Get()), S_OK) << "another source is another list";

  EXPECT_EQ(service->RemoveObserver(kSource, sinks[1].Get()), E_FAIL);
  EXPECT_EQ(lastError(), ObserverError_NotRegistered);
  EXPECT_EQ(service->AddObserver(kSource, nullptr), E_FAIL);
  EXPECT_EQ(lastError(), CVeyraException::NullPointer);

  EXPECT_EQ(service->TryRemoveObserver(kSource, sinks[1].Get()), S_FALSE);
  EXPECT_EQ(service->TryRemoveObserver(kSource, sinks[0].Get()), S_OK);
  EXPECT_EQ(service->RemoveObserver(kOther, sinks[0].Get()), S_OK);
  EXPECT_EQ(lastError(), -1) << "no record for the calls that succeeded";
  EXPECT_EQ(inform(kSource), S_OK);
  EXPECT_EQ(sinks[0]->count(), 0u);
}

TEST_F(ObserverService, HoldsAReferenceToEachRegisteredSink) {
  const ULONG alone = sinks[0]->refCount();
  ASSERT_EQ(service->AddObserver(kSource, sinks[0].Get()), S_OK);
  ASSERT_EQ(service->AddObserver(kOther, sinks[0].Get()), S_OK);
  EXPECT_EQ(sinks[0]->refCount(), alone + 2);
  ASSERT_EQ(service->RemoveObserver(kSource, sinks[0].Get()), S_OK);
  EXPECT_EQ(sinks[0]->refCount(), alone + 1);
  ASSERT_EQ(service->RemoveAllObservers(kOther), S_OK);
  EXPECT_EQ(sinks[0]->refCount(), alone);

  // A sink whose owner lets go stays valid until it is removed.
  CRecordingSink* raw = sinks[1].Get();
  ASSERT_EQ(service->AddObserver(kSource, raw), S_OK);
  sinks[1].Reset();
  EXPECT_EQ(inform(kSource), S_OK);
  EXPECT_EQ(raw->count(), 1u);
  EXPECT_EQ(service->RemoveAllObservers(kSource), S_OK);  // the last reference: deleted here
}

TEST_F(ObserverService, SinksMayChangeRegistrationsWhileTheyHandleAnEvent) {
  // sinks[0] removes sinks[1] (later in the list) and itself and adds sinks[2].
  sinks[0]->onEvent = [&] {
    service->RemoveObserver(kSource, sinks[1].Get());
    service->RemoveObserver(kSource, sinks[0].Get());
    return service->AddObserver(kSource, sinks[2].Get());
  };
  for (int i = 0; i < 2; ++i) ASSERT_EQ(service->AddObserver(kSource, sinks[i].Get()), S_OK);
  EXPECT_EQ(inform(kSource), S_OK);
  EXPECT_EQ(sinks[0]->count(), 1u);
  EXPECT_EQ(sinks[1]->count(), 0u) << "removed before its turn";
  EXPECT_EQ(sinks[2]->count(), 0u) << "added during the delivery";
  EXPECT_EQ(inform(kSource), S_OK);
  EXPECT_EQ(sinks[0]->count(), 1u);
  EXPECT_EQ(sinks[2]->count(), 1u);
}

namespace {
// A sink that counts no references, as a dialog's embedded object; once destroyed, its
// storage holds a tombstone that notes any later call.
class CEmbeddedSink : public ComEmbedded<CEmbeddedSink, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = 0x4000;
    return S_OK;
  }
};
struct CTombstone : IObserverSink {
  explicit CTombstone(bool& touched) : touched(touched) {}
  HRESULT QueryInterface(REFIID, void**) override { return note(E_NOINTERFACE); }
  ULONG AddRef() override { return note(1); }
  ULONG Release() override { return note(1); }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return note(S_OK); }
  HRESULT GetObserverID(unsigned long*) override { return note(S_OK); }
  template <class T>
  T note(T v) {
    touched = true;
    return v;
  }
  bool& touched;
};
}  // namespace

TEST_F(ObserverService, AnUncountedSinkDestroyedDuringADeliveryIsNotTouchedAgain) {
  alignas(std::max_align_t) unsigned char storage[std::max(sizeof(CEmbeddedSink), sizeof(CTombstone))];
  auto* embedded = new (storage) CEmbeddedSink;
  bool touched = false;
  // sinks[0] is told first; its owner takes the embedded sink out and destroys it.
  sinks[0]->onEvent = [&] {
    service->RemoveObserver(kSource, embedded);
    embedded->~CEmbeddedSink();
    new (storage) CTombstone(touched);
    return S_OK;
  };
  ASSERT_EQ(service->AddObserver(kSource, sinks[0].Get()), S_OK);
  ASSERT_EQ(service->AddObserver(kSource, embedded), S_OK);
  EXPECT_EQ(inform(kSource), S_OK);
  EXPECT_FALSE(touched);
  std::launder(reinterpret_cast<CTombstone*>(storage))->~CTombstone();
}

TEST_F(ObserverService, AFailingSinkDoesNotStopTheOthers) {
  sinks[0]->onEvent = [] { return E_FAIL; };
  sinks[1]->onEvent = []() -> HRESULT { throw std::runtime_error("sink broke its contract"); };
  for (auto& s : sinks) ASSERT_EQ(service->AddObserver(kSource, s.Get()), S_OK);
  EXPECT_EQ(inform(kSource), S_OK);
  EXPECT_EQ(sinks[2]->count(), 1u);
}

TEST_F(ObserverService, DisablingNestsAndDropsInforms) {
  ASSERT_EQ(service->AddObserver(kSource, sinks[0].Get()), S_OK);
  ASSERT_EQ(service->AddObserver(kOther, sinks[1].Get()), S_OK);
  EXPECT_EQ(service->EnableObserver(kSource), S_OK) << "enabling an enabled source changes nothing";
  EXPECT_EQ(service->DisableObserver(kSource), S_OK);
  EXPECT_EQ(service->DisableObserver(kSource), S_OK);
  inform(kSource);
  inform(kOther);
  EXPECT_EQ(service->EnableObserver(kSource), S_OK);
  inform(kSource);
  EXPECT_EQ(sinks[0]->count(), 0u);
  EXPECT_EQ(sinks[1]->count(), 1u) << "only the disabled source is silent";
  EXPECT_EQ(service->EnableObserver(kSource), S_OK);
  inform(kSource);
  EXPECT_EQ(sinks[0]->count(), 1u) << "the dropped informs are not delivered later";
}

TEST_F(ObserverService, ArmingHoldsInformsBackUntilDisarm) {
  ASSERT_EQ(service->AddObserver(kSource, sinks[0].Get()), S_OK);
  char data[2] = {7, 9};
  EXPECT_EQ(service->Disarm(kSource, ObserverEvent_PatternChanged, data, 2), S_OK);
  EXPECT_EQ(sinks[0]->count(), 0u) << "disarm without arming informs nobody";

  ASSERT_EQ(service->ActivateArming(kSource), S_OK);
  ASSERT_EQ(service->Disarm(kSource, ObserverEvent_PatternChanged, data, 2), S_OK);
  EXPECT_EQ(sinks[0]->count(), 0u) << "nothing was held back";

  ASSERT_EQ(service->ActivateArming(kSource), S_OK);
  for (int i = 0; i < 3; ++i) inform(kSource, ObserverEvent_DocChanged);
  EXPECT_EQ(sinks[0]->count(), 0u);
  ASSERT_EQ(service->Disarm(kSource, ObserverEvent_PatternChanged, data, 2), S_OK);
  const auto got = sinks[0]->events();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].reason, ObserverEvent_PatternChanged);
  EXPECT_EQ(got[0].data, QByteArray("\7\x09", 2));
  inform(kSource);
  EXPECT_EQ(sinks[0]->count(), 2u) << "disarmed: informs flow again";
}

TEST_F(ObserverService, RemoveAllObserversForgetsTheSource) {
  ASSERT_EQ(service->AddObserver(kSource, sinks[0].Get()), S_OK);
  ASSERT_EQ(service->AddObserver(kSource, sinks[1].Get()), S_OK);
  ASSERT_EQ(service->DisableObserver(kSource), S_OK);
  EXPECT_EQ(service->RemoveAllObservers(kSource), S_OK);
  EXPECT_EQ(service->RemoveAllObservers(kSource), S_OK);
  ASSERT_EQ(service->AddObserver(kSource, sinks[2].Get()), S_OK);
  inform(kSource);
  EXPECT_EQ(sinks[0]->count() + sinks[1]->count(), 0u);
  EXPECT_EQ(sinks[2]->count(), 1u) << "a new object at the same address starts enabled";
}

TEST_F(ObserverService, CopyObserversRegistersTheSourcesSinksForTheOtherId) {
  ASSERT_EQ(service->AddObserver(kSource, sinks[0].Get()), S_OK);
  ASSERT_EQ(service->AddObserver(kSource, sinks[1].Get()), S_OK);
  ASSERT_EQ(service->AddObserver(kOther, sinks[1].Get()), S_OK);
  ASSERT_EQ(service->AddObserver(kOther, sinks[2].Get()), S_OK);
  std::vector<int> order;
  for (int i = 0; i < 3; ++i)
    sinks[i]->onEvent = [&order, i] {
      order.push_back(i);
      return S_OK;
    };

  EXPECT_EQ(service->CopyObservers(kSource, kOther), S_OK);
  inform(kOther);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0})) << "appended, skipping the one already there";
  order.clear();
  inform(kSource);
  EXPECT_EQ(order, (std::vector<int>{0, 1})) << "the source's own list is unchanged";

  EXPECT_EQ(service->CopyObservers(0x3000, 0x4000), S_OK);
  EXPECT_EQ(service->CopyObservers(kSource, kSource), S_OK);
  order.clear();
  inform(kSource);
  EXPECT_EQ(order, (std::vector<int>{0, 1}));
}

TEST_F(ObserverService, ConcurrentRegistrationAndInformsAreSafe) {
  constexpr int threads = 8;
  constexpr int rounds = 500;
  std::vector<ComPtr<CRecordingSink>> own(threads);
  for (auto& s : own) s = makeComObject<CRecordingSink>();
  std::atomic<int> failures{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      const unsigned long mine = kOther + static_cast<unsigned long>(t);
      for (int i = 0; i < rounds; ++i) {
        // Register with the shared source and a source of its own, inform both, leave.
        if (service->AddObserver(kSource, own[t].Get()) != S_OK) ++failures;
        if (service->AddObserver(mine, own[t].Get()) != S_OK) ++failures;
        inform(kSource);
        inform(mine);
        if (service->RemoveObserver(kSource, own[t].Get()) != S_OK) ++failures;
        if (service->TryRemoveObserver(mine, own[t].Get()) != S_OK) ++failures;
      }
    });
  for (auto& w : workers) w.join();
  EXPECT_EQ(failures.load(), 0);
  for (int t = 0; t < threads; ++t) {
    std::size_t fromOwnSource = 0;
    for (const auto& e : own[t]->events()) fromOwnSource += e.source == kOther + static_cast<unsigned long>(t);
    EXPECT_EQ(fromOwnSource, static_cast<std::size_t>(rounds));
    EXPECT_GE(own[t]->count(), static_cast<std::size_t>(2 * rounds));
    EXPECT_EQ(own[t]->refCount(), 1u) << "every reference the service took is released";
  }
}

}  // namespace observer_service_test
