#pragma once
// What the CAM components and the module manager read about the CAM device ("CAMDevice").
// Getters ignore a null out-pointer and return S_OK.
#include <QString>

#include "platform/unknown.h"

struct ICAMSettings : IUnknown {
  VEYRA_INTERFACE(ICAMSettings, IUnknown, "{E12A9131-6EC5-43D0-8EE6-E9293D6C349A}")

  virtual HRESULT SetInitializeDefaultParams(char u_boInitializeDefaultParams) = 0;
  virtual HRESULT GetInitializeDefaultParams(char* u_pboInitializeDefaultParams) = 0;
  // The same level as IDeviceSettings::GetEmulateDevice.
  virtual HRESULT SetEmulationLevel(unsigned int u_uiEmulationLevel) = 0;
  virtual HRESULT GetEmulationLevel(unsigned int* u_puiEmulationLevel) = 0;
  virtual HRESULT SetCreateTiffOutputFile(char u_boCreateTiffOutputFile) = 0;
  virtual HRESULT GetCreateTiffOutputFile(char* u_pboCreateTiffOutputFile) = 0;
  virtual HRESULT SetTiffOutputFile(const QString& u_strTiffOutputFilePath, const QString& u_strTiffOutputFileName) = 0;
  virtual HRESULT GetTiffOutputFile(QString* u_pstrTiffOutputFilePath, QString* u_pstrTiffOutputFileName) = 0;
  // Service access is granted for the current day only.
  virtual HRESULT SetGrantServiceAccess(char u_boServiceAccess) = 0;
  virtual HRESULT GetGrantServiceAccess(char* u_pboServiceAccess) = 0;

 protected:
  ~ICAMSettings() = default;
};
