/*
 * Tests how a component offers events through connection points and calls the sinks that have
 * subscribed. CSource carries two outgoing interfaces and fires to them; CSink records the calls
 * it gets and answers a chosen result. A test finds the point for an interface, advises sinks on
 * it, fires, and then checks the log, the returned code and the reference counts. The counts
 * matter because points, containers, sinks and enumerators hold references to one another, and a
 * test that takes a raw pointer from an enumerator must release it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/com_object.h"
#include "platform/connection_point.h"

namespace {

struct _ITestEvents : IUnknown {
  VEYRA_INTERFACE(_ITestEvents, IUnknown, "{3C9E2F10-4A5B-4C6D-8E7F-400000000001}")
  virtual HRESULT Changed(int what) = 0;
};
struct ITestHost : IUnknown {
  VEYRA_INTERFACE(ITestHost, IUnknown, "{3C9E2F10-4A5B-4C6D-8E7F-400000000002}")
  virtual HRESULT Ask(int* answer) = 0;
};
struct ISource : IUnknown {
  VEYRA_INTERFACE(ISource, IUnknown, "{3C9E2F10-4A5B-4C6D-8E7F-400000000003}")
};

// The order of the two event interfaces in the template list is the order in which the enumeration
// test expects their points.
class CSource : public ComObject<CSource, ISource, veyra::ConnectionPointContainer<_ITestEvents, ITestHost>> {
 public:
  // The lambda is run for each advised sink; fire combines their results into the one returned
  // here.
  HRESULT changed(int what) {
    return fire<_ITestEvents>([what](_ITestEvents* s) { return s->Changed(what); });
  }
  HRESULT ask(int* answer) {
    return fire<ITestHost>([answer](ITestHost* s) { return s->Ask(answer); });
  }
};

// Logs id * 100 + what, so sink 2 told of change 5 writes 205 and one number shows both who was
// called and with what. The log is borrowed and must outlive the last call to Changed.
class CSink : public ComObject<CSink, _ITestEvents> {
 public:
  CSink(std::vector<int>* log, int id, HRESULT result = S_OK) : log_(log), id_(id), result_(result) {}
  HRESULT Changed(int what) override {
    log_->push_back(id_ * 100 + what);
    return result_;
  }

 private:
  std::vector<int>* log_;
  int id_;
  HRESULT result_;
};

// Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function that
// returns one. The temporary ComPtr takes its own reference on src and drops it again, so the
// caller's count is raised just by the returned point.
ComPtr<IConnectionPoint> pointOf(CSource* src, REFIID iid) {
  ComPtr<IConnectionPointContainer> cpc = ComPtr<ISource>(src).As<IConnectionPointContainer>();
  ComPtr<IConnectionPoint> cp;
  EXPECT_EQ(cpc->FindConnectionPoint(iid, &cp), S_OK);
  return cp;
}

}  // namespace

TEST(ConnectionPoint, FiresToEverySinkInAdviseOrderUntilUnadvised) {
  auto src = makeComObject<CSource>();
  std::vector<int> log;
  auto s1 = makeComObject<CSink>(&log, 1), s2 = makeComObject<CSink>(&log, 2), s3 = makeComObject<CSink>(&log, 3);
  auto cp = pointOf(src.Get(), iid_of<_ITestEvents>());
  IID iid{};
  ASSERT_EQ(cp->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, iid_of<_ITestEvents>());

  // Firing with no sink is reported with its own code and not as S_OK.
  EXPECT_EQ(src->changed(1), CONNECT_E_NOCONNECTION);
  DWORD c1 = 0, c2 = 0, c3 = 0;
  // Sink 2 is advised before sink 1 so that the order of calls, 205, 105, 305, cannot be mistaken
  // for the order of creation or of ids.
  ASSERT_EQ(cp->Advise(s2.Get(), &c2), S_OK);
  ASSERT_EQ(cp->Advise(s1.Get(), &c1), S_OK);
  ASSERT_EQ(cp->Advise(s3.Get(), &c3), S_OK);
  EXPECT_TRUE(c1 && c2 && c3 && c1 != c2 && c2 != c3 && c1 != c3);
  // One reference is the test's own, the other the point's.
  EXPECT_EQ(s1->refCount(), 2u);

  EXPECT_EQ(src->changed(5), S_OK);
  EXPECT_EQ(log, (std::vector<int>{205, 105, 305}));

  EXPECT_EQ(cp->Unadvise(c1), S_OK);
  EXPECT_EQ(s1->refCount(), 1u);
  // A cookie is spent once it has been used; a second Unadvise must not release the sink again.
  EXPECT_EQ(cp->Unadvise(c1), CONNECT_E_NOCONNECTION);
  log.clear();
  EXPECT_EQ(src->changed(6), S_OK);
  EXPECT_EQ(log, (std::vector<int>{206, 306}));

  // The other outgoing interface has its own, empty point.
  int answer = 0;
  EXPECT_EQ(src->ask(&answer), CONNECT_E_NOCONNECTION);
}

TEST(ConnectionPoint, RefusesSinksWithoutTheInterfaceAndUnknownPoints) {
  auto src = makeComObject<CSource>();
  auto other = makeComObject<CSource>();  // has no _ITestEvents
  auto cp = pointOf(src.Get(), iid_of<ITestHost>());
  // Starts non-zero so that a refused Advise is seen to clear it.
  DWORD cookie = 7;
  // The cast picks one interface, and with it one path to IUnknown, for the sink argument.
  EXPECT_EQ(cp->Advise(static_cast<ISource*>(other.Get()), &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(cp->Advise(nullptr, &cookie), E_POINTER);

  ComPtr<IConnectionPointContainer> cpc = ComPtr<ISource>(src.Get()).As<IConnectionPointContainer>();
  ComPtr<IConnectionPoint> none;
  EXPECT_EQ(cpc->FindConnectionPoint(iid_of<ISource>(), &none), CONNECT_E_NOCONNECTION);
  EXPECT_FALSE(none);
  EXPECT_EQ(cpc->FindConnectionPoint(iid_of<ISource>(), nullptr), E_POINTER);
}

TEST(ConnectionPoint, AnswersTheFirstFailureAfterCallingEverySink) {
  auto src = makeComObject<CSource>();
  std::vector<int> log;
  auto ok = makeComObject<CSink>(&log, 1), bad = makeComObject<CSink>(&log, 2, E_ABORT),
       worse = makeComObject<CSink>(&log, 3, E_FAIL);
  auto cp = pointOf(src.Get(), iid_of<_ITestEvents>());
  // One variable takes all three cookies, since nothing is unadvised here; the sinks are let go
  // together with the source.
  DWORD c = 0;
  cp->Advise(ok.Get(), &c);
  cp->Advise(bad.Get(), &c);
  cp->Advise(worse.Get(), &c);
  // Sink 2 fails first, so its E_ABORT wins over the later E_FAIL, yet sink 3 is still called and
  // the log reaches three entries.
  EXPECT_EQ(src->changed(1), E_ABORT);
  EXPECT_EQ(log.size(), 3u);
}

TEST(ConnectionPoint, APointKeepsItsComponentAliveAndTheComponentReleasesItsSinks) {
  std::vector<int> log;
  auto sink = makeComObject<CSink>(&log, 1);
  ComPtr<IConnectionPoint> cp;
  {
    auto src = makeComObject<CSource>();
    cp = pointOf(src.Get(), iid_of<_ITestEvents>());
    // src and cp hold one reference each, so when src leaves the block the component lives on
    // through cp.
    EXPECT_EQ(src->refCount(), 2u);
  }
  DWORD cookie = 0;
  ASSERT_EQ(cp->Advise(sink.Get(), &cookie), S_OK);  // the component is still there
  EXPECT_EQ(sink->refCount(), 2u);
  cp.Reset();  // last reference: the component goes, with its hold on the sink
  EXPECT_EQ(sink->refCount(), 1u);
}

// A point names its container; the container lists its points in interface order and a point
// its sinks with their cookies, each handed out with a reference, as a snapshot.
TEST(ConnectionPoint, EnumeratesPointsAndConnectionsAndNamesItsContainer) {
  auto src = makeComObject<CSource>();
  ComPtr<IConnectionPointContainer> cpc = ComPtr<ISource>(src.Get()).As<IConnectionPointContainer>();
  auto cp = pointOf(src.Get(), iid_of<_ITestEvents>());
  ComPtr<IConnectionPointContainer> owner;
  ASSERT_EQ(cp->GetConnectionPointContainer(&owner), S_OK);
  EXPECT_EQ(owner.Get(), cpc.Get());
  EXPECT_EQ(cp->GetConnectionPointContainer(nullptr), E_POINTER);

  ComPtr<IEnumConnectionPoints> points;
  ASSERT_EQ(cpc->EnumConnectionPoints(&points), S_OK);
  IConnectionPoint* got[3] = {};
  // Starts at a value the call cannot give, so the 2 read below must have been written by Next.
  ULONG fetched = 9;
  // Three are asked for and two exist: S_FALSE marks the short answer, but the two pointers are
  // valid and need releasing.
  EXPECT_EQ(points->Next(3, got, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  IID first{}, second{};
  got[0]->GetConnectionInterface(&first);
  got[1]->GetConnectionInterface(&second);
  EXPECT_EQ(first, iid_of<_ITestEvents>());
  EXPECT_EQ(second, iid_of<ITestHost>());
  got[0]->Release();
  got[1]->Release();
  EXPECT_EQ(points->Reset(), S_OK);
  // After Reset and Skip(1) the position is 1, so the clone's first item is the second point,
  // ITestHost.
  EXPECT_EQ(points->Skip(1), S_OK);
  ComPtr<IEnumConnectionPoints> copy;
  ASSERT_EQ(points->Clone(&copy), S_OK);
  IConnectionPoint* one = nullptr;
  // The count may be null when one item is asked for; line by line below, a request for two with a
  // null count gives E_POINTER.
  ASSERT_EQ(copy->Next(1, &one, nullptr), S_OK);  // the clone goes on from where it was made
  one->GetConnectionInterface(&first);
  EXPECT_EQ(first, iid_of<ITestHost>());
  one->Release();
  // The clone has handed out its last item, so there is nothing left to skip.
  EXPECT_EQ(copy->Skip(1), S_FALSE);

  std::vector<int> log;
  auto s1 = makeComObject<CSink>(&log, 1), s2 = makeComObject<CSink>(&log, 2);
  DWORD c1 = 0, c2 = 0;
  ASSERT_EQ(cp->Advise(s1.Get(), &c1), S_OK);
  ASSERT_EQ(cp->Advise(s2.Get(), &c2), S_OK);
  ComPtr<IEnumConnections> connections;
  ASSERT_EQ(cp->EnumConnections(&connections), S_OK);
  // Drops the point's reference to s1; the enumerator made before still holds its own and lists
  // the old cookie.
  EXPECT_EQ(cp->Unadvise(c1), S_OK);  // the snapshot keeps it
  CONNECTDATA data[2] = {};
  ASSERT_EQ(connections->Next(2, data, &fetched), S_OK);
  EXPECT_EQ(data[0].dwCookie, c1);
  // The expected address is reached through _ITestEvents, the interface the sink was advised for.
  EXPECT_EQ(data[0].pUnk, static_cast<IUnknown*>(static_cast<_ITestEvents*>(s1.Get())));
  EXPECT_EQ(data[1].dwCookie, c2);
  EXPECT_EQ(s2->refCount(), 4u);  // the test, the point, the snapshot and the handed-out one
  data[0].pUnk->Release();
  data[1].pUnk->Release();
  EXPECT_EQ(connections->Next(1, data, nullptr), S_FALSE);
  EXPECT_EQ(connections->Next(2, data, nullptr), E_POINTER);
}
