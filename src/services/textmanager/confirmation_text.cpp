/*
 * Cuts at the first "#" only, so "Delete?#File #3" gives the message "Delete?" and the title "File
 * #3", while a text without "#" has neither part but is shown whole.
 */
#include "confirmation_text_p.h"

namespace veyra::textmanager {

QString confirmationMessagePart(const QString& text) {
  const qsizetype hash = text.indexOf(u'#');
  return hash < 0 ? QStringLiteral("") : text.left(hash);
}

QString confirmationTitlePart(const QString& text) {
  const qsizetype hash = text.indexOf(u'#');
  return hash < 0 ? QStringLiteral("") : text.mid(hash + 1);
}

QString confirmationShownText(const QString& text) {
  const qsizetype hash = text.indexOf(u'#');
  return hash < 0 ? text : text.left(hash);
}

}  // namespace veyra::textmanager
