// The vector tools as the program loads them: the module manager lists the twelve in their
// sequence with their module numbers and descriptions, and every class answers its own
// interfaces and event mask.
#include <gtest/gtest.h>

#include <QImage>

#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/edit_plugin.h"
#include "framework/interfaces/object_handler.h"
#include "framework/interfaces/tag_object.h"
#include "platform/memory.h"
#include "plugins/edit/vector_tools/shapewright_classes.h"
#include "testsupport/host_managers.h"
#include "testsupport/record_bytes.h"
#include "testsupport/test_design.h"

namespace veyra::vector_tools {
namespace {

// Checks the vector tools against the table from shapeClasses(), first through the module
// manager's list and then on objects created by class id. The plug-in directory is put into the
// environment once for the suite, before the fixture starts the host for each test. The last test
// needs no host: it makes transformers directly, and checks the size and the end of their saved
// record and that a shortened record loads.
class ShapewrightModule : public ::testing::Test, protected veyra::test::HostManagers {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(SHAPEWRIGHT_PLUGIN_DIR)); }
  void SetUp() override {
    veyra::test::prepareDesignProcess();
    startHost();
  }
  void TearDown() override {
    // The command manager reference is dropped while the host is still running; stopHost comes
    // after it.
    cmdMgr = nullptr;
    stopHost();
  }
};

TEST_F(ShapewrightModule, TheModuleManagerListsTheTwelveToolsInTheirSequence) {
  int count = 0;
  ASSERT_EQ(modules->GetNrOfEditPlugIns(&count), S_OK);
  ASSERT_EQ(count, 12);
  // Indexed by list position, not sorted by number: position 0 is 4709 and position 1 is 4700.
  const int expected[] = {4709, 4700, 4711, 4701, 4703, 4704, 4705, 4706, 4707, 4710, 4708, 4712};
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    QString tip, status;
    QImage icon;
    int nr = 0;
    ASSERT_EQ(modules->GetEditPlugInDesc(i, &tip, &status, &icon, &nr), S_OK);
    EXPECT_EQ(nr, expected[i]);
    EXPECT_FALSE(icon.isNull());
    // Compares two truth values, so it checks both directions: 4710 must have no tip and each
    // other tool must have one.
    EXPECT_EQ(tip.isEmpty(), nr == 4710) << tip.toStdString();
    EXPECT_EQ(status.isEmpty(), nr == 4710);
    GUID clsid{};
    ASSERT_EQ(modules->GetEditPlugInCLSID(i, &clsid), S_OK);
    const auto& table = shapeClasses();
    // Looked up by module number, so the order of the table does not matter here. The check that
    // follows keeps found from being read at the end of the table.
    const auto found = std::ranges::find(table, nr, &VectorClassInfo::moduleNr);
    ASSERT_NE(found, table.end());
    EXPECT_EQ(clsid, found->clsid);
  }
}

// Each class as the design's list creates it by its class id.
ComPtr<IPlugInModule> created(const VectorClassInfo& c) {
  ComPtr<IPlugInModule> obj;
  EXPECT_EQ(CoCreateInstance(c.clsid, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPlugInModule>(),
                             reinterpret_cast<void**>(obj.ReleaseAndGetAddressOf())),
            S_OK)
      << c.name;
  return obj;
}

