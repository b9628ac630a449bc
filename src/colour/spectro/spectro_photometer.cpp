// The front end's creation from the settings, the selection of an instrument, its status
// and its end.
#include "colour/spectro/spectro_photometer_p.h"

#include <new>

#include "colour/spectro/error_numbers.h"
#include "colour/spectro/instrument_interrupt.h"
#include "framework/interfaces/device_settings.h"
#include "framework/interfaces/general_settings.h"
#include "platform/class_table.h"
#include "platform/com_creation.h"
#include "services/service_registry/log_entry.h"
#include "services/service_registry/service_registry.h"

namespace veyra::spectro {
namespace {

// Creates the front end from the settings store, loads the driver library of the selected type and
// caches what the driver reports in the one Instrument of the process. Creation reads type and
// port and runs Select, which under the instrument's lock closes the old device, loads the
// library, makes a handle, opens it and caches status, message and error code. The status getters
// then read atomics and take no lock. A handle has to be destroyed before its library is released,
// and handleLock covers its making and destroying, so that an interruption can close the device
// from another thread.
constexpr const char* kFile = "SpectroPhotoMeter";
constexpr int kLogLevel = 4096;
constexpr int kTextSize = 256;
constexpr int32_t kMaxReflections = 4096;

void logLine(int line, const QString& text) { DllLogMsg(kLogLevel, kFile, line, text.toUtf8().constData()); }

const bool registered = ClassTable::instance().registerClass(
    {CLSID_SpectroPhotoMeter,
     QStringLiteral("Lumetra.SpectroPhotoMeter.1"),
     QStringLiteral("Lumetra.SpectroPhotoMeter"),
     QString(),
     [](REFIID riid, void** ppv) { return createComObject<CSpectroPhotoMeter>(riid, ppv); },
     {}});

}  // namespace

// Built on the first call, whichever thread makes it, so its users do not depend on the order of
// static initialisation.
Instrument& instrument() {
  static Instrument shared;
  return shared;
}

CSpectroPhotoMeter::CSpectroPhotoMeter() : ComObject(true) {
  (void)registered;
  // Lifts an earlier interruption; while the flag is set, selectLocked skips the open and
  // openAgain refuses.
  instrument().interrupted = false;
}

// Without the instrument's lock: the driver's close ends a call waiting for the instrument.
void closeWithoutLock() {
  Instrument& in = instrument();
  // Keeps the handle from being destroyed between the test and the close. The thread that holds
  // the instrument's lock may be inside a driver call meanwhile.
  const std::lock_guard made(in.handleLock);
  if (in.library && in.handle) in.library->fn().close(in.handle);
}

void interruptInstrument() {
  // Set before the close, so that a thread whose driver call ends by it finds the flag in
  // refreshStatus or openAgain and does not open the device again.
  instrument().interrupted = true;
  closeWithoutLock();
}

bool CSpectroPhotoMeter::openAgain(bool* lostCalibration) {
  Instrument& in = instrument();
  if (!in.handle || in.interrupted) return false;
  // Read before refreshStatus overwrites the flag. Only a change from true to false counts as
  // lost; an instrument that was never calibrated is not announced.
  const bool wasCalibrated = in.calibrated;
  open_ = in.library->fn().open(in.handle, in.options.c_str()) != 0;
  if (!open_) {
    fetchMessage();
    return false;
  }
  refreshStatus();
  in.library->fn().clearError(in.handle);
  cacheErrorState();
  if (lostCalibration) *lostCalibration = wasCalibrated && !in.calibrated;
  // mid(5) cuts the leading "port=": "port=/dev/ttyS0" is logged as "/dev/ttyS0".
  logLine(__LINE__, QStringLiteral("Success: The spectrophotometer on %1 answers !")
                        .arg(QString::fromLocal8Bit(in.options.c_str()).mid(5)));
  return true;
}

void CSpectroPhotoMeter::forgetConnection() {
  Instrument& in = instrument();
  in.library->fn().close(in.handle);
  open_ = false;
  // The calibrated flag and the handle stay as they are: openAgain needs the handle, and compares
  // the flag with the instrument's new answer.
  in.area = in.uvLight = in.specular = 0;
}

// Ends the shared instrument and not just this object: handle, library, samples and last spectrum
// go with it.
CSpectroPhotoMeter::~CSpectroPhotoMeter() {
  open_ = false;
  Instrument& in = instrument();
  const std::lock_guard lock(in.lock);
  forgetDevice();
  in.library.reset();  // after its handle is destroyed
  in.samples.clear();
  const std::lock_guard data(in.dataLock);
  in.spectral.reset();
}

HRESULT CSpectroPhotoMeter::finalConstruct() {
  try {
    ComPtr<IGeneralSettings> store;
    DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), false);
    ComPtr<IDeviceSettings> device;
    if (store) queryInterface(store.Get(), &device);
    // Without a store or its device settings both strings stay empty, and creation ends in the
    // branch for an empty type.
    QString port, type;
    if (device) {
      device->GetLumetraPort(&port);
      device->GetLumetraType(&type);
      if (type.isEmpty()) device->GetDefaultLumetraType(&type);
    }
    if (type.isEmpty()) {
      logLine(__LINE__, QStringLiteral("Error: No valid spectrophotometer selected !"));
      return E_FAIL;
    }
    if (SUCCEEDED(Select(type, port, 1))) return S_OK;
    _QVComError dropped;
    GetAllInfo(&dropped);
    // device cannot be null here: type is filled only through it, and an empty type has already
    // returned.
    device->SetLumetraType(QString());  // the next start falls back to the default type
    return E_FAIL;
  } catch (const CVeyraException& e) {
    AddErrorFromException(e);
    return E_UNEXPECTED;
  } catch (...) {
    return veyra::caughtHresult() == E_OUTOFMEMORY ? E_OUTOFMEMORY : E_UNEXPECTED;
  }
}

