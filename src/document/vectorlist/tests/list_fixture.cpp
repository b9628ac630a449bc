// The list fixture, and the process set-up of the tests: the observer service and the
// test plug-in with the vector object class.
#include "list_fixture.h"

#include "framework/observer_fetch.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "platform/plugin_registrar.h"
#include "services/observer/observer_service.h"

namespace veyra::vectorlist::test {

namespace {

// Builds the surroundings a list test runs in and reads results back as plain values. Before the
// first test the environment creates the observer service, installs the fetcher that hands it out
// and scans the plug-in folder. makeList() then ties a new design, event log and list together,
// obj() and append() fill the list, and the tree readers start at root() and go down by record
// index. The reference the environment takes on the service is kept until the process ends.
IObserver* g_observer = nullptr;

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    g_observer = new veyra::observer::CObserverService;
    g_observer->AddRef();
    // Each fetch adds a reference for the caller, beside the one the environment holds.
    veyra::setObserverFetcher([](IObserver** out) {
      *out = g_observer;
      g_observer->AddRef();
    });
    ASSERT_GE(veyra::PluginRegistrar::instance().scan(VEYRA_TEST_PLUGIN_DIR), 1);
  }
};

// Registered while static objects are initialised, so it is in place before the tests run;
// googletest owns the object.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

HRESULT CEventLog::InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) {
  if (e != ObserverEvent_VectorObjIdxChanged && e != ObserverEvent_VectorObjGroupingChanged) return S_OK;
  // An index counts as present only with exactly four bytes of data. Otherwise index is 0, and
  // hasIndex tells that from a real index 0.
  Event ev{e, data != nullptr && size == 4, 0};
  if (ev.hasIndex) std::memcpy(&ev.index, data, 4);
  events.push_back(ev);
  return S_OK;
}

ListTest::~ListTest() {
  // The list ends first, while its design and the log still exist, then the caller's objects. The
  // log is taken off last, and only if both it and the design were created.
  list = {};
  made_.clear();
  if (design && log) design->RemoveObserver(log.Get());
}

// A failed ASSERT leaves only this method, not the test that called it. An annotation list gets no
// top-level groups.
void ListTest::makeList(std::vector<unsigned short> positions, unsigned int kind) {
  design = ComPtr<CFakePattern>(new CFakePattern(std::move(positions)));
  log = ComPtr<CEventLog>(new CEventLog);
  ASSERT_EQ(design->AddObserver(log.Get()), S_OK);
  ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_VectorObjList);
  ASSERT_TRUE(create);
  _VectorObjListCreateInfo info{design.Get(), kind};
  ASSERT_EQ(create->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), S_OK);
  ComPtr<IVectorObjList> l;
  ASSERT_EQ(queryInterface(create.Get(), &l), S_OK);
  list = CFinalDestroyPtr<IVectorObjList>(l);
  if (kind != VectorObjListKind_Annotation) {
    ASSERT_EQ(list->CreateTopLevelGroups(), S_OK);
  }
}

// The returned pointer is borrowed: made_ holds the object until the fixture ends. Growth of made_
// does not move the objects, so earlier pointers stay valid.
IVectorObj* ListTest::obj(unsigned int label, unsigned short package, _EObjRenderMode mode) {
  ComPtr<IVectorObj> o = createInstance<IVectorObj>(CLSID_TestVectorObj);
  EXPECT_TRUE(o);
  ComPtr<ITestVectorObj> t;
  queryInterface(o.Get(), &t);
  t->SetLabel(label);
  o->SetPackageNr(package);
  o->SetObjRenderMode(mode);
  ComPtr<IPlugIn> p;
  queryInterface(o.Get(), &p);
  made_.emplace_back(p);
  return o.Get();
}

void ListTest::append(std::initializer_list<std::pair<unsigned, unsigned short>> labelsAndPackages) {
  for (const auto& [label, package] : labelsAndPackages) ASSERT_EQ(list->AppendObject(obj(label, package)), S_OK);
}

std::vector<unsigned short> ListTest::packages() const {
  unsigned n = 0;
  list->GetNrOfObjects(&n);
  std::vector<unsigned short> out;
  for (unsigned i = 0; i < n; ++i) {
    ComPtr<IVectorObj> o;
    list->GetObject(i, o.ReleaseAndGetAddressOf());
    // Remains the entry for an object that cannot be fetched, so the result keeps one entry per
    // index.
    unsigned short p = 0xFFFF;
    if (o) o->GetPackageNr(&p);
    out.push_back(p);
  }
  return out;
}

