// The colour-set database against bare work on the same rows, in one run, on a scratch
// SQLite system database.
//   - search: SearchColors (CIE 1976 under a threshold) over 20,000 colours, against one
//     SELECT of the same rows and columns through the record set with XYZToLab and DeltaE per
//     row;
//   - import: a 5,000-colour XML book imported, against pugixml's parse of the file and the
//     same inserts in one transaction;
//   - delete and re-import: a 5,000-colour book deleted and imported again in a database of
//     30,000 colours, against the same delete and the bare import on a copy of the database
//     that surely has an index behind each of the book's foreign keys (without them each
//     deleted colour scanned the tables, at the cost of the square of the database).
// Each may cost what binding names and building result records adds: target 1.5.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <memory>
#include <pugixml.hpp>
#include <random>

#include "bench_main.h"
#include "bench_timing.h"
#include "framework/interfaces/color_set.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/class_table.h"
#include "testsupport/scratch_system_database.h"

namespace {

using veyra::bench::seconds;

struct Scratch {
  veyra::test::ScratchSystemDatabase db;
  IVeyraDBRecSet* rs = db.recordSet();
  ComPtr<IColorSet> set = createInstance<IColorSet>(CLSID_ColorSet);
  // A book of n seeded colours, written in one transaction.
  void book(const QString& name, int n) {
    set->AddColorBook(name, 0);
    rs->BeginTrans();
    std::mt19937 random(3);
    std::uniform_real_distribution<double> v(1, 95);
    QVariant affected;
    rs->ClearParameters();
    rs->AddParameter(name);
    rs->Open(QStringLiteral("SELECT colorset_id FROM colorsets WHERE colorset_name = ?"), 3, 1, 1);
    QVariant id;
    rs->GetField(QStringLiteral("colorset_id"), &id);
    rs->Close();
    for (int i = 0; i < n; ++i) {
      rs->ClearParameters();
      for (const QVariant& p :
           {QVariant(QStringLiteral("c%1").arg(i)), id, QVariant(std::round(v(random) * 100) / 100),
            QVariant(std::round(v(random) * 100) / 100), QVariant(std::round(v(random) * 100) / 100)})
        rs->AddParameter(p);
      rs->Execute(QStringLiteral("INSERT INTO colors (color_name, color_set, color_ref, color_x, color_y, color_z, "
                                 "color_properties) VALUES (?, ?, 0, ?, ?, ?, 0)"),
                  &affected, 0);
      long long colour = 0;
      rs->GetLastInsertIdentity(&colour);
      rs->ClearParameters();
      for (const QVariant& p : {id, QVariant(colour), QVariant(i + 1)}) rs->AddParameter(p);
      rs->Execute(QStringLiteral("INSERT INTO colorsequences (colorsequence_set, colorsequence_color, "
                                 "colorsequence_pos) VALUES (?, ?, ?)"),
                  &affected, 0);
    }
    rs->CommitTrans();
  }
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

void BM_SearchColors(benchmark::State& state) {
  Scratch& s = scratch();
  static const bool filled = (s.book(QStringLiteral("Search"), 20000), true);
  (void)filled;
  double ours = 0, bare = 0;
  for (auto _ : state) {
    QList<_structColor> found;
    int n = 0;
    ours += seconds([&] {
      s.set->SearchColors(nullptr, 0, QString(), ColorDifferenceType_dE, 5, 40, 50, 60, 0, 0, 0, &n, &found);
    });
    bare += seconds([&] {
      s.rs->ClearParameters();
      // The columns a found colour's record needs, as the search reads them.
      s.rs->Open(QStringLiteral("SELECT c.color_name, c.color_ref, c.color_x, c.color_y, c.color_z, "
                                "c.color_properties, s.colorset_id, s.colorset_name, s.colorset_type FROM colors c "
                                "JOIN colorsets s ON c.color_set = s.colorset_id JOIN colorsequences q ON "
                                "q.colorsequence_set = s.colorset_id AND q.colorsequence_color = c.color_id"),
                 3, 3, 1);
      const float target[3] = {40, 50, 60};
      float tLab[3], lab[3];
      XYZToLab(target, tLab);
      long eof = 0;
      int hits = 0;
      for (s.rs->IsEOF(&eof); !eof; s.rs->MoveNext(), s.rs->IsEOF(&eof)) {
        QVariant x, y, z, name;
        s.rs->GetField(QStringLiteral("color_x"), &x);
        s.rs->GetField(QStringLiteral("color_y"), &y);
        s.rs->GetField(QStringLiteral("color_z"), &z);
        const float xyz[3] = {x.toFloat(), y.toFloat(), z.toFloat()};
        XYZToLab(xyz, lab);
        if (DeltaE(tLab, lab) < 5) {
          s.rs->GetField(QStringLiteral("color_name"), &name);
          ++hits;
        }
      }
      s.rs->Close();
      benchmark::DoNotOptimize(hits);
    });
    if (n == 0) state.SkipWithError("nothing found");
  }
  state.counters["ratio"] = ours / bare;
  state.counters["target"] = 1.5;
}
BENCHMARK(BM_SearchColors)->Unit(benchmark::kMillisecond)->Iterations(5);

// pugixml's parse of an exported book and its inserts into the book setId; insert runs one
// statement with its values and answers the new row's identity.
template <class Insert>
void bareImport(const QString& file, long long setId, Insert insert) {
  pugi::xml_document doc;
  doc.load_file(QFile::encodeName(file).constData());
  int position = 0;
  for (const pugi::xml_node& c : doc.child("ColorBooks").child("ColorBook").children("Color")) {
    const float lab[3] = {c.child("L").text().as_float(), c.child("a").text().as_float(),
                          c.child("b").text().as_float()};
    float xyz[3];
    LabToXYZ(lab, xyz);
    const long long colour =
        insert(QStringLiteral("INSERT INTO colors (color_name, color_set, color_ref, color_x, color_y, color_z, "
                              "color_properties) VALUES (?, ?, 0, ?, ?, ?, ?)"),
               QVariantList{QString::fromUtf8(c.attribute("Name").value()), setId, double(xyz[0]), double(xyz[1]),
                            double(xyz[2]), c.child("Properties").text().as_int()});
    insert(QStringLiteral("INSERT INTO colorsequences (colorsequence_set, colorsequence_color, colorsequence_pos) "
                          "VALUES (?, ?, ?)"),
           QVariantList{setId, colour, ++position});
  }
}

// The same through the record set, in one transaction, into the book name made already.
void bareImport(IVeyraDBRecSet& rs, const QString& file, const QString& name) {
  rs.BeginTrans();
  rs.ClearParameters();
  rs.AddParameter(name);
  rs.Open(QStringLiteral("SELECT colorset_id FROM colorsets WHERE colorset_name = ?"), 3, 1, 1);
  QVariant id;
  rs.GetField(QStringLiteral("colorset_id"), &id);
  rs.Close();
  bareImport(file, id.toLongLong(), [&](const QString& sql, const QVariantList& values) {
    QVariant affected;
    rs.ClearParameters();
    for (const QVariant& v : values) rs.AddParameter(v);
    rs.Execute(sql, &affected, 0);
    long long identity = 0;
    rs.GetLastInsertIdentity(&identity);
    return identity;
  });
  rs.CommitTrans();
}

// The same on a connection of its own.
long long run(QSqlQuery& q, const QString& sql, const QVariantList& values) {
  q.prepare(sql);
  for (const QVariant& v : values) q.addBindValue(v);
  q.exec();
  return q.lastInsertId().toLongLong();
}

int colourCount(IVeyraDBRecSet& rs) {
  rs.ClearParameters();
  rs.Open(QStringLiteral("SELECT COUNT(*) AS n FROM colors"), 3, 1, 1);
  QVariant n;
  rs.GetField(QStringLiteral("n"), &n);
  rs.Close();
  return n.toInt();
}

void BM_XmlImport(benchmark::State& state) {
  Scratch& s = scratch();
  const QString file = s.db.folder() + QStringLiteral("/book.xml");
  static const bool exported =
      (s.book(QStringLiteral("Export"), 5000), s.set->ExportColorBook(file, 1, {QStringLiteral("Export")}), true);
  (void)exported;
  double ours = 0, bare = 0;
  int round = 0;
  for (auto _ : state) {
    const QString name = QStringLiteral("Imported %1").arg(++round);
    ours += seconds([&] { s.set->ImportXMLColorBook(file, QStringLiteral("Export"), name); });
    s.set->DeleteColorBook(name);
    s.set->AddColorBook(name, 0);
    bare += seconds([&] { bareImport(*s.rs, file, name); });
    s.set->DeleteColorBook(name);
  }
  state.counters["ratio"] = ours / bare;
  state.counters["target"] = 1.5;
}
BENCHMARK(BM_XmlImport)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same statements on a copy: a connection of its own on a copy of the file (the record
// sets share the process's connection), with the indexes made where the copy lacks them.
void BM_DeleteAndReimportBook(benchmark::State& state) {
  Scratch& s = scratch();
  const QString file = s.db.folder() + QStringLiteral("/reimport.xml");
  const QString book = QStringLiteral("Reimported");
  // 30,000 colours with the book, whichever rows ran before.
  static const bool filled = (s.book(QStringLiteral("Filling"), std::max(0, 25000 - colourCount(*s.rs))),
                              s.book(book, 5000), s.set->ExportColorBook(file, 1, {book}), true);
  (void)filled;
  const QString copy = s.db.folder() + QStringLiteral("/copy.db");
  QFile::remove(copy);
  QVariant affected;
  s.rs->ClearParameters();
  s.rs->AddParameter(copy);
  if (FAILED(s.rs->Execute(QStringLiteral("VACUUM INTO ?"), &affected, 0))) state.SkipWithError("no copy");
  double ours = 0, bare = 0;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
    db.setDatabaseName(copy);
    db.open();
    QSqlQuery q(db);
    for (const char* sql : {"PRAGMA foreign_keys = ON", "CREATE INDEX IF NOT EXISTS copy_colors ON colors (color_set)",
                            "CREATE INDEX IF NOT EXISTS copy_sequences ON colorsequences (colorsequence_color)"})
      q.exec(QString::fromLatin1(sql));
    for (auto _ : state) {
      ours += seconds([&] {
        s.set->DeleteColorBook(book);
        s.set->ImportXMLColorBook(file, book, book);
      });
      bare += seconds([&] {
        run(q, QStringLiteral("DELETE FROM colorsets WHERE colorset_name = ? AND colorset_type = ?"), {book, 0});
        db.transaction();
        const long long setId =
            run(q, QStringLiteral("INSERT INTO colorsets (colorset_name, colorset_type) VALUES (?, ?)"), {book, 0});
        bareImport(file, setId, [&](const QString& sql, const QVariantList& values) { return run(q, sql, values); });
        db.commit();
      });
      q.exec(QStringLiteral("SELECT COUNT(*) FROM colors"));
      if (!q.next() || q.value(0).toInt() != colourCount(*s.rs)) state.SkipWithError("the copy differs");
    }
  }
  QSqlDatabase::removeDatabase(QStringLiteral("copy"));
  state.counters["ratio"] = ours / bare;
  state.counters["target"] = 1.5;
}
BENCHMARK(BM_DeleteAndReimportBook)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunInPrivateFolders<QCoreApplication>(argc, argv); }
