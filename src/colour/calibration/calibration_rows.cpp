// The row selections and text rules of the calibration methods.
#include "calibration_rows_p.h"

namespace veyra::calibration {

// Only the column list is pasted into the statement, so it must come from the code; customer and
// name are bound. On success the row stays open for the caller to read and close.
bool openCalibration(RecordSet& rs, const QString& customer, const QString& name, const QString& columns) {
  rs.open(QStringLiteral("SELECT %1 FROM prod_processes p INNER JOIN customers c ON p.customer_id = c.customer_id "
                         "WHERE c.customer_name = ? AND p.name = ?")
              .arg(columns),
          {customer, name});
  return !rs.isEOF();
}

bool openCustomer(RecordSet& rs, const QString& customer, const QString& columns) {
  rs.open(QStringLiteral("SELECT %1 FROM customers WHERE customer_name = ?").arg(columns), {customer});
  return !rs.isEOF();
}

// Closes the record set whether or not a row was found, so the caller can use it for its next
// statement at once.
int customerKey(RecordSet& rs, const QString& customer) {
  const int key = openCustomer(rs, customer, QStringLiteral("customer_id")) ? asInt(rs.field("customer_id")) : -1;
  rs.close();
  return key;
}

QString emptyText() {
  QString s = QStringLiteral(" ");
  s.truncate(0);  // keeps the string non-null
  return s;
}

QString blankRuleText(const QVariant& v) {
  if (v.isNull()) return emptyText();
  const QString s = asText(v);
  return s == QLatin1String(" ") ? QString() : s;
}

// An empty text saved as " " is read back by blankRuleText as a null string, for which isEmpty()
// still holds.
QString blankForEmpty(const QString& s) { return s.isEmpty() ? QStringLiteral(" ") : s; }

// Has no rule for the single blank, which is returned as it is.
QString textOrEmpty(const QVariant& v) { return v.isNull() ? emptyText() : asText(v); }

}  // namespace veyra::calibration
