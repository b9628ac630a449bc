// The production stores' file readers on damaged input.
#include "exchange_file_driver.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

#include "framework/interfaces/nelcourt.h"
#include "framework/interfaces/simulator_access.h"

namespace veyra::production {

namespace {

// Puts a byte block on disk, has a store read it back through its interface, and aborts the
// process where the store breaks a rule, so that a fuzzer records the input. A call that has to
// succeed aborts on a failure code, and so does a refused import that changes the row count.
// Merely damaged input ends in a false result.
const QString kFuzzed = QStringLiteral("Fuzzed");

QString write(const QString& folder, const char* name, const std::uint8_t* data, std::size_t size) {
  const QString path = QDir(folder).filePath(QString::fromLatin1(name));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) std::abort();
  file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  return path;
}

// Every simulation of every customer, and the customers.
unsigned int rowCount(ISimulatorAccess* store) {
  QStringList customers, names;
  unsigned int n = 0, total = 0;
  if (FAILED(store->GetAllCustomers(&customers, &n))) std::abort();
  for (const QString& c : customers) {
    if (FAILED(store->GetAllSimulationsOfCustomer(c, &names, &n))) std::abort();
    // The extra one stands for the customer itself, so a refused import that leaves an empty
    // customer behind is noticed too: customers with 3 and 0 simulations count as 4 + 1 = 5.
    total += n + 1;
  }
  return total;
}

unsigned int rasterCount(INelcourt* list) {
  unsigned int n = 0;
  // Generic with an empty screen name filters nothing, so this is the whole list.
  if (FAILED(list->GetNrOfRasters(QStringLiteral("Generic"), QString(), &n))) std::abort();
  return n;
}

}  // namespace

bool ReadSimulationFile(ISimulatorAccess* store, const QString& folder, const std::uint8_t* data, std::size_t size) {
  const QString path = write(folder, "simulations.xml", data, size);
  QStringList customers, names;
  unsigned int n = 0;
  bool whole = store->GetCustomerNamesFromXMLFile(path, &n, &customers) == S_OK;
  for (const QString& customer : customers) {
    if (store->GetSimulationNamesFromXMLFile(path, customer, &n, &names) != S_OK) {
      whole = false;
      continue;
    }
    // Asked before the imports, which may create the customer: only one that was not there before
    // is deleted afterwards.
    char known = 0;
    if (FAILED(store->CustomerExists(customer, &known))) std::abort();
    for (const QString& name : names) {
      const unsigned int before = rowCount(store);
      const HRESULT hr = store->ImportSimulationSingle(customer, name, kFuzzed, path);
      whole = whole && hr == S_OK;
      if (FAILED(hr) && rowCount(store) != before) std::abort();
      // Runs after a refused import as well, so the scratch name is free for the next simulation.
      if (FAILED(store->RemoveSimulation(customer, kFuzzed))) std::abort();
    }
    if (!known && FAILED(store->DeleteCustomer(customer))) std::abort();
  }
  QFile::remove(path);
  return whole;
}

bool ReadRasterFile(INelcourt* list, const QString& folder, const std::uint8_t* data, std::size_t size) {
  const QString path = write(folder, "rasters.xml", data, size);
  const unsigned int before = rasterCount(list);
  // S_FALSE, with some rasters left out, is no refusal: the count may grow, and the result is
  // still false.
  const HRESULT hr = list->ImportRasterList(path);
  if (FAILED(hr) && rasterCount(list) != before) std::abort();
  QFile::remove(path);
  return hr == S_OK;
}

}  // namespace veyra::production
