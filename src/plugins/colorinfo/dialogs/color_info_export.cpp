// The current colorway copied into another design file (32908), and the name check it shares
// with a colorway imported by a drop: a name the receiving design has already is replaced by a
// free one the user may change.
#include <exception>

#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "framework/destroy_pattern.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/veyra_app_class.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/name_checks.h"
#include "name_entry_dialog.h"
#include "platform/class_table.h"
#include "plugins/base/module_resources.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::colorinfo {

namespace {

constexpr int kNameTakenInfo = 30, kCannotOpenWarning = 35;
constexpr int kFilterText = 40019, kTitleText = 40020;
constexpr unsigned long kFileDialogFlags = 0x21404;

ComPtr<ITextManager> exportTexts() {
  ComPtr<ITextManager> t;
  DllGetLexivar(t.ReleaseAndGetAddressOf(), false);
  return t;
}

QString exportText(int id) { return plugin::loadModuleString(kColorInfoModuleNr, id, 0).value_or(QString()); }

QString patternDir() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  QString dir;
  if (settings) VEYRA_CHECK(settings->GetPatternDir(&dir), settings.Get());
  return dir;
}

// The design file to export into; empty when the user cancelled.
QString chooseDesignFile() {
  ComPtr<ISelectionDlg> dialog;
  const HRESULT hr = createInstance<ISelectionDlg>(CLSID_SelectionDlg, dialog.ReleaseAndGetAddressOf());
  if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  long chosen = 0;
  QString file;
  _structImportParameters import{};
  _structExportParameters exportParameters{};
  VEYRA_CHECK(dialog->ShowFileSBEx(1, 1, patternDir(), QStringLiteral("ziz"),
                                   exportText(kFilterText) + QStringLiteral("\n*.ziz\n"), exportText(kTitleText),
                                   kFileDialogFlags, &chosen, &file, &import, &exportParameters),
              dialog.Get());
  return chosen ? file : QString();
}

bool nameTaken(IColorInfo* info, const QString& name) {
  const unsigned short n = reads::colorwayCount(info);
  for (unsigned short i = 0; i < n; ++i)
    if (reads::colorwayName(info, i) == name) return true;
  return false;
}

}  // namespace

bool CColorInfoDialog::askName(QString& name) {
  if (nameHook) return nameHook(name);
  CNameEntryDlg dialog(this);
  dialog.SetText(name);
  dialog.exec();
  if (dialog.cancelled()) return false;
  name = dialog.GetText();
  return true;
}

// Information 30, a free name proposed and the name dialog, until the name is free. A cancel
// ends the check at once (the name is not used then).
bool CColorInfoDialog::freeColorwayName(IPattern* target, QString& name) {
  const ComPtr<IColorInfo> info = reads::colorInfoOf(target);
  while (nameTaken(info.Get(), name)) {
    if (const ComPtr<ITextManager> t = exportTexts()) VEYRA_CHECK(t->SetInfoDialog(kNameTakenInfo), t.Get());
    CheckColorwayName(target, &name, -1);
    if (!askName(name)) return false;
  }
  return true;
}

void CColorInfoDialog::ExportColorwayToDesign() {
  if (!colorInfo_) return;
  const QString file = exportFileHook ? exportFileHook() : chooseDesignFile();
  if (file.isEmpty()) return;
  const widgets::WaitCursor wait;
  CVeyraAppItf* app = DllGetVeyraAppItf();
  if (!app) VEYRA_THROW(CVeyraException::NullPointer);
  ComPtr<IPattern> target;
  try {
    app->OpenHiddenPattern(file, PatternAccess_ReadWrite, kOpenHiddenWhole, target.ReleaseAndGetAddressOf());
  } catch (...) {
    target = nullptr;
  }
  if (!target) {
    if (const ComPtr<ITextManager> t = exportTexts()) t->SetWarningDialog(kCannotOpenWarning);
    return;
  }
  std::exception_ptr failure;
  try {
    exportInto(target.Get());
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Closed without saving: the file stays as it was.
    if (app->ReleaseHiddenPattern(target.Get())) CloseAndDestroyPattern(target, failure);
    std::rethrow_exception(failure);
  }
  if (app->ReleaseHiddenPattern(target.Get())) DestroyPattern(target);
}

// Saved only when something was imported (the design's close does not save by itself); a
// cancelled name leaves the file untouched.
void CColorInfoDialog::exportInto(IPattern* target) {
  QString name = reads::colorwayName(colorInfo_.Get(), currentColorway_);
  const bool named = freeColorwayName(target, name);
  if (named) {
    const ComPtr<IColorInfo> info = reads::colorInfoOf(target);
    VEYRA_CHECK(info->ImportColorwayFromPattern(design_.Get(), name, static_cast<short>(currentColorway_)), info.Get());
    QString path;
    VEYRA_CHECK(target->GetName(&path), target);
    VEYRA_CHECK(target->SaveFile(path), target);
  }
  VEYRA_CHECK(target->CloseFile(named ? 1 : 0), target);
}

}  // namespace veyra::colorinfo
