#pragma once
// The font of the critical error dialog's explanation: the user interface's font manager
// installs its source here.
#include <QFont>

namespace veyra::textmanager {

// Without a source the explanation is the dialog's font in bold. A source may throw; the
// dialog then shows that failure and goes on without the font.
using ExplanationFontSource = QFont (*)();
void setExplanationFontSource(ExplanationFontSource source);

}  // namespace veyra::textmanager
