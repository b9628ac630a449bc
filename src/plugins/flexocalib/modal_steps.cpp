#include "modal_steps.h"

#include <QDialog>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/import_filter.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/com_creation.h"
#include "services/service_registry/service_registry.h"

namespace veyra::flexocalib {

namespace {

FileChooser& chooser() {
  static FileChooser c;
  return c;
}

DialogRunner& runner() {
  static DialogRunner r;
  return r;
}

QString userChoice(const FileChoice& choice) {
  ComPtr<ISelectionDlg> dialog;
  const HRESULT hr = createInstance<ISelectionDlg>(CLSID_SelectionDlg, dialog.ReleaseAndGetAddressOf());
  if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  long chosen = 0;
  QString file;
  _structImportParameters import{};
  _structExportParameters exportParameters{};
  VEYRA_CHECK(dialog->ShowFileSBEx(choice.open ? 1 : 0, 0, dataDirectory(), choice.extension, choice.filter,
                                   choice.title, choice.flags, &chosen, &file, &import, &exportParameters),
              dialog.Get());
  return chosen ? file : QString();
}

}  // namespace

QString chooseFile(const FileChoice& choice) { return chooser() ? chooser()(choice) : userChoice(choice); }

int runDialog(QDialog& dialog) { return runner() ? runner()(dialog) : dialog.exec(); }

QString dataDirectory() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  QString dir;
  if (settings) VEYRA_CHECK(settings->GetDataDir(&dir), settings.Get());
  return dir;
}

void setFileChooser(FileChooser c) { chooser() = std::move(c); }
void setDialogRunner(DialogRunner r) { runner() = std::move(r); }

}  // namespace veyra::flexocalib
