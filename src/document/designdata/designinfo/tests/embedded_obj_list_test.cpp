// The embedded object list of a design: its slots, the chain of object tags behind its
// own tag in both byte orders, re-creation by class id, and objects of classes that are
// not installed, which are kept as stored.
#include <gtest/gtest.h>

#include "design_info_fixture.h"
#include "document/models/final_destroy_ptr.h"
#include "document/models/tag_object_frame.h"
#include "framework/interfaces/embedded_obj.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/service_fakes.h"

using namespace designdata_test;

namespace {

constexpr CLSID kSceneClass = GUID::parse("{48CB2312-1BD0-4342-AE22-9EF1D04AEFDE}");
constexpr CLSID kOtherClass = GUID::parse("{0B7E4A21-93C5-4D8F-A6E2-5C1D3F9B8E47}");
constexpr short kObjMain = 0x4000 | 9100;
const QString kMissingPlugin =
    QStringLiteral("Error: Try to open a scene file but texture mapping plugin not registered !");

int g_ended = 0;

// An embedded object whose tag holds its class id, the chain offset and a label.
class CTestObj
    : public ComObject<CTestObj, IZizEmbeddedObject, IObserverSink, CQVErrorImpl, CTagObjectFrame<CTestObj>> {
 public:
  // The three arguments are the ones objectTag() writes into its head: 0x4000 | 9100 = 25484, then
  // 0, then version 100. Change them in both places together.
  CTestObj() : ComObject(kObjMain, static_cast<short>(0), static_cast<short>(100)) { holdSelf(); }
  ~CTestObj() override { ++g_ended; }
  // Read once, when an object is constructed, to fill clsid_. It must therefore be set before `new
  // CTestObj`; a later change leaves existing objects alone. It is shared and keeps its last
  // value, also the one a factory left behind during a load.
  static CLSID classId;
  unsigned label = 0;
  IPattern* design = nullptr;

  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  // The reference added here belongs to the caller, who has to release it.
  HRESULT GetFinalDestroy(IFinalDestroy** p) override {
    *p = this;
    AddRef();
    return S_OK;
  }
  HRESULT Destroy() override { return S_OK; }
  HRESULT GetCLSID(CLSID* p) override {
    *p = clsid_;
    return S_OK;
  }
  // Kept as a plain pointer without a reference, just so that the tests can see which design, or
  // null, a list last handed to its objects.
  HRESULT SetPattern(IPattern* p) override {
    design = p;
    return S_OK;
  }
  HRESULT SetOffsetToNext(std::uint64_t v) override {
    next = v;
    return S_OK;
  }
  HRESULT GetOffsetToNext(std::uint64_t* p) override {
    *p = next;
    return S_OK;
  }
  HRESULT ChangeFileExt(QString*, unsigned int*) override { return E_NOTIMPL; }
  HRESULT UseNonThreadSafeArchiver(char* p) override {
    *p = 0;
    return S_OK;
  }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  // The cast to IObserverSink comes first because the class has several bases: the address of that
  // base, not of the whole object, serves as the id.
  HRESULT GetObserverID(unsigned long* p) override {
    *p = reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this));
    return S_OK;
  }

  // 28 = 16 bytes of class id + 8 of offset + 4 of label. This has to match what SaveAsTagObj()
  // writes, or the length in the head and the offsets built on it no longer fit the data.
  std::uint64_t GetSavedBytes() override {
    SetLength(28);
    return 28;
  }
  std::uint64_t GetSavedBytes_3_00() override { return 28; }
  void SaveAsTagObj(CBinFileArchiver* a) override {
    // The first three parts go out as numbers, so they follow the byte order of the archive; Data4
    // is a plain byte array and looks the same in both orders.
    a->SaveValue(clsid_.Data1);
    a->SaveValue(clsid_.Data2);
    a->SaveValue(clsid_.Data3);
    a->SaveBuffer(reinterpret_cast<const char*>(clsid_.Data4.data()), 8);
    a->SaveValue(static_cast<unsigned long long>(next));
    a->SaveValue(label);
  }
  void LoadAsTagObj(CBinFileArchiver* a) override {
    a->Seek(16, 1);  // the class id
    // A local of the type SaveAsTagObj() casts to: std::uint64_t can be a different type of the
    // same width, which need not fit the same LoadValue().
    unsigned long long n = 0;
    a->LoadValue(n);
    next = n;
    a->LoadValue(label);
  }

  std::uint64_t next = 0;

 private:
  // Taken from classId at construction, which is why LoadAsTagObj() can skip the stored id:
  // makeTestObj() has already set the class being created.
  CLSID clsid_ = classId;
};
CLSID CTestObj::classId = kSceneClass;

