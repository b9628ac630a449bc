#pragma once
// Language texts with printf-style conversions, filled by our own formatter: never a printf
// over a format that comes from outside.
#include <QList>
#include <QString>
#include <QVariant>

namespace veyra {

// A format with %s, %d, %u, %f (with precision) and %%, filled from the given values in
// order; a conversion without a value stays as written.
QString formatValues(const QString& format, const QList<QVariant>& values);

// A number with `precision` decimals; one that rounds to zero shows no minus sign ("0.00",
// never "-0.00": a neutral colour's a and b are no negative values).
QString fixedNumber(double value, int precision);

}  // namespace veyra
