#include "app/shell/document_hooks.h"

#include <QFileDialog>
#include <QFileInfo>

#include "app/shell/document_names.h"
#include "app/shell/error_numbers.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "services/presker/service_registry.h"

namespace veyra::app {
namespace {

QString designDir() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  QString dir;
  if (settings) settings->GetPatternDir(&dir);
  return dir;
}

std::optional<NewFileValues> askNewFile() {
  CFileNewDlg dialog(designDir());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.values();
}

QString askSaveName(const QString& proposal) {
  return QFileDialog::getSaveFileName(nullptr, QString(), proposal, QStringLiteral("Designs (*.ziz)"));
}

QString askOpenName() {
  return QFileDialog::getOpenFileName(nullptr, QString(), designDir(),
                                      QStringLiteral("Designs (*.ziz *.lyc);;All files (*)"));
}

// The filter that reads the file's kind; until the import road is built no filter can
// be run, so every kind but a design is refused with 4169.
void importThroughFilter(IPattern*, const QString& source) {
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  GUID clsid{};
  const QString kind = QStringLiteral("*.") + QFileInfo(source).suffix().toLower();
  if (!modules || FAILED(modules->GetImportFilterCLSID(kind, &clsid)) || clsid == iid_of<IUnknown>())
    VEYRA_THROW_TEXT(err::NoImportFilter, source);
  VEYRA_THROW_TEXT(err::NoImportFilter, QStringLiteral("%1: the import command is not installed").arg(source));
}

}  // namespace

DocumentHooks DocumentHooks::standard() {
  DocumentHooks h{askNewFile, askSaveName, askOpenName, {}, importThroughFilter};
  h.openNames = [] { return showMultiFileSB(designDir()); };
  return h;
}

}  // namespace veyra::app
