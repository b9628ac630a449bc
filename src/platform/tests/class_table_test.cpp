/*
 * Registers a small greeter class at namespace scope, then creates it through the class table by
 * class id and looks that id up by programmatic name. The later tests ask for an unknown class,
 * for an interface the greeter lacks, and for entries the table must refuse or forget. The table
 * is one shared instance, so an entry added by a test has to be unregistered again.
 */
#include <gtest/gtest.h>

#include "platform/class_table.h"

namespace {

struct IGreeter : IUnknown {
  VEYRA_INTERFACE(IGreeter, IUnknown, "{0C4A2B6E-7F54-4E0B-8B6A-100000000001}")
  virtual int Greet() = 0;
};

class CGreeter : public ComObject<CGreeter, IGreeter> {
 public:
  int Greet() override { return 42; }
};

// CGreeter does not list this interface, so asking for it gets past the class lookup and fails at
// the interface query.
struct IOther : IUnknown {
  VEYRA_INTERFACE(IOther, IUnknown, "{0C4A2B6E-7F54-4E0B-8B6A-1000000000FF}")
};

constexpr CLSID kGreeterClass = GUID::parse("{0C4A2B6E-7F54-4E0B-8B6A-200000000001}");

}  // namespace

VEYRA_REGISTER_CLASS(CGreeter, "{0C4A2B6E-7F54-4E0B-8B6A-200000000001}", "Test.Greeter.1", "Test.Greeter", "test kind")

TEST(ClassTable, CreatesRegisteredClassesByClassIdAndProgId) {
  ComPtr<IGreeter> g = createInstance<IGreeter>(kGreeterClass);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->Greet(), 42);

  for (const char* progId : {"Test.Greeter.1", "Test.Greeter"}) {
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(QString::fromLatin1(progId), &clsid), S_OK) << progId;
    EXPECT_EQ(clsid, kGreeterClass);
  }
  CLSID none;
  EXPECT_EQ(CLSIDFromProgID("test.greeter", &none), CO_E_CLASSSTRING);  // kept exactly
  // Compares the whole list, so a second class registered under this kind in the same program
  // would fail the test.
  EXPECT_EQ(veyra::ClassTable::instance().classesOfKind("test kind"), std::vector<CLSID>{kGreeterClass});
}

TEST(ClassTable, UnknownClassesAndInterfacesFailCleanly) {
  // Starts non-null so that the check below proves a failed creation clears the out pointer.
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(GUID::parse("{0C4A2B6E-7F54-4E0B-8B6A-2000000000FF}"), nullptr, CLSCTX_INPROC_SERVER,
                             iid_of<IGreeter>(), &p),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(p, nullptr);
  HRESULT hr = S_OK;
  EXPECT_FALSE(createInstance<IOther>(kGreeterClass, &hr));
  EXPECT_EQ(hr, E_NOINTERFACE);
}

TEST(ClassTable, RefusesNullEntriesAndForgetsUnregisteredOnes) {
  auto& table = veyra::ClassTable::instance();
  EXPECT_FALSE(table.registerClass({GUID_NULL, "X.1", "X", "", [](REFIID, void**) { return S_OK; }, {}}));
  const CLSID temp = GUID::parse("{0C4A2B6E-7F54-4E0B-8B6A-200000000002}");
  // The id is usable here; the null factory alone causes the refusal.
  EXPECT_FALSE(table.registerClass({temp, "X.1", "X", "", nullptr, {}}));
  ASSERT_TRUE(table.registerClass(
      {temp, "Temp.1", "", "", [](REFIID riid, void** ppv) { return createComObject<CGreeter>(riid, ppv); }, {}}));
  EXPECT_TRUE(createInstance<IGreeter>(temp));
  EXPECT_TRUE(table.unregisterClass(temp));
  HRESULT hr = S_OK;
  EXPECT_FALSE(createInstance<IGreeter>(temp, &hr));
  EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
}
