// libFuzzer entry for the colour-book file readers; seeds in corpus/. The database is one
// scratch SQLite file of the current schema, made once.
#include <QCoreApplication>
#include <QDir>

#include "colourbook_file_driver.h"
#include "framework/interfaces/color_set.h"
#include "testsupport/scratch_system_database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int argc = 1;
  static char name[] = "colourbook_file_fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  static veyra::test::ScratchSystemDatabase db;
  static const ComPtr<IColorSet> set = createInstance<IColorSet>(CLSID_ColorSet);
  static const QString files = [] {
    QDir(db.folder()).mkdir(QStringLiteral("files"));
    return db.folder() + QStringLiteral("/files");
  }();
  veyra::colourbooks::ReadColourBookFile(set.Get(), files, data, size);
  return 0;
}
