// The output (CAM) devices: the choice of the current device and the device objects the
// module manager keeps for CAD use and for the hardware.
#include "error_numbers.h"
#include "framework/interfaces/progress_painter.h"
#include "host_classes_p.h"
#include "module_mgr_p.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"

namespace veyra::host {
namespace {

// Creates a device for CAD use and connects it in mode; the failure's record is raised.
ComPtr<ICAMDevice> connectDevice(const CLSID& clsid, _EInitConnectionMode mode, HRESULT* initResult) {
  ComPtr<ICAMDeviceForCAD> forCad;
  const HRESULT hr = createInstance<ICAMDeviceForCAD>(clsid, forCad.ReleaseAndGetAddressOf());
  if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  ComPtr<ICAMDevice> device;
  VEYRA_CHECK(queryInterface(forCad.Get(), device.ReleaseAndGetAddressOf()), forCad.Get());
  *initResult = device->InitConnection(mode, nullptr);
  return device;
}

}  // namespace

void CModuleMgr::selectDevice(const QString& name) {
  // Two empty names count as equal: QString compares null and empty alike.
  const auto found = std::ranges::find(devices_.names, name);
  if (found == devices_.names.end()) VEYRA_THROW(err::UnknownName);
  const int index = static_cast<int>(found - devices_.names.begin());
  if (index == devices_.current) return;
  releaseDevices();
  VEYRA_CHECK(InformObservers(ObserverEvent_ActiveCAMDeviceChanged, nullptr, 0), static_cast<IModuleMgr*>(this));
  devices_.current = index;
}

void CModuleMgr::releaseDevices() {
  devices_.cad = nullptr;
  devices_.output = nullptr;
}

void CModuleMgr::closeDevice() {
  if (!devices_.output) return;
  const ComPtr<ICAMDevice> device = std::exchange(devices_.output, nullptr);
  VEYRA_CHECK(device->ExitConnection(), device.Get());
}

ComPtr<ICAMDeviceForCAD> CModuleMgr::createDeviceForCAD(const CLSID& clsid, _EInitConnectionMode mode) {
  HRESULT init = S_OK;
  ComPtr<ICAMDevice> device = connectDevice(clsid, mode, &init);
  VEYRA_CHECK(init, device.Get());
  return device;
}

HRESULT CModuleMgr::GetNrOfCAMDevices(int* u_pinNr) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pinNr);
  *u_pinNr = static_cast<int>(devices_.ids.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetCAMDeviceName(int u_inIndex, QString* u_pbstrName) {
  if (!u_pbstrName) return E_POINTER;
  VEYRA_COM_TRY
  const auto held = lockState();
  // The caller keeps the index below the count.
  if (u_inIndex < 0 || u_inIndex >= static_cast<int>(devices_.names.size())) VEYRA_THROW(CVeyraException::Unexpected);
  *u_pbstrName = devices_.names[u_inIndex];
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::SelectCAMDevice(const QString& u_bstrName) {
  VEYRA_COM_TRY
  const auto held = lockState();
  selectDevice(u_bstrName);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetCAMDeviceForCAD(ICAMDeviceForCAD** u_ppDevice) {
  if (!u_ppDevice) return E_POINTER;
  VEYRA_COM_TRY
  const auto held = lockState();
  *u_ppDevice = nullptr;
  if (devices_.connected >= 0 && devices_.current != devices_.connected) {
    releaseDevices();
    devices_.current = devices_.connected;
  }
  if (!devices_.cad) {
    if (devices_.current < 0 || devices_.current >= static_cast<int>(devices_.ids.size()))
      VEYRA_THROW(CVeyraException::Unexpected);
    // A substitute device that is not installed has no object: the caller gets none.
    if (devices_.current < kNrOfSubstituteDevices && !ClassTable::instance().find(devices_.ids[devices_.current]))
      return S_OK;
    devices_.cad = createDeviceForCAD(devices_.ids[devices_.current], InitConnectionMode_EmulateHardwareForCAD);
  }
  *u_ppDevice = ComPtr<ICAMDeviceForCAD>(devices_.cad).Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetCAMDevice(ICAMDevice** u_ppDevice) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_ppDevice);
  *u_ppDevice = nullptr;
  if (devices_.connected >= 0 && devices_.current != devices_.connected) {
    releaseDevices();
    devices_.current = devices_.connected;
  }
  if (devices_.current < kNrOfSubstituteDevices) return S_OK;  // a substitute drives no hardware
  if (!devices_.output) {
    if (devices_.current >= static_cast<int>(devices_.ids.size())) VEYRA_THROW(CVeyraException::Unexpected);
    const CLSID& clsid = devices_.ids[devices_.current];
    HRESULT init = S_OK;
    ComPtr<ICAMDevice> device = connectDevice(clsid, InitConnectionMode_ConnectIfNoHardwareEmulation, &init);
    if (FAILED(init)) {
      VEYRA_LOG(LogLevel::Error,
                QStringLiteral("Error: Initialization of connection to CAM Device %1 failed !").arg(classText(clsid)));
      VEYRA_CHECK(init, device.Get());
    }
    devices_.output = std::move(device);
  }
  *u_ppDevice = ComPtr<ICAMDevice>(devices_.output).Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetCAMDeviceForCADOfIndex(int u_inIndex, ICAMDeviceForCAD** u_ppDevice) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_ppDevice);
  *u_ppDevice = nullptr;
  if (u_inIndex < 0 || u_inIndex >= static_cast<int>(devices_.ids.size())) VEYRA_THROW(err::IndexOutOfRange);
  if (devices_.perIndex.size() < devices_.ids.size()) devices_.perIndex.resize(devices_.ids.size());
  ComPtr<ICAMDeviceForCAD>& slot = devices_.perIndex[u_inIndex];
  if (!slot) slot = createDeviceForCAD(devices_.ids[u_inIndex], InitConnectionMode_EmulateHardwareForCAD);
  *u_ppDevice = ComPtr<ICAMDeviceForCAD>(slot).Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetConnectedCAMDeviceIndex(int* u_pinIndex) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pinIndex);
  *u_pinIndex = devices_.connected;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The connected device (else the selected one) may draw its firmware download; a substitute
// device has no firmware.
HRESULT CModuleMgr::GetFirmwareProgressPainter(IProgressPainter** u_ppPainter) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_ppPainter);
  *u_ppPainter = nullptr;
  const int index = devices_.connected >= 0 ? devices_.connected : devices_.current;
  if (index < kNrOfSubstituteDevices || index >= static_cast<int>(devices_.ids.size())) return S_OK;
  ComPtr<ICAMDevice> device = devices_.current == index ? devices_.output : nullptr;
  if (!device && FAILED(createInstance<ICAMDevice>(devices_.ids[index], device.ReleaseAndGetAddressOf()))) return S_OK;
  ComPtr<IProgressPainter> painter;
  if (device && SUCCEEDED(queryInterface(device.Get(), painter.ReleaseAndGetAddressOf())))
    *u_ppPainter = painter.Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::CloseCAMDevice() {
  VEYRA_COM_TRY
  const auto held = lockState();
  closeDevice();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::host
