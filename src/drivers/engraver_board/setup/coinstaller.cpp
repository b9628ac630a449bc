/*
 * Answers the device installer's requests for the board. Both the install and the advanced-page
 * request first route the library's message boxes and event pumping to Qt, since library calls
 * made later rely on those hooks. The advanced-page request then goes to addPages, which builds up
 * to two pages in a local list and moves them into the request once every check has passed, so a
 * refused request keeps the pages it had.
 */
#include "drivers/engraver_board/setup/coinstaller.h"

#include <QApplication>
#include <QMessageBox>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/setup/advanced_page.h"
#include "drivers/engraver_board/setup/test_page.h"

namespace engraver_board::setup {
namespace {

// The library's installation boxes on the caller's window.
bool libraryBox(VORN_WINDOW window, BoxKind kind, const char* text) {
  auto* owner = static_cast<QWidget*>(window);
  if (kind == BoxKind::Question)
    return QMessageBox::question(owner, QString(), QString::fromUtf8(text)) == QMessageBox::Yes;
  // Any kind other than Question is shown as an error and answers false, the same answer as No.
  QMessageBox::critical(owner, QString(), QString::fromUtf8(text));
  return false;
}

void pumpEvents() { QApplication::processEvents(); }

uint32_t addPages(DeviceInfoSet* set, DeviceInfoData* data) {
  if (!data) {
    showError(QStringLiteral("Error: CallbackDeviceCoInstaller() invalid argument [u_DeviceInfoData]"));
    return ERROR_DI_DO_DEFAULT;
  }
  if (!set || !set->valid) {
    showError(QStringLiteral("Error: CallbackDeviceCoInstaller() invalid argument [u_DeviceInfoSet]"));
    return ERROR_DI_DO_DEFAULT;
  }
  if (!set->request.readable) {
    showError(QStringLiteral("Error: SetupDiGetClassInstallParams() returned with error"));
    return 0;
  }
  std::vector<std::unique_ptr<PropertyPage>> added;
  const ServiceAccessCode code = ServiceAccessCode::ofInstallation();
  // The limit is tested before each page, counting those not yet moved over: with 19 pages
  // present, 19 < 20 lets the Advanced page in, then 19 + 1 = 20 keeps the Test page out.
  if (set->request.pages.size() < kMaxPropertyPages) added.push_back(std::make_unique<AdvancedPage>(data->card, code));
  if (set->request.pages.size() + added.size() < kMaxPropertyPages)
    added.push_back(std::make_unique<TestPage>(data->card, code));
  // On this return the local list still owns the new pages and destroys them.
  if (!set->request.writable) {
    showError(QStringLiteral("Error: SetupDiSetClassInstallParams() returned with error"));
    return 0;
  }
  for (auto& page : added) set->request.pages.push_back(std::move(page));
  return 0;
}

}  // namespace

void showError(const QString& text) { QMessageBox::critical(nullptr, QString(), text); }

}  // namespace engraver_board::setup

using namespace engraver_board::setup;

uint32_t CallbackClassCoInstaller(uint32_t, void*, void*, void*) { return ERROR_DI_DO_DEFAULT; }

uint32_t CallbackDeviceCoInstaller(uint32_t installFunction, void* deviceInfoSet, void* deviceInfoData, void*) {
  switch (installFunction) {
    case DIF_INSTALLDEVICE:
      engraver_board::setMessageBoxHook(&libraryBox);
      engraver_board::setPumpHook(&pumpEvents);
      return 0;
    case DIF_ADDPROPERTYPAGE_ADVANCED:
      engraver_board::setMessageBoxHook(&libraryBox);
      engraver_board::setPumpHook(&pumpEvents);
      return addPages(static_cast<DeviceInfoSet*>(deviceInfoSet), static_cast<DeviceInfoData*>(deviceInfoData));
    default: return 0;
  }
}
