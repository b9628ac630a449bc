#pragma once
// The output parameter component: the window in which a screen's engraving parameters are set
// (device type, production pre-processing, output details), shown by the colour-information
// command for its current screen or embedded by a CAM front end, and the command's callback
// through which the window hands its results back as jobs.
#include <QString>

#include "framework/interfaces/output_device_type.h"
#include "framework/interfaces/output_param_records.h"
#include "platform/guid.h"
#include "platform/unknown.h"

class QWidget;
struct IPattern;
struct IRenderPipeline;

// The window serves the colour information of a design, or the CAM application of a connected
// engraving device (its mounted circumference and screen length).
enum _EBrevannicUIMode : int { eColorinfoMode = 0, eCAMMode = 1 };

// The colour-information command's side: each call records a job of the command; FireOnOK runs
// what was recorded.
struct IColorInfoModifierCB : IUnknown {
  VEYRA_INTERFACE(IColorInfoModifierCB, IUnknown, "{6E0D5E3B-92C4-4A7B-8C1D-3F5B7A9E2D10}")
  virtual HRESULT FireOnOK() = 0;
  virtual HRESULT SetBrevannic(unsigned short u_usScreenNr, char u_boUseProdCalib, const QString& u_bstrCustomerName,
                               const QString& u_bstrProdCalibName, _ETypeOfOutputDevice u_eDevice,
                               const _SimpleBrevannicStruct* u_pOutput,
                               const _SimpleRasterParameterStruct* u_pRaster) = 0;
  virtual HRESULT SetBrevannicOfAllScreensInPackage(unsigned short u_usPackageNr, char u_boUseProdCalib,
                                                    const QString& u_bstrCustomerName,
                                                    const QString& u_bstrProdCalibName, _ETypeOfOutputDevice u_eDevice,
                                                    const _SimpleBrevannicStruct* u_pOutput,
                                                    const _SimpleRasterParameterStruct* u_pRaster) = 0;
  // The simulation values of one screen (job 52) or of every screen of a package (job 53). A
  // callback that takes no simulation values answers E_NOTIMPL.
  virtual HRESULT SetSimulationParameter(unsigned short /*u_usScreenNr*/, const QString& /*u_bstrCustomerName*/,
                                         const QString& /*u_bstrSimulationName*/, const QString& /*u_bstrOutputDevice*/,
                                         double /*u_dbDeviceRes*/, int /*u_inSpotSizeFactor*/,
                                         const _SimpleSimulationParameterStruct* /*u_pSimulation*/) {
    return E_NOTIMPL;
  }
  virtual HRESULT SetSimulationParameterOfAllScreensInPackage(unsigned short /*u_usPackageNr*/,
                                                              const QString& /*u_bstrCustomerName*/,
                                                              const QString& /*u_bstrSimulationName*/,
                                                              const QString& /*u_bstrOutputDevice*/,
                                                              double /*u_dbDeviceRes*/, int /*u_inSpotSizeFactor*/,
                                                              const _SimpleSimulationParameterStruct* /*u_pSim*/) {
    return E_NOTIMPL;
  }
};

struct IOutputParamPlugin : IUnknown {
  VEYRA_INTERFACE(IOutputParamPlugin, IUnknown, "{0D8C2B61-6F3A-4E85-9B47-A1C3E5F70B29}")
  virtual HRESULT SetPattern(IPattern* u_pPattern) = 0;
  // The screen shown when the window is (selected at once while it is visible).
  virtual HRESULT SetScreenNr(short u_shScreenNr, _ETypeOfOutputDevice u_eDevice) = 0;
  virtual HRESULT SetColorInfoModifierCB(IColorInfoModifierCB* u_pCallback) = 0;
  // mode: 0 hides, 8 shows without activating (and raises), any other value shows. The first
  // call makes the window: a tool window of parent in eColorinfoMode, a child of it in eCAMMode.
  // Non-zero x or y move it there.
  virtual HRESULT ShowWindow(unsigned int u_uiMode, _EBrevannicUIMode u_eUIMode, QWidget* u_pParent, int u_inX,
                             int u_inY) = 0;
  virtual HRESULT EnableControl(char u_boEnable) = 0;
  virtual HRESULT ReleaseAllInterfaces() = 0;
  // Qt delivers the keys to the window itself: nothing is taken from the host (0).
  virtual int PreTranslateMessage(void* u_pMsg) = 0;
  virtual HRESULT TransferDataToPattern() = 0;
  virtual HRESULT SetRenderPipeline(IRenderPipeline* u_pPipeline) = 0;
};

// What a CAM front end reads and writes beside the window.
struct IBrevannicDlgDetails : IUnknown {
  VEYRA_INTERFACE(IBrevannicDlgDetails, IUnknown, "{9B41E0C7-2D58-4F16-A3E9-57C0D8B26F14}")
  virtual HRESULT SetCircumferenceAndLength(double u_dbCircumference, double u_dbLength) = 0;
  virtual HRESULT SetOutputDetails(const _SimpleBrevannicStruct* u_pOutput, double u_dbX, double u_dbY,
                                   double u_dbRasterResX, double u_dbRasterResY) = 0;
  virtual HRESULT SetRasterDetails(const _SimpleRasterParameterStruct* u_pRaster) = 0;
  virtual HRESULT GetOutputDetails(_SimpleBrevannicStruct* u_pOutput, double* u_pdbX, double* u_pdbY) = 0;
  virtual HRESULT GetRasterDetails(_SimpleRasterParameterStruct* u_pRaster) = 0;
  virtual HRESULT SetCalibrationDetails(const QString& u_bstrCustomer, const QString& u_bstrCalibration) = 0;
  virtual HRESULT GetCalibrationDetails(QString* u_pbstrCustomer, QString* u_pbstrCalibration) = 0;
  virtual HRESULT SetDeviceName(const QString& u_bstrDevice) = 0;
  virtual HRESULT SetScreenType(const QString& u_bstrScreenType) = 0;
  virtual HRESULT SetDeviceTab(_ETypeOfOutputDevice u_eDevice) = 0;
  virtual HRESULT LoadDataFromProdCalib(const QString& u_bstrCustomer, const QString& u_bstrCalibration) = 0;
  // Checks the window's own names; the arguments are not used.
  virtual HRESULT CheckDataFromProdCalib(const QString& u_bstrCustomer, const QString& u_bstrCalibration) = 0;
  virtual HRESULT ShowModifiedDetails() = 0;
  virtual HRESULT ShowWarnings() = 0;
  virtual HRESULT ClearWarnings() = 0;
  virtual HRESULT AddWarning(const QString& u_bstrLine) = 0;
  virtual HRESULT RemoveLastWarning() = 0;
  virtual HRESULT UpdateAvailableModes() = 0;
  virtual HRESULT EnableSyncTimer(char u_boStart) = 0;
};

constexpr CLSID CLSID_BrevannicDlg = GUID::parse("{4B3F476D-F9D9-4ADB-8E1F-CD90F4A76F9A}");
