// The lists' record in the design file: the round trip, the older versions, objects of
// classes that are not installed, damaged records, and the 3.00 copy.
#include <QFile>
#include <functional>

#include "document/vectorlist/error_numbers.h"
#include "framework/interfaces/tag_object.h"
#include "list_fixture.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"
#include "testsupport/temp_env.h"

namespace veyra::vectorlist::test {
namespace {

constexpr CLSID kForeign = GUID::parse("{0BADC0DE-0000-4000-8000-00000000F00D}");
constexpr CLSID kNoteAnnotation = GUID::parse("{86A8DE13-1531-4B18-8873-1E7B8AAD5FBF}");

// Little-endian bytes of a hand-made record.
struct Bytes {
  QByteArray b;
  template <class T>
  Bytes& v(T x) {
    b.append(reinterpret_cast<const char*>(&x), sizeof x);
    return *this;
  }
  Bytes& clsid(const CLSID& c) {
    v(c.Data1).v(c.Data2).v(c.Data3);
    b.append(reinterpret_cast<const char*>(c.Data4.data()), 8);
    return *this;
  }
  // One tree record: nested flag, range, clipping and, by version, expanded and name.
  Bytes& rec(bool nested, std::uint32_t s, std::uint32_t e, short version = 503, const QString& name = {}) {
    v(static_cast<std::uint8_t>(nested)).v(s).v(e).v(std::uint8_t{0});
    if (version >= 502) v(std::uint8_t{1});
    if (version >= 503) {
      v(static_cast<std::uint32_t>(name.size()));
      b.append(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    }
    return *this;
  }
};

struct StoredObj {
  unsigned label;
  unsigned short package = 0;
  CLSID clsid = CLSID_TestVectorObj;
};

// Both list ids and the objects' id carry the 64-bit length bit: every record head is
// 14 bytes.
constexpr std::uint64_t kHead = 14;
constexpr std::uint64_t kObjRecord = kHead + 36;
std::uint64_t firstObject(const QByteArray& tree) { return kHead + 12 + tree.size(); }

// A whole vector list record at file offset 0: head, tree, then the objects chained by
// their offsets. `next` may override the offset stored in object j.
QByteArray listRecord(short main, short version, std::uint32_t count, const QByteArray& tree,
                      const std::vector<StoredObj>& objs,
                      std::function<std::uint64_t(std::size_t, std::uint64_t)> next = {}) {
  const std::uint64_t first = firstObject(tree);
  Bytes body;
  body.v(count).v(first);
  body.b.append(tree);
  for (std::size_t j = 0; j < objs.size(); ++j) {
    const std::uint64_t here = first + j * kObjRecord;
    std::uint64_t following = j + 1 == objs.size() ? 0 : here + kObjRecord;
    if (next) following = next(j, following);
    body.v(short{21884}).v(short{50}).v(short{100}).v(std::uint64_t{36});
    body.clsid(objs[j].clsid).v(objs[j].package).v(std::uint16_t{ObjRenderMode_Vector}).v(objs[j].label);
    body.v(std::uint32_t{0}).v(following);
  }
  Bytes head;
  head.v(main).v(short{0}).v(version).v(static_cast<std::uint64_t>(body.b.size()));
  return head.b + body.b;
}

QByteArray treeOf(std::initializer_list<Range> top, short version = 503) {
  Bytes t;
  t.v(static_cast<std::uint32_t>(top.size()));
  for (const Range& r : top) t.rec(false, r.first, r.second, version);
  return t.b;
}

class StoreTest : public ListTest {
 protected:
  QString path(const char* name) { return veyra::test::freshDir("stackorder") + "/" + name; }

