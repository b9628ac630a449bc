#pragma once
// The name a screen may take: trimmed, at most 20 characters, without the characters file
// names cannot hold, and different from the names of the other screens.
#include <QString>
#include <QStringList>

namespace veyra::designdata {

QString checkedScreenName(const QString& name, const QStringList& otherNames);

}  // namespace veyra::designdata
