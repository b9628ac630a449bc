#pragma once
// A spectrophotometer driver library, loaded by the device type's file name from the driver
// folder and bound by the names of the driver interface. The type is a plain name, never a
// path: anything else is refused before a load.
#include <QString>
#include <memory>

#include "colour/spectro/lumetra_driver.h"

namespace veyra::spectro {

struct DriverEntryPoints {
  decltype(&Lumetra_getVersion) getVersion = nullptr;
  decltype(&Lumetra_getType) getType = nullptr;
  decltype(&Lumetra_create) create = nullptr;
  decltype(&Lumetra_destroy) destroy = nullptr;
  decltype(&Lumetra_getErrorCode) getErrorCode = nullptr;
  decltype(&Lumetra_getErrorInfo) getErrorInfo = nullptr;
  decltype(&Lumetra_clearError) clearError = nullptr;
  decltype(&Lumetra_open) open = nullptr;
  decltype(&Lumetra_close) close = nullptr;
  decltype(&Lumetra_read) read = nullptr;
  decltype(&Lumetra_getNumberOfReflections) getNumberOfReflections = nullptr;
  decltype(&Lumetra_readSpectrum) readSpectrum = nullptr;
  decltype(&Lumetra_isCalibrated) isCalibrated = nullptr;
  decltype(&Lumetra_calibrate) calibrate = nullptr;
  decltype(&Lumetra_getOptionMasks) getOptionMasks = nullptr;
  decltype(&Lumetra_setOptions) setOptions = nullptr;
  decltype(&Lumetra_getStatus) getStatus = nullptr;
};

class DriverLibrary {
 public:
  // Letters, digits, "_" and "-", 1 to 32 of them.
  static bool isPlainType(const QString& type);
  // "Lumetra" + type + ".so".
  static QString fileName(const QString& type);
  // VEYRA_DRIVER_DIR when set, else <program folder>/../lib/veyra/drivers.
  static QString folder();

  // The loaded and fully bound library, or null with the reason in *why (the loader's text,
  // or the first entry point the library lacks); a library lacking one is unloaded again.
  static std::unique_ptr<DriverLibrary> load(const QString& type, QString* why);

  ~DriverLibrary();
  DriverLibrary(const DriverLibrary&) = delete;
  DriverLibrary& operator=(const DriverLibrary&) = delete;

  const DriverEntryPoints& fn() const { return fn_; }
  const QString& type() const { return type_; }

 private:
  DriverLibrary(void* handle, QString type) : handle_(handle), type_(std::move(type)) {}
  bool bind(QString* missing);

  void* handle_;
  QString type_;
  DriverEntryPoints fn_;
};

}  // namespace veyra::spectro
