// Notes and lines in a real design: saved, opened in a second process and saved again, the
// annotation list's record is the same byte for byte; the 3.00 copy opens with both objects.
#include <gtest/gtest.h>

#include <QFile>

#include "framework/interfaces/vector_obj_list.h"
#include "platform/class_table.h"
#include "plugins/edit/annotations/ann_line.h"
#include "plugins/edit/annotations/ann_note.h"
#include "testsupport/annotation_fakes.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace veyra::annotations {
namespace {

using test::Owned;

// The two tests are halves of one check. The parent test builds a design and saves it, then runs
// the child by its test name with the design's path in an environment variable. The child leaves
// the record it saved beside the design, and the parent compares the two. The suite set-up
// prepares whichever process runs it.
class AnnotationDesign : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
};

// The checks are EXPECT because an ASSERT can't return from a function with a result, so a design
// that failed to open is still handed back. The caller ends it with closeDesign.
ComPtr<IPattern> openDesign(const QString& path) {
  ComPtr<IPattern> design = createInstance<IPattern>(CLSID_Pattern);
  EXPECT_EQ(design->SetName(path), S_OK);
  EXPECT_EQ(design->OpenFile(PatternAccess_ReadWrite), S_OK);
  return design;
}

// Taken by reference so that the caller's pointer is cleared too. The test drops its list and
// object pointers before it calls this.
void closeDesign(ComPtr<IPattern>& design) {
  design->CloseFile(0);
  design->Destroy();
  design = nullptr;
}

// A snapshot without that entry gives an empty array, which the parent rules out before it
// compares.
QByteArray annotationRecord(IPattern* design, const QString& scratch) {
  return veyra::test::snapshotDesign(design, scratch).value(QStringLiteral("annotations"));
}

// The child half: opens the design, saves it again and leaves the list's record beside it.
TEST_F(AnnotationDesign, ChildSavesTheDesignAgain) {
  const QString path = qEnvironmentVariable("GLOSSMARK_DESIGN");
  // In an ordinary run the variable is unset, so the test skips itself.
  if (path.isEmpty()) GTEST_SKIP() << "runs as the second process only";
  ComPtr<IPattern> design = openDesign(path);
  ASSERT_EQ(design->SaveFile(path), S_OK);
  QFile out(path + ".annotations");
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(annotationRecord(design.Get(), path + ".scratch"));
  closeDesign(design);
}

TEST_F(AnnotationDesign, ANoteAndALineLoadCopyAndSaveBackAsTheyWere) {
  const QString dir = veyra::test::freshDir("annotationdesign");
  const QString path = dir + "/notes.ziz";
  ComPtr<IPattern> design = veyra::test::buildDesign(path, {});
  ComPtr<IVectorObjList> list;
  ASSERT_EQ(design->GetAnnotationObjList(list.ReleaseAndGetAddressOf()), S_OK);
  {
    Owned<CVeyraAnnNote> note;
    // Row 4 and height 10 cover rows 4 to 13, hence the top of 13 expected from the 3.00 copy.
    note->setNote(3, 4, 20, 10, QStringLiteral("Hi"), true);
    ASSERT_EQ(list->AppendObject(note.obj), S_OK);
    Owned<CVeyraAnnLine> line;
    line->setVertices({2, 30, 44}, {2, 25, 6}, 4.0, 4.0, RoundMode_FP);
    ASSERT_EQ(list->AppendObject(line.obj), S_OK);
  }
  list = nullptr;
  ASSERT_EQ(design->SaveFile(path), S_OK);
  const QByteArray saved = annotationRecord(design.Get(), dir + "/scratch");
  ASSERT_FALSE(saved.isEmpty());
  ASSERT_EQ(design->SaveFileAs_3_00(dir + "/older.ziz"), S_OK);
  // Closed before the child starts, because the child opens the same path for writing and saves
  // over it.
  closeDesign(design);

  QString output;
  // The filter must spell the child's fixture and test name exactly; rename them together.
  ASSERT_TRUE(veyra::test::runTestChild(QStringLiteral("AnnotationDesign.ChildSavesTheDesignAgain"),
                                        {{QStringLiteral("GLOSSMARK_DESIGN"), path}}, &output))
      << output.toStdString();
  QFile again(path + ".annotations");
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  // Compared as hex so that a failure prints readable bytes.
  EXPECT_EQ(again.readAll().toHex(), saved.toHex());

  // The 3.00 copy: both objects, as objects of their classes.
  ComPtr<IPattern> older = openDesign(dir + "/older.ziz");
  ASSERT_EQ(older->GetAnnotationObjList(list.ReleaseAndGetAddressOf()), S_OK);
  unsigned int count = 0;
  ASSERT_EQ(list->GetNrOfObjects(&count), S_OK);
  ASSERT_EQ(count, 2u);
  ComPtr<IVectorObj> first, second;
  ASSERT_EQ(list->GetObject(0, first.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(list->GetObject(1, second.ReleaseAndGetAddressOf()), S_OK);
  // The casts give null unless the list created each object as its own class, in the order of
  // appending.
  auto* note = dynamic_cast<CVeyraAnnNote*>(first.Get());
  auto* line = dynamic_cast<CVeyraAnnLine*>(second.Get());
  ASSERT_TRUE(note && line);
  EXPECT_EQ(note->note().text, QStringLiteral("Hi"));
  EXPECT_EQ(note->note().top, 13);
  // The vertices span 2 to 44 across and 2 to 25 up; three pixels more on each side give -1, -1,
  // 47 and 28.
  EXPECT_EQ(line->bounds(), (std::array<std::int32_t, 4>{-1, -1, 47, 28}));
  list = nullptr;
  first = second = nullptr;
  closeDesign(older);
}

}  // namespace
}  // namespace veyra::annotations
