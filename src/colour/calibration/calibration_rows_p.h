#pragma once
// The statements and text rules shared by the calibration methods.
#include <QString>
#include <QVariant>

#include "record_set_p.h"

namespace veyra::calibration {

// Opens the row of the calibration (customer and name by equality) with the named columns
// of prod_processes ("p.") and customers ("c."); false when there is none.
bool openCalibration(RecordSet& rs, const QString& customer, const QString& name, const QString& columns);
// Opens the customer's row; false when there is none.
bool openCustomer(RecordSet& rs, const QString& customer, const QString& columns);
// The key of the customer, or -1.
int customerKey(RecordSet& rs, const QString& customer);

// Dot file, graph preset, print material and device name: NULL reads as an empty text, one
// blank (how an empty text is stored) as a null text.
QString blankRuleText(const QVariant& v);
// How the save stores an empty text of that kind.
QString blankForEmpty(const QString& s);
// CMYK texts: NULL reads as an empty text.
QString textOrEmpty(const QVariant& v);
// A present but empty text (never a null QString).
QString emptyText();

}  // namespace veyra::calibration
