// What the editing commands' undo needs of the vector list: an object taking another's
// handler data in place, and the group tree saved and loaded as a record of its own.
#include <QFile>

#include "document/vectorlist/error_numbers.h"
#include "framework/interfaces/tag_object.h"
#include "list_fixture.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/temp_env.h"

namespace veyra::vectorlist::test {
namespace {

class UndoSupportTest : public ListTest {
 protected:
  void SetUp() override {
    makeList();
    append({{1, 0}, {2, 0}, {3, 0}, {4, 0}});
    group({1, 2}, true, QStringLiteral("Kept"));
  }
  ComPtr<ITagObject> treeTag() {
    ComPtr<IUnknown> raw;
    EXPECT_EQ(list->GetGroupTreeTagObject(raw.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<ITagObject> tag;
    EXPECT_EQ(raw.As(&tag), S_OK);
    return tag;
  }
  HRESULT roundTrip(const std::function<void()>& between) {
    const QString p = veyra::test::freshDir("stackorder") + "/tree.sto";
    {
      CBinFileArchiver a;
      a.Open(p, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
      EXPECT_EQ(treeTag()->SaveTagObj_COM(&a, VersionToSave_Current), S_OK);
      a.Close();
    }
    between();
    CBinFileArchiver a;
    a.Open(p, FileService_File64, CFile::modeRead);
    return treeTag()->LoadTagObj_COM(&a);
  }
};

TEST_F(UndoSupportTest, AnObjectTakesTheHandlerDataOfAnotherInPlaceAndKeepsItsGroup) {
  const std::string tree = treeText(list.get());
  ASSERT_EQ(list->CopyVecObjHandlerDataTo(obj(9), 2), S_OK);
  EXPECT_EQ(labels(), (std::vector<unsigned>{1, 2, 9, 4}));
  EXPECT_EQ(treeText(list.get()), tree);
  EXPECT_EQ(list->CopyVecObjHandlerDataTo(obj(9), 4), E_FAIL);
  EXPECT_EQ(lastError(list.get()), err::IndexOutOfRange);
  EXPECT_EQ(labels(), (std::vector<unsigned>{1, 2, 9, 4}));
}

TEST_F(UndoSupportTest, TheTreeComesBackFromItsRecordOnlyToAListOfTheSameObjects) {
  const std::string grouped = treeText(list.get());
  ASSERT_EQ(roundTrip([&] {
              ASSERT_EQ(listAt({0})->SetSelected(0, 0xFF), S_OK);
              unsigned int idx[] = {1, 2};
              ASSERT_EQ(root()->UnGroupObjects(idx, 2), S_OK);
              ASSERT_NE(treeText(list.get()), grouped);
            }),
            S_OK);
  EXPECT_EQ(treeText(list.get()), grouped);

  // A tree of four objects does not fit a list of five: the list's own tree stays.
  std::string five;
  EXPECT_EQ(roundTrip([&] {
              append({{5, 0}});
              five = treeText(list.get());
            }),
            E_FAIL);
  EXPECT_EQ(treeText(list.get()), five);
}

TEST_F(UndoSupportTest, TheAnnotationListHasNoTreeToHandOut) {
  makeList({0, 1, 2}, VectorObjListKind_Annotation);
  ComPtr<IUnknown> raw;
  EXPECT_EQ(list->GetGroupTreeTagObject(raw.ReleaseAndGetAddressOf()), E_FAIL);
  EXPECT_FALSE(raw);
}

}  // namespace
}  // namespace veyra::vectorlist::test
