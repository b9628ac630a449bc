#pragma once
// The name a screen (or, at most 10 characters, a colorway) may take: trimmed, at most 20
// characters, without the characters file names cannot hold, and different from the names
// of the others.
#include <QString>
#include <QStringList>

namespace veyra::designdata {

QString checkedScreenName(const QString& name, const QStringList& otherNames, int maxLength = 20);

}  // namespace veyra::designdata
