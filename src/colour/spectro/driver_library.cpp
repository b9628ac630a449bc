// Loading a driver library: dlopen of a file in the driver folder, dlsym of its entry points.
#include "colour/spectro/driver_folder.h"
#include "colour/spectro/driver_library_p.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <filesystem>

namespace veyra::spectro {

// "/" and "." lie outside the accepted set, so a path built from an accepted type stays directly
// inside folder(): "../x" fails at its first character. Letters beyond ASCII fail too.
bool DriverLibrary::isPlainType(const QString& type) {
  if (type.isEmpty() || type.size() > 32) return false;
  for (QChar c : type) {
    const char16_t u = c.unicode();
    const bool plain =
        (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
    if (!plain) return false;
  }
  return true;
}

QString DriverLibrary::fileName(const QString& type) { return QStringLiteral("Lumetra%1.so").arg(type); }

QString DriverLibrary::folder() {
  // A variable set to an empty string counts as unset.
  if (const char* dir = std::getenv("VEYRA_DRIVER_DIR"); dir && *dir) return QString::fromLocal8Bit(dir);
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  const QString program = error ? QString() : QString::fromStdString(exe.parent_path().string());
  // A program in /opt/v/bin gives /opt/v/lib/veyra/drivers; the ".." is resolved as text.
  return QDir::cleanPath(program + QStringLiteral("/../lib/veyra/drivers"));
}

std::unique_ptr<DriverLibrary> DriverLibrary::load(const QString& type, QString* why) {
  if (!isPlainType(type)) {
    *why = QStringLiteral("not a device type");
    return nullptr;
  }
  const QByteArray path = QFile::encodeName(folder() + QLatin1Char('/') + fileName(type));
  dlerror();
  // RTLD_NOW makes a library with unresolved functions fail here, not at a later call; RTLD_LOCAL
  // keeps its symbols out of the lookups of libraries loaded later, as drivers share their entry
  // point names.
  void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* text = dlerror();
    *why = text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown");
    return nullptr;
  }
  std::unique_ptr<DriverLibrary> library(new DriverLibrary(handle, type));
  QString missing;
  if (!library->bind(&missing)) {
    *why = QStringLiteral("entry point %1 missing").arg(missing);
    return nullptr;  // unloads it
  }
  return library;
}

// Looks for the file without loading it, so true does not promise that load() succeeds.
bool isDriverInstalled(const QString& type) {
  return DriverLibrary::isPlainType(type) &&
         QFileInfo(DriverLibrary::folder() + QLatin1Char('/') + DriverLibrary::fileName(type)).isFile();
}

// Pointers copied from fn() must not be called after this.
DriverLibrary::~DriverLibrary() { dlclose(handle_); }

// *missing must be empty on entry, as it doubles as the stop flag: without Lumetra_create it holds
// that name and the remaining lookups are skipped.
bool DriverLibrary::bind(QString* missing) {
  const auto take = [&](auto& slot, const char* name) {
    if (!missing->isEmpty()) return;
    void* symbol = dlsym(handle_, name);
    if (!symbol) *missing = QLatin1String(name);
    // The slot's type comes from the header's declaration; dlsym matches the name only, not the
    // signature.
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(symbol);
  };
  take(fn_.getVersion, "Lumetra_getVersion");
  take(fn_.getType, "Lumetra_getType");
  take(fn_.create, "Lumetra_create");
  take(fn_.destroy, "Lumetra_destroy");
  take(fn_.getErrorCode, "Lumetra_getErrorCode");
  take(fn_.getErrorInfo, "Lumetra_getErrorInfo");
  take(fn_.clearError, "Lumetra_clearError");
  take(fn_.open, "Lumetra_open");
  take(fn_.close, "Lumetra_close");
  take(fn_.read, "Lumetra_read");
  take(fn_.getNumberOfReflections, "Lumetra_getNumberOfReflections");
  take(fn_.readSpectrum, "Lumetra_readSpectrum");
  take(fn_.isCalibrated, "Lumetra_isCalibrated");
  take(fn_.calibrate, "Lumetra_calibrate");
  take(fn_.getOptionMasks, "Lumetra_getOptionMasks");
  take(fn_.setOptions, "Lumetra_setOptions");
  take(fn_.getStatus, "Lumetra_getStatus");
  if (missing->isEmpty()) return true;
  // Drops the pointers found before the missing one, so no half-filled table remains.
  fn_ = {};
  return false;
}

}  // namespace veyra::spectro
