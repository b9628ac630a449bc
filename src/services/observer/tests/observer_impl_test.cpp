/*
 * Runs the observable-object templates CObserverImpl and CObserverEmbedded against the real
 * observer service. The fixture creates the service, keeps it in a static pointer and installs a
 * fetcher through which the objects find it. That has to happen before a test builds its objects,
 * since those made with fetchNow look for the service at once. Events then travel from an object
 * through the service to recording sinks or to other observable objects, where the tests check
 * their source, number and order.
 */
#include <gtest/gtest.h>

#include "framework/observer_impl.h"
#include "platform/class_table.h"
#include "services/observer/observer_service.h"
#include "test_sinks.h"

namespace observer_impl_test {

using veyra::test::CRecordingSink;

namespace {

// The service as the service registry would publish it.
ComPtr<IObserver>& published() {
  // Static because the fetcher is a plain function pointer and cannot carry the fixture with it.
  static ComPtr<IObserver> service;
  return service;
}
void fetchPublished(IObserver** out) { published().CopyTo(out); }

// An observable object that also observes others.
class CWatched : public ComObject<CWatched, CQVErrorImpl, CObserverImpl<CWatched>> {
 public:
  explicit CWatched(bool fetchNow = true) : ComObject(fetchNow) {}

  HRESULT InformedAction(unsigned long source, _EObserverEvent reason, unsigned char*, int) override {
    InformedActionGuard guard(*this);
    // An event that arrives while another is being handled is left out of received, so the list
    // counts only the outer ones.
    if (!guard.entered()) return S_OK;
    received.push_back({source, reason});
    // Passes the event on to its own observers, as dialogs do; the event comes back here.
    if (relay) InformObservers(reason, nullptr, 0);
    return S_OK;
  }

  int lastError() {
    // Answers -1 when there is no record to read, which differs from the two error numbers the
    // tests expect.
    _QVComError r;
    return GetAllInfo(&r) == S_OK ? r.inErrNumber : -1;
  }
  // Converts to the IObserving base, whose address is the number the object goes by as a source.
  IObserving* observing() { return this; }

  std::vector<std::pair<unsigned long, _EObserverEvent>> received;
  bool relay = false;
};

// The object a dialog embeds.
class CDialogPart : public CObserverEmbedded<CDialogPart> {
 public:
  CDialogPart() : CObserverEmbedded<CDialogPart>(true) {}
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override {
    ++events;
    return S_OK;
  }
  int events = 0;
};

class ObserverImpl : public ::testing::Test {
 protected:
  void SetUp() override {
    published() = createInstance<IObserver>(CLSID_ObserverService);
    ASSERT_TRUE(published());
    // The fetcher is process-wide, so the one found here is kept and put back in TearDown.
    previous = veyra::setObserverFetcher(&fetchPublished);
  }
  void TearDown() override {
    // The fetcher goes first, so that it is never installed while the published pointer is empty.
    veyra::setObserverFetcher(previous);
    published().Reset();
  }
  veyra::ObserverFetcher previous = nullptr;
};

}  // namespace

TEST_F(ObserverImpl, InformReachesTheSinksWithTheObjectsIdentity) {
  auto watched = makeComObject<CWatched>();
  auto sink = makeComObject<CRecordingSink>();
  ASSERT_EQ(watched->AddObserver(sink.Get()), S_OK);
  unsigned char data[] = {4, 2};
  ASSERT_EQ(watched->InformObservers(ObserverEvent_AddScreen, data, 2), S_OK);

  unsigned long id = 0;
  ASSERT_EQ(watched->GetObserverID(&id), S_OK);
  // With several bases the IObserving part can have another address than the object itself, so the
  // id is compared with the converted pointer.
  EXPECT_EQ(id, reinterpret_cast<unsigned long>(watched->observing()));
  const auto got = sink->events();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].source, id);
  EXPECT_EQ(got[0].reason, ObserverEvent_AddScreen);
  // The length is given so that exactly the two bytes sent are compared, without relying on a
  // terminator.
  EXPECT_EQ(got[0].data, QByteArray("\4\2", 2));
  EXPECT_EQ(watched->GetObserverID(nullptr), E_POINTER);
}