template <CLSID const* Id>
HRESULT makeTestObj(REFIID riid, void** ppv) {
  // Must precede the creation, since the constructor copies classId. The id is a template argument
  // because the table takes a bare function without any state.
  CTestObj::classId = *Id;
  return createComObject<CTestObj>(riid, ppv);
}

// The table is one instance for the whole process, so a test that unregisters a class has to put
// it back for whatever runs next.
void registerClass(const CLSID& id, veyra::ClassFactoryFn f) {
  veyra::ClassTable::instance().registerClass({id, QStringLiteral("Test.Obj.1"), QString(), QString(), f, {}});
}

// Appends the 42 bytes expected for one stored object, a 14-byte head and a 28-byte body, in the
// byte order of `b`. `next` counts from the start of the list's tag: with one 12-byte list body
// the first object lies at 14 + 12 = 26, the second at 26 + 42 = 68.
Bytes& objectTag(Bytes& b, const CLSID& id, std::uint64_t next, unsigned label) {
  b.head(kObjMain, 0, 100, 28).u32(id.Data1).u16(id.Data2).u16(id.Data3);
  b.raw(QByteArray(reinterpret_cast<const char*>(id.Data4.data()), 8));
  return b.u64(next).u32(label);
}

class ObjListTest : public ::testing::Test {
 protected:
  ObjListTest() {
    registerClass(kSceneClass, &makeTestObj<&kSceneClass>);
    registerClass(kOtherClass, &makeTestObj<&kOtherClass>);
    DllSetLogger(logger.Get());
    list = make();
  }
  ~ObjListTest() override { DllReleaseLogger(); }

  // The design reaches the list as the raw bytes of the info struct, through IVeyraCreate; the
  // list interface is asked for afterwards, on the same object.
  CFinalDestroyPtr<IZizEmbeddedObjList> make() {
    ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_ZizEmbeddedObjList);
    EXPECT_TRUE(create);
    _ZizEmbeddedObjListCreateInfo info{d.design.Get()};
    EXPECT_EQ(create->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), S_OK);
    ComPtr<IZizEmbeddedObjList> l;
    queryInterface(create.Get(), &l);
    return CFinalDestroyPtr<IZizEmbeddedObjList>(l);
  }
  // A new object of the class, handed to the list (the list holds it from then on).
  CTestObj* append(unsigned label, const CLSID& id = kSceneClass) {
    // Set before `new`, so that the object carries the id asked for. The pointer returned holds no
    // reference and is good only while the list keeps the object.
    CTestObj::classId = id;
    auto* obj = new CTestObj;
    obj->label = label;
    ComPtr<IZizEmbeddedObject> keep(obj);
    EXPECT_EQ(list->AppendObject(obj), S_OK);
    return obj;
  }
  unsigned labelAt(unsigned i) {
    ComPtr<IZizEmbeddedObject> o;
    EXPECT_EQ(list->GetObject(i, o.ReleaseAndGetAddressOf()), S_OK);
    // 0xDEAD marks an empty slot. The cast holds only for slots with a CTestObj, so don't call
    // this for an object kept because its class was not installed.
    return o ? static_cast<CTestObj*>(o.Get())->label : 0xDEAD;
  }
  // Counts slots, not objects: slots emptied by RemoveAllObjects() are still included.
  unsigned count() {
    unsigned n = 0;
    list->GetNrOfObjects(&n);
    return n;
  }
  int logged(const QString& text) const { return int(logger->lines().count(text)); }

  // Members are destroyed in reverse order, so the list goes first, while the logger and the
  // design it was made with still exist.
  ObservedDesign d;
  ComPtr<veyra::test::FakeLogger> logger{new veyra::test::FakeLogger};
  CFinalDestroyPtr<IZizEmbeddedObjList> list;
};

}  // namespace