HRESULT CSpectroPhotoMeter::Select(const QString& bstrName, const QString& bstrPort, char booForceLoad) {
  VEYRA_COM_TRY
  Instrument& in = instrument();
  const std::lock_guard lock(in.lock);
  const HRESULT hr = selectLocked(bstrName, bstrPort, booForceLoad != 0);
  // After a failed load or a refused handle there is no device whose error code could be asked.
  if (in.handle) cacheErrorState();
  return hr;
  VEYRA_COM_CATCH(*this)
}

// Takes the old device down, then builds up library, handle, open port and cached state. A port
// that does not open is no failure: the reason becomes the message, the handle is kept for
// openAgain and the result can still be S_OK.
HRESULT CSpectroPhotoMeter::selectLocked(const QString& type, const QString& port, bool forceLoad) {
  Instrument& in = instrument();
  if (in.handle) in.library->fn().close(in.handle);
  forgetDevice();  // a later selection never uses the previous handle again
  if (!loadLibrary(type, forceLoad)) {
    AddError(err::DriverNotLoaded, __LINE__, kFile);
    return E_FAIL;
  }
  const DriverEntryPoints& fn = in.library->fn();
  {
    const std::lock_guard made(in.handleLock);
    in.handle = fn.create();
  }
  if (!in.handle) {
    AddError(err::DriverRefused, __LINE__, kFile);
    return E_FAIL;
  }
  in.options = QStringLiteral("port=%1").arg(port).toLocal8Bit().left(kTextSize - 1).toStdString();
  // Zero-filled and copied one short of its size, because std::string::copy writes no terminator:
  // at most 255 bytes are text and the last stays 0.
  std::array<char, kTextSize> options{};
  in.options.copy(options.data(), options.size() - 1);
  open_ = !in.interrupted && fn.open(in.handle, options.data()) != 0;
  if (!open_) fetchMessage();
  in.record = {};
  in.record[LumetraCalibrationState] = LumetraCalibrationFailed;
  in.recordState = LumetraCalibrationFailed;
  refreshStatus();
  fn.clearError(in.handle);
  int32_t count = 0;
  // The count sizes the sample vector, so it is checked before the allocation: 40 is accepted, 0
  // and 4097 are refused.
  if (!fn.getOptionMasks(in.handle, in.masks.data()) || !fn.getNumberOfReflections(in.handle, &count) || count <= 0 ||
      count > kMaxReflections) {
    AddError(err::DriverRefused, __LINE__, kFile);
    return E_FAIL;
  }
  in.samples.assign(static_cast<std::size_t>(count), LumetraSample{});
  return S_OK;
}

bool CSpectroPhotoMeter::loadLibrary(const QString& type, bool forceLoad) {
  Instrument& in = instrument();
  // Without forceLoad a loaded library is kept and type is not looked at. A replacement needs the
  // handle destroyed beforehand, as selectLocked does through forgetDevice.
  if (in.library && !forceLoad) return true;
  in.library.reset();
  QString why;
  in.library = DriverLibrary::load(type, &why);
  if (in.library) return true;
  open_ = false;
  logLine(__LINE__, QStringLiteral("Error: Failed to load spectrophotometer library '%1' (%2)\n")
                        .arg(DriverLibrary::fileName(type), why));
  return false;
}