TEST_F(ObserverImpl, WithoutFetchNowNothingIsForwardedUntilGetObserver) {
  auto lazy = makeComObject<CWatched>(false);
  auto sink = makeComObject<CRecordingSink>();
  // Reports success although nothing is registered. The same call further down succeeds too, where
  // a real second registration would fail, which shows that this one never reached the service.
  EXPECT_EQ(lazy->AddObserver(sink.Get()), S_OK);
  // GetObserverRef only shows what the object holds; GetObserver is the call that fetches.
  EXPECT_FALSE(lazy->GetObserverRef());
  lazy->InformObservers(ObserverEvent_DocChanged, nullptr, 0);
  EXPECT_EQ(sink->count(), 0u);

  EXPECT_EQ(lazy->GetObserver(), published().Get());
  EXPECT_EQ(lazy->GetObserverRef().Get(), published().Get());
  EXPECT_EQ(lazy->AddObserver(sink.Get()), S_OK);
  lazy->InformObservers(ObserverEvent_DocChanged, nullptr, 0);
  // Only the second inform arrives; the one sent before the fetch is not made up for.
  EXPECT_EQ(sink->count(), 1u);
}

TEST_F(ObserverImpl, WithoutAServiceEveryCallSucceedsWithoutEffect) {
  // Must come before the object is built, as it looks for the service in its constructor.
  veyra::setObserverFetcher(nullptr);
  auto watched = makeComObject<CWatched>();
  auto sink = makeComObject<CRecordingSink>();
  EXPECT_EQ(watched->GetObserver(), nullptr);
  EXPECT_EQ(watched->AddObserver(sink.Get()), S_OK);
  EXPECT_EQ(watched->InformObservers(ObserverEvent_DocChanged, nullptr, 0), S_OK);
  EXPECT_EQ(watched->RemoveObserver(sink.Get()), S_OK);
  // S_OK and not S_FALSE, because there is no service to say that the sink is unknown.
  EXPECT_EQ(watched->TryRemoveObserver(sink.Get()), S_OK);
  EXPECT_EQ(watched->DisableObserver(), S_OK);
  EXPECT_EQ(watched->Disarm(ObserverEvent_DocChanged, nullptr, 0), S_OK);
  EXPECT_EQ(watched->CopyObservers(sink.Get()), S_OK);
  EXPECT_EQ(sink->count(), 0u);
  EXPECT_EQ(watched->errorCount(), 0u);
}

TEST_F(ObserverImpl, AServiceFailureBecomesTheObjectsRecord) {
  auto watched = makeComObject<CWatched>();
  auto sink = makeComObject<CRecordingSink>();
  ASSERT_EQ(watched->AddObserver(sink.Get()), S_OK);
  EXPECT_EQ(watched->AddObserver(sink.Get()), E_FAIL);
  EXPECT_EQ(watched->lastError(), ObserverError_AlreadyRegistered);
  // The temporary sink lives to the end of the statement, so the pointer is valid throughout the
  // call.
  EXPECT_EQ(watched->RemoveObserver(makeComObject<CRecordingSink>().Get()), E_FAIL);
  EXPECT_EQ(watched->lastError(), ObserverError_NotRegistered);
  EXPECT_EQ(published().As<IQVError>()->GetError(nullptr), E_POINTER) << "the records moved to the object";

  // TryRemoveObserver answers with the service's own result and records nothing.
  auto stranger = makeComObject<CRecordingSink>();
  // For the object's plain RemoveObserver an unknown sink is an error; here it is just the answer
  // S_FALSE.
  EXPECT_EQ(watched->TryRemoveObserver(stranger.Get()), S_FALSE);
  EXPECT_EQ(watched->TryRemoveObserver(sink.Get()), S_OK);
  EXPECT_EQ(watched->errorCount(), 0u);
}