  QByteArray save(const char* name, _EVersionToSave version = VersionToSave_Current, IVectorObjList* of = nullptr) {
    const QString p = path(name);
    {
      CBinFileArchiver a;
      a.Open(p, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
      ComPtr<ITagObject> t;
      queryInterface(of ? of : list.get(), &t);
      EXPECT_EQ(t->SaveTagObj_COM(&a, version), S_OK);
      a.Close();
    }
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  // Loads the bytes into a new list of the given kind.
  HRESULT load(const QByteArray& bytes, unsigned kind = 0) {
    const QString p = path("in.ziz.tag");
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    makeList({0, 1, 2}, kind);
    CBinFileArchiver a;
    a.Open(p, FileService_File64, CFile::modeRead);
    return tag()->LoadTagObj_COM(&a);
  }
  ComPtr<ITagObject> tag() {
    ComPtr<ITagObject> t;
    queryInterface(list.get(), &t);
    return t;
  }
  unsigned invalid() {
    unsigned n = 99;
    list->GetNrOfInvalidObjects(&n);
    return n;
  }
};

TEST_F(StoreTest, AListComesBackWithItsObjectsAndNamedNestedGroups) {
  makeList();
  append({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 2}, {7, 2}});
  group({1, 2}, true, QStringLiteral("Blätter"));
  ASSERT_EQ(listAt({0})->SetSelected(0, 0xFF), S_OK);
  group({1, 2, 3});
  listAt({0})->SetExpanded(0, 1);
  const QByteArray bytes = save("list.ziz.tag");
  // The record's length covers the objects inside it.
  std::uint64_t length = 0;
  std::memcpy(&length, bytes.constData() + 6, 8);
  EXPECT_EQ(length, static_cast<std::uint64_t>(bytes.size()) - kHead);

  ASSERT_EQ(load(bytes), S_OK);
  EXPECT_EQ(labels(), (std::vector<unsigned>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(topLevel(), (std::vector<Range>{{0, 3}, {4, 4}, {5, 6}}));
  EXPECT_EQ(groupsAt({0}), (std::vector<Range>{{1, 3}}));
  EXPECT_EQ(groupsAt({0, 0}), (std::vector<Range>{{1, 2}}));
  _SimpleGroupInfo outer, inner;
  listAt({0})->GetGroupInfo(0, &outer);
  listAt({0, 0})->GetGroupInfo(0, &inner);
  EXPECT_TRUE(outer.m_boIsExpanded);
  EXPECT_EQ(outer.m_boIsSelected, 0);  // the selection mark is not stored
  EXPECT_TRUE(inner.m_boClippedGroup);
  EXPECT_EQ(inner.m_bstrName, QStringLiteral("Blätter"));
  EXPECT_EQ(packages(), (std::vector<unsigned short>{0, 0, 0, 0, 1, 2, 2}));
}

TEST_F(StoreTest, OlderVersionsLoad) {
  // 500: no tree; every object goes to package 0 and its top-level group.
  ASSERT_EQ(load(listRecord(21884, 500, 2, {}, {{1, 2}, {2, 1}})), S_OK);
  EXPECT_EQ(labels(), (std::vector<unsigned>{1, 2}));
  EXPECT_EQ(packages(), (std::vector<unsigned short>{0, 0}));
  EXPECT_EQ(topLevel(), (std::vector<Range>{{0, 1}, kEmpty, kEmpty}));
  short version = 0;
  tag()->GetVersion_COM(&version);
  EXPECT_EQ(version, 503);

  // 501: records without expansion flag and name; 502: with the flag.
  for (short v : {short{501}, short{502}}) {
    SCOPED_TRACE(v);
    Bytes tree;
    tree.v(std::uint32_t{1}).rec(true, 0, 2, v).v(std::uint32_t{1}).rec(false, 1, 2, v);
    ASSERT_EQ(load(listRecord(21884, v, 3, tree.b, {{1}, {2}, {3}})), S_OK);
    EXPECT_EQ(groupsAt({0}), (std::vector<Range>{{1, 2}}));
    char expanded = 9;
    listAt({0})->GetExpanded(0, &expanded);
    EXPECT_EQ(expanded, v >= 502 ? 1 : 0);
  }

  // A record whose length covers only its head and tree: the objects follow it.
  QByteArray shortLength = listRecord(21884, 503, 1, treeOf({{0, 0}}), {{5}});
  const std::uint64_t headAndTree = 12 + treeOf({{0, 0}}).size();
  std::memcpy(shortLength.data() + 6, &headAndTree, 8);
  ASSERT_EQ(load(shortLength), S_OK);
  EXPECT_EQ(labels(), (std::vector<unsigned>{5}));
}

TEST_F(StoreTest, AnObjectOfAClassNotInstalledKeepsItsRecordThroughASave) {
  makeList();
  append({{1, 0}, {2, 0}, {3, 0}});
  ComPtr<IVectorObj> middle;
  list->GetObject(1, middle.ReleaseAndGetAddressOf());
  ComPtr<ITestVectorObj> t;
  queryInterface(middle.Get(), &t);
  t->SetStoredClsid(kForeign);
  const QByteArray first = save("first.ziz.tag");

  ASSERT_EQ(load(first), S_OK);
  EXPECT_EQ(labels(), (std::vector<unsigned>{1, 0xDEAD, 3}));
  EXPECT_EQ(invalid(), 1u);
  EXPECT_EQ(topLevel()[0], (Range{0, 2}));
  const QByteArray second = save("second.ziz.tag");

  // The foreign object's record, up to its next-object offset, is written back unchanged.
  Bytes foreignFrame;
  foreignFrame.clsid(kForeign).v(std::uint16_t{0}).v(std::uint16_t{ObjRenderMode_Vector}).v(std::uint32_t{2});
  EXPECT_TRUE(first.contains(foreignFrame.b));
  EXPECT_TRUE(second.contains(foreignFrame.b));
  ASSERT_EQ(load(second), S_OK);
  EXPECT_EQ(labels(), (std::vector<unsigned>{1, 0xDEAD, 3}));

  // A clone and a copy keep it too.
  IVectorObjList* raw = nullptr;
  ASSERT_EQ(list->Clone(&raw), S_OK);
  const auto clone = adoptList(raw);
  EXPECT_TRUE(save("clone.ziz.tag", VersionToSave_Current, clone.get()).contains(foreignFrame.b));
  ASSERT_EQ(list->CloneEmpty(&raw), S_OK);
  const auto copy = adoptList(raw);
  ASSERT_EQ(list->CopyTo(copy.get()), S_OK);
  const QByteArray copied = save("copy.ziz.tag", VersionToSave_Current, copy.get());
  EXPECT_TRUE(copied.contains(foreignFrame.b));
  ASSERT_EQ(load(copied), S_OK);
  EXPECT_EQ(labels(), (std::vector<unsigned>{1, 0xDEAD, 3}));
  EXPECT_EQ(topLevel()[0], (Range{0, 2}));
}

TEST_F(StoreTest, DamagedRecordsAreRepairedOrRefusedWithoutReadingPastThem) {
  auto nested = [](std::initializer_list<Range> inner, Range outer = {0, 9}) {
    Bytes t;
    t.v(std::uint32_t{1}).rec(true, outer.first, outer.second).v(static_cast<std::uint32_t>(inner.size()));
    for (const Range& r : inner) t.rec(false, r.first, r.second);
    return t.b;
  };
  auto deep = [](int levels) {
    Bytes t;
    t.v(std::uint32_t{1}).rec(true, 0, 9);
    for (int i = 0; i < levels; ++i) t.v(std::uint32_t{1}).rec(i + 1 < levels, 0, 9);
    return t.b;
  };
  std::vector<StoredObj> ten;
  for (unsigned l = 0; l < 10; ++l) ten.push_back({l});
  Bytes hugeCount;
  hugeCount.v(std::uint32_t{1}).rec(true, 0, 9).v(std::uint32_t{0x10000000});
  Bytes longName;
  longName.v(std::uint32_t{1}).rec(false, 0, 9).b.chop(4);
  longName.v(std::uint32_t{0x7FFFFFFF});

  // The clamped sub-group lies in package 1's record 2..9; package 0 holds 0..1.
  Bytes clamped;
  clamped.v(std::uint32_t{2}).rec(true, 2, 9).v(std::uint32_t{1}).rec(false, 1, 4).rec(false, 0, 1);

  struct Case {
    const char* what;
    QByteArray bytes;
    int error;  // 0: loads
    std::vector<Range> top;
    std::vector<Range> nested;  // of the first top-level record
  } cases[] = {
      {"a sub-group starting below its group is clamped", clamped.b, 0, {{2, 9}, {0, 1}}, {{2, 4}}},
      {"a sub-group of one object goes", nested({{3, 3}, {5, 6}}), 0, {{0, 9}}, {{5, 6}}},
      {"an object in two sub-groups stays in the first", nested({{2, 5}, {4, 7}}), 0, {{0, 9}}, {{2, 5}}},
      {"top-level groups in another order", treeOf({{5, 9}, {0, 4}}), 0, {{5, 9}, {0, 4}}, {}},
      {"empty top-level groups take no part in the chain", treeOf({kEmpty, {0, 9}}), 0, {kEmpty, {0, 9}}, {}},
      {"a gap between top-level groups", treeOf({{0, 4}, {6, 9}}), err::TopLevelGroupsDamaged, {}, {}},
      {"overlapping top-level groups", treeOf({{0, 5}, {5, 9}}), err::TopLevelGroupsDamaged, {}, {}},
      {"a top-level group ending before it starts", treeOf({{0, 9}, {12, 10}}), err::TopLevelGroupsDamaged, {}, {}},
      {"groups covering fewer objects than stored", treeOf({{0, 8}}), err::TopLevelGroupsDamaged, {}, {}},
      {"a group count larger than the record", hugeCount.b, err::GroupTreeBeyondRecord, {}, {}},
      {"a name longer than the record", longName.b, err::GroupTreeBeyondRecord, {}, {}},
      {"nesting that never ends", deep(1200), err::GroupTreeBeyondRecord, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HRESULT hr = load(listRecord(21884, 503, 10, c.bytes, ten));
    if (c.error) {
      EXPECT_EQ(hr, E_FAIL);
      EXPECT_EQ(lastError(list.get()), c.error);
      continue;
    }
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(labels().size(), 10u);
    EXPECT_EQ(topLevel(), c.top);
    EXPECT_EQ(groupsAt({0}), c.nested);
  }
}

TEST_F(StoreTest, AnObjectChainThatEndsEarlyOrRunsBackLosesOnlyTheMissingObjects) {
  const std::vector<StoredObj> three = {{1}, {2}, {3}};
  static const std::uint64_t first = firstObject(treeOf({{0, 2}}));
  struct Case {
    const char* what;
    std::function<std::uint64_t(std::size_t, std::uint64_t)> next;
    std::vector<unsigned> labels;
  } cases[] = {
      {"a zero offset before the stored count", [](std::size_t j, std::uint64_t n) { return j == 1 ? 0 : n; }, {1, 2}},
      {"an offset back to the first object", [](std::size_t j, std::uint64_t n) { return j == 0 ? first : n; }, {1}},
      {"an offset to itself", [](std::size_t j, std::uint64_t n) { return j == 1 ? first + kObjRecord : n; }, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(load(listRecord(21884, 503, 3, treeOf({{0, 2}}), three, c.next)), S_OK);
    EXPECT_EQ(labels(), c.labels);
    EXPECT_EQ(topLevel()[0], (Range{0, static_cast<std::uint32_t>(c.labels.size() - 1)}));
  }
}

TEST_F(StoreTest, StoredCountsTheFileCannotHoldAreRefused) {
  EXPECT_EQ(load(listRecord(21884, 503, 0x40000000, treeOf({{0, 0x3FFFFFFF}}), {{1}})), E_FAIL);
  EXPECT_EQ(lastError(list.get()), err::ObjectCountBeyondFile);
  QByteArray headOnly = listRecord(21884, 503, 0, treeOf({}), {});
  headOnly.chop(4);  // the tree's count is cut off
  EXPECT_EQ(load(headOnly), E_FAIL);
  EXPECT_EQ(lastError(list.get()), veyra::tagfile::err::TagBeyondFile);
}

TEST_F(StoreTest, AnAnnotationListOfVersion500LoadsOnlyWithoutObjects) {
  EXPECT_EQ(load(listRecord(21384, 500, 1, {}, {{1}}), VectorObjListKind_Annotation), E_FAIL);
  EXPECT_EQ(lastError(list.get()), err::RecordVersionTooNew);
  ASSERT_EQ(load(listRecord(21384, 500, 0, {}, {}), VectorObjListKind_Annotation), S_OK);
  short version = 0;
  tag()->GetVersion_COM(&version);
  EXPECT_EQ(version, 501);
}

TEST_F(StoreTest, TheOlderCopyOfTheAnnotationListHoldsOnlyNotesAndLines) {
  makeList({0}, VectorObjListKind_Annotation);
  ASSERT_EQ(list->AppendObject(obj(1, 0, ObjRenderMode_Annotation)), S_OK);
  ASSERT_EQ(list->AppendObject(obj(2, 0, ObjRenderMode_Annotation)), S_OK);
  ComPtr<IVectorObj> note;
  list->GetObject(0, note.ReleaseAndGetAddressOf());
  ComPtr<ITestVectorObj> t;
  queryInterface(note.Get(), &t);
  t->SetStoredClsid(kNoteAnnotation);
  ComPtr<ITagObject> noteTag;
  queryInterface(note.Get(), &noteTag);
  noteTag->SetSubID_COM(10);

  const QByteArray bytes = save("old.ziz", VersionToSave_3_00);
  Bytes expected;
  expected.v(short{21384}).v(short{0}).v(short{100}).v(std::uint64_t{12 + 14 + 36});
  expected.v(std::uint32_t{1}).v(std::uint64_t{14 + 12});
  expected.v(short{21884}).v(short{10}).v(short{100}).v(std::uint64_t{36});
  expected.clsid(kNoteAnnotation).v(std::uint16_t{0}).v(std::uint16_t{ObjRenderMode_Annotation}).v(std::uint32_t{1});
  expected.v(std::uint32_t{0}).v(std::uint64_t{0});
  EXPECT_EQ(bytes.toHex(), expected.b.toHex());
}

}  // namespace
}  // namespace veyra::vectorlist::test
