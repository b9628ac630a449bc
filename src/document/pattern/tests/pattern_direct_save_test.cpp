// A new design written directly into its file: its first save completes that file where it
// stands, and every save that cannot (a line changed since, another name, a saved design)
// writes a new file as before.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/pattern.h"
#include "pattern_file_fixture.h"

namespace {

using veyra::test::Design;
using veyra::test::g_failColorInfoSave;
using veyra::test::lastError;
using veyra::test::PatternFile;

constexpr int kFirstWritten = 10, kWritten = 12;

unsigned directShade(int x, int y) { return static_cast<unsigned>((x * 7 + y * 3 + 1) & 0xFF); }

ino_t inodeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

class DirectSave : public PatternFile {
 protected:
  // The fixture's design made to be written directly, with lines 10 to 21 of its screen
  // written between the brackets of direct writing (the others keep the fill grey).
  void makeDirectDesign(Design& d) {
    ASSERT_EQ(d.p->SetWriteDirectlyIntoFile(1), S_OK);
    makeDesign(d);
    if (HasFatalFailure()) return;
    ComPtr<IImageModelContainerHeader> header;
    ASSERT_EQ(d.p->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
    const ComPtr<IImageModelContainer> c = d.package0();
    ASSERT_EQ(header->StartProcessingAllPackages(), S_OK) << lastError(header.Get()).toStdString();
    ASSERT_EQ(c->StartProcessingPackage(), S_OK);
    for (int x = kFirstWritten; x < kFirstWritten + kWritten; ++x) setLine(d, x, 0);
    ASSERT_EQ(c->EndProcessingPackage(), S_OK) << lastError(c.Get()).toStdString();
    ASSERT_EQ(header->EndProcessingAllPackages(), S_OK) << lastError(header.Get()).toStdString();
  }
  void setLine(Design& d, int x, unsigned add) {
    ComPtr<IImageModel> m;
    ASSERT_EQ(d.package0()->GetImageModel(m.ReleaseAndGetAddressOf(), model), S_OK);
    ILineData* line = nullptr;
    ASSERT_EQ(m->ReadLines(x, 1, &line), S_OK);
    for (int y = 0; y < 30; ++y) line->SetPixel(static_cast<unsigned>(y), (directShade(x, y) + add) & 0xFF);
    line->Release();
    ASSERT_EQ(m->WriteLines(x, 1), S_OK);
  }
  // Reopens the design file and checks the fixture's parts and the written lines.
  void expectDirectDesign(const QString& name, int changedLine = -1, unsigned add = 0) {
    Design again;
    expectDesign(again, name);
    if (HasFatalFailure()) return;
    expectLines(again, changedLine, add);
    again.p->CloseFile(0);
  }
  // The written lines as the design reads them; one line with `add` on every shade.
  void expectLines(Design& d, int changedLine = -1, unsigned add = 0) {
    ComPtr<IImageModel> m;
    ASSERT_EQ(d.package0()->GetImageModel(m.ReleaseAndGetAddressOf(), model), S_OK);
    for (int x = kFirstWritten; x < kFirstWritten + kWritten; ++x)
      for (int y = 0; y < 30; ++y) {
        unsigned v = 0;
        ASSERT_EQ(m->GetColorFromPosition(x, y, &v), S_OK);
        const unsigned expected = (directShade(x, y) + (x == changedLine ? add : 0)) & 0xFF;
        ASSERT_EQ(v, expected) << x << " " << y;
      }
  }
  int filesBeside() const { return static_cast<int>(QDir(dir).entryList(QDir::Files).size()); }
};

TEST_F(DirectSave, TheFirstSaveCompletesTheFileItWasWrittenIntoAndALaterSaveWritesANewOne) {
  Design d;
  makeDirectDesign(d);
  if (HasFatalFailure()) return;
  const ino_t written = inodeOf(path);
  ASSERT_NE(written, 0u);
  const qint64 packagesEnd = QFileInfo(path).size();
  ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
  EXPECT_EQ(inodeOf(path), written);
  EXPECT_GT(QFileInfo(path).size(), packagesEnd);
  EXPECT_EQ(QFileInfo(path + QStringLiteral(".tag")).size(), 0);
  EXPECT_EQ(filesBeside(), 3);  // the design file and its two companions
  // The file stands on its own (a copy, while the design holds the file open).
  const QString copy = dir + QStringLiteral("/Copy.ziz");
  ASSERT_TRUE(QFile::copy(path, copy));
  expectDirectDesign(copy);
  // Now a saved design stands under the name: the next save never writes over it.
  setLine(d, kFirstWritten + 2, 50);
  ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
  EXPECT_NE(inodeOf(path), written);
  ASSERT_EQ(d.p->CloseFile(0), S_OK);
  expectDirectDesign(path, kFirstWritten + 2, 50);
}

TEST_F(DirectSave, ADesignChangedAfterItsDirectWritingOrSavedElsewhereGoesIntoANewFile) {
  {
    Design d;
    makeDirectDesign(d);
    if (HasFatalFailure()) return;
    const ino_t written = inodeOf(path);
    setLine(d, kFirstWritten + 5, 9);  // into the cache, not the design file
    ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
    EXPECT_NE(inodeOf(path), written);
    ASSERT_EQ(d.p->CloseFile(0), S_OK);
    expectDirectDesign(path, kFirstWritten + 5, 9);
  }
  const QString other = dir + QStringLiteral("/Other.ziz");
  Design d;
  path = dir + QStringLiteral("/Second.ziz");
  makeDirectDesign(d);
  if (HasFatalFailure()) return;
  ASSERT_EQ(d.p->SaveFile(other), S_OK) << lastError(d.p.Get()).toStdString();
  // The file the direct writing made held no saved design: the lines now read from the new one.
  EXPECT_FALSE(QFile::exists(path));
  expectLines(d);
  ASSERT_EQ(d.p->CloseFile(0), S_OK);
  expectDirectDesign(other);
}

TEST_F(DirectSave, AFailedCompletionIsTakenUpAgainByTheNextSave) {
  Design d;
  makeDirectDesign(d);
  if (HasFatalFailure()) return;
  const ino_t written = inodeOf(path);
  g_failColorInfoSave = true;
  EXPECT_EQ(d.p->SaveFile(QString()), E_FAIL);
  g_failColorInfoSave = false;
  EXPECT_EQ(QDir(dir).entryList({QStringLiteral("*.new")}, QDir::Files).size(), 0);
  ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
  EXPECT_EQ(inodeOf(path), written);
  ASSERT_EQ(d.p->CloseFile(0), S_OK);
  expectDirectDesign(path);
}

}  // namespace
