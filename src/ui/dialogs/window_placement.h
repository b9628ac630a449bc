#pragma once
// Where a dialog's placement is kept: one key per profile entry below the application's
// settings key, the entry's characters that would open a sub-key escaped.
#include <QString>

class QWidget;

namespace veyra::dialogs {

// The registry key of an entry ("WindowPlacement\Grid 1/2" -> "...\WindowPlacement\Grid 1%2F2").
QString placementKey(const QString& entry);
void storePlacement(const QWidget* w, const QString& entry);
// False when none is kept (or what is kept cannot be used).
bool restorePlacement(QWidget* w, const QString& entry);

}  // namespace veyra::dialogs