TEST_F(ObserverImpl, RegistrationHelpersTolerateOnlyWithFlagOne) {
  auto watched = makeComObject<CWatched>();
  auto observer = makeComObject<CWatched>();
  struct Case {
    int flag;
    bool throws;
  };
  // Flag 2 is there to show that the value 1 is what tolerates, not just any value other than 0.
  for (const Case c : {Case{1, false}, Case{0, true}, Case{2, true}}) {
    SCOPED_TRACE(c.flag);
    // The first registration succeeds, so the one in the try block is the duplicate. With flag 0
    // any failure here would throw and end the test.
    observer->AddObserverTo(watched->identity(), 0);
    try {
      observer->AddObserverTo(watched->identity(), c.flag);
      // Reached only when nothing was thrown; the catch branch checks the opposite, so one of the
      // two runs for each case.
      EXPECT_FALSE(c.throws);
    } catch (const CVeyraException& e) {
      EXPECT_TRUE(c.throws);
      EXPECT_EQ(e.errNumber(), ObserverError_AlreadyRegistered);
    }
    // Takes the registration away, which makes the next removal the surplus one and leaves the
    // following case a fresh start.
    observer->RemoveObserverFrom(watched->identity(), 0);
    try {
      observer->RemoveObserverFrom(watched->identity(), c.flag);
      EXPECT_FALSE(c.throws);
    } catch (const CVeyraException& e) {
      EXPECT_TRUE(c.throws);
      EXPECT_EQ(e.errNumber(), ObserverError_NotRegistered);
    }
  }
  // An object that cannot be observed is an error whatever the flag.
  auto plain = makeComObject<CRecordingSink>();
  EXPECT_THROW(observer->AddObserverTo(plain.Get(), 1), CVeyraException);
  EXPECT_THROW(observer->RemoveObserverFrom(nullptr, 1), CVeyraException);
}

TEST_F(ObserverImpl, AddObserverToDeliversTheWatchedObjectsEvents) {
  auto watched = makeComObject<CWatched>();
  auto observer = makeComObject<CWatched>();
  observer->AddObserverTo(watched->identity(), 0);
  watched->InformObservers(ObserverEvent_PatternChanged, nullptr, 0);
  ASSERT_EQ(observer->received.size(), 1u);
  // The event carries only a number, and IsSameObserver tells whether it belongs to a given
  // object.
  EXPECT_TRUE(CWatched::IsSameObserver(observer->received[0].first, watched->identity()));
  EXPECT_FALSE(CWatched::IsSameObserver(observer->received[0].first, observer->identity()));
  EXPECT_THROW(CWatched::IsSameObserver(0, published().Get()), CVeyraException) << "no sink";
  observer->RemoveObserverFrom(watched->identity(), 0);
}

TEST_F(ObserverImpl, CopyObserversLetsTheSinksObserveTheOtherObject) {
  auto original = makeComObject<CWatched>();
  auto copy = makeComObject<CWatched>();
  auto sink = makeComObject<CRecordingSink>();
  ASSERT_EQ(original->AddObserver(sink.Get()), S_OK);

  EXPECT_EQ(original->CopyObservers(published().Get()), S_OK) << "no sink there: nothing copied";
  EXPECT_EQ(original->CopyObservers(nullptr), S_OK);
  EXPECT_EQ(original->CopyObservers(copy->identity()), S_OK);
  copy->InformObservers(ObserverEvent_ThreadTerminated, nullptr, 0);
  const auto got = sink->events();
  ASSERT_EQ(got.size(), 1u);
  unsigned long copyId = 0;
  copy->GetObserverID(&copyId);
  // The sink was registered with the original, yet the event names the copy as its source.
  EXPECT_EQ(got[0].source, copyId);
}