ComPtr<IVectorGrpList> ListTest::root() const {
  ComPtr<IVectorGrpList> r;
  list->GetVectorGrpList(r.ReleaseAndGetAddressOf());
  return r;
}

// An empty path gives the root. A record that cannot be read, or one without a nested list, gives
// null.
ComPtr<IVectorGrpList> ListTest::listAt(std::initializer_list<unsigned> path) const {
  ComPtr<IVectorGrpList> l = root();
  for (unsigned k : path) {
    if (!l) return l;
    _SimpleGroupInfo info;
    if (FAILED(l->GetGroupInfo(k, &info))) return nullptr;
    l = info.m_pVectorGroupList;
  }
  return l;
}

std::vector<Range> ListTest::groupsAt(std::initializer_list<unsigned> path) const {
  std::vector<Range> out;
  const ComPtr<IVectorGrpList> l = listAt(path);
  unsigned n = 0;
  // A list that does not exist and a list without records both read as an empty result.
  if (!l) return out;
  l->GetNrOfGroups(&n);
  for (unsigned k = 0; k < n; ++k) {
    _SimpleGroupInfo info;
    l->GetGroupInfo(k, &info);
    out.emplace_back(info.m_uiStartIdx, info.m_uiEndIdx);
  }
  return out;
}

std::vector<Range> ListTest::topLevel() const { return groupsAt({}); }

std::vector<_SimpleIndexOPRec> ListTest::group(std::vector<unsigned> idx, bool clipping, const QString& name) {
  _SimpleIndexOPRec* recs = nullptr;
  unsigned n = 0;
  char done = 0;
  EXPECT_EQ(root()->GroupObjects(idx.data(), static_cast<unsigned>(idx.size()), clipping, name, &recs, &n, &done),
            S_OK);
  EXPECT_TRUE(done);
  return takeRecords(recs, n);
}

int ListTest::lastError(IUnknown* of) const {
  ComPtr<IQVError> e;
  int n = 0;
  if (SUCCEEDED(queryInterface(of, &e)) && e) e->GetError(&n);
  return n;
}

std::vector<_SimpleIndexOPRec> takeRecords(_SimpleIndexOPRec* recs, unsigned n) {
  // The copy has to come before the free. A null array with n 0 gives an empty vector.
  std::vector<_SimpleIndexOPRec> out(recs, recs + n);
  CoTaskMemFree(recs);
  return out;
}

CFinalDestroyPtr<IVectorObjList> adoptList(IVectorObjList* raw) {
  return CFinalDestroyPtr<IVectorObjList>(ComPtr<IVectorObjList>::adopt(raw));
}

std::vector<unsigned> labelsOf(IVectorObjList* l) {
  unsigned n = 0;
  l->GetNrOfObjects(&n);
  std::vector<unsigned> out;
  for (unsigned i = 0; i < n; ++i) {
    ComPtr<IVectorObj> o;
    l->GetObject(i, o.ReleaseAndGetAddressOf());
    ComPtr<ITestVectorObj> t;
    // 0xDEAD fills in for an object without a readable label, so the labels after it keep their
    // index.
    out.push_back(o && SUCCEEDED(queryInterface(o.Get(), &t)) && t ? t->GetLabel() : 0xDEAD);
  }
  return out;
}

namespace {

void describe(IVectorGrpList* l, std::string& out) {
  unsigned n = 0;
  l->GetNrOfGroups(&n);
  for (unsigned k = 0; k < n; ++k) {
    _SimpleGroupInfo g;
    l->GetGroupInfo(k, &g);
    // The casts print the bounds of an empty range, 0xFFFFFFFF, as -1, so an empty package reads
    // -1..-1.
    out += std::to_string(static_cast<int>(g.m_uiStartIdx)) + ".." + std::to_string(static_cast<int>(g.m_uiEndIdx));
    if (g.m_boClippedGroup) out += " clip";
    if (g.m_boIsExpanded) out += " open";
    if (!g.m_bstrName.isEmpty()) out += " '" + g.m_bstrName.toStdString() + "'";
    // An unnamed package 0..8 without flags around a group 3..5 named Flowers reads 0..8 [3..5
    // 'Flowers'; ]; with the closing separator at both levels.
    if (g.m_pVectorGroupList) {
      out += " [";
      describe(g.m_pVectorGroupList.Get(), out);
      out += "]";
    }
    out += "; ";
  }
}

}  // namespace

std::string treeText(IVectorObjList* l) {
  ComPtr<IVectorGrpList> r;
  if (FAILED(l->GetVectorGrpList(r.ReleaseAndGetAddressOf())) || !r) return "no tree";
  std::string out;
  describe(r.Get(), out);
  return out;
}

}  // namespace veyra::vectorlist::test
