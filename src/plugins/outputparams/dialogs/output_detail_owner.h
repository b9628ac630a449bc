#pragma once
// What the pages of the output parameters ask of the dialog that holds them, as direct calls:
// the engraving mode chosen, the wish to switch to the finite device when Sleeve on plate is
// chosen for an endless one, and the output resolution the raster data page shows when the
// screen is rastered for production.
#include "framework/interfaces/output_device_type.h"
#include "framework/interfaces/output_modes.h"
#include "framework/interfaces/output_param_plugin.h"
#include "framework/interfaces/screen_info_types.h"

namespace veyra::outputparams {

class IOutputDetailOwner {
 public:
  virtual void engravingModeSelected(_EEngravingMode mode) = 0;
  // The user chose Sleeve on plate while the endless device type is shown; the owner may
  // switch the page to the finite type.
  virtual void sleeveOnPlateForEndless() = 0;
  virtual _EProductionPreProcessing productionPreProcessing() const = 0;
  // The resolutions (pixels per mm) the raster data page shows.
  virtual double rasterResolutionX() const = 0;
  virtual double rasterResolutionY() const = 0;
  // The flexo page's relief depth (mm) changed: the output detail page's depth limit.
  virtual void reliefDepthChanged(double depth) { (void)depth; }
  // The raster data page: its horizontal resolution, any change of its values, and what it
  // shows locked or offers.
  virtual void rasterResolutionChanged(double resX) { (void)resX; }
  virtual void rasterDataChanged() {}
  virtual bool screenApproved() const { return false; }
  virtual _ETypeOfOutputDevice deviceOutputType() const { return TypeOfOutputDevice_Both; }

 protected:
  ~IOutputDetailOwner() = default;
};

}  // namespace veyra::outputparams
