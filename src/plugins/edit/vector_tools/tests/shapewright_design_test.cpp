// The vector tools' objects in a saved design: the twelve come back byte for byte in a
// process with the module; a process without it keeps their records and writes them back;
// clones, copies and a tool that takes over a listed object hold equal records.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcessEnvironment>

#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/class_table.h"
#include "platform/plugin_registrar.h"
#include "plugins/edit/vector_tools/shapewright_classes.h"
#include "testsupport/child_process.h"
#include "testsupport/record_bytes.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace veyra::vector_tools {
namespace {

// Fills one object of each shape class, saves them in a design and compares their tagged records
// byte by byte. The parent test writes the expected records to a text file and then starts two
// children in order: one without the module, which opens the design and saves it again, and one
// with the module, which opens that second file. An environment variable tells a process which
// half it is, and the other half skips itself. A further test compares clones, copies and a tool
// that took over a listed object with their source, inside one process.
QByteArray recordOf(IUnknown* part) {
  ComPtr<ITagObject> tag;
  EXPECT_EQ(queryInterface(part, &tag), S_OK);
  return test::written(true,
                       [&](CBinFileArchiver* a) { EXPECT_EQ(tag->SaveTagObj_COM(a, VersionToSave_Current), S_OK); });
}

ComPtr<IVectorObjList> listOf(IPattern* design) {
  ComPtr<IVectorObjList> list;
  EXPECT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
  return list;
}

// The records of the design's objects, without the offset of the next object: that is the
// list's placement in the file it was read from (record head 14 bytes, payload offset 28).
std::vector<QByteArray> recordsOf(IPattern* design) {
  const ComPtr<IVectorObjList> list = listOf(design);
  unsigned int n = 0;
  list->GetNrOfObjects(&n);
  std::vector<QByteArray> out;
  // Goes by list index, so position i of the result belongs to object i; the tests compare by
  // position.
  for (unsigned int i = 0; i < n; ++i) {
    ComPtr<IVectorObj> obj;
    EXPECT_EQ(list->GetObject(i, obj.ReleaseAndGetAddressOf()), S_OK);
    QByteArray r = recordOf(obj.Get());
    // The field starts at 14 + 28 = 42 and is 8 bytes wide, so it ends at byte 49 and the record
    // needs at least 50. A shorter record is kept as it is and still compared.
    if (r.size() >= 50) r.replace(42, 8, QByteArray(8, '\0'));
    out.push_back(r);
  }
  return out;
}

// Returns null after recording a failure, so the caller has to check the pointer before using it.
// The name is set first because OpenFile gets only the access mode, and the || chain stops at the
// first step that fails.
ComPtr<IPattern> opened(const QString& path) {
  ComPtr<IPattern> design;
  EXPECT_EQ(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), S_OK);
  if (!design || FAILED(design->SetName(path)) || FAILED(design->OpenFile(PatternAccess_ReadWrite))) {
    ADD_FAILURE() << "cannot open " << path.toStdString() << ": " << test::errorText(design.Get()).toStdString();
    return nullptr;
  }
  return design;
}

// Takes the pointer by reference so the caller's own variable is cleared; a second call then
// returns at once. The file is closed before the design is destroyed, and the reference is dropped
// last.
void close(ComPtr<IPattern>& design) {
  if (!design) return;
  design->CloseFile(0);
  design->Destroy();
  design = nullptr;
}

// Creates by class id, which needs the plug-in scan done in SetUp. The callers wrap the result in
// CFinalDestroyPtr, which ends the object's life at the end of their scope.
ComPtr<IPlugInModule> made(const VectorClassInfo& c) {
  ComPtr<IPlugInModule> obj;
  EXPECT_EQ(CoCreateInstance(c.clsid, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPlugInModule>(),
                             reinterpret_cast<void**>(obj.ReleaseAndGetAddressOf())),
            S_OK)
      << c.name;
  return obj;
}

// An object of the class with data in every part of its record, told apart by i.
void fill(IVectorObj* v, unsigned short i) {
  // For i = 3 the points are (0.5, 1), (13, 2) and (3.25, 10.5). An ASSERT that fails here leaves
  // only this helper; the calling test goes on.
  const double x[] = {0.5, 10.0 + i, 3.25}, y[] = {1.0, 2.0, 7.5 + i};
  ASSERT_EQ(v->SetVectorPolygon(x, y, 3), S_OK);
  unsigned short models[] = {1, static_cast<unsigned short>(2 + i)};
  // Stroke and fill share these arrays: the stroke takes both entries, the fill only the first.
  unsigned int types[] = {1, 2}, colours[] = {0xFF0000u + i, 0x80};
  ASSERT_EQ(v->SetStrokeColor(2, models, types, colours), S_OK);
  ASSERT_EQ(v->SetFillColor(1, models, types, colours), S_OK);
  const float dashes[] = {2.0f, 1.0f + i, 0.0f, 4.0f};
  ASSERT_EQ(v->SetDashPattern(0.5f, dashes, 4), S_OK);
  // The + 1 keeps the width above zero for i = 0; the twelfth object, i = 11, gets 3.0.
  ASSERT_EQ(v->SetVectorStrokeWidth(0.25 * (i + 1)), S_OK);
  ASSERT_EQ(v->SetOpacity(50 + i), S_OK);
  ASSERT_EQ(v->SetTransformationMatrix(1.0, 0.0, 0.0, 2.0, i, 3.0), S_OK);
}

