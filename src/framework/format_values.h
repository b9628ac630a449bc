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

}  // namespace veyra
