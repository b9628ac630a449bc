#pragma once
// The raster list database: for every machine group (an engraving-device model or a foreign
// machine) and every screen mesh, the rasters that may be used on it, with its XML exchange.
// The device names "Generic", "Endless" and "Finite" stand for kinds of device. Meshes cross
// the interface as their C-locale decimal text ("155", "60.5").
#include <QString>
#include <QStringList>

#include "platform/unknown.h"

enum _EMachineKind : int { MachineKind_Finite = 0, MachineKind_Endless = 1, MachineKind_Any = 2 };

enum _ENelcourtSort : int {
  NelcourtSort_Device = 0,
  NelcourtSort_Mesh = 1,
  NelcourtSort_Lines = 2,
  NelcourtSort_Angle = 3,
  NelcourtSort_ResX = 4,
  NelcourtSort_ResY = 5,
  NelcourtSort_FormFactor = 6,
  NelcourtSort_Mode = 7,
  NelcourtSort_Correction = 8
};

struct INelcourt : IUnknown {
  VEYRA_INTERFACE(INelcourt, IUnknown, "{C5D0B276-8B06-41E5-959B-CC518B7CB7C1}")
  virtual HRESULT GetNrOfScreens(const QString& u_strDeviceName, unsigned int* u_puiNrOfScreens) = 0;
  // A number at or beyond the count leaves a null string.
  virtual HRESULT GetScreenDetails(const QString& u_strDeviceName, unsigned int u_uiNr, QString* u_pstrScreenName) = 0;
  // An empty screen name counts the rasters of every mesh.
  virtual HRESULT GetNrOfRasters(const QString& u_strDeviceName, const QString& u_strScreenName,
                                 unsigned int* u_puiNrOfRasters) = 0;
  virtual HRESULT GetRasterDetails(const QString& u_strDeviceName, const QString& u_strScreenName,
                                   unsigned int u_uiRasterNr, double* u_pdbAngle, double* u_pdbLinesPerCM,
                                   double* u_pdbResX, double* u_pdbResY, double* u_pdbFormFactor, int* u_pinMode,
                                   int* u_pinCorrection, QString* u_pstrScreenName, QString* u_pstrDeviceName) = 0;
  virtual HRESULT CheckRaster(const QString& u_strDeviceName, const QString& u_strScreenName, double u_dbAngle,
                              double u_dbLinesPerCM, double u_dbResX, double u_dbResY, double u_dbFormFactor,
                              int u_inMode, int u_inCorrection, char* u_pboValid) = 0;
  virtual HRESULT AddRasterDetails(const QString& u_strDeviceName, const QString& u_strScreenName, double u_dbAngle,
                                   double u_dbLinesPerCM, double u_dbResX, double u_dbResY, double u_dbFormFactor,
                                   int u_inMode, int u_inCorrection, const QString& u_bstrScreenMesh) = 0;
  virtual HRESULT ModifyRasterDetails(const QString& u_strDeviceName, const QString& u_strScreenName,
                                      double u_dbOldAngle, double u_dbOldLinesPerCM, double u_dbOldResX,
                                      double u_dbOldResY, double u_dbOldFormFactor, int u_inOldMode,
                                      int u_inOldCorrection, const QString& u_bstrOldScreenMesh, double u_dbNewAngle,
                                      double u_dbNewLinesPerCM, double u_dbNewResX, double u_dbNewResY,
                                      double u_dbNewFormFactor, int u_inNewMode, int u_inNewCorrection,
                                      const QString& u_bstrNewScreenMesh) = 0;
  virtual HRESULT DeleteRasterDetails(const QString& u_strDeviceName, const QString& u_strScreenName, double u_dbAngle,
                                      double u_dbLinesPerCM, double u_dbResX, double u_dbResY, double u_dbFormFactor,
                                      int u_inMode, int u_inCorrection, const QString& u_bstrScreenMesh) = 0;
  virtual HRESULT ExistRasterInList(const QString& u_strDeviceName, const QString& u_bstrScreenMesh, double u_dbAngle,
                                    double u_dbLinesPerCM, double u_dbResX, double u_dbResY, double u_dbFormFactor,
                                    int u_inMode, int u_inCorrection, char* u_pboExist) = 0;
  virtual HRESULT ExportRasterList(const QString& u_strFileName) = 0;
  virtual HRESULT ImportRasterList(const QString& u_strFileName) = 0;
  virtual HRESULT GetForeignMachines(QStringList* u_pstrForeignMachine, unsigned int* u_puiNrOfForeignMachines) = 0;
  virtual HRESULT AddForeignMachine(const QString& u_strForeignMachine) = 0;
  virtual HRESULT DeleteForeignMachine(const QString& u_strForeignMachine) = 0;
  virtual HRESULT ExistMachine(const QString& u_strMachine, char* u_bExist) = 0;
  // A sort outside 0 to 8 is E_INVALIDARG and keeps the order.
  virtual HRESULT SortList(_ENelcourtSort u_eSort, char u_boSortAscending) = 0;
};

constexpr CLSID CLSID_Nelcourt = GUID::parse("{419543D2-59B2-4B55-9E9D-92B1CC2D185C}");
