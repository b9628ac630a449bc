// The production calibration window's customer tree filled from 300 customers of 30
// calibrations each (every fifth a CMYK bundle), against the calibrator's own name lists
// alone: the customers, then each customer's calibrations and CMYK bundles, as the fill asks
// them. Both engines in one run; the server is a scratch PostgreSQL of the run's own, without
// one its figure is skipped. Target 1.5: the tree adds its items, icons and one sort.
//
//   calibration_tree_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlQuery>
#include <QVariant>

#include "bench_main.h"
#include "bench_timing.h"
#include "framework/interfaces/calibrator.h"
#include "platform/class_table.h"
#include "plugins/prodcalib/calibration_tree.h"
#include "system_database_engines.h"

namespace {

using veyra::bench::connectEngine;
using veyra::bench::seconds;
using veyra::prodcalib::CCalibrationTreeCtrl;

constexpr int kCustomers = 300, kCalibrations = 30;

// The rows as the calibrator stores them, written in one transaction.
void fillDatabase() {
  QSqlDatabase db = veyra::sysdb::threadConnection();
  QSqlQuery q(db);
  q.exec(QStringLiteral("DELETE FROM prod_processes"));
  q.exec(QStringLiteral("DELETE FROM customers"));
  db.transaction();
  QSqlQuery customer(db), calibration(db);
  customer.prepare(QStringLiteral("INSERT INTO customers (customer_id, customer_name) VALUES (?, ?)"));
  calibration.prepare(QStringLiteral("INSERT INTO prod_processes (name, customer_id, is_cmyk) VALUES (?, ?, ?)"));
  for (int c = 1; c <= kCustomers; ++c) {
    customer.addBindValue(c);
    customer.addBindValue(QStringLiteral("Customer %1").arg(c));
    customer.exec();
    for (int k = 0; k < kCalibrations; ++k) {
      calibration.addBindValue(QStringLiteral("Calibration %1").arg(k));
      calibration.addBindValue(c);
      calibration.addBindValue(k % 5 == 0);
      calibration.exec();
    }
  }
  db.commit();
}

class QuietOwner final : public veyra::prodcalib::CalibrationTreeOwner {
 public:
  int OnSelect(const veyra::prodcalib::CStringTriple&, bool) override { return 0; }
  int OnRemove(const veyra::prodcalib::CStringTriple&) override { return -1; }
  int OnGetId(const veyra::prodcalib::CStringTriple&) override { return -1; }
  int OnSave(const veyra::prodcalib::CStringTriple&, bool) override { return -1; }
  void OnDescription() override {}
  void OnRefreshCMYK() override {}
  void OnRefreshTree() override {}
  void OnNew() override {}
  void OnSetMode(int) override {}
  void OnImport() override {}
  int OnExport(const veyra::prodcalib::CStringTriple&) override { return -1; }
  void ClearPagesModified() override {}
};

// The calibrator's lists the fill asks, read and kept, nothing shown.
int readLists(ICalibrator* c) {
  QStringList customers;
  unsigned int n = 0;
  c->GetAllCustomers(&customers, &n);
  int items = 0;
  for (const QString& customer : customers) {
    QStringList names, bundles;
    unsigned int count = 0, bundleCount = 0;
    c->GetAllCalibrationsAndCMYKsOfCustomer(customer, &names, &count);
    c->GetAllCMYKCalibrationsOfCustomer(customer, &bundles, &bundleCount);
    items += int(count) + 1;
    benchmark::DoNotOptimize(bundles);
  }
  return items;
}

void BM_TreeFill(benchmark::State& state) {
  if (!connectEngine(int(state.range(0)))) {
    state.SkipWithError("no PostgreSQL server for the run");
    return;
  }
  fillDatabase();
  const ComPtr<ICalibrator> calibrator = createInstance<ICalibrator>(CLSID_Calibrator);
  if (!calibrator) {
    state.SkipWithError("no calibrator");
    return;
  }
  QuietOwner owner;
  CCalibrationTreeCtrl tree(&owner);
  double ours = 0, plain = 0;
  for (auto _ : state) {
    int listed = 0;
    plain += seconds([&] { listed = readLists(calibrator.Get()); });
    const double t = seconds([&] { tree.Fill(calibrator.Get()); });
    ours += t;
    state.SetIterationTime(t);
    if (listed != kCustomers * (kCalibrations + 1)) state.SkipWithError("the lists lack rows");
  }
  state.counters["ratio"] = ours / plain;
  state.counters["target"] = 1.5;
}
BENCHMARK(BM_TreeFill)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunInPrivateFolders<QApplication>(argc, argv); }
