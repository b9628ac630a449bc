// Two programs on one raster list database at once, on each engine: one adds machine groups
// and rasters while the other modifies and deletes rasters that were there before. The rows
// are the union of both, and each program sees the other's rows once it reads the list again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "framework/interfaces/nelcourt.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/class_table.h"
#include "testsupport/child_process.h"
#include "testsupport/error_record.h"
#include "testsupport/system_database.h"
#include "testsupport/temp_env.h"

namespace {

using veyra::test::newestError;

constexpr char kConnectionVar[] = "VEYRA_TEST_RASTER_CONNECTION";
constexpr char kRoleVar[] = "VEYRA_TEST_RASTER_ROLE";
constexpr char kMeetingVar[] = "VEYRA_TEST_RASTER_MEETING";
constexpr int kRows = 60;
constexpr int kPatienceMs = 60000;

// The rasters the parent writes first: mesh 300 + i of finKAP. The modifier moves the even
// ones to 500 + i and deletes the odd ones; the adder writes mesh 100 + i of a group of its own.
HRESULT addRaster(INelcourt* list, const QString& group, int mesh) {
  return list->AddRasterDetails(group, QString(), 30, 20, 28.5, 28.5, 100, 2, 0, QString::number(mesh));
}

QString adderGroup(int i) { return QStringLiteral("Adder %1").arg(i); }

// Writes its own file in the meeting folder and waits for the other's.
bool meet(const QString& role, const QString& other) {
  const QString folder = QString::fromUtf8(qgetenv(kMeetingVar));
  QFile mine(folder + QLatin1Char('/') + role);
  if (!mine.open(QIODevice::WriteOnly)) return false;
  mine.close();
  for (int waited = 0; waited < kPatienceMs; waited += 20) {
    if (QFile::exists(folder + QLatin1Char('/') + other)) return true;
    QThread::msleep(20);
  }
  return false;
}

unsigned rastersOf(INelcourt* list, const QString& group, int mesh) {
  unsigned n = 99;
  EXPECT_EQ(list->GetNrOfRasters(group, QString::number(mesh), &n), S_OK);
  return n;
}

TEST(RasterWriterChild, WritesItsShare) {
  const QByteArray connection = qgetenv(kConnectionVar);
  if (connection.isEmpty()) GTEST_SKIP() << "run by the two-writer test";
  auto rs = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->SetConnection(QString::fromUtf8(connection)), S_OK);
  auto list = createInstance<INelcourt>(CLSID_Nelcourt);
  ASSERT_TRUE(list);
  const bool adder = qgetenv(kRoleVar) == "adder";
  const QString finKAP = QStringLiteral("finKAP");
  for (int i = 0; i < kRows; ++i) {
    if (adder) {
      ASSERT_EQ(list->AddForeignMachine(adderGroup(i)), S_OK) << newestError(list.Get());
      ASSERT_EQ(addRaster(list.Get(), adderGroup(i), 100 + i), S_OK) << newestError(list.Get());
    } else if (i % 2 == 0) {
      ASSERT_EQ(list->ModifyRasterDetails(finKAP, QString(), 30, 20, 28.5, 28.5, 100, 2, 0, QString::number(300 + i),
                                          30, 20, 28.5, 28.5, 100, 2, 0, QString::number(500 + i)),
                S_OK)
          << newestError(list.Get());
    } else {
      ASSERT_EQ(list->DeleteRasterDetails(finKAP, QString(), 30, 20, 28.5, 28.5, 100, 2, 0, QString::number(300 + i)),
                S_OK)
          << newestError(list.Get());
    }
  }
  ASSERT_TRUE(meet(adder ? QStringLiteral("adder") : QStringLiteral("modifier"),
                   adder ? QStringLiteral("modifier") : QStringLiteral("adder")));
  // Reading the list again shows the other's rows.
  ASSERT_EQ(list->SortList(NelcourtSort_Mesh, 1), S_OK);
  for (int i = 0; i < kRows; ++i) {
    if (adder) {
      EXPECT_EQ(rastersOf(list.Get(), finKAP, 300 + i), 0u) << i;
      EXPECT_EQ(rastersOf(list.Get(), finKAP, 500 + i), i % 2 == 0 ? 1u : 0u) << i;
    } else {
      EXPECT_EQ(rastersOf(list.Get(), adderGroup(i), 100 + i), 1u) << i;
    }
  }
}

TEST(RasterWriters, AddsModifiesAndDeletesFromTwoProgramsAtOnce) {
  QString why;
  if (!veyra::test::SystemDatabase::available(&why)) GTEST_SKIP() << why.toStdString();
  veyra::test::SystemDatabase db;
  auto rs = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->SetConnection(db.create(QStringLiteral("raster_writers"))), S_OK);
  db.query(QStringLiteral("DELETE FROM raster_list"));
  auto list = createInstance<INelcourt>(CLSID_Nelcourt);
  ASSERT_TRUE(list);
  for (int i = 0; i < kRows; ++i) ASSERT_EQ(addRaster(list.Get(), QStringLiteral("finKAP"), 300 + i), S_OK);
  const QString meeting = veyra::test::freshDir(QStringLiteral("raster_writers"));
  QProcess adder, modifier;
  for (auto [child, role] : {std::pair{&adder, "adder"}, std::pair{&modifier, "modifier"}})
    veyra::test::startTestChild(*child, QStringLiteral("RasterWriterChild.*"),
                                {{QString::fromLatin1(kConnectionVar), db.connection()},
                                 {QString::fromLatin1(kRoleVar), QString::fromLatin1(role)},
                                 {QString::fromLatin1(kMeetingVar), meeting}});
  for (QProcess* child : {&adder, &modifier}) {
    ASSERT_TRUE(child->waitForFinished(2 * kPatienceMs));
    const QString out = QString::fromLocal8Bit(child->readAllStandardOutput() + child->readAllStandardError());
    EXPECT_EQ(child->exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
  }
  QDir(meeting).removeRecursively();
  // The union: the adder's groups and rasters, the even rows moved, the odd ones gone.
  EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM maschinen_group WHERE maschinen_group_name LIKE 'Adder %'")),
            QString::number(kRows));
  EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM raster_list r JOIN maschinen_group g ON "
                                    "g.maschinen_group_name = r.list_maschinen_group_name WHERE g.maschinen_group_name "
                                    "LIKE 'Adder %' AND r.list_mesh = 100 + CAST(SUBSTR(g.maschinen_group_name, 7) AS "
                                    "INTEGER)")),
            QString::number(kRows));
  EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM raster_list WHERE list_maschinen_group_name = 'finKAP' AND "
                                    "list_mesh >= 500 AND CAST(list_mesh AS INTEGER) % 2 = 0")),
            QString::number(kRows / 2));
  EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM raster_list")), QString::number(kRows + kRows / 2));
}

}  // namespace
