// Names and creation of a command's two scratch files.
#include <QFile>

#include "host/storage/scratch_files.h"
#include "testsupport/temp_env.h"

namespace veyra::storage {
namespace {

// Ids from 2147483647 up get an E and count from zero again: 2147483648 - 2147483647 = 1 gives E1,
// and 0xFFFFFFFE gives E2147483647. The highest id, 0xFFFFFFFF, has no file name and throws.
TEST(ScratchFiles, NamesSplitPlugInAndVectorCommandIds) {
  const struct {
    unsigned int id;
    const char* undo;
  } cases[] = {
      {0, "/s/UndoStorage_0.sto"},
      {2147483646u, "/s/UndoStorage_2147483646.sto"},
      {2147483647u, "/s/UndoStorage_E0.sto"},
      {2147483648u, "/s/UndoStorage_E1.sto"},
      {0xFFFFFFFEu, "/s/UndoStorage_E2147483647.sto"},
  };
  for (const auto& c : cases) EXPECT_EQ(undoStorageFileName("/s/", c.id), QString::fromLatin1(c.undo)) << c.id;
  EXPECT_EQ(parameterFileName("/s/", 42), "/s/Parameter_42.par");
  try {
    undoStorageFileName("/s/", 0xFFFFFFFFu);
    ADD_FAILURE() << "no command has an undo storage file";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), 6);
  }
}

TEST(ScratchFiles, UndoFileStartsWithItsCountAndBothGoWithTheirArchives) {
  const QString dir = veyra::test::freshDir("scratchfiles") + '/';
  {
    ComPtr<CBinFileArchiver> par = createParameterArchive(dir, 7);
    ComPtr<CBinFileArchiver> sto = createUndoStorageArchive(dir, 7);
    sto->Seek(0, 0);  // writes the pending count out
    EXPECT_EQ(QFile(dir + "Parameter_7.par").size(), 0);
    EXPECT_EQ(QFile(dir + "UndoStorage_7.sto").size(), 4);
  }
  // Leaving the block above released the last references to both archives, and each archive took
  // its file with it.
  EXPECT_FALSE(QFile::exists(dir + "Parameter_7.par"));
  EXPECT_FALSE(QFile::exists(dir + "UndoStorage_7.sto"));
}

TEST(ScratchFiles, AFailedCreationCarriesTheScratchFileInformation) {
  const QString notAFolder = veyra::test::freshDir("notafolder") + "/file";
  // The unnamed QFile closes at the end of this statement and leaves a plain file behind. With a
  // slash added, its path cannot serve as a folder, so the creation below has to fail.
  QFile(notAFolder).open(QIODevice::WriteOnly);
  try {
    createParameterArchive(notAFolder + '/', 1);
    ADD_FAILURE() << "created in a missing folder";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.additionalInfo()[0], kScratchFileCreationInfo);
  }
}

}  // namespace
}  // namespace veyra::storage
