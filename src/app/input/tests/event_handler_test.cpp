// The event handler: its mask, the full records its observers get inside SetEvent, and the
// chain of queues between a producer and a consumer, also with a producer on another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/interfaces/input_handlers.h"
#include "framework/interfaces/observer.h"
#include "framework/observer_events.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "testsupport/observer_service_env.h"

namespace {

// Drives handlers made by the class table through their event mask, their observers and their
// chain of record queues. Records are built so that the message number alone tells what the other
// fields must hold, which lets a reader check a copy without keeping the original. Queue behaviour
// is first checked on one thread with short strings of operations, then with a producer thread
// that writes while the test thread switches, reads or resets the mask. Google Test owns the
// environment registered here and sets it up before the first test.
const auto* const g_observer = ::testing::AddGlobalTestEnvironment(new veyra::test::ObserverServiceEnvironment);

// The message an empty queue puts into the caller's record, together with S_FALSE.
constexpr unsigned int kNone = 0xFFFFFFFFu;

ComPtr<IEventHandler> newHandler() {
  ComPtr<IEventHandler> h;
  EXPECT_EQ(createInstance<IEventHandler>(CLSID_EventHandler, h.ReleaseAndGetAddressOf()), S_OK);
  return h;
}

// For example, record(3) has the point (6, -3) and the time 10.
_SimpleEventMSG record(unsigned int message) {
  _SimpleEventMSG e;
  e.uiMessage = message;
  e.Pt = {int(message) * 2, -int(message)};
  e.dwTime = message + 7;
  return e;
}

// Gives 0 both when no error is recorded and when the object has no IQVError, so 0 alone does not
// tell these apart.
int lastError(IUnknown* object) {
  ComPtr<IQVError> e;
  int n = 0;
  if (SUCCEEDED(queryInterface(object, &e)) && e) e->GetError(&n);
  return n;
}

TEST(EventHandler, ANewHandlerWantsNothingAndTheMaskGrowsByAddedCodes) {
  const ComPtr<IEventHandler> h = newHandler();
  for (unsigned int code : {0u, 512u, 513u, 0xFFFFFFFFu}) EXPECT_EQ(h->CheckEvent(code), E_FAIL) << code;
  ASSERT_EQ(h->AddEventMask(513), S_OK);
  EXPECT_EQ(h->CheckEvent(513), S_OK);
  EXPECT_EQ(h->CheckEvent(512), E_FAIL);
  EXPECT_EQ(lastError(h.Get()), 0) << "an unwanted code leaves no record";
  // The repeated 512 is deliberate input: a list with duplicates is accepted.
  unsigned int codes[] = {512, 512, 514};
  ASSERT_EQ(h->SetEventMask(codes, 3), S_OK);
  EXPECT_EQ(h->CheckEvent(513), E_FAIL) << "the new mask replaces the old";
  EXPECT_EQ(h->CheckEvent(514), S_OK);
  // Null is valid with a count of 0 and empties the mask; with a count of 2 it is refused.
  ASSERT_EQ(h->SetEventMask(nullptr, 0), S_OK);
  EXPECT_EQ(h->CheckEvent(512), E_FAIL);
  EXPECT_EQ(h->SetEventMask(nullptr, 2), E_POINTER);
}

TEST(EventHandler, TheMaskHoldsAtMostWhatItsCountCanTell) {
  const ComPtr<IEventHandler> h = newHandler();
  // Fills the mask with 65535 different codes, 1000 to 66534, the most a 16-bit count can hold.
  // Code 7 lies outside that range, so its refusal comes from the full mask and not from a
  // duplicate.
  for (unsigned int code = 0; code < 0xFFFF; ++code) ASSERT_EQ(h->AddEventMask(code + 1000), S_OK);
  EXPECT_EQ(h->AddEventMask(7), E_FAIL);
  EXPECT_EQ(lastError(h.Get()), 3);
  EXPECT_EQ(h->CheckEvent(7), E_FAIL);
  EXPECT_EQ(h->CheckEvent(1000), S_OK) << "the mask stays as it was";
  EXPECT_EQ(h->CheckEvent(1000 + 0xFFFE), S_OK);
}

// Operations: w<n> writes record n, r reads (the message, or -1 for the marker), e asks
// whether the reading queue is empty (1 or 0), S and Z switch with 1 and 0, E empties the
// writing queue, C clears the mask, M sets a new mask.
std::vector<long long> run(IEventHandler* h, const std::string& ops) {
  std::vector<long long> seen;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    switch (ops[i]) {
      // Takes the one digit after the w and steps over it, so a script can write only records 0 to
      // 9.
      case 'w': h->SetEventIntoQueue(record(unsigned(ops[++i] - '0'))); break;
      case 'r': {
        // Filled with known values first: an empty queue may change only the message, so the time
        // must still read 99 + 7 = 106.
        _SimpleEventMSG e = record(99);
        const HRESULT hr = h->GetNextEventFromQueue(&e);
        EXPECT_EQ(hr, e.uiMessage == kNone ? S_FALSE : S_OK);
        if (hr == S_OK) {
          EXPECT_EQ(e.Pt.x, int(e.uiMessage) * 2) << "copied whole";
          EXPECT_EQ(e.dwTime, e.uiMessage + 7);
        } else {
          EXPECT_EQ(e.dwTime, 99u + 7) << "the other fields stay untouched";
        }
        seen.push_back(e.uiMessage == kNone ? -1LL : (long long)e.uiMessage);
        break;
      }
      case 'e': {
        // Neither 0 nor 1, so a result that was not written shows up in the list.
        char empty = 2;
        EXPECT_EQ(h->IsQueueEmpty(&empty), S_OK);
        seen.push_back(empty);
        break;
      }
      case 'S': h->SwitchQueue(1); break;
      case 'Z': h->SwitchQueue(0); break;
      case 'E': h->EmptyQueue(); break;
      case 'C': h->ClearEventMask(); break;
      case 'M': {
        unsigned int codes[] = {513};
        h->SetEventMask(codes, 1);
        break;
      }
      default: ADD_FAILURE() << "unknown operation " << ops[i];
    }
  }
  return seen;
}

