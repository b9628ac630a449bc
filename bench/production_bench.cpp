// The raster list database on both engines, in one run: 2000 rasters imported from its XML
// file against the same rows written by one prepared insert in one transaction and the list
// read back in its order, as the import reads it for the window (target 2),
// and SortList over 5000 rows against the same query on a bare QSqlQuery (target 2). The
// server is a scratch PostgreSQL of the run's own; without one its figures are skipped.
//
//   production_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include "bench_main.h"
#include "bench_timing.h"
#include "framework/interfaces/nelcourt.h"
#include "services/database/thread_connection_p.h"
#include "system_database_engines.h"

namespace {

using veyra::bench::connectEngine;
using veyra::bench::seconds;

constexpr int kImported = 2000, kSorted = 5000;
const QString kColumns = QStringLiteral(
    "list_maschinen_group_name, list_mesh, list_lines_per_cm, list_angle, list_h_res, list_v_res, list_form_factor, "
    "list_mode_name, raster_corr");

struct Raster {
  double mesh, lines, angle, resX, resY;
  int mode, correction;
};

std::vector<Raster> rasters(int n) {
  std::vector<Raster> out;
  for (int i = 0; i < n; ++i)
    out.push_back({double(60 + i % 200), 10 + i * 0.01, (i * 7) % 90 + 0.5, 28.5, 28.5, 2, 0});
  return out;
}

void clearList() { veyra::sysdb::threadConnection().exec(QStringLiteral("DELETE FROM raster_list")); }

// The baseline: one prepared insert, executed per row in one transaction.
void insertPlainly(const std::vector<Raster>& rows) {
  QSqlDatabase db = veyra::sysdb::threadConnection();
  db.transaction();
  QSqlQuery q(db);
  q.prepare(QStringLiteral("INSERT INTO raster_list (") + kColumns +
            QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  for (const Raster& r : rows) {
    for (const QVariant& v :
         {QVariant(QStringLiteral("finKAP")), QVariant(r.mesh), QVariant(r.lines), QVariant(r.angle), QVariant(r.resX),
          QVariant(r.resY), QVariant(100.0), QVariant(r.mode), QVariant(r.correction)})
      q.addBindValue(v);
    q.exec();
  }
  db.commit();
}

// The list in the order of a sort (by mesh, or by angle), every column read: what the list keeps.
int readSorted(const char* first, const char* second, bool ascending) {
  QSqlQuery q(veyra::sysdb::threadConnection());
  q.setForwardOnly(true);
  q.exec(QStringLiteral("SELECT ") + kColumns +
         QStringLiteral(" FROM raster_list ORDER BY %1 %3, %2 %3, list_id %3")
             .arg(QLatin1String(first), QLatin1String(second),
                  ascending ? QStringLiteral("ASC") : QStringLiteral("DESC")));
  int rows = 0;
  while (q.next()) {
    for (int c = 0; c < 9; ++c) benchmark::DoNotOptimize(q.value(c));
    ++rows;
  }
  return rows;
}

QString rasterFile(const QString& folder, const std::vector<Raster>& rows) {
  const QString path = folder + QStringLiteral("/rasters.xml");
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<RASTER>\r\n<rasterlist_version>3600</rasterlist_version>\r\n");
  for (const Raster& r : rows)
    f.write(QStringLiteral("<Device Name='finKAP'><rasterlist_mesh>%1</rasterlist_mesh><rasterlist_angle>%2</"
                           "rasterlist_angle><rasterlist_linesPerCM>%3</rasterlist_linesPerCM><rasterlist_resX>%4</"
                           "rasterlist_resX><rasterlist_resY>%5</rasterlist_resY><rasterlist_mode>%6</rasterlist_mode>"
                           "<rasterlist_correction>%7</rasterlist_correction></Device>\r\n")
                .arg(r.mesh)
                .arg(QString::asprintf("%f", r.angle), QString::asprintf("%f", r.lines),
                     QString::asprintf("%f", r.resX), QString::asprintf("%f", r.resY))
                .arg(r.mode)
                .arg(r.correction)
                .toUtf8());
  f.write("</RASTER>\r\n");
  return path;
}

void BM_RasterImport(benchmark::State& state) {
  if (!connectEngine(int(state.range(0)))) return state.SkipWithError("no PostgreSQL server");
  const ComPtr<INelcourt> list = createInstance<INelcourt>(CLSID_Nelcourt);
  QTemporaryDir dir;
  const std::vector<Raster> rows = rasters(kImported);
  const QString file = rasterFile(dir.path(), rows);
  double ours = 0, plain = 0;
  for (auto _ : state) {
    clearList();
    ours += seconds([&] { list->ImportRasterList(file); });
    unsigned n = 0;
    list->GetNrOfRasters(QStringLiteral("finKAP"), QString(), &n);
    if (n != unsigned(kImported)) state.SkipWithError("not every raster imported");
    clearList();
    int read = 0;
    plain += seconds([&] {
      insertPlainly(rows);
      read = readSorted("list_mesh", "list_lines_per_cm", true);
    });
    if (read != kImported) state.SkipWithError("not every row read back");
    state.SetIterationTime(ours);
  }
  state.counters["ratio"] = ours / plain;
  state.counters["target"] = 2;
}
BENCHMARK(BM_RasterImport)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SortList(benchmark::State& state) {
  if (!connectEngine(int(state.range(0)))) return state.SkipWithError("no PostgreSQL server");
  clearList();
  insertPlainly(rasters(kSorted));
  const ComPtr<INelcourt> list = createInstance<INelcourt>(CLSID_Nelcourt);
  double ours = 0, plain = 0;
  bool ascending = true;
  for (auto _ : state) {
    ascending = !ascending;
    ours += seconds([&] { list->SortList(NelcourtSort_Angle, ascending ? 1 : 0); });
    plain += seconds([&] {
      if (readSorted("list_angle", "list_mesh", ascending) != kSorted) state.SkipWithError("not every row read");
    });
    state.SetIterationTime(ours);
  }
  state.counters["ratio"] = ours / plain;
  state.counters["target"] = 2;
}
BENCHMARK(BM_SortList)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunInPrivateFolders<QCoreApplication>(argc, argv); }
