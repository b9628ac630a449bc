#pragma once
// The simulation-process store: each customer's named simulation processes (the raster
// simulation of a proof device and its density curve) in the system database, and their XML
// exchange files. Strings travel as QString (a null QString stands for a null string); name
// lists as QStringList with their count; curves come from CoTaskMemAlloc and belong to the
// caller. Names compare exactly. Each write is one transaction; PCPChanged follows its commit.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "framework/interfaces/output_param_reg.h"  // _ERasterMode
#include "platform/guid.h"
#include "platform/unknown.h"

inline constexpr CLSID CLSID_SimulatorAccess = GUID::parse("{6E572A91-2A81-46EB-8602-290475A0A037}");

struct ISimulatorAccess : IUnknown {
  VEYRA_INTERFACE(ISimulatorAccess, IUnknown, "{0559951E-BB65-4FAE-AC52-8B047D173C6E}")
  // One simulation element into the export ExportSimulations has open (E_FAIL, error 3, when
  // none is).
  virtual HRESULT ExportSimulationSingle(const QString& u_bstrCustomer, const QString& u_bstrName,
                                         const QString& u_bstrFileName) = 0;
  // Every customer (both names empty), one customer (no simulation name) or one simulation; a
  // named simulation that is not stored is error 29 and writes no file. An earlier file stays
  // whole until the new one is.
  virtual HRESULT ExportSimulations(const QString& u_bstrCustomer, const QString& u_bstrName,
                                    const QString& u_bstrFileName) = 0;
  // -1: no version element; -2: a newer version than the database takes; E_FAIL: no XML.
  virtual HRESULT GetCustomerNamesFromXMLFile(const QString& u_bstrFileName, unsigned int* u_uiNrOfCustomer,
                                              QStringList* u_pbstrCustomerNames) = 0;
  virtual HRESULT GetSimulationNamesFromXMLFile(const QString& u_bstrFileName, const QString& u_bstrCustomerName,
                                                unsigned int* u_uiNrOfCalibrations,
                                                QStringList* u_pbstrCalibrationNames) = 0;
  // -1 for a file that is not XML; a simulation the file lacks stores nothing (S_OK); damaged
  // counts are error 4164 naming the file, nothing stored.
  virtual HRESULT ImportSimulationSingle(const QString& u_bstrCustomer, const QString& u_bstrCalibration,
                                         const QString& u_bstrNewCalibrationName, const QString& u_bstrFileName) = 0;
  // Not built by the system either: E_NOTIMPL.
  virtual HRESULT ImportSimulations(const QString& u_bstrCustomer, const QString& u_bstrFileName) = 0;
  virtual HRESULT RenameSimulation(const QString& u_bstrCustomer, const QString& u_bstrName,
                                   const QString& u_bstrNewName) = 0;
  virtual HRESULT RenameCustomer(const QString& u_bstrCustomer, const QString& u_bstrNewName) = 0;
  virtual HRESULT CustomerExists(const QString& u_bstrCustomer, char* pbooYesNo) = 0;
  virtual HRESULT GetAllCustomersWithSimulationProcesses(QStringList* u_ppbstrName,
                                                         unsigned int* u_puiNrOfCustomer) = 0;
  virtual HRESULT GetAllSimulationsOfCustomer(const QString& u_bstrCustomer, QStringList* u_ppbstrSimulationName,
                                              unsigned int* u_puiNrOfSimulations) = 0;
  // Creates the customer when needed; the curve's rows become exactly the given points.
  virtual HRESULT SaveSimulation(const QString& u_bstrCustomer, const QString& u_bstrName,
                                 const QString& u_bstrDescription, const QString& u_bstrOutputDevice,
                                 const QString& u_bstrOutputDeviceName, float u_flRasterAngle, float u_flRasterSize,
                                 _ERasterMode u_eRasterMode, unsigned char u_byRasterLevel, float u_flSimRes,
                                 int u_inPointSize, char u_boApprovedFlag, char u_boStructure, int u_inRandomLow,
                                 int u_inRandomHigh, char u_boContourWidening, float u_flWidening,
                                 const unsigned short* u_pbyCurveVal, unsigned int u_uiNrOfCurveVals) = 0;
  // -1 when there is none.
  virtual HRESULT GetSimulationId(const QString& u_bstrCustomer, const QString& u_bstrName, int* u_pintId) = 0;
  virtual HRESULT RemoveSimulation(const QString& u_bstrCustomer, const QString& u_bstrName) = 0;
  virtual HRESULT SimulationExists(const QString& u_bstrCustomer, const QString& u_bstrSimulation, char* pbooYesNo) = 0;
  // Error 29 for a simulation that is not stored. A null device text reads as " ".
  virtual HRESULT GetPropertiesOfSimulation(const QString& u_pbstrCustomer, const QString& u_bstrName,
                                            QString* u_pbstrOutputDevice, QString* u_bstrDeviceName, float* u_pflRes,
                                            int* u_pinPointSize, char* u_pboApprovedFlag, char* u_pboStructure,
                                            int* u_pinRandomLow, int* u_pinRandomHigh, char* u_pboContourWidening,
                                            float* u_pflWidening, float* u_pflRasterAngle, float* u_pflRasterSize,
                                            _ERasterMode* u_peRasterMode, unsigned char* u_pbyRasterLevel,
                                            unsigned short** u_ppbyCurveVal, unsigned int* u_puiNrOfCurveVals) = 0;
  // The simulation's read-only flag, or with no name the customer's default flag; -1 for none.
  virtual HRESULT GetSimulationReadOnlyStatus(const QString& u_bstrCustomer, const QString& u_bstrName,
                                              long* u_boStatus) = 0;
  virtual HRESULT GetValidityFlags(const QString& u_bstrCustomer, const QString& u_bstrName,
                                   const QString& u_bstrDescription, const QString& u_bstrOutputDevice,
                                   const QString& u_bstrOutputDeviceName, float u_flRasterAngle, float u_flRasterSize,
                                   _ERasterMode u_eRasterMode, unsigned char u_byRasterLevel, float u_flRes,
                                   int u_inPointSize, char u_boApprovedFlag, char u_boStructure, int u_inRandomLow,
                                   int u_inRandomHigh, char u_boContourWidening, float u_flWidening,
                                   const unsigned short* u_pbyCurveVal, unsigned int u_uiNrOfCurveVals,
                                   std::uint64_t* u_pin64ValidityFlags) = 0;
  virtual HRESULT GetAllCustomers(QStringList* u_ppbstrName, unsigned int* u_puiNrOfCustomer) = 0;
  virtual HRESULT GetNrOfRelatedRecordsForCustomer(const QString& u_bstrCustomer,
                                                   unsigned int* u_puiNrOfSimulationProcesses,
                                                   unsigned int* u_puiNrOfProductionProcesses,
                                                   unsigned int* u_puiNrOfProjects) = 0;
  // The customer with its simulations and production calibrations (the schema's cascades),
  // their curves and the bundle channels naming them, in one write.
  virtual HRESULT DeleteCustomer(const QString& u_bstrCustomer) = 0;
};