TEST(EventHandler, TheQueueChainReadsWritesAndSwitchesAsTheConsumerExpects) {
  // In "w1w2Sw3rrrZre" record 3 goes to the queue opened by S, so the reads give 1, 2 and the
  // marker; Z drops the old queue, then r gives 3 and e gives 1. With two switches, as in
  // "w1Sw2Sw3rZrrZrr", each Z moves the reader on by one queue only.
  const struct {
    const char* name;
    const char* ops;
    std::vector<long long> seen;
  } cases[] = {
      {"a new handler reads the marker", "er", {1, -1}},
      {"records come out in order, once", "w1w2w3rrrr", {1, 2, 3, -1}},
      {"records before a switch first, those after only after switch 0", "w1w2Sw3rrrZre", {1, 2, -1, 3, 1}},
      {"switch 0 drops what was left unread", "w1w2Sw3rZrr", {1, 3, -1}},
      {"switch 0 with one queue changes nothing", "w1Zr", {1}},
      {"a second new queue waits behind the first", "w1Sw2Sw3rZrrZrr", {1, 2, -1, 3, -1}},
      {"EmptyQueue clears only the writing queue", "w1Sw2Errr", {1, -1, -1}},
      {"EmptyQueue with one queue clears it", "w1w2Ee", {1}},
      {"clearing the mask empties every queue, the chain stays", "w1Sw2CrZrw3r", {-1, -1, 3}},
      {"setting a mask empties the queues", "w1w2Mr", {-1}},
  };
  for (const auto& c : cases) {
    // A fresh handler for each case keeps queues and mask from reaching the next one.
    const ComPtr<IEventHandler> h = newHandler();
    EXPECT_EQ(run(h.Get(), c.ops), c.seen) << c.name;
  }
}

class RecordingSink : public ComObject<RecordingSink, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override {
    sources.push_back(source);
    events.push_back(event);
    sizes.push_back(size);
    // The record is copied during the call, so the checks do not depend on the sender's buffer
    // afterwards. Data of another size leaves the last record as it was.
    if (size == int(sizeof(_EventMSG))) std::memcpy(&last, data, sizeof last);
    // Runs after the recording, so a callback already finds this event in the lists.
    if (during) during();
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
  std::vector<unsigned long> sources;
  std::vector<_EObserverEvent> events;
  std::vector<int> sizes;
  _EventMSG last;
  std::function<void()> during;
};

