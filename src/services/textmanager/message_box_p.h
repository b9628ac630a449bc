#pragma once
// The standard message box of a style (button set, icon, default button). Returns
// IDOK, IDCANCEL, IDYES ... as the style's buttons give them. User-interface thread only.
#include <QString>

namespace veyra::textmanager {

int showMessageBox(const QString& caption, const QString& text, unsigned int style);

}  // namespace veyra::textmanager
