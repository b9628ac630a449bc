#pragma once
// The flexo material store of the calibration database: plate and sleeve materials with depth
// curves measured per cutting speed (m/s), circumference (mm) and horizontal resolution, the
// curves derived from them for any combination, and the FLEXO exchange file. The calibration
// database object answers it beside ICalibrator. Depths of curves are in micrometres, other
// depths and thicknesses in millimetres, power in percent, the speed and circumference
// tolerances in percent. Arrays come from CoTaskMemAlloc (null with a count of 0) and the
// caller frees them.
#include <QString>
#include <QStringList>

#include "platform/unknown.h"

struct IDovovIdazurator : IUnknown {
  VEYRA_INTERFACE(IDovovIdazurator, IUnknown, "{446B52FE-4538-45CE-A819-A197F37E446A}")
  // The materials and their curves.
  virtual HRESULT GetMaterialList(QStringList* u_pbstrMaterials, unsigned int* u_puiNrOfMaterials) = 0;
  virtual HRESULT GetDefaultThickness(const QString& u_bstrMaterial, double* u_pdbThickness) = 0;
  virtual HRESULT GetMaterialID(const QString& u_bstrMaterial, int* u_pinMaterialID) = 0;
  virtual HRESULT GetParametersOfMaterialCurves(int u_inMaterialID, double** u_ppdbSpeeds,
                                                double** u_ppdbCircumferences, double** u_ppdbResolutions,
                                                unsigned int* u_puiNrOfCurves) = 0;
  virtual HRESULT GetCurveIDOfParameters(int u_inMaterialID, double u_dbSpeed, double u_dbSpeedTolerance,
                                         double u_dbCircumference, double u_dbCircumferenceTolerance,
                                         double u_dbResolution, double u_dbResolutionTolerance, int* u_pinCurveID) = 0;
  virtual HRESULT GetMaterialCurve(int u_inCurveID, unsigned short** u_ppusValues, unsigned int* u_puiNrOfValues) = 0;
  virtual HRESULT SetMaterialCurve(int u_inCurveID, const unsigned short* u_pusValues, unsigned int u_uiNrOfValues) = 0;
  virtual HRESULT GetSpeedOfCurve(int u_inCurveID, double* u_pdbSpeed) = 0;
  virtual HRESULT GetCircumferenceOfCurve(int u_inCurveID, double* u_pdbCircumference) = 0;
  virtual HRESULT GetResXOfCurve(int u_inCurveID, double* u_pdbResolution) = 0;
  virtual HRESULT GetMaxDepthOfCurve(int u_inCurveID, double* u_pdbMaxDepth) = 0;
  virtual HRESULT GetSamplePositions(int u_inCurveID, unsigned short** u_ppusPositions,
                                     unsigned int* u_puiNrOfPositions) = 0;
  virtual HRESULT SetSamplePositions(int u_inCurveID, const unsigned short* u_pusPositions,
                                     unsigned int u_uiNrOfPositions) = 0;
  virtual HRESULT AddMaterial(const QString& u_bstrMaterial, double u_dbDefaultThickness) = 0;
  virtual HRESULT UpdateMaterial(int u_inMaterialID, const QString& u_bstrMaterial, double u_dbThickness) = 0;
  virtual HRESULT RemoveMaterial(const QString& u_bstrMaterial) = 0;
  virtual HRESULT AddMaterialCurve(int u_inMaterialID, double u_dbSpeed, double u_dbSpeedTolerance,
                                   double u_dbCircumference, double u_dbCircumferenceTolerance, double u_dbResolution,
                                   double u_dbResolutionTolerance, double u_dbMaxDepth, int* u_pinCurveID) = 0;
  virtual HRESULT RemoveMaterialCurve(int u_inMaterialID, int u_inCurveID) = 0;
  virtual HRESULT UpdateMaterialCurve(int u_inMaterialID, int u_inCurveID, double u_dbSpeed, double u_dbCircumference,
                                      double u_dbResolution, double u_dbMaxDepth) = 0;

  // Curves derived from the stored ones.
  // The warning is 0, or 77 when a factor cannot be computed.
  virtual HRESULT CalcAndStoreInterpolationAxisRelations(int u_inMaterialID, int* u_pinWarning) = 0;
  virtual HRESULT GetInterpolationAxisRelations(int u_inMaterialID, double* u_pdbSpeedFactor,
                                                double* u_pdbCircumferenceFactor, double* u_pdbResolutionFactor) = 0;
  virtual HRESULT GetInterpolatedCurveOfMaterial(int u_inMaterialID, double u_dbSpeed, double u_dbSpeedTolerance,
                                                 double u_dbCircumference, double u_dbCircumferenceTolerance,
                                                 double u_dbResolution, double u_dbResolutionTolerance,
                                                 unsigned short** u_ppusValues, unsigned int* u_puiNrOfValues) = 0;
  // The power step for every depth from 0 to 30000 µm: 30001 entries, reported as 30000.
  virtual HRESULT GetInterpolatedPowerLUTOfMaterial(const QString& u_bstrMaterial, double u_dbSpeed,
                                                    double u_dbSpeedTolerance, double u_dbCircumference,
                                                    double u_dbCircumferenceTolerance, double u_dbResolution,
                                                    double u_dbResolutionTolerance, unsigned short** u_ppusLUT,
                                                    unsigned int* u_puiNrOfValues) = 0;
  virtual HRESULT GetInterpolatedPowerforMaterialAtDepth(const QString& u_bstrMaterial, double u_dbSpeed,
                                                         double u_dbSpeedTolerance, double u_dbCircumference,
                                                         double u_dbCircumferenceTolerance, double u_dbResolution,
                                                         double u_dbResolutionTolerance, double u_dbDepth,
                                                         double* u_pdbPower) = 0;
  virtual HRESULT GetInterpolatedDepthforMaterialAtPower(const QString& u_bstrMaterial, double u_dbSpeed,
                                                         double u_dbSpeedTolerance, double u_dbCircumference,
                                                         double u_dbCircumferenceTolerance, double u_dbResolution,
                                                         double u_dbResolutionTolerance, double u_dbPower,
                                                         double* u_pdbDepth) = 0;
  virtual HRESULT GetInterpolatedMaxDepthforMaterial(const QString& u_bstrMaterial, double u_dbSpeed,
                                                     double u_dbSpeedTolerance, double u_dbCircumference,
                                                     double u_dbCircumferenceTolerance, double u_dbResolution,
                                                     double u_dbResolutionTolerance, double* u_pdbDepth) = 0;

  // The FLEXO exchange file. The listing answers -1 for a file without a FLEXO version and -2
  // for one newer than the database; the import -1 for a file that does not load.
  virtual HRESULT ExportFlexoXML(const QStringList& u_bstrMaterial, unsigned int u_uiNrOfMaterials,
                                 const QString& u_bstrFileName) = 0;
  virtual HRESULT GetMaterialNamesFromXMLFile(const QString& u_bstrFileName, unsigned int* u_uiNrOfMaterials,
                                              QStringList* u_pbstrMaterialNames) = 0;
  virtual HRESULT ImportFlexoXML(const QString& u_bstrMaterial, const QString& u_bstrMaterialNew,
                                 const QString& u_bstrFileName) = 0;

 protected:
  ~IDovovIdazurator() = default;
};
