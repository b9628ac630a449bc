#pragma once
// An SQLite system database of the current schema in a temporary folder, for programs that
// run without the tests' fixtures (fuzz targets, benchmarks): converted once, connected as
// the process's database.
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/class_table.h"
#include "services/database/connection_string_p.h"
#include "services/database/db_conversion_p.h"

namespace veyra::test {

class ScratchSystemDatabase {
 public:
  ScratchSystemDatabase() {
    const QString connection = veyra::sysdb::sqliteConnectionString(dir_.filePath(QStringLiteral("scratch.db")));
    veyra::sysdb::ConversionEnv env;
    env.connectionString = [connection] { return connection; };
    env.infoMgmtDataDir = [] { return QString(); };
    env.dataDir = [] { return QString(); };
    env.messages = std::make_shared<NoMessages>();
    veyra::sysdb::convertDatabase(env);
    recordSet_ = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    recordSet_->SetConnection(connection);
  }
  // A folder of the run for the program's own files.
  QString folder() const { return dir_.path(); }
  IVeyraDBRecSet* recordSet() const { return recordSet_.Get(); }

 private:
  class NoMessages : public veyra::sysdb::MessagePeer {
   public:
    int askYesNo(int) override { return 6; }  // IDYES
    void question(int, const QString&, unsigned int) override {}
    void info(int) override {}
  };
  QTemporaryDir dir_;
  ComPtr<IVeyraDBRecSet> recordSet_;
};

}  // namespace veyra::test
