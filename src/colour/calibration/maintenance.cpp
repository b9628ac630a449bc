// Renaming, copying and removing whole calibrations.
#include <utility>
#include <vector>

#include "calibration_rows_p.h"
#include "calibrator_p.h"
#include "cmyk_bundles_p.h"
#include "curve_store_p.h"

namespace veyra::calibration {

// Renames, copies and removes calibrations addressed by customer and name. Each method locks the
// calibrator's mutex, works inside one WriteTransaction and commits; only after that scope has
// closed and the lock is released are observers told. Copying goes through the calibrator's own
// getters and save methods, with a Source holding the data in between, while renaming and removing
// run SQL on the tables. An unknown name is no error: nothing changes, yet the announcement and
// S_OK still follow.
HRESULT CCalibrator::RenameCalibration(const QString& u_bstrCustomer, const QString& u_bstrName,
                                       const QString& u_bstrNewName) {
  VEYRA_COM_TRY {
    Lock lock(mutex_);
    RecordSet rs;
    WriteTransaction transaction(rs);
    const int key = calibrationKey(u_bstrCustomer, u_bstrName);
    if (key != -1) rs.execute(QStringLiteral("UPDATE prod_processes SET name = ? WHERE id = ?"), {u_bstrNewName, key});
    transaction.commit();
  }
  announce(ObserverEvent_PCPCalibrationNameChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

namespace {

// Everything the getters tell of a calibration, as the save takes it back.
struct Source {
  // The zero defaults matter: since failures of the getters are ignored, whatever a failing getter
  // did not fill reaches the save as zero or empty.
  float angle = 0, size = 0, level = 0, formFactor = 0;
  _ERasterMode mode{};
  _ERasterCorr corr{};
  QString dotFile, preset;
  unsigned char minDev = 0, maxDev = 0, minDen = 0, maxDen = 0;
  CurveBuffer curve, splines;
  unsigned int curveCount = 0, curveMax = 0, splineCount = 0;
  _EScreenType screenType{};
  _ETypeOfOutputDevice device{};
  QString deviceName, material;
  unsigned short mesh = 0;
  float hres = 0, vres = 0, width = 0, height = 0, begin = 0, beginY = 0, circum = 0, speed = 0, focus = 0, power = 0,
        depth = 0, pulse = 0, flexoDepth = 0, flexoFirst = 0, flexoPlateau = 0, flexoAngle = 0, distortX = 0,
        distortY = 0, thickness = 0;
  char approved = 0, useParameters = 0, isCMYK = 0;
  _EOutputMode outputMode{};
  unsigned int flags = 0;
  _EEngravingMode engraving{};
  _EPrintMedium medium{};
  _EProductionPreProcessing status{};
  QString profileName, profileFileName, channels[8];
  long readOnly = 0;
  QString description;
  std::unique_ptr<char, TaskMemFree> profile;
  unsigned int profileSize = 0;
};

// The getters' results are not tested: a getter that fails leaves its fields as they were.
void readSource(ICalibrator* c, const QString& customer, const QString& name, Source& s) {
  unsigned short* curve = nullptr;
  unsigned short* splines = nullptr;
  (void)c->GetRasterPropertiesOfCalibration(customer, name, &s.angle, &s.size, &s.mode, &s.corr, &s.level,
                                            &s.formFactor, &s.dotFile, &s.minDev, &s.maxDev, &s.minDen, &s.maxDen,
                                            &curve, &s.curveCount, &s.curveMax, &s.splineCount, &splines, &s.preset);
  // The returned blocks go to their owning buffers at once, before another getter runs, so they
  // are released with the Source.
  s.curve.reset(curve);
  s.splines.reset(splines);
  // A count without its block would make the save read through a null pointer, so a missing block
  // forces the count to 0.
  if (!s.curve) s.curveCount = 0;
  if (!s.splines) s.splineCount = 0;
  (void)c->GetOutputPropertiesOfCalibration(
      customer, name, &s.screenType, &s.device, &s.deviceName, &s.mesh, &s.hres, &s.vres, &s.approved, &s.useParameters,
      &s.width, &s.height, &s.begin, &s.beginY, &s.circum, &s.outputMode, &s.speed, &s.focus, &s.power, &s.depth,
      &s.pulse, &s.flexoDepth, &s.flexoFirst, &s.flexoPlateau, &s.flexoAngle, &s.distortX, &s.distortY, &s.flags,
      &s.material, &s.thickness, &s.engraving, &s.medium, &s.status);
  (void)c->GetCalibrationIsCMYK(customer, name, &s.isCMYK);
  // The eight channel names are fetched in index order and given to SaveCMYKCalibration in the
  // same order; the two calls must stay in step.
  QString* ch = s.channels;
  (void)c->GetCMYKPropertiesOfCalibration(customer, name, &s.profileName, &s.profileFileName, &ch[0], &ch[1], &ch[2],
                                          &ch[3], &ch[4], &ch[5], &ch[6], &ch[7]);
  (void)c->GetCalibrationReadOnlyStatus(customer, name, &s.readOnly);
  (void)c->GetDescriptionOfCalibration(customer, name, &s.description);
}

}  // namespace

// Reads everything, the profile included, before the first save, so writing the target no longer
// depends on the source's rows.
HRESULT CCalibrator::CopyCalibration(const QString& u_bstrCustomer, const QString& u_bstrName,
                                     const QString& u_bstrCustomerNew, const QString& u_bstrNewName) {
  VEYRA_COM_TRY {
    Lock lock(mutex_);
    RecordSet rs;
    // The copy is one write: a failure part-way leaves no half-made target.
    WriteTransaction transaction(rs);
    ICalibrator* self = this;
    const int key = calibrationKey(u_bstrCustomer, u_bstrName);
    if (key != -1) {
      Source s;
      readSource(self, u_bstrCustomer, u_bstrName, s);
      // The profile bytes are fetched here and not in readSource, so a plain calibration never
      // loads them.
      if (s.isCMYK) {
        char* bytes = nullptr;
        (void)self->GetCMYKProfileData(u_bstrCustomer, u_bstrName, nullptr, nullptr, nullptr, 1, &bytes,
                                       &s.profileSize);
        // Ownership moves to the Source here, so the bytes are freed however the scope is left.
        s.profile.reset(bytes);
        // Size and pointer are kept consistent, as with the curve counts, because both go to
        // AppendCMYKProfileBLOB.
        if (!s.profile) s.profileSize = 0;
      }
      // Any non-zero status becomes 1; narrowing the long straight to char would turn 256 into 0.
      const char readOnly = s.readOnly ? 1 : 0;
      // Unlike the getters, the saves are checked: a failing one leaves before the commit, and the
      // transaction drops what was written so far. The spline count is a short in this call,
      // unlike the curve count.
      VEYRA_CHECK(self->SaveCalibration(
                      u_bstrCustomerNew, u_bstrNewName, readOnly, s.description, s.screenType, s.device, s.deviceName,
                      s.mesh, s.angle, s.size, s.mode, s.corr, s.level, s.formFactor, s.dotFile, s.hres, s.vres,
                      s.approved, s.minDev, s.maxDev, s.minDen, s.maxDen, s.curve.get(), s.curveCount, s.curveMax,
                      s.useParameters, s.width, s.height, s.begin, s.outputMode, s.speed, s.focus, s.power, s.depth,
                      s.pulse, s.flexoDepth, s.flexoFirst, s.flexoPlateau, s.flexoAngle, s.distortX, s.distortY,
                      s.flags, s.splines.get(), static_cast<short>(s.splineCount), s.preset, s.material, s.thickness,
                      s.engraving, s.beginY, s.circum, s.medium, s.status),
                  self);
      // The CMYK part goes onto the target that SaveCalibration has just written, so it has to
      // come second and use the same customer and name.
      if (s.isCMYK) {
        const QString* ch = s.channels;
        VEYRA_CHECK(self->SaveCMYKCalibration(u_bstrCustomerNew, u_bstrNewName, readOnly, s.description, s.isCMYK,
                                              ch[0], ch[1], ch[2], ch[3], ch[4], ch[5], ch[6], ch[7]),
                    self);
        VEYRA_CHECK(self->AppendCMYKProfileBLOB(u_bstrCustomerNew, u_bstrNewName, s.profileName, s.profileFileName,
                                                s.profile.get(), s.profileSize, 0, 0),
                    self);
      }
    }
    transaction.commit();
  }
  announce(ObserverEvent_PCPCalibrationNameChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Collects the matching rows in a vector and closes the query before deleting, since the deletes
// reuse the record set. Each row loses its curve points first, unless another calibration uses
// their id, and then goes itself; bundles are cleaned up last, and only if a row was found.
HRESULT CCalibrator::RemoveCalibration(const QString& u_bstrCustomer, const QString& u_bstrName) {
  VEYRA_COM_TRY {
    Lock lock(mutex_);
    RecordSet rs;
    WriteTransaction transaction(rs);
    // Every row of that name and customer goes (an older database may hold more than one).
    rs.open(QStringLiteral("SELECT p.id, p.open_raster_to_density FROM prod_processes p INNER "
                           "JOIN customers c ON p.customer_id = c.customer_id WHERE "
                           "c.customer_name = ? AND p.name = ?"),
            {u_bstrCustomer, u_bstrName}, true);
    std::vector<std::pair<int, QVariant>> rows;
    for (; !rs.isEOF(); rs.moveNext()) rows.emplace_back(asInt(rs.field("id")), rs.field("open_raster_to_density"));
    rs.close();
    for (const auto& [key, curve] : rows) {
      // Points under a curve id another calibration shares (an older database) are theirs too.
      if (!curve.isNull() && !curveIdShared(rs, asInt(curve), key)) {
        // open_raster_to_density holds the id under which both the curve points and the splines
        // are stored. A NULL there means there is no curve to delete.
        rs.execute(QStringLiteral("DELETE FROM curve_values WHERE id = ?"), {curve});
        rs.execute(QStringLiteral("DELETE FROM spline_values WHERE id = ?"), {curve});
      }
      // Deleting the row within the loop matters for the next round: if two of the collected rows
      // share curve id 7, the first leaves the points alone, and the second, by then the only
      // user, removes them.
      rs.execute(QStringLiteral("DELETE FROM prod_processes WHERE id = ?"), {key});
    }
    // No bundle is left naming a calibration that is gone.
    if (!rows.empty()) detachFromBundles(rs, u_bstrCustomer, u_bstrName);
    transaction.commit();
  }
  announce(ObserverEvent_PCPChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::calibration
