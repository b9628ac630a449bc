/*
 * Shows an information box without waiting for its answer, or logs the text when unattended or
 * without a window system.
 */
#include "services/textmanager/info_aside.h"

#include <QMessageBox>

#include "message_catalog.h"
#include "message_log_p.h"
#include "message_numbers_p.h"
#include "services/textmanager/ui_thread.h"
#include "unattended.h"

namespace veyra::textmanager {

QWidget* showInfoAside(int number) {
  const QString text = GetInfoString(number);
  if (isUnattended() || !haveWindowSystem()) {
    logUnattended(LoggedKind::Info, text, number);
    return nullptr;
  }
  auto* box = new QMessageBox(QMessageBox::Information, GetSingleString(kTextInfoCaption), text, QMessageBox::Ok);
  // The box deletes itself on closing, so a caller that keeps the returned pointer should hold it
  // in a QPointer.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
  return box;
}

}  // namespace veyra::textmanager
