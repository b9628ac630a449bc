/*
 * Lets COM callers open one modeless harmony dialog and bring it to the front again on later
 * calls. The guarded pointer turns null if Qt deletes the dialog along with its parent, so the
 * next ShowDialog makes a new one and the destructor does not delete twice.
 */
#include "harmony.h"

#include <QApplication>
#include <QMainWindow>

#include "harmony_dlg.h"
#include "platform/class_table.h"
#include "platform/com_creation.h"

namespace veyra::picker::harmony {

namespace {

QWidget* mainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && !w->parentWidget()) return w;
  return nullptr;
}

}  // namespace

VEYRA_REGISTER_CLASS(CHarmony, "{921AD769-18EC-4713-8130-1AF7A2C7045E}", "Chordhue.Harmony.1", "Chordhue.Harmony", "")

CHarmony::CHarmony() = default;

CHarmony::~CHarmony() { delete dialog_.data(); }

HRESULT CHarmony::ShowDialog() {
  VEYRA_COM_TRY
  if (!dialog_) dialog_ = new CHarmonyDlg(mainWindow());
  dialog_->show();
  dialog_->raise();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CHarmony::SetColorRGB(unsigned long) { return S_OK; }

}  // namespace veyra::picker::harmony
