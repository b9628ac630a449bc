// The calibration database's exchange readers on damaged input.
#include "exchange_file_driver.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstdlib>

#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/flexo_material_store.h"
#include "platform/com_ptr.h"

namespace veyra::calibration {

namespace {

// Feeds a byte block to the calibrator as files on disk: the block is written into the folder, the
// names in it are listed, and each is imported under one fixed name and removed before the next.
// abort() marks a broken expectation, such as a failed import that changed the number of stored
// entries, while input that is merely refused only turns the result to false.
const QString kFuzzed = QStringLiteral("Fuzzed");

// WriteOnly truncates an existing file, so nothing of an earlier, longer block stays behind at the
// path.
void write(const QString& path, const char* data, std::size_t size) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) std::abort();
  file.write(data, static_cast<qint64>(size));
}

unsigned int materialCount(IDovovIdazurator* store) {
  QStringList names;
  unsigned int n = 0;
  if (FAILED(store->GetMaterialList(&names, &n))) std::abort();
  return n;
}

// Adds up the counts of all customers, n being reused for each list. GetAllCalibrationsOfCustomer
// leaves CMYK calibrations out, so they are not in the total.
unsigned int calibrationCount(ICalibrator* calibrator) {
  QStringList customers, names;
  unsigned int n = 0, total = 0;
  if (FAILED(calibrator->GetAllCustomers(&customers, &n))) std::abort();
  for (const QString& c : customers) {
    if (FAILED(calibrator->GetAllCalibrationsOfCustomer(c, &names, &n))) std::abort();
    total += n;
  }
  return total;
}

}  // namespace

bool ReadFlexoFile(ICalibrator* calibrator, const QString& folder, const std::uint8_t* data, std::size_t size) {
  ComPtr<IDovovIdazurator> store;
  if (FAILED(queryInterface(calibrator, store.ReleaseAndGetAddressOf()))) std::abort();
  const QString path = QDir(folder).filePath(QStringLiteral("flexo.xml"));
  write(path, reinterpret_cast<const char*>(data), size);
  QStringList names;
  unsigned int n = 0;
  // Only S_OK counts as whole; another success code such as S_FALSE gives false without an abort.
  bool whole = store->GetMaterialNamesFromXMLFile(path, &n, &names) == S_OK;
  for (const QString& name : names) {
    const unsigned int before = materialCount(store.Get());
    const HRESULT hr = store->ImportFlexoXML(name, kFuzzed, path);
    whole = whole && hr == S_OK;
    if (FAILED(hr) && materialCount(store.Get()) != before) std::abort();
    // This runs after a failed import too, so removing a name that is not stored has to succeed.
    if (FAILED(store->RemoveMaterial(kFuzzed))) std::abort();
  }
  QFile::remove(path);
  return whole;
}

bool ReadCalibrationFiles(ICalibrator* calibrator, const QString& folder, const std::uint8_t* data, std::size_t size) {
  // Without the four length bytes, size - 4 below would wrap round to a huge unsigned number.
  if (size < 4) return false;
  // The stated length is capped at what follows it: a block of 10 bytes stating 100 gives 6 bytes
  // of XML and an empty companion.
  const std::size_t xml = std::min<std::size_t>(qFromLittleEndian<quint32>(data), size - 4);
  const QString path = QDir(folder).filePath(QStringLiteral("exchange.xml"));
  const QString companion = QDir(folder).filePath(QStringLiteral("exchange.dat"));
  write(path, reinterpret_cast<const char*>(data + 4), xml);
  write(companion, reinterpret_cast<const char*>(data + 4 + xml), size - 4 - xml);
  QStringList customers, names;
  unsigned int n = 0;
  bool whole = calibrator->GetCustomerNamesFromXMLFile(path, &n, &customers) == S_OK;
  for (const QString& customer : customers) {
    if (calibrator->GetCalibNamesFromXMLFile(path, customer, &n, &names) != S_OK) {
      whole = false;
      // A customer whose names cannot be listed is skipped, and the remaining ones are still
      // tried.
      continue;
    }
    for (const QString& name : names) {
      const unsigned int before = calibrationCount(calibrator);
      const HRESULT hr = calibrator->ImportCalibrationSingle(customer, name, kFuzzed, path);
      whole = whole && hr == S_OK;
      if (FAILED(hr) && calibrationCount(calibrator) != before) std::abort();
      if (SUCCEEDED(hr)) (void)calibrator->RemoveCalibration(customer, kFuzzed);
    }
  }
  QFile::remove(path);
  QFile::remove(companion);
  return whole;
}

}  // namespace veyra::calibration