TEST_F(ObjListTest, OneObjectIsChainedDirectlyBehindTheListAndLoadsBack) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    // A fresh list for each byte order; otherwise the second pass would store two objects.
    list = make();
    append(7);
    Bytes expected(intel);
    // The body is 12 bytes, a 4-byte count and the 8-byte offset of the first object. The single
    // object ends the chain with offset 0.
    expected.head(24384, 0, 100, 12).u32(1).u64(14 + 12);
    objectTag(expected, kSceneClass, 0, 7);
    const QByteArray bytes = savedTag(list.get(), intel);
    EXPECT_EQ(bytes, expected.data());

    auto back = make();
    std::uint64_t at = 0;
    ASSERT_EQ(loadTag(back.get(), bytes, intel, &at), 0);
    EXPECT_EQ(at, 26u);  // behind the list's own body; the objects are tags of their own
    ComPtr<IZizEmbeddedObject> o;
    ASSERT_EQ(back->GetObject(0, o.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(static_cast<CTestObj*>(o.Get())->label, 7u);
    EXPECT_EQ(static_cast<CTestObj*>(o.Get())->design, d.design.Get());
    EXPECT_TRUE(logger->lines().isEmpty());
  }
}

TEST_F(ObjListTest, EmptySlotsAreNotStoredAndOffsetsFollowTheSlots) {
  append(1);
  append(2);
  // Empties the two slots but keeps them, and tells the design's observers once, not once per
  // object.
  ASSERT_EQ(list->RemoveAllObjects(), S_OK);
  EXPECT_EQ(count(), 2u);
  ComPtr<IZizEmbeddedObject> none;
  EXPECT_EQ(list->GetObject(0, none.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_FALSE(none);
  EXPECT_EQ(d.log->count(ObserverEvent_DestroySceneObject), 1);

  // [object, object, empty, empty]: the second object is not in the array's last slot.
  CTestObj::classId = kOtherClass;
  auto* a = new CTestObj;
  a->label = 10;
  // Inserting moves the two empty slots back, so the list ends up with four slots, two of them
  // filled.
  ASSERT_EQ(list->InsertObject(a, 0), S_OK);
  auto* b = new CTestObj;
  b->label = 11;
  ASSERT_EQ(list->InsertObject(b, 1), S_OK);
  Bytes expected(true);
  // The stored count is 2, the objects present, not the four slots. Offset 0 belongs to the
  // array's last slot only, so the second object still gets an offset, 26 + 84 = 110, which is
  // just the end of the data.
  expected.head(24384, 0, 100, 12).u32(2).u64(26);
  objectTag(expected, kOtherClass, 26 + 42, 10);
  objectTag(expected, kOtherClass, 26 + 84, 11);
  const QByteArray bytes = savedTag(list.get(), true);
  EXPECT_EQ(bytes, expected.data());
  std::uint64_t deep = 0;
  ComPtr<ITagObject> tag;
  queryInterface(list.get(), &tag);
  tag->GetDeepSavedBytes_COM(&deep, VersionToSave_Current);
  // The list's own 14-byte head is not part of this sum: 12 + 84 = 96, while the saved bytes
  // number 110.
  EXPECT_EQ(deep, 12u + 2 * 42);

  auto back = make();
  ASSERT_EQ(loadTag(back.get(), bytes, true), 0);
  unsigned n = 0;
  back->GetNrOfObjects(&n);
  EXPECT_EQ(n, 2u);
  EXPECT_TRUE(logger->lines().isEmpty());

  // Finding skips the empty slots and answers no index when nothing is found.
  ComPtr<IZizEmbeddedObject> found;
  unsigned idx = 0;
  EXPECT_EQ(list->FindObject(1, kOtherClass, found.ReleaseAndGetAddressOf(), &idx), S_OK);
  EXPECT_EQ(idx, 1u);
  // A search without a hit still answers S_OK, even for 99 with four slots, so a caller has to
  // look at the index.
  EXPECT_EQ(list->FindObject(2, kOtherClass, found.ReleaseAndGetAddressOf(), &idx), S_OK);
  EXPECT_EQ(idx, 0xFFFFFFFFu);
  EXPECT_EQ(list->FindObject(99, kOtherClass, found.ReleaseAndGetAddressOf(), &idx), S_OK);
  EXPECT_EQ(idx, 0xFFFFFFFFu);
}

TEST_F(ObjListTest, AnObjectOfAClassNotInstalledIsKeptAsStored) {
  append(1);
  append(2, kOtherClass);
  append(3);
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    const QByteArray bytes = savedTag(list.get(), intel);
    // Unregistered after saving and before loading, so the middle object is stored normally but
    // cannot be created again.
    veyra::ClassTable::instance().unregisterClass(kOtherClass);
    auto back = make();
    ASSERT_EQ(loadTag(back.get(), bytes, intel), 0);
    registerClass(kOtherClass, &makeTestObj<&kOtherClass>);
    // The logger lives through both passes, so the count grows from 1 to 2.
    EXPECT_EQ(logged(kMissingPlugin), intel ? 1 : 2);
    ComPtr<IZizEmbeddedObject> third;
    ASSERT_EQ(back->GetObject(2, third.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(static_cast<CTestObj*>(third.Get())->label, 3u);  // later objects still load
    ComPtr<IZizEmbeddedObject> kept;
    unsigned idx = 0;
    ASSERT_EQ(back->FindObject(0, kOtherClass, kept.ReleaseAndGetAddressOf(), &idx), S_OK);
    // The kept object holds its place in slot 1 and is still found by its stored class id.
    EXPECT_EQ(idx, 1u);
    // Saving again in the same byte order must give identical bytes, the kept object and its chain
    // offset included.
    EXPECT_EQ(savedTag(back.get(), intel), bytes);
  }
}

TEST_F(ObjListTest, DamagedChainsAndCountsAreRefusedOrCutShort) {
  Bytes huge(true);
  // Claims 268,435,456 objects while a single 42-byte one follows; the load has to fail with 4311.
  huge.head(24384, 0, 100, 12).u32(0x10000000).u64(26);
  objectTag(huge, kSceneClass, 0, 1);
  EXPECT_EQ(loadTag(list.get(), huge.data(), true), 4311);

  // The first object points back at itself: the second cannot be reached.
  Bytes loop(true);
  loop.head(24384, 0, 100, 12).u32(2).u64(26);
  // 26 is this object's own position, so the chain never gets to the second one at 68. The load
  // still succeeds with two slots, the second empty, and logs the mismatch.
  objectTag(loop, kSceneClass, 26, 1);
  objectTag(loop, kSceneClass, 0, 2);
  ASSERT_EQ(loadTag(list.get(), loop.data(), true), 0);
  EXPECT_EQ(count(), 2u);
  EXPECT_EQ(labelAt(0), 1u);
  ComPtr<IZizEmbeddedObject> none;
  list->GetObject(1, none.ReleaseAndGetAddressOf());
  EXPECT_FALSE(none);
  EXPECT_EQ(logged(QStringLiteral("Error: stored number of ZizEmbedded objects differ from real number of "
                                  "ZizEmbedded objects in file !")),
            1);

  Bytes newer(true);
  // Version 1000 instead of 100, with a count of 0, so that the version is what gets the tag
  // refused.
  newer.head(24384, 0, 1000, 12).u32(0).u64(26);
  EXPECT_EQ(loadTag(list.get(), newer.data(), true), 4133);
}

TEST_F(ObjListTest, IndexesOutOfRangeAndUnknownObjectsAreReported) {
  append(1);
  auto* outsider = new CTestObj;
  ComPtr<IZizEmbeddedObject> keep(outsider);
  unsigned idx = 0;
  // Unlike FindObject(), a miss is a failure here; the index is set to 0xFFFFFFFF all the same.
  EXPECT_EQ(list->GetIndexOfObject(outsider, &idx), E_FAIL);
  EXPECT_EQ(idx, 0xFFFFFFFFu);
  EXPECT_EQ(lastError(list.get()), 6);
  ComPtr<IZizEmbeddedObject> o;
  EXPECT_EQ(list->GetObject(1, o.ReleaseAndGetAddressOf()), E_FAIL);
  EXPECT_EQ(lastError(list.get()), 5);
  EXPECT_EQ(list->GetObject(0, nullptr), E_POINTER);
  // With one object in the list, 2 is beyond the count and refused, while 1 equals the count and
  // appends.
  EXPECT_EQ(list->InsertObject(outsider, 2), E_FAIL);
  EXPECT_EQ(list->InsertObject(outsider, 1), S_OK);  // at the count: appended
  EXPECT_EQ(list->GetIndexOfObject(outsider, &idx), S_OK);
  EXPECT_EQ(idx, 1u);
  // Drops the test's own reference to the outsider, which the list holds by now.
  keep = nullptr;
  // g_ended runs on over all tests and is not reset, so only the difference counts.
  const int ended = g_ended;
  EXPECT_EQ(list->DestroyObject(0), S_OK);
  EXPECT_EQ(g_ended, ended + 1);
  // DestroyObject() takes the slot away too, where RemoveAllObjects() leaves it empty.
  EXPECT_EQ(count(), 1u);
  EXPECT_EQ(list->DestroyObject(5), E_FAIL);
  // The refused calls above do not mark the design as modified.
  EXPECT_EQ(d.design->modified, 3);  // append, insert, destroy
}

TEST_F(ObjListTest, CloneAndCopyShareTheObjects) {
  CTestObj* a = append(1);
  append(2);
  ComPtr<IZizEmbeddedObjList> raw;
  ASSERT_EQ(list->Clone(raw.ReleaseAndGetAddressOf()), S_OK);
  // Cloning passes the clone's null design on to the shared objects, although the original list
  // still has its design. Copying into a list with a design, further down, sets it again.
  EXPECT_EQ(a->design, nullptr);  // the clone has no design
  unsigned n = 0;
  raw->GetNrOfObjects(&n);
  EXPECT_EQ(n, 2u);
  ComPtr<IZizEmbeddedObject> first;
  raw->GetObject(0, first.ReleaseAndGetAddressOf());
  EXPECT_EQ(first.Get(), static_cast<IZizEmbeddedObject*>(a));
  // Releases the test's reference before the clone is ended below.
  first = nullptr;

  auto other = make();
  ASSERT_EQ(list->CopyTo(other.get()), S_OK);
  other->GetNrOfObjects(&n);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(a->design, d.design.Get());
  // Ending either holder ends the shared objects; the other then lets go of them.
  CFinalDestroyPtr<IZizEmbeddedObjList>(std::move(raw)).reset();
  EXPECT_EQ(labelAt(0), 1u);
}

TEST_F(ObjListTest, TheDesignsEndClearsTheListAndTellsItsObservers) {
  append(1);
  ComPtr<CEventLog> listLog(new CEventLog);
  ComPtr<IObserving> observing;
  queryInterface(list.get(), &observing);
  ASSERT_EQ(observing->AddObserver(listLog.Get()), S_OK);
  const int ended = g_ended;
  // On the design's end the list destroys its object but keeps the slot, and passes the event on
  // to its own observers. It stays usable: the next append lands behind the empty slot, at index
  // 1.
  ASSERT_EQ(d.design->InformObservers(ObserverEvent_Destroy, nullptr, 0), S_OK);
  EXPECT_EQ(g_ended, ended + 1);
  EXPECT_EQ(count(), 1u);
  EXPECT_EQ(listLog->count(ObserverEvent_Destroy), 1);
  append(2);
  EXPECT_EQ(labelAt(1), 2u);
  // The fixture's list outlives this local log, so the log has to be taken off before the test
  // returns.
  observing->TryRemoveObserver(listLog.Get());
}
