#pragma once
// The raster list database object: the rasters of every machine group, held in memory in the
// order of the current sort and read again after every change it makes. Any thread may call
// it; a mutex guards the list, the sort and the export.
#include <QString>
#include <mutex>
#include <vector>

#include "exchange_text_p.h"
#include "framework/interfaces/nelcourt.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "platform/com_object.h"
#include "services/database/record_set.h"

namespace veyra::production {

using sysdb::stores::RecordSet;
using sysdb::stores::WriteTransaction;

struct RasterEntry {
  QString group;
  QString mesh;
  double angle = 0, lines = 0, resX = 0, resY = 0, formFactor = 0;
  int mode = 0, correction = 0;
  _EMachineKind kind = MachineKind_Any;
};

// The nine values that identify a raster row.
struct RasterValues {
  QString group;
  double mesh = 0;
  double angle = 0, lines = 0, resX = 0, resY = 0, formFactor = 0;
  int mode = 0, correction = 0;
  int line = 0;  // of its Device element in an imported file; 0 elsewhere
};

// The mesh of a text: false unless it is a C-locale decimal. Its text: integral ones without
// decimals.
bool meshOf(const QString& text, double* mesh);
QString meshText(double mesh);

class CNelcourt : public ComObject<CNelcourt, INelcourt, CQVErrorImpl> {
 public:
  CNelcourt();
  // The list is loaded before the object is handed out: E_OUTOFMEMORY when it cannot be.
  HRESULT finalConstruct();

  HRESULT GetNrOfScreens(const QString& u_strDeviceName, unsigned int* u_puiNrOfScreens) override;
  HRESULT GetScreenDetails(const QString& u_strDeviceName, unsigned int u_uiNr, QString* u_pstrScreenName) override;
  HRESULT GetNrOfRasters(const QString& u_strDeviceName, const QString& u_strScreenName,
                         unsigned int* u_puiNrOfRasters) override;
  HRESULT GetRasterDetails(const QString& u_strDeviceName, const QString& u_strScreenName, unsigned int u_uiRasterNr,
                           double* u_pdbAngle, double* u_pdbLinesPerCM, double* u_pdbResX, double* u_pdbResY,
                           double* u_pdbFormFactor, int* u_pinMode, int* u_pinCorrection, QString* u_pstrScreenName,
                           QString* u_pstrDeviceName) override;
  HRESULT CheckRaster(const QString& u_strDeviceName, const QString& u_strScreenName, double u_dbAngle,
                      double u_dbLinesPerCM, double u_dbResX, double u_dbResY, double u_dbFormFactor, int u_inMode,
                      int u_inCorrection, char* u_pboValid) override;
  HRESULT AddRasterDetails(const QString& u_strDeviceName, const QString& u_strScreenName, double u_dbAngle,
                           double u_dbLinesPerCM, double u_dbResX, double u_dbResY, double u_dbFormFactor, int u_inMode,
                           int u_inCorrection, const QString& u_bstrScreenMesh) override;
  HRESULT ModifyRasterDetails(const QString& u_strDeviceName, const QString& u_strScreenName, double u_dbOldAngle,
                              double u_dbOldLinesPerCM, double u_dbOldResX, double u_dbOldResY,
                              double u_dbOldFormFactor, int u_inOldMode, int u_inOldCorrection,
                              const QString& u_bstrOldScreenMesh, double u_dbNewAngle, double u_dbNewLinesPerCM,
                              double u_dbNewResX, double u_dbNewResY, double u_dbNewFormFactor, int u_inNewMode,
                              int u_inNewCorrection, const QString& u_bstrNewScreenMesh) override;
  HRESULT DeleteRasterDetails(const QString& u_strDeviceName, const QString& u_strScreenName, double u_dbAngle,
                              double u_dbLinesPerCM, double u_dbResX, double u_dbResY, double u_dbFormFactor,
                              int u_inMode, int u_inCorrection, const QString& u_bstrScreenMesh) override;
  HRESULT ExistRasterInList(const QString& u_strDeviceName, const QString& u_bstrScreenMesh, double u_dbAngle,
                            double u_dbLinesPerCM, double u_dbResX, double u_dbResY, double u_dbFormFactor,
                            int u_inMode, int u_inCorrection, char* u_pboExist) override;
  HRESULT ExportRasterList(const QString& u_strFileName) override;
  HRESULT ImportRasterList(const QString& u_strFileName) override;
  HRESULT GetForeignMachines(QStringList* u_pstrForeignMachine, unsigned int* u_puiNrOfForeignMachines) override;
  HRESULT AddForeignMachine(const QString& u_strForeignMachine) override;
  HRESULT DeleteForeignMachine(const QString& u_strForeignMachine) override;
  HRESULT ExistMachine(const QString& u_strMachine, char* u_bExist) override;
  HRESULT SortList(_ENelcourtSort u_eSort, char u_boSortAscending) override;

 private:
  using Lock = std::lock_guard<std::recursive_mutex>;
  void load();
  // The entries that pass the device filter, in list order.
  std::vector<const RasterEntry*> passing(const QString& device) const;
  std::vector<const RasterEntry*> rastersOf(const QString& device, const QString& screen) const;
  // Whether the database holds a row of exactly these values.
  static bool exists(RecordSet& rs, const RasterValues& v);
  static void insert(RecordSet& rs, const RasterValues& v);
  // One write of the rows the database lacks; a row naming a machine group or mode it does
  // not hold goes into *refused instead. Careful puts each row under a savepoint of its own,
  // so that a row the engine itself refuses goes there too.
  void importRows(const std::vector<RasterValues>& rows, const QString& file, bool careful,
                  std::vector<CVeyraException>* refused);
  // The first row of the list's order with exactly these values, read from the database.
  bool matchesRow(RecordSet& rs, const RasterValues& v);

  std::recursive_mutex mutex_;
  std::vector<RasterEntry> list_;
  _ENelcourtSort sort_ = NelcourtSort_Mesh;
  bool ascending_ = true;
};

}  // namespace veyra::production
