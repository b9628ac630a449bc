// The raw data fixture, and the process set-up of the tests: the observer service.
#include "raw_data_fixture.h"

#include "framework/observer_fetch.h"
#include "platform/class_table.h"
#include "services/observer/observer_service.h"

namespace veyra::pattern::test {

namespace {

// Null until SetUp has run. From then on it holds one reference, which keeps the service alive
// between fetches.
IObserver* g_observer = nullptr;

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    g_observer = new veyra::observer::CObserverService;
    g_observer->AddRef();
    // The fetched pointer carries a reference of its own, which the caller has to release, as for
    // a COM out pointer.
    veyra::setObserverFetcher([](IObserver** out) {
      *out = g_observer;
      g_observer->AddRef();
    });
  }
};

// Registration happens during static initialisation, before main runs the tests. GoogleTest takes
// ownership of the environment.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

HRESULT CEventLog::InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) {
  // A null pointer or a size of 0 or less gives an empty copy.
  events.push_back({e, std::vector<unsigned char>(data, data + (data && size > 0 ? size : 0))});
  return S_OK;
}

HRESULT CEventLog::GetObserverID(unsigned long* id) {
  *id = reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this));
  return S_OK;
}

std::vector<_EObserverEvent> CEventLog::kinds() const {
  std::vector<_EObserverEvent> out;
  for (const Event& e : events) out.push_back(e.event);
  return out;
}

CFakePattern::CFakePattern(int packages) {
  GetObserver();
  for (int i = 0; i < packages; ++i) containers.emplace_back(new CFakeContainer);
}

HRESULT CFakePattern::GetNrOfPackages(unsigned short* n) {
  *n = static_cast<unsigned short>(containers.size());
  return S_OK;
}

HRESULT CFakePattern::GetImageModelContainer(unsigned short p, IImageModelContainer** c) {
  if (p >= containers.size()) return E_FAIL;
  *c = containers[p].Get();
  (*c)->AddRef();
  return S_OK;
}

HRESULT CFakePattern::SetModifiedFlag(char m) {
  if (m) ++modified;
  return S_OK;
}

HRESULT CFakePattern::GetName(QString* out) {
  *out = name;
  return S_OK;
}

HRESULT CFakePattern::GetCreationMode(_ECreationMode* mode) {
  *mode = creationMode;
  return S_OK;
}

CFinalDestroyPtr<IRawData> makeRawData(const CLSID& clsid) {
  HRESULT hr = S_OK;
  ComPtr<IRawData> raw = createInstance<IRawData>(clsid, &hr);
  // EXPECT_ rather than ASSERT_, which needs a function returning void.
  EXPECT_EQ(hr, S_OK);
  return CFinalDestroyPtr<IRawData>(raw);
}

int lastError(IUnknown* object) {
  ComPtr<IQVError> e;
  // -1 tells an object without IQVError from one that has no record.
  if (FAILED(queryInterface(object, &e)) || !e) return -1;
  int n = 0;
  return SUCCEEDED(e->GetError(&n)) ? n : 0;
}

RawDataTest::~RawDataTest() {
  // Members die in reverse order, which would end the raw data last. Here it goes while its design
  // and log still live.
  raw.reset();
  if (design && log) design->RemoveObserver(log.Get());
}

void RawDataTest::attach(int packages) {
  design = ComPtr<CFakePattern>(new CFakePattern(packages));
  log = ComPtr<CEventLog>(new CEventLog);
  // The log is registered before SetPattern, so an event raised there would be logged too.
  ASSERT_EQ(design->AddObserver(log.Get()), S_OK);
  ASSERT_EQ(raw->SetPattern(design.Get()), S_OK);
}

void RawDataTest::size(unsigned w, unsigned h, double res) {
  // Setting a resolution keeps the millimetres and recomputes the pixels, so the pixels come last:
  // 400 at 10 px/mm would become 800 at 20.
  ASSERT_EQ(raw->SetResX(res), S_OK);
  ASSERT_EQ(raw->SetResY(res), S_OK);
  ASSERT_EQ(raw->SetWidthPixel(w, 0), S_OK);
  ASSERT_EQ(raw->SetHeightPixel(h, 0), S_OK);
}

}  // namespace veyra::pattern::test
