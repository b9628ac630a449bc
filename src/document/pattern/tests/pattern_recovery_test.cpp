// A design whose program died while it ran opens again from the files it left behind, with
// the changeable parts its last SaveVariableTags wrote.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/class_table.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace {

using veyra::test::DesignSnapshot;

// The design file and its companions as a dead process leaves them: copied while open.
void copyAsLeftBehind(IPattern* d, const QString& toDir) {
  QString design, tmp, tag;
  ASSERT_EQ(d->GetName(&design), S_OK);
  ASSERT_EQ(d->GetTmpFileName(&tmp), S_OK);
  ASSERT_EQ(d->GetTagFileName(&tag), S_OK);
  for (const QString& f : {design, tmp, tag}) {
    ASSERT_TRUE(QFile::exists(f)) << f.toStdString();
    ASSERT_TRUE(QFile::copy(f, toDir + QLatin1Char('/') + QFileInfo(f).fileName())) << f.toStdString();
  }
}

// The lines of the saved version are still in the cache when the run ends, so they come
// back from the design file; the comments come from the tag companion.
TEST(DesignRecovery, ADesignLeftBehindAfterSavingItsTagsOpensWithTheirLastState) {
  const QString dir = veyra::test::freshDir(QStringLiteral("recovery"));
  const QString left = dir + QStringLiteral("/left");
  ASSERT_TRUE(QDir().mkpath(left));
  DesignSnapshot saved;
  {
    ComPtr<IPattern> d = veyra::test::buildDesign(dir + QStringLiteral("/D.ziz"), {});
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    saved = veyra::test::snapshotPixels(d.Get());
    veyra::test::restampDesign(d.Get(), 2);
    ASSERT_EQ(d->SaveVariableTags(), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    copyAsLeftBehind(d.Get(), left);
    ASSERT_EQ(d->CloseFile(0), S_OK);
    d->Destroy();
  }
  ComPtr<IPattern> d;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->SetName(left + QStringLiteral("/D.ziz")), S_OK);
  ASSERT_EQ(d->OpenFile(PatternAccess_ReadWrite), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  EXPECT_EQ(veyra::test::snapshotDifferences(saved, veyra::test::snapshotPixels(d.Get())), QStringList());
  EXPECT_EQ(veyra::test::designText(d.Get()), veyra::test::versionMarker(2));
  char modified = 0;
  ASSERT_EQ(d->GetModifiedFlag(&modified), S_OK);
  EXPECT_TRUE(modified);
  EXPECT_EQ(d->CloseFile(0), S_OK);
  d->Destroy();
}

}  // namespace
