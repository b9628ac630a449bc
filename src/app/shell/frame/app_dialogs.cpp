// Two windows of the application's commands: the list of the plug-ins (32926) and the page
// set-up of the printer (57606).
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "frame_ids.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/veyra_exception.h"
#include "main_frame.h"
#include "platform/class_table.h"

namespace veyra::shell {

// Module number, name, kind and library of every module the module manager has.
std::vector<PlugInRow> CMainFrame::plugInRows() const {
  std::vector<PlugInRow> rows;
  // Without a module manager the result is an empty list and no error, so the dialog still opens
  // with its headers alone.
  if (!modules_) return rows;
  int count = 0;
  VEYRA_CHECK(modules_->GetNrOfModules(&count), modules_.Get());
  for (int i = 0; i < count; ++i) {
    PlugInRow row;
    VEYRA_CHECK(modules_->GetModuleNrOfIndex(i, &row.moduleNr), modules_.Get());
    VEYRA_CHECK(modules_->GetModuleMenuName(i, &row.name), modules_.Get());
    // Only the part after the last '#' is kept, and the '&' that marks the menu's access key goes:
    // "Tools#&Trace" becomes "Trace". A name without '#' stays whole.
    row.name = row.name.section(QLatin1Char('#'), -1).remove(QLatin1Char('&'));
    GUID clsid{};
    // A module whose class id can't be had, or isn't in the class table, still gets its row; its
    // kind and library stay empty.
    if (SUCCEEDED(modules_->GetModuleCLSID(i, &clsid))) {
      if (const std::optional<ClassInfo> info = ClassTable::instance().find(clsid)) {
        row.kind = info->kind;
        row.library = info->origin;
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void CMainFrame::OnPluginInfo() {
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("plugInList"));
  dialog.setWindowTitle(tr("Plug-ins"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QTreeWidget(&dialog);
  list->setRootIsDecorated(false);
  list->setHeaderLabels({tr("Module"), tr("Name"), tr("Kind"), tr("Library")});
  for (const PlugInRow& row : plugInRows()) {
    auto* item = new QTreeWidgetItem(
        list, {QString::number(row.moduleNr), row.name, row.kind, QFileInfo(row.library).fileName()});
    // The column holds just the file name, so the full path is given as the tooltip of column 3,
    // the library.
    item->setToolTip(3, row.library);
  }
  list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(560, 320);
  dialog.exec();
}

void CMainFrame::OnFilePrintSetup() {
  // The printer is made at the first use and kept by the frame, not by the dialog, so settings
  // accepted here outlive the dialog and are its starting point next time.
  if (!printer_) printer_ = std::make_unique<QPrinter>();
  QPageSetupDialog dialog(printer_.get(), this);
  dialog.setObjectName(QStringLiteral("pageSetup"));
  dialog.exec();
}

}  // namespace veyra::shell