void CSpectroPhotoMeter::forgetDevice() {
  Instrument& in = instrument();
  {
    const std::lock_guard made(in.handleLock);
    if (in.handle && in.library) in.library->fn().destroy(in.handle);
    in.handle = nullptr;
  }
  in.area = in.uvLight = in.specular = 0;
  in.calibrated = false;
}

// Asks for the status and, when refused, opens the device once more and asks a second time. If
// that fails too, the cached area, UV and specular values stay as they were.
void CSpectroPhotoMeter::refreshStatus() {
  Instrument& in = instrument();
  const DriverEntryPoints& fn = in.library->fn();
  LumetraOptions status{};
  bool ok = fn.getStatus(in.handle, &status) != 0;
  fetchMessage();
  if (!ok && !in.interrupted) {
    // A device that cannot be opened again keeps that reason as its message.
    if (!fn.open(in.handle, in.options.c_str())) fetchMessage();
    ok = fn.getStatus(in.handle, &status) != 0;
  }
  if (ok) {
    in.area = status.area;
    in.uvLight = status.uvLight;
    in.specular = status.specular;
  }
  LUMETRA_BOOL calibrated = 0;
  // A refused query counts as not calibrated.
  in.calibrated = fn.isCalibrated(in.handle, &calibrated) && calibrated;
}

void CSpectroPhotoMeter::fetchMessage() {
  Instrument& in = instrument();
  std::array<char, kTextSize> text{};
  LumetraText info{kTextSize, text.data()};
  in.library->fn().getErrorInfo(in.handle, &info);
  // Ends the text even if the driver filled the whole buffer. textLock is taken only afterwards,
  // so it is not held during the driver call.
  text.back() = '\0';
  const std::lock_guard lock(in.textLock);
  in.message = QString::fromLocal8Bit(text.data());
}

void CSpectroPhotoMeter::cacheErrorState() {
  Instrument& in = instrument();
  const int code = in.library->fn().getErrorCode(in.handle);
  // The text is stored before the code, and a code of 0 leaves the message untouched.
  if (code != 0) fetchMessage();
  in.errorCode = code;
}

HRESULT CSpectroPhotoMeter::GetStatusArea(int* u_pinArea) {
  if (!u_pinArea) return E_POINTER;
  *u_pinArea = instrument().area;
  return S_OK;
}

HRESULT CSpectroPhotoMeter::GetStatusUV(int* u_pinUV) {
  if (!u_pinUV) return E_POINTER;
  *u_pinUV = instrument().uvLight;
  return S_OK;
}

HRESULT CSpectroPhotoMeter::GetStatusSpecular(int* u_pinSpecular) {
  if (!u_pinSpecular) return E_POINTER;
  *u_pinSpecular = instrument().specular;
  return S_OK;
}

HRESULT CSpectroPhotoMeter::IsCalibrated(char* u_pboIsCalibrated) {
  if (!u_pboIsCalibrated) return E_POINTER;
  *u_pboIsCalibrated = instrument().calibrated ? 1 : 0;
  return S_OK;
}

HRESULT CSpectroPhotoMeter::AddObserver(IObserverSink* sink) {
  const HRESULT hr = CObserverImpl::AddObserver(sink);
  if (SUCCEEDED(hr)) ++observers_;
  return hr;
}

HRESULT CSpectroPhotoMeter::RemoveObserver(IObserverSink* sink) {
  const HRESULT hr = CObserverImpl::RemoveObserver(sink);
  if (SUCCEEDED(hr) && observers_ > 0) --observers_;
  return hr;
}

HRESULT CSpectroPhotoMeter::TryRemoveObserver(IObserverSink* sink) {
  const HRESULT hr = CObserverImpl::TryRemoveObserver(sink);
  // Compared with S_OK and not with SUCCEEDED, so that another success code such as S_FALSE does
  // not lower the count.
  if (hr == S_OK && observers_ > 0) --observers_;
  return hr;
}

HRESULT CSpectroPhotoMeter::RemoveAllObservers() {
  const HRESULT hr = CObserverImpl::RemoveAllObservers();
  if (SUCCEEDED(hr)) observers_ = 0;
  return hr;
}

}  // namespace veyra::spectro
