/*
 * Reaches the settings store for the printer classes and picks out the ICC profiles a printer can
 * use. Nothing is kept between calls: the store is fetched anew whenever a folder is needed. A
 * profile is judged by its first 128 bytes, so a short or unreadable file fails the tests without
 * raising an error.
 */
#include "printer_common.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "framework/interfaces/icc.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/trevo_profile_io.h"
#include "framework/interfaces/veyra_app_class.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"

namespace veyra::print {

ComPtr<IGeneralSettings> generalSettings() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), false);
  if (!s) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("No settings store is published."));
  return s;
}

ComPtr<IPrintHeaderSettings> printHeaderSettings() {
  // A second interface of the same store object; generalSettings() has thrown already if there is
  // no store, so s is not null here.
  ComPtr<IGeneralSettings> s = generalSettings();
  ComPtr<IPrintHeaderSettings> print;
  VEYRA_CHECK(queryInterface(s.Get(), print.ReleaseAndGetAddressOf()), s.Get());
  return print;
}

void giveText(QString* out, const QString& value) {
  VEYRA_REQUIRE_OUT(out);
  *out = value;
}

QString inFolder(const QString& folder, const QString& name) {
  // A bare name stays relative, where a "/" put before it would start at the root. "data" gives
  // "data/sRGB.icm", and "data\" gives "data\sRGB.icm".
  if (folder.isEmpty()) return name;
  const bool separated = folder.endsWith(u'/') || folder.endsWith(u'\\');
  return separated ? folder + name : folder + u'/' + name;
}

QString defaultProfilePath() {
  ComPtr<IGeneralSettings> s = generalSettings();
  QString dataDir;
  VEYRA_CHECK(s->GetDataDir(&dataDir), s.Get());
  return inFolder(dataDir, QStringLiteral("sRGB.icm"));
}

namespace {

// An ICC profile's header, empty when the file holds none.
QByteArray profileHeader(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray header = f.read(128);
  // The ICC signature "acsp" stands at byte 36. Without it the result is an empty array, whose
  // mid() is empty too, so callers compare fields without checking the length.
  return header.size() == 128 && header.mid(36, 4) == "acsp" ? header : QByteArray();
}

// The device class (bytes 12 to 15) of an output device.
bool isRgbOutputProfile(const QString& path) {
  const QByteArray header = profileHeader(path);
  return header.mid(12, 4) == "prtr" && header.mid(16, 4) == "RGB ";
}

void addProfilesOf(const QString& folder, QStringList* out) {
  if (folder.isEmpty()) return;
  const QDir dir(folder);
  const QStringList names = dir.entryList(
      {QStringLiteral("*.icc"), QStringLiteral("*.icm"), QStringLiteral("*.ICC"), QStringLiteral("*.ICM")},
      QDir::Files | QDir::Readable, QDir::Name);
  for (const QString& name : names) {
    const QString path = dir.filePath(name);
    // The list is asked first, which spares opening a file again when both folders are the same.
    if (!out->contains(path) && isRgbOutputProfile(path)) out->append(path);
  }
}

}  // namespace

// Looks at the colour space only: an RGB display profile passes here, though printerProfiles()
// leaves it out.
bool hasRgbData(const QString& path) { return profileHeader(path).mid(16, 4) == "RGB "; }

QStringList printerProfiles() {
  ComPtr<IGeneralSettings> s = generalSettings();
  QString colourDir, dataDir;
  VEYRA_CHECK(s->GetColorDir(&colourDir), s.Get());
  VEYRA_CHECK(s->GetDataDir(&dataDir), s.Get());
  QStringList out;
  addProfilesOf(colourDir, &out);
  addProfilesOf(dataDir, &out);
  return out;
}

bool isOwnPrinterProfile(const QString& path) {
  if (path.isEmpty()) return false;
  ComPtr<ITREVOProfileIO> io;
  // A component that cannot be created counts as "no", not as an error.
  if (FAILED(CoCreateInstance(GUID::parse(kICCClassId), nullptr, CLSCTX_INPROC_SERVER, iid_of<ITREVOProfileIO>(),
                              reinterpret_cast<void**>(io.ReleaseAndGetAddressOf()))))
    return false;
  char own = 0;
  const bool yes = SUCCEEDED(io->IsTREVOProfile(path, &own)) && own;
  ComPtr<IICC> icc;
  if (SUCCEEDED(queryInterface(io.Get(), icc.ReleaseAndGetAddressOf()))) (void)icc->ReleaseAllInterfaces();
  return yes;
}

void informPrinterProfileChanged() {
  CVeyraAppItf* app = DllGetVeyraAppItf();
  // Without an application, a manager or its observer interface there is nobody to tell, and the
  // call returns quietly.
  IPrinterMgr* printers = app ? app->GetPrinterMgr() : nullptr;
  ComPtr<IObserving> observing;
  if (!printers || FAILED(queryInterface(printers, observing.ReleaseAndGetAddressOf()))) return;
  VEYRA_CHECK(observing->InformObservers(ObserverEvent_PrinterProfileChanged, nullptr, 0), observing.Get());
}

QString converterPath() {
  // applicationDirPath() needs an application object; without one the folder is empty and
  // inFolder() returns the bare program name.
  const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
  return inFolder(dir, QStringLiteral("veyra-pellacor"));
}

}  // namespace veyra::print
