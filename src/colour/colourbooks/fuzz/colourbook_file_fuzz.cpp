// libFuzzer entry for the colour-book file readers; seeds in corpus/. The database is one
// scratch SQLite file of the current schema, made once.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "colourbook_file_driver.h"
#include "framework/interfaces/color_set.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/class_table.h"
#include "services/database/connection_string_p.h"
#include "services/database/db_conversion_p.h"

namespace {

class NoMessages : public veyra::sysdb::MessagePeer {
 public:
  int askYesNo(int) override { return 6; }
  void question(int, const QString&, unsigned int) override {}
  void info(int) override {}
};

struct Scratch {
  QTemporaryDir dir;
  ComPtr<IVeyraDBRecSet> connection;
  ComPtr<IColorSet> set;
  Scratch() {
    const QString connectionString = veyra::sysdb::sqliteConnectionString(dir.filePath(QStringLiteral("fuzz.db")));
    veyra::sysdb::ConversionEnv env;
    env.connectionString = [connectionString] { return connectionString; };
    env.infoMgmtDataDir = [] { return QString(); };
    env.dataDir = [] { return QString(); };
    env.messages = std::make_shared<NoMessages>();
    veyra::sysdb::convertDatabase(env);
    connection = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    connection->SetConnection(connectionString);
    set = createInstance<IColorSet>(CLSID_ColorSet);
    QDir(dir.path()).mkdir(QStringLiteral("files"));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int argc = 1;
  static char name[] = "colourbook_file_fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  static Scratch scratch;
  veyra::colourbooks::ReadColourBookFile(scratch.set.Get(), scratch.dir.filePath(QStringLiteral("files")), data, size);
  return 0;
}