TEST_F(ObserverImpl, DestroyingAnObservedObjectRemovesItsSinks) {
  auto sink = makeComObject<CRecordingSink>();
  // The count is read before registering, so the checks below do not depend on what it starts
  // from.
  const ULONG alone = sink->refCount();
  auto watched = makeComObject<CWatched>();
  ASSERT_EQ(watched->AddObserver(sink.Get()), S_OK);
  EXPECT_EQ(sink->refCount(), alone + 1);
  // Drops the last reference. The object's destruction takes its sinks off the service, which
  // gives back the reference the service held.
  watched.Reset();
  EXPECT_EQ(sink->refCount(), alone);
}

TEST_F(ObserverImpl, AnEventThatArrivesWhileOneIsHandledIsIgnored) {
  auto relay = makeComObject<CWatched>();
  relay->relay = true;
  relay->AddObserverTo(relay->identity(), 0);  // it observes itself: its relayed event comes back
  // The inform reaches InformedAction, which records it and informs again. The nested call finds
  // the guard taken and returns, so one event is recorded and the relay does not recurse without
  // end.
  ASSERT_EQ(relay->InformObservers(ObserverEvent_DocChanged, nullptr, 0), S_OK);
  EXPECT_EQ(relay->received.size(), 1u);
  EXPECT_FALSE(relay->isInInformedAction()) << "the flag is cleared afterwards";
  ASSERT_EQ(relay->InformObservers(ObserverEvent_DocChanged, nullptr, 0), S_OK);
  // A second event gets through, so the guard opens again after each one.
  EXPECT_EQ(relay->received.size(), 2u);
  relay->RemoveObserverFrom(relay->identity(), 0);  // the service's reference would keep it alive
}

TEST_F(ObserverImpl, EmbeddedObjectAnswersInOrderAndCountsNothing) {
  // Held by a unique_ptr because the object does not count references: its owner alone decides
  // when it goes.
  auto part = std::make_unique<CDialogPart>();
  void* p = nullptr;
  ASSERT_EQ(part->QueryInterface(iid_of<IUnknown>(), &p), S_OK);
  // The object has several interface bases, each with an IUnknown of its own. The answer for
  // IUnknown has to be one fixed pointer among them, here the IQVError one.
  EXPECT_EQ(p, static_cast<IQVError*>(part.get()));
  ASSERT_EQ(part->QueryInterface(iid_of<IQVError>(), &p), S_OK);
  EXPECT_EQ(p, static_cast<IQVError*>(part.get()));
  ASSERT_EQ(part->QueryInterface(iid_of<IObserving>(), &p), S_OK);
  EXPECT_EQ(p, static_cast<IObserving*>(part.get()));
  ASSERT_EQ(part->QueryInterface(iid_of<IObserverSink>(), &p), S_OK);
  EXPECT_EQ(p, static_cast<IObserverSink*>(part.get()));
  EXPECT_EQ(part->QueryInterface(iid_of<IObserver>(), &p), E_NOINTERFACE);
  // p still held the sink pointer from the query before, so this shows that a failed query clears
  // it.
  EXPECT_EQ(p, nullptr);
  // Equal results mean that neither call changes a count, so the order in which the two run does
  // not matter.
  EXPECT_EQ(part->AddRef(), part->Release());

  // Observes a design and is observed, like any other object.
  auto design = makeComObject<CWatched>();
  part->AddObserverTo(design->identity(), 0);
  design->InformObservers(ObserverEvent_DocChanged, nullptr, 0);
  EXPECT_EQ(part->events, 1);
  auto sink = makeComObject<CRecordingSink>();
  ASSERT_EQ(part->AddObserver(sink.Get()), S_OK);
  part->InformObservers(ObserverEvent_Destroy, nullptr, 0);
  EXPECT_EQ(sink->count(), 1u);
  // Must precede the destruction below. That removes the sinks registered for part, not part's own
  // registration with the design, and the service's reference does not keep an uncounted object
  // alive.
  part->RemoveObserverFrom(design->identity(), 0);
  part.reset();  // removes the sinks registered for it
  // Only the test's own reference is left, so the service has let go of the sink.
  EXPECT_EQ(sink->refCount(), 1u);
}

}  // namespace observer_impl_test
