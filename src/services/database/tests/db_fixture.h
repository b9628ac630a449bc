#pragma once
// Shared pieces of the database tests: a database file of the test's own, the sqlite3
// tool, and fakes of the conversion's peers.
#include <gtest/gtest.h>
#include <QProcess>
#include <QStringList>

#include "framework/interfaces/text_manager.h"
#include "platform/class_table.h"
#include "services/database/connection_string_p.h"
#include "services/database/conversion_env_p.h"
#include "services/database/db_session_p.h"
#include "testsupport/qstring_print.h"
#include "testsupport/temp_env.h"

namespace veyra::sysdb::test {

// Runs sql with the sqlite3 command-line tool on file; its output, lines trimmed.
inline QString sqlite3(const QString& file, const QString& sql) {
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file, sql});
  EXPECT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class FakeMessages : public MessagePeer {
 public:
  int answer = IDYES;
  QStringList calls;
  int askYesNo(int nr) override {
    calls << QStringLiteral("ask %1").arg(nr);
    return answer;
  }
  void question(int nr, const QString& text, unsigned int type) override {
    calls << QStringLiteral("question %1 %2 %3").arg(nr).arg(text).arg(type);
  }
  void info(int nr) override { calls << QStringLiteral("info %1").arg(nr); }
};

class FakeOutputDevices : public OutputDevicePeer {
 public:
  QStringList names;
  int selectedRequests = 0;
  ComPtr<IUnknown> selectedOutputDevice() override {
    ++selectedRequests;
    return {};
  }
  int outputDeviceCount() override { return static_cast<int>(names.size()); }
  QString outputDeviceName(int index) override { return names.at(index); }
};

class FakeCalibrator : public CalibrationPeer {
 public:
  QStringList customers;
  QStringList calibrations;
  QStringList existing;
  QStringList imported;
  QList<int> materials;
  QStringList customerNamesFromXMLFile(const QString&) override { return customers; }
  QStringList calibNamesFromXMLFile(const QString&, const QString&) override { return calibrations; }
  bool calibrationExists(const QString& c, const QString& k) override { return existing.contains(c + u'/' + k); }
  void importCalibrationSingle(const QString& c, const QString& k, const QString& n, const QString&) override {
    imported << c + u'/' + k + u'>' + n;
  }
  void calcAndStoreInterpolationAxisRelations(int id) override { materials << id; }
};

class FakeColourBooks : public ColourBookPeer {
 public:
  QStringList calls;
  void deleteColorBook(const QString& name) override { calls << QStringLiteral("delete ") + name; }
  void importXMLColorBook(const QString& file, const QString& book, const QString& name) override {
    calls << QStringLiteral("import %1 %2 %3").arg(file, book, name);
  }
};

// An environment over one connection string, with no peers.
inline ConversionEnv envFor(const QString& connection, const QString& dataDir = {}) {
  ConversionEnv env;
  env.connectionString = [connection] { return connection; };
  env.infoMgmtDataDir = [] { return QString(); };
  env.dataDir = [dataDir] { return dataDir; };
  return env;
}

inline DbSession sessionOn(const QString& connection) {
  ComPtr<IVeyraDBRecSet> rs = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
  EXPECT_TRUE(rs);
  EXPECT_EQ(rs->SetConnection(connection), S_OK);
  return DbSession(rs);
}

// Gives a converted database the project table of the releases before its identification
// text (an integer counter, one numbered row and one row numbered by hand) and takes its
// version one step back.
inline void makeCountedProjects(DbSession& db) {
  db.exec(QStringLiteral("DROP TABLE prjs"));
  db.exec(
      QStringLiteral("CREATE TABLE prjs (prj_id {COUNTER PK_prjs}, prj_name {NVARCHAR(255)}, prj_customer {LONG})"));
  db.exec(QStringLiteral("INSERT INTO prjs (prj_name, prj_customer) VALUES (?, ?)"), {QStringLiteral("Spring"), 1});
  db.exec(QStringLiteral("INSERT INTO prjs (prj_id, prj_name, prj_customer) VALUES (?, ?, ?)"),
          {17, QStringLiteral("Summer"), 1});
  db.exec(QStringLiteral("DELETE FROM versions WHERE version_id >= ?"), {35040});
}

// After the conversion: a project named by its identification text, and one whose
// identification is taken refused.
inline void expectProjectsTakeIdentifications(DbSession& db) {
  const QString id = QStringLiteral("{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}");
  db.exec(QStringLiteral("INSERT INTO prjs (prj_id, prj_name, prj_customer) VALUES (?, ?, ?)"),
          {id, QStringLiteral("Autumn"), 2});
  EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO prjs (prj_id, prj_name, prj_customer) VALUES (?, ?, ?)"),
                       {id, QStringLiteral("Again"), 2}),
               CVeyraException);
  EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO prjs (prj_id, prj_name, prj_customer) VALUES (?, ?, ?)"),
                       {QStringLiteral("17"), QStringLiteral("Again"), 2}),
               CVeyraException);
}

}  // namespace veyra::sysdb::test