// Unset in the parent; a child gets "without" or "with".
constexpr const char* kRole = "SHAPEWRIGHT_CHILD_ROLE";

class ShapewrightDesigns : public ::testing::Test {
 protected:
  void SetUp() override {
    test::prepareDesignProcess();
    // The role has to be known before the scan, since the "without" child must not load the
    // module. The parent, with an empty role, and the "with" child both scan.
    role = QProcessEnvironment::systemEnvironment().value(QString::fromLatin1(kRole));
    if (role != QLatin1String("without")) PluginRegistrar::instance().scan(QStringLiteral(SHAPEWRIGHT_PLUGIN_DIR));
  }
  QString env(const char* name) const {
    return QProcessEnvironment::systemEnvironment().value(QString::fromLatin1(name));
  }
  QString role;
};

TEST_F(ShapewrightDesigns, TheTwelveToolsComeBackByteForByteWithAndWithoutTheModule) {
  // A process that has a role stops here, so a child never starts children of its own.
  if (!role.isEmpty()) GTEST_SKIP() << "the parent's half";
  const QString dir = test::freshDir(QStringLiteral("shapewright"));
  const QString first = dir + QStringLiteral("/tools.ziz"), second = dir + QStringLiteral("/kept.ziz");
  ComPtr<IPattern> design = test::buildDesign(first, {.minimal = true});
  const ComPtr<IVectorObjList> list = listOf(design.Get());
  unsigned short i = 0;
  for (const VectorClassInfo& c : shapeClasses()) {
    // Destroyed at the end of each round, before recordsOf reads the list, so the list's entries
    // have to outlive the tools they came from.
    CFinalDestroyPtr<IPlugInModule> obj(made(c));
    ComPtr<IVectorObj> v;
    ASSERT_EQ(queryInterface(obj.Get(), &v), S_OK);
    fill(v.Get(), i++);
    ASSERT_EQ(list->AppendObject(v.Get()), S_OK) << c.name << ": " << test::errorText(list.Get()).toStdString();
  }
  ASSERT_EQ(design->SaveFile(first), S_OK) << test::errorText(design.Get()).toStdString();
  const std::vector<QByteArray> expected = recordsOf(design.Get());
  // Without this count an empty list would make the later comparisons pass with nothing compared.
  ASSERT_EQ(expected.size(), 12u);
  close(design);
  QFile out(dir + QStringLiteral("/expected"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // Hex keeps the line break free as a separator: a raw record may hold the byte 0x0A, which is
  // written here as the two characters "0a".
  for (const QByteArray& r : expected) out.write(r.toHex() + "\n");
  // Closing flushes the buffered lines to disk before a child reads them.
  out.close();

  QString output;
  EXPECT_TRUE(test::runTestChild(QStringLiteral("ShapewrightDesigns.Child*"),
                                 {{kRole, QStringLiteral("without")},
                                  {"SHAPEWRIGHT_IN", first},
                                  {"SHAPEWRIGHT_OUT", second},
                                  {"SHAPEWRIGHT_EXPECTED", out.fileName()}},
                                 &output))
      << output.toStdString();
  // Reads the file the first child wrote, so the order of the two runs matters. No output path is
  // passed because only the "without" role saves.
  EXPECT_TRUE(test::runTestChild(
      QStringLiteral("ShapewrightDesigns.Child*"),
      {{kRole, QStringLiteral("with")}, {"SHAPEWRIGHT_IN", second}, {"SHAPEWRIGHT_EXPECTED", out.fileName()}}, &output))
      << output.toStdString();
}

TEST_F(ShapewrightDesigns, ChildOpensTheDesignAndComparesItsRecords) {
  if (role.isEmpty()) GTEST_SKIP() << "a child's half";
  QFile in(env("SHAPEWRIGHT_EXPECTED"));
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  std::vector<QByteArray> expected;
  // The last record also ends in a line break, so "0a\nff\n" splits into "0a", "ff" and an empty
  // piece, which is dropped.
  for (const QByteArray& line : in.readAll().split('\n'))
    if (!line.isEmpty()) expected.push_back(QByteArray::fromHex(line));
  ComPtr<IPattern> design = opened(env("SHAPEWRIGHT_IN"));
  ASSERT_TRUE(design);
  // Starts at a value that neither role expects, so a call that leaves it untouched fails the
  // check.
  unsigned int invalid = 99;
  listOf(design.Get())->GetNrOfInvalidObjects(&invalid);
  // Without the module the twelve count as invalid, yet the list must still hand them out with
  // their records for the comparison below.
  EXPECT_EQ(invalid, role == QLatin1String("without") ? 12u : 0u);
  const std::vector<QByteArray> records = recordsOf(design.Get());
  // Has to stop the test on a mismatch, because the loop indexes both vectors with the same i.
  ASSERT_EQ(records.size(), expected.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Counts the equal leading bytes. When one record is a prefix of the other, it ends at the
    // shorter length.
    int at = 0;
    while (at < records[i].size() && at < expected[i].size() && records[i][at] == expected[i][at]) ++at;
    EXPECT_EQ(records[i], expected[i]) << "object " << i << " differs from byte " << at;
  }
  if (role == QLatin1String("without")) {
    EXPECT_EQ(design->SaveFile(env("SHAPEWRIGHT_OUT")), S_OK);
  }
  close(design);
}

TEST_F(ShapewrightDesigns, ClonesCopiesAndATakenOverObjectHoldEqualRecords) {
  if (!role.isEmpty()) GTEST_SKIP() << "the parent's half";
  const QString path = test::freshDir(QStringLiteral("shapewright-copies")) + QStringLiteral("/copies.ziz");
  ComPtr<IPattern> design = test::buildDesign(path, {.minimal = true});
  const ComPtr<IVectorObjList> list = listOf(design.Get());
  // Serves as the seed for fill and as the index of the object in the list. Both uses agree
  // because each round appends exactly one object and raises i once, at its end.
  unsigned short i = 0;
  for (const VectorClassInfo& c : shapeClasses()) {
    SCOPED_TRACE(c.name);
    CFinalDestroyPtr<IPlugInModule> obj(made(c));
    ComPtr<IVectorObj> v;
    ASSERT_EQ(queryInterface(obj.Get(), &v), S_OK);
    fill(v.Get(), i);
    ASSERT_EQ(list->AppendObject(v.Get()), S_OK);
    // Read from the tool itself after the append, as the reference for the clone and the copy.
    const QByteArray original = recordOf(v.Get());

    ComPtr<IVectorObj> clone;
    ASSERT_EQ(v->CloneForList(1, clone.ReleaseAndGetAddressOf(), design.Get()), S_OK);
    // The clone arrives as IVectorObj, but the owning pointer needs IPlugInModule, hence the query
    // before it is held.
    ComPtr<IPlugInModule> clonePlugIn;
    ASSERT_EQ(queryInterface(clone.Get(), &clonePlugIn), S_OK);
    CFinalDestroyPtr<IPlugInModule> cloneHeld(clonePlugIn);
    EXPECT_EQ(recordOf(clone.Get()), original);
    ComPtr<IVectorObj> none;
    // With 0 as first argument the call still succeeds but gives no object.
    EXPECT_EQ(v->CloneForList(0, none.ReleaseAndGetAddressOf(), design.Get()), S_OK);
    EXPECT_FALSE(none);

    CFinalDestroyPtr<IPlugInModule> copy(made(c));
    ComPtr<IVectorObj> copyV;
    ASSERT_EQ(queryInterface(copy.Get(), &copyV), S_OK);
    ASSERT_EQ(v->CopyForList(copyV.Get(), VecObjCopyMode_SavedData), S_OK);
    EXPECT_EQ(recordOf(copyV.Get()), original);

    CFinalDestroyPtr<IPlugInModule> tool(made(c));
    ComPtr<IVectorObj> toolV;
    ASSERT_EQ(queryInterface(tool.Get(), &toolV), S_OK);
    // ModifyObject below gets a bare index, so the tool must first be given the design whose list
    // that index refers to.
    ASSERT_EQ(toolV->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr),
              S_OK)
        << test::errorText(toolV.Get()).toStdString();
    ASSERT_EQ(toolV->ModifyObject(i), S_OK) << test::errorText(toolV.Get()).toStdString();
    ComPtr<IVectorObj> listed;
    ASSERT_EQ(list->GetObject(i, listed.ReleaseAndGetAddressOf()), S_OK);
    // Taking the outline back makes the tool's pixel rectangle current (record bytes 50 to 65).
    const auto withoutRect = [](QByteArray r) { return r.size() >= 66 ? r.replace(50, 16, QByteArray(16, '\0')) : r; };
    // Both sides are blanked alike. The next-object offset in bytes 42 to 49 is not cleared here,
    // unlike in recordsOf, so it has to match too.
    EXPECT_EQ(withoutRect(recordOf(toolV.Get())), withoutRect(recordOf(listed.Get())));
    // Starts at 1, so only a call that writes 0 passes: the listed object is not displayed once a
    // tool has taken it over.
    char shown = 1;
    listed->GetDisplayObject(&shown);
    EXPECT_EQ(shown, 0);
    ++i;
  }
  close(design);
}

}  // namespace
}  // namespace veyra::vector_tools
