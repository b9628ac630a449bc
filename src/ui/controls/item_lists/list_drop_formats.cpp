#include "list_drop_formats.h"

#include <array>

#include "framework/drag_formats.h"

namespace veyra::controls::harrowgate {

std::span<const ListDropFormat> listDropFormats() {
  static constexpr std::array<ListDropFormat, 9> kFormats{{
      {drag::kScreenItem, sizeof(drag::ScreenItemRecord)},
      {drag::kBgScreenItem, sizeof(drag::ScreenItemRecord)},
      {"CF_VEYRASCREENCOLORITEM", 28},
      {"CF_VEYRAPICTUREITEM", 24},
      {"CF_VEYRAMASKEITEM", 28},
      {"CF_VEYRACOLORWAYITEM", 20},
      {"CF_VEYRAMODELITEM", 32},
      {drag::kColorItem, sizeof(drag::ScreenItemRecord)},
      {"CF_VEYRASTRIPEITEM", 28},
  }};
  return kFormats;
}

std::span<const ListDropFormat> cellDropFormats() {
  static constexpr std::array<ListDropFormat, 5> kFormats{{
      {"CF_VEYRA2DLISTHEADERITEM_MODEL", 12},
      {"CF_VEYRA2DLISTITEM_COMBINE", 12},
      {drag::kScreenItem, sizeof(drag::ScreenItemRecord)},
      {"CF_VEYRASCREENCOLORITEM", 28},
      {"CF_VEYRA2DLISTITEM_CURSOR", 8},
  }};
  return kFormats;
}

QString listDropMime(const char* clipboardName) { return drag::mimeType(clipboardName); }

}  // namespace veyra::controls::harrowgate
