// The board's device co-installer: the two entry points the device installer calls (here
// veyra-board, which plays the device manager), and the pages it adds to the board's sheet.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

namespace engraver_board::setup {

constexpr uint32_t DIF_INSTALLDEVICE = 2;
constexpr uint32_t DIF_ADDPROPERTYPAGE_ADVANCED = 0x23;
constexpr uint32_t ERROR_DI_DO_DEFAULT = 0xE000020E;
constexpr size_t kMaxPropertyPages = 20;

// A page of the sheet with the platform's page callbacks and dialog procedure as methods.
class PropertyPage {
 public:
  virtual ~PropertyPage() = default;
  virtual QString title() const = 0;
  // The creation callback: false refuses the page.
  virtual bool create() = 0;
  // Initialisation: the page's controls, set from its block.
  virtual QWidget* build(QWidget* parent) = 0;
  // The sheet's Apply or OK reached the page.
  virtual void apply() {}
  // The page window is going: the controls are read back into the block.
  virtual void destroying() {}
  // The release callback.
  virtual void release() = 0;
};

// The add-property-page request's parameters, which the installer keeps with the device set.
struct PropertyPageRequest {
  std::vector<std::unique_ptr<PropertyPage>> pages;
  bool readable = true;  // the parameters can be read and written back
  bool writable = true;
};

// The device information set and the device the sheet is for.
struct DeviceInfoSet {
  bool valid = true;
  PropertyPageRequest request;
};
struct DeviceInfoData {
  uint32_t card = 0;
};

// An error box: the error icon, no owner, the default caption.
void showError(const QString& text);

}  // namespace engraver_board::setup

extern "C" {
uint32_t CallbackClassCoInstaller(uint32_t installFunction, void* deviceInfoSet, void* deviceInfoData, void* context);
uint32_t CallbackDeviceCoInstaller(uint32_t installFunction, void* deviceInfoSet, void* deviceInfoData, void* context);
}
