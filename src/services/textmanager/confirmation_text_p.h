#pragma once
// A confirmation text is "message#title".
#include <QString>

namespace veyra::textmanager {

// Before the first "#"; empty when there is none.
QString confirmationMessagePart(const QString& text);
// After the first "#"; empty when there is none.
QString confirmationTitlePart(const QString& text);
// What the dialog shows: the part before the first "#", or the whole text without one.
QString confirmationShownText(const QString& text);

}  // namespace veyra::textmanager