TEST(EventHandler, ObserversGetTheWholeRecordInsideSetEventFromTheHandlersIdentity) {
  const ComPtr<IEventHandler> h = newHandler();
  EXPECT_EQ(h->SetEvent(_EventMSG{}), S_OK) << "no observer is no failure";
  ComPtr<IObserving> observing;
  ASSERT_EQ(queryInterface(h.Get(), &observing), S_OK);
  const auto sink = makeComObject<RecordingSink>();
  ASSERT_EQ(observing->AddObserver(sink.Get()), S_OK);
  bool inside = false;
  // Nothing pumps events between SetEvent and the check of this flag, so it can only be set if the
  // observer was called before SetEvent returned.
  sink->during = [&] { inside = true; };
  _EventMSG e;
  e.uiMessage = 1344;
  e.usPressure = 1023;
  e.dbXMM = 12.5;
  e.inYFPUnSnapped = -7;
  e.uiReserve = 0xA5A5A5A5u;
  ASSERT_EQ(h->SetEvent(e), S_OK);
  EXPECT_TRUE(inside);
  ASSERT_EQ(sink->events.size(), 1u);
  EXPECT_EQ(sink->events[0], ObserverEvent_SendEventFromHandler);
  EXPECT_EQ(sink->sizes[0], 88);
  EXPECT_EQ(std::memcmp(&sink->last, &e, sizeof e), 0);
  ComPtr<IObserverSink> own;
  ASSERT_EQ(queryInterface(h.Get(), &own), S_OK);
  unsigned long id = 0;
  ASSERT_EQ(own->GetObserverID(&id), S_OK);
  EXPECT_EQ(sink->sources[0], id);
  // An object with several interfaces can have a different address for each, so the id is compared
  // with the IObserving pointer and not with the IEventHandler one.
  EXPECT_EQ(id, reinterpret_cast<unsigned long>(observing.Get())) << "the identity is the IObserving address";
  EXPECT_EQ(observing->RemoveObserver(sink.Get()), S_OK);
}

// A producer writes numbered records while the user-interface thread switches, reads and
// changes the mask: each queue gives its records once and in order.
// Writes the records 1 to kRecords on a thread of its own.
struct Producer {
  static constexpr unsigned int kRecords = 20000;
  explicit Producer(IEventHandler* h)
      : thread([this, h] {
          for (unsigned int n = 1; n <= kRecords; ++n) h->SetEventIntoQueue(record(n));
          // Set after the last write, so a reader that sees it knows all records have been handed
          // over.
          done = true;
        }) {}
  // Leaving the scope waits for the writer; destroying a thread that is still joinable would end
  // the process. The handler must be declared outside that scope, since the thread holds only a
  // raw pointer.
  ~Producer() { thread.join(); }
  // Declared before the thread because members are initialised in this order: the flag must exist
  // when the thread starts.
  std::atomic<bool> done{false};
  std::thread thread;
};

TEST(EventHandler, AProducerOnAnotherThreadLosesNoRecordWhileTheConsumerSwitches) {
  const ComPtr<IEventHandler> h = newHandler();
  constexpr unsigned int kRecords = Producer::kRecords;
  std::vector<unsigned int> read;
  {
    Producer producer(h.Get());
    std::atomic<bool>& done = producer.done;
    auto drain = [&] {
      _SimpleEventMSG e;
      while (h->GetNextEventFromQueue(&e) == S_OK) read.push_back(e.uiMessage);
    };
    // Both conditions are needed: after the writer is done, records may still wait in a queue.
    for (unsigned int round = 0; !done || read.size() < kRecords; ++round) {
      // The limit of 1000 keeps the mask far below its 65535 codes. Adding a code must leave the
      // queued records alone, unlike setting a whole mask.
      if (round < 1000) {
        h->AddEventMask(round);
        EXPECT_EQ(h->CheckEvent(round), S_OK);
      }
      h->SwitchQueue(1);  // what comes now waits in the new queue
      drain();            // the old one gets nothing more: read it to its end
      // Must follow the drain, since switching back drops whatever is unread in the old queue.
      h->SwitchQueue(0);
      // Ends the loop after 2,000,000 rounds if a record was lost, so the size check below fails
      // instead of the test hanging.
      if (round > 100 * kRecords) break;
    }
  }
  ASSERT_EQ(read.size(), kRecords);
  for (unsigned int i = 0; i < kRecords; ++i) ASSERT_EQ(read[i], i + 1) << "at " << i;
}

TEST(EventHandler, ClearingTheMaskWhileAProducerWritesKeepsTheQueuesWhole) {
  const ComPtr<IEventHandler> h = newHandler();
  // Records start at 1, so 0 lies below the first. The strict comparison in the loop catches a
  // repeated record as well as one out of order.
  unsigned int last = 0;
  bool ordered = true;
  unsigned int codes[] = {512, 513};
  {
    Producer producer(h.Get());
    while (!producer.done) {
      // Records are dropped here at moments that vary, so this test checks their order and not how
      // many arrive.
      h->SetEventMask(codes, 2);  // empties the queues under the lock
      _SimpleEventMSG e;
      while (h->GetNextEventFromQueue(&e) == S_OK) {
        ordered = ordered && e.uiMessage > last;
        last = e.uiMessage;
      }
    }
  }
  EXPECT_TRUE(ordered) << "never twice, never out of order";
  EXPECT_EQ(h->CheckEvent(513), S_OK);
}

}  // namespace
