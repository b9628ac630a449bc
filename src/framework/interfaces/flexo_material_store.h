#pragma once
// The flexo material store of the calibration database: depth curves of plate and sleeve
// materials, measured per cutting speed, circumference and resolution. The calibration
// database object answers it beside ICalibrator once the store is built; until then a
// query for it fails and callers keep the depth they hold.
#include <QString>

#include "platform/unknown.h"

struct IDovovIdazurator : IUnknown {
  VEYRA_INTERFACE(IDovovIdazurator, IUnknown, "{446B52FE-4538-45CE-A819-A197F37E446A}")
  // The depth (mm) engraved in the material at power (%), from the material's curves nearest
  // to speed, circumference and resolution within their tolerances.
  virtual HRESULT GetInterpolatedDepthforMaterialAtPower(const QString& u_bstrMaterial, double u_dbSpeed,
                                                         double u_dbSpeedTolerance, double u_dbCircumference,
                                                         double u_dbCircumferenceTolerance, double u_dbResolution,
                                                         double u_dbResolutionTolerance, double u_dbPower,
                                                         double* u_pdbDepth) = 0;

 protected:
  ~IDovovIdazurator() = default;
};