TEST_F(ShapewrightModule, EveryClassAnswersItsInterfacesAndItsEventMask) {
  for (const VectorClassInfo& c : shapeClasses()) {
    SCOPED_TRACE(c.name);
    CFinalDestroyPtr<IPlugInModule> obj(created(c));
    ASSERT_TRUE(obj);
    ComPtr<IObjectHandlerSink> sink;
    ComPtr<IEditPlugIn> edit;
    ComPtr<ITagObject> tag;
    ComPtr<IVectorObj> vector;
    // Support for this interface differs by class, so a class that answers it against its table
    // entry fails as well.
    EXPECT_EQ(SUCCEEDED(queryInterface(obj.Get(), &sink)), c.objectHandlerSink);
    EXPECT_EQ(queryInterface(obj.Get(), &edit), S_OK);
    EXPECT_EQ(queryInterface(obj.Get(), &tag), S_OK);
    ASSERT_EQ(queryInterface(obj.Get(), &vector), S_OK);
    IPlugInModule* plugIn = obj.Get();
    int nr = 0;
    EXPECT_EQ(plugIn->GetModuleNr(&nr), S_OK);
    EXPECT_EQ(nr, c.moduleNr);
    EXPECT_EQ(plugIn->GetModuleNr(nullptr), E_POINTER);
    short sub = 0, version = 0, main = 0;
    tag->GetMainID_COM(&main);
    tag->GetSubID_COM(&sub);
    tag->GetVersion_COM(&version);
    EXPECT_EQ(main, 21884);
    EXPECT_EQ(sub, c.tagSubId);
    EXPECT_EQ(version, c.tagVersion);
    unsigned int* mask = nullptr;
    // Starts at 99, which is none of the expected counts 10, 8 and 0.
    unsigned int n = 99;
    ASSERT_EQ(vector->GetEventMask(&mask, &n), S_OK);
    // 4709 has ten events, 4710 and 4712 have none, and the remaining classes have eight.
    const unsigned int expected = c.moduleNr == 4709 ? 10 : c.moduleNr == 4710 || c.moduleNr == 4712 ? 0 : 8;
    EXPECT_EQ(n, expected);
    // A class without events returns no array, so the entries are read only under the two count
    // checks below.
    EXPECT_EQ(mask == nullptr, expected == 0);
    if (n == 8) {
      EXPECT_EQ(mask[0], 513u);
    }
    if (n == 10) {
      EXPECT_EQ(mask[9], 260u);
    }
    // The caller owns the array. CoTaskMemFree accepts null, so the classes without events need no
    // special case.
    CoTaskMemFree(mask);
  }
}

TEST_F(ShapewrightModule, ThePDFPathHasNoTextsAndEveryOtherToolAllThree) {
  for (const VectorClassInfo& c : shapeClasses()) {
    SCOPED_TRACE(c.name);
    CFinalDestroyPtr<IPlugInModule> obj(created(c));
    IPlugInModule* plugIn = obj.Get();
    QImage icon;
    // Preset to "x" so that a text the method leaves alone shows up: 4710 has to clear its three,
    // and the toolbar text must come back null for each class.
    QString menu = "x", toolbar = "x", tip = "x", status = "x";
    int sequence = 0;
    ASSERT_EQ(plugIn->GetModuleDesc(&icon, &menu, &toolbar, &tip, &status, &sequence), S_OK);
    EXPECT_EQ(sequence, c.sequenceNr);
    EXPECT_TRUE(toolbar.isNull());
    const bool none = c.moduleNr == 4710;
    EXPECT_EQ(menu.isEmpty(), none);
    EXPECT_EQ(tip.isEmpty(), none);
    EXPECT_EQ(status.isEmpty(), none);
  }
}

TEST(ShapewrightTransformer, ItsRecordEndsWithTheInteger100) {
  vector::CVectorObject* obj = newShape(kTransformer);
  std::uint64_t bytes = 0;
  ASSERT_EQ(obj->GetDeepSavedBytes_COM(&bytes, VersionToSave_Current), S_OK);
  EXPECT_EQ(bytes, 204u);
  const QByteArray record =
      test::written(true, [&](CBinFileArchiver* a) { ASSERT_EQ(obj->SaveTagObj_COM(a, VersionToSave_Current), S_OK); });
  // The 204 bytes reported above leave out the 14-byte record head, so the written record has 218.
  ASSERT_EQ(record.size(), 14 + 204);
  // 0x64 is 100, lowest byte first. The explicit length 4 is needed because the zero bytes would
  // otherwise end the string.
  EXPECT_EQ(record.right(4), QByteArray("\x64\0\0\0", 4));
  // A record without it loads and is written with it again.
  QByteArray shorter = record.left(record.size() - 4);
  // 204 less the 4 bytes cut off. The length field fills bytes 6 to 13, the end of the head, and
  // must match the shortened payload.
  const std::uint64_t length = 200;
  std::memcpy(shorter.data() + 6, &length, 8);
  vector::CVectorObject* other = newShape(kTransformer);
  EXPECT_EQ(test::loadError(*other, shorter, true), 0);
  const QByteArray again = test::written(
      true, [&](CBinFileArchiver* a) { ASSERT_EQ(other->SaveTagObj_COM(a, VersionToSave_Current), S_OK); });
  // Equality with the full record shows that the load supplied 100 for the missing integer.
  EXPECT_EQ(again, record);
  // newShape returns plain pointers here, so both objects are ended by hand.
  obj->FinalDestroy();
  other->FinalDestroy();
}

}  // namespace
}  // namespace veyra::vector_tools
