// CMYK bundles: whether one names a calibration, and detaching it from all of them.
#include "cmyk_bundles_p.h"

#include "calibrator_p.h"

namespace veyra::calibration {

// Opens no transaction of its own, so the caller holds one to make the four updates stand or fall
// together. Each channel gets its own statement because it is tested and blanked alone: a bundle
// naming the calibration in cyan and black loses those two and keeps magenta and yellow.
void detachFromBundles(RecordSet& rs, const QString& customer, const QString& calibration) {
  const QString blank = QStringLiteral(" ");
  // Null and empty differ here: an empty but non-null name still adds the second condition and is
  // compared as a name.
  const bool all = calibration.isNull();
  for (const ChannelColumns& c : kChannels)
    rs.execute(
        QStringLiteral("UPDATE prod_processes SET %1 = ?, %2 = ? WHERE is_cmyk = ? AND "
                       "%1 = ?%3")
            .arg(QLatin1String(c.customer), QLatin1String(c.calibration),
                 all ? QString() : QStringLiteral(" AND %1 = ?").arg(QLatin1String(c.calibration))),
        all ? QVariantList{blank, blank, true, customer} : QVariantList{blank, blank, true, customer, calibration});
}

namespace {
// The database's equality of texts is the engine's; the channels are compared here, so that
// the rule is the same on every engine: character by character, case-sensitive.
bool namesChannel(RecordSet& rs, const QString& customer, const QString& calibration) {
  // Builds "p.cmyk_c_customer, p.cmyk_c_calib, p.cmyk_m_customer, ..."; the values are read back
  // below without the "p." prefix.
  QString columns;
  for (const ChannelColumns& c : kChannels)
    columns += QStringLiteral("%1p.%2, p.%3")
                   .arg(columns.isEmpty() ? QString() : QStringLiteral(", "), QLatin1String(c.customer),
                        QLatin1String(c.calibration));
  // The inner join leaves out bundles whose customer_id matches no customer.
  rs.open(QStringLiteral("SELECT %1 FROM prod_processes p INNER JOIN customers c ON "
                         "p.customer_id = c.customer_id WHERE p.is_cmyk = ?")
              .arg(columns),
          {true}, true);
  bool found = false;
  for (; !found && !rs.isEOF(); rs.moveNext())
    for (const ChannelColumns& c : kChannels) {
      const QVariant cu = rs.field(c.customer), ca = rs.field(c.calibration);
      // A NULL column would turn into an empty string and match an empty name, hence the null
      // tests before the comparison.
      if (!cu.isNull() && !ca.isNull() && cu.toString() == customer && ca.toString() == calibration) found = true;
    }
  rs.close();
  return found;
}
}  // namespace

HRESULT CCalibrator::IsCalibrationInCMYKBundle(const QString& u_bstrCustomer, const QString& u_bstrName,
                                               long* u_boStatus) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_boStatus);
  Lock lock(mutex_);
  RecordSet rs;
  *u_boStatus = namesChannel(rs, u_bstrCustomer, u_bstrName) ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::RemoveCalibrationFromCMYKBundle(const QString& u_bstrCustomer, const QString& u_bstrName) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  RecordSet rs;
  // Spans the updates of all four channels, so a failure midway commits none of them.
  WriteTransaction transaction(rs);
  detachFromBundles(rs, u_bstrCustomer, u_bstrName);
  transaction.commit();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::calibration
