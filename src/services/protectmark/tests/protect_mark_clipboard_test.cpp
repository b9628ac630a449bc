// The protect-mark clipboard: what is stored is handed out as a copy, every store is told to
// the observers, an empty clipboard hands out nothing.
#include <gtest/gtest.h>

#include <vector>

#include "framework/observer_events.h"
#include "platform/memory.h"
#include "services/protectmark/protect_mark_clipboard.h"
#include "testsupport/observer_service_env.h"

namespace {

const auto* const g_observer = ::testing::AddGlobalTestEnvironment(new veyra::test::ObserverServiceEnvironment);

class Counting : public ComObject<Counting, IObserverSink> {
 public:
  int changes = 0;
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char*, int) override {
    if (e == ObserverEvent_ProtectMarkClipboardChanged) ++changes;
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
};

std::vector<char> read(IProtectMarkArray* a) {
  short n = -1;
  char* entries = nullptr;
  EXPECT_EQ(a->GetArray(&n, &entries), S_OK);
  std::vector<char> v(entries, entries + std::max<short>(n, 0));
  CoTaskMemFree(entries);
  return v;
}

TEST(ProtectMarkClipboard, StoresACopyAndTellsEachStore) {
  const auto clipboard = makeComObject<veyra::protectmark::CProtectMarkClipboard>();
  const auto sink = makeComObject<Counting>();
  ASSERT_EQ(clipboard->AddObserver(sink.Get()), S_OK);
  EXPECT_TRUE(read(clipboard.Get()).empty()) << "empty at first";
  char entries[] = {1, 0, 1, 1};
  EXPECT_EQ(clipboard->SetArray(4, entries), S_OK);
  entries[0] = 0;
  EXPECT_EQ(read(clipboard.Get()), (std::vector<char>{1, 0, 1, 1})) << "a copy";
  EXPECT_EQ(clipboard->SetArray(0, nullptr), S_OK);
  EXPECT_TRUE(read(clipboard.Get()).empty());
  EXPECT_EQ(clipboard->SetArray(3, nullptr), E_POINTER);
  EXPECT_EQ(sink->changes, 2);
  clipboard->RemoveObserver(sink.Get());
}

}  // namespace
