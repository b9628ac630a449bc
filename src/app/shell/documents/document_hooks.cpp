#include "app/shell/documents/document_hooks.h"

#include <QFileDialog>

#include "app/shell/documents/document_names.h"
#include "app/shell/documents/import_road.h"
#include "framework/interfaces/general_settings.h"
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

// The file is read by the import filter of its kind through the import road.
void importThroughFilter(IPattern* design, const QString& source) { importIntoDesign(design, source); }

}  // namespace

DocumentHooks DocumentHooks::standard() {
  DocumentHooks h{askNewFile, askSaveName, askOpenName, {}, importThroughFilter};
  h.openNames = [] { return showMultiFileSB(designDir()); };
  return h;
}

}  // namespace veyra::app
