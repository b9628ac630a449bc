// Where the design document's objects are made: the two kinds of class object, the module
// lock and the dispatch count around creations in the pattern apartment.
#include <gtest/gtest.h>

#include <thread>

#include "document/models/final_destroy_ptr.h"
#include "document/pattern/pattern_apartment.h"
#include "framework/interfaces/raw_data.h"
#include "platform/com_object.h"
#include "services/service_registry/process_values.h"

namespace veyra::pattern::test {

namespace {

// A class whose creator notes whether it ran inside a dispatch of the pattern thread.
class CProbe : public ComObject<CProbe, IUnknown> {};
// Holds what the latest probe creation saw. A test sets it to the opposite of what it expects
// beforehand, so a creator that did not run cannot pass.
bool g_createdInsideDispatch = false;
HRESULT createProbe(REFIID riid, void** ppv) {
  g_createdInsideDispatch = IsPatternSTAInsideDispatch();
  return createComObject<CProbe>(riid, ppv);
}
// Both probes share one creator and differ only in the kind they are registered with, so a
// difference in the flag comes from the kind.
constexpr CLSID kApartmentProbe = GUID::parse("{16BDCFBC-8EDA-4030-A59C-EA5BEA31C848}");
constexpr CLSID kStandardProbe = GUID::parse("{2E0C5E1B-0D63-4F4B-9A55-57D1E4F3B7A1}");
// Registered while the program's static objects are set up, before the tests run. The second
// registration is tried only if the first succeeded, and the tests that need the probes assert the
// result.
const bool g_probesRegistered =
    RegisterServerClass<&createProbe, ClassObjectKind::Apartment>(kApartmentProbe, "Test.AptProbe.1",
                                                                  "Test.AptProbe") &&
    RegisterServerClass<&createProbe, ClassObjectKind::Standard>(kStandardProbe, "Test.StdProbe.1", "Test.StdProbe");

// A function that returns a value cannot use ASSERT, so a failure is recorded here and an empty
// pointer may come back.
ComPtr<IClassFactory> classObject(const CLSID& clsid) {
  ComPtr<IClassFactory> f;
  EXPECT_EQ(GetServerClassObject(clsid, iid_of<IClassFactory>(), reinterpret_cast<void**>(f.ReleaseAndGetAddressOf())),
            S_OK);
  return f;
}

// Ends a raw data made through a class object.
void endRawData(void* p) {
  // The smart pointer adds a reference of its own, which is why the one from CreateInstance is
  // released by hand on the next line.
  ComPtr<IUnknown> made(static_cast<IUnknown*>(p));
  static_cast<IUnknown*>(p)->Release();  // the creation's reference, now held by made
  ComPtr<IRawData> raw;
  ASSERT_EQ(queryInterface(made.Get(), raw.ReleaseAndGetAddressOf()), S_OK);
  // Dropped before the end pointer is made, so that it takes over the only reference this function
  // still holds.
  made.Reset();
  CFinalDestroyPtr<IRawData> end(std::move(raw));
}

}  // namespace

// Each row is one call to CreateInstance with the answer expected for it. Rows with an outer
// object are refused for both kinds and for both interfaces asked.
TEST(PatternApartment, EachKindOfClassObjectRefusesWhatItsRulesRefuse) {
  ASSERT_TRUE(g_probesRegistered);
  IUnknown* const outer = reinterpret_cast<IUnknown*>(0x10);  // never called
  struct Case {
    const char* what;
    CLSID clsid;
    IUnknown* outer;
    IID riid;
    HRESULT hr;
  };
  const Case cases[] = {
      {"apartment, outer asking IUnknown", CLSID_RawData, outer, iid_of<IUnknown>(), CLASS_E_NOAGGREGATION},
      {"apartment, outer asking IRawData", CLSID_RawData, outer, iid_of<IRawData>(), CLASS_E_NOAGGREGATION},
      {"apartment, no outer", CLSID_RawData, nullptr, iid_of<IRawData>(), S_OK},
      {"standard, outer asking IRawData", CLSID_RawDataInAnySTA, outer, iid_of<IRawData>(), CLASS_E_NOAGGREGATION},
      {"standard, outer asking IUnknown (not aggregatable)", CLSID_RawDataInAnySTA, outer, iid_of<IUnknown>(),
       CLASS_E_NOAGGREGATION},
      {"standard, no outer", CLSID_RawDataInAnySTA, nullptr, iid_of<IUnknown>(), S_OK},
      {"apartment, unknown interface", CLSID_RawData, nullptr, iid_of<IClassFactory>(), E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    const ComPtr<IClassFactory> f = classObject(c.clsid);
    ASSERT_TRUE(f) << c.what;
    // A null result pointer is tried on every row, so it has to be answered with E_POINTER even
    // where an outer object would be refused as well.
    EXPECT_EQ(f->CreateInstance(c.outer, c.riid, nullptr), E_POINTER) << c.what;
    // Starts as a value that is not null, so a refusal has to clear it to pass the check below.
    void* obj = reinterpret_cast<void*>(0x20);
    EXPECT_EQ(f->CreateInstance(c.outer, c.riid, &obj), c.hr) << c.what;
    if (SUCCEEDED(c.hr)) {
      EXPECT_NE(obj, nullptr) << c.what;
      endRawData(obj);
    } else {
      EXPECT_EQ(obj, nullptr) << c.what;
    }
  }
}

TEST(PatternApartment, OnlyTheLibrarysClassesHaveClassObjectsAndTheyAnswerOnlyAsClassObjects) {
  // Not null at first, to show that an unknown class clears it.
  void* p = reinterpret_cast<void*>(0x20);
  EXPECT_EQ(GetServerClassObject(GUID::parse("{00000000-0000-0000-0000-0000000000AB}"), iid_of<IClassFactory>(), &p),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(p, nullptr);
  // The class object does not answer for the interface of the objects it makes; IRawData is to be
  // had through CreateInstance only.
  EXPECT_EQ(GetServerClassObject(CLSID_RawData, iid_of<IRawData>(), &p), E_NOINTERFACE);
  EXPECT_EQ(GetServerClassObject(CLSID_RawData, iid_of<IClassFactory>(), nullptr), E_POINTER);
  EXPECT_EQ(GetServerClassObject(CLSID_RawData, iid_of<IUnknown>(), &p), S_OK);
  // Gives back the reference the successful call just handed out, so the lock count of the next
  // test is not raised by it.
  static_cast<IUnknown*>(p)->Release();
}

TEST(PatternApartment, HeldClassObjectsLockedServersAndLiveObjectsKeepTheModuleInUse) {
  // Counts are compared with this starting value, since other holders in the process may already
  // have locked the module.
  const long idle = ModuleLockCount();
  {
    // The inner scope drops both pointers before the count is read again. Inside it the held class
    // object counts one and LockServer one more, so the steps are idle + 1, + 2 and + 1.
    ComPtr<IClassFactory> f = classObject(CLSID_RawData);
    EXPECT_EQ(ModuleLockCount(), idle + 1);
    ComPtr<IClassFactory> again = classObject(CLSID_RawData);  // the same object: still one lock
    EXPECT_EQ(again.Get(), f.Get());
    EXPECT_EQ(ModuleLockCount(), idle + 1);
    ASSERT_EQ(f->LockServer(1), S_OK);
    EXPECT_EQ(ModuleLockCount(), idle + 2);
    ASSERT_EQ(f->LockServer(0), S_OK);
    EXPECT_EQ(ModuleLockCount(), idle + 1);
  }
  EXPECT_EQ(ModuleLockCount(), idle);

  HRESULT hr = E_FAIL;
  {
    CFinalDestroyPtr<IRawData> a(createInstance<IRawData>(CLSID_RawData, &hr));
    ASSERT_EQ(hr, S_OK);
    CFinalDestroyPtr<IRawData> b(createInstance<IRawData>(CLSID_RawDataInAnySTA, &hr));
    ASSERT_EQ(hr, S_OK);
    ComPtr<IRawData> clone;
    ASSERT_EQ(a->Clone(clone.ReleaseAndGetAddressOf()), S_OK);
    CFinalDestroyPtr<IRawData> c(clone);
    // Leaves c as the clone's holder, so that the end of the scope ends it like the other two.
    clone.Reset();
    // One lock for each live object: a, b and the clone. The class objects used to create them no
    // longer count.
    EXPECT_EQ(ModuleLockCount(), idle + 3);
  }
  EXPECT_EQ(ModuleLockCount(), idle);
}

TEST(PatternApartment, CreationsInThePatternApartmentRunInsideOneDispatch) {
  ASSERT_TRUE(g_probesRegistered);
  struct Case {
    const char* what;
    CLSID clsid;
    bool inside;
  };
  for (const Case& c : {Case{"apartment kind", kApartmentProbe, true}, Case{"standard kind", kStandardProbe, false}}) {
    // Set again before each of the two ways of creating, by class ID and through the class object,
    // so that the second check cannot pass on the first one's result.
    g_createdInsideDispatch = !c.inside;
    ComPtr<IUnknown> byId = createInstance<IUnknown>(c.clsid);
    ASSERT_TRUE(byId) << c.what;
    EXPECT_EQ(g_createdInsideDispatch, c.inside) << c.what;

    g_createdInsideDispatch = !c.inside;
    ComPtr<IUnknown> byClassObject;
    ASSERT_EQ(classObject(c.clsid)->CreateInstance(nullptr, iid_of<IUnknown>(),
                                                   reinterpret_cast<void**>(byClassObject.ReleaseAndGetAddressOf())),
              S_OK);
    EXPECT_EQ(g_createdInsideDispatch, c.inside) << c.what;
    // The dispatch has to be over once the creation returns, for the apartment kind too.
    EXPECT_FALSE(IsPatternSTAInsideDispatch()) << c.what;
  }
}

TEST(PatternApartment, RawDataKeepsItsClassIdsAndProgIdsAndIsCalledDirectlyFromAnyThread) {
  const std::pair<const char*, CLSID> names[] = {
      {"Quorvane.RawData.1", CLSID_RawData},
      {"Quorvane.RawData", CLSID_RawData},
      {"Quorvane.RawDataInAnySTA.1", CLSID_RawDataInAnySTA},
      {"Quorvane.RawDataInAnySTA", CLSID_RawDataInAnySTA},
  };
  for (const auto& [progId, clsid] : names) {
    // Fresh and zeroed for each name, so a look-up that writes nothing cannot pass with the result
    // of the name before.
    CLSID found{};
    EXPECT_EQ(CLSIDFromProgID(QString::fromLatin1(progId), &found), S_OK) << progId;
    EXPECT_EQ(found, clsid) << progId;
  }

  ComPtr<IRawData> made;
  // The creating thread has ended before the object is used, so the calls below cannot depend on
  // it. The join also makes the write to made visible here.
  std::thread([&] { made = createInstance<IRawData>(CLSID_RawData); }).join();
  ASSERT_TRUE(made);
  CFinalDestroyPtr<IRawData> raw(made);
  made.Reset();
  ASSERT_EQ(raw->SetResX(12.5), S_OK);
  double res = 0;
  ASSERT_EQ(raw->GetResX(&res), S_OK);
  // 12.5 has an exact binary form, so the values can be compared without a tolerance.
  EXPECT_EQ(res, 12.5);
}

}  // namespace veyra::pattern::test
