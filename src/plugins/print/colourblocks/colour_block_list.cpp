#include "colour_block_list.h"

#include <QStringList>

#include <vector>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "platform/memory.h"
#include "ui/items/open_area/open_area_scan.h"

namespace veyra::print {

namespace {

// A screen whose open area is asked for and of which none is stored, and the package it
// prints from.
struct UnscannedScreen {
  std::size_t entry = 0;
  unsigned short screen = 0, package = 0;
};

// The open-area display stores a screen's open area only when its scan runs; a screen never
// scanned reads 0. Those screens get the display's own scan (one design line at a time) of
// the package they print from, and the result is stored as that scan stores it, so the next
// blocks read it without a scan. The design is not marked modified: printing changes nothing
// the user made.
void fillUnscannedOpenAreas(IPattern* design, IScreenInfo* screens, const std::vector<UnscannedScreen>& unscanned,
                            std::vector<ColourEntry>* entries) {
  std::vector<bool> scanned(unscanned.size(), false);
  for (std::size_t i = 0; i < unscanned.size(); ++i) {
    if (scanned[i]) continue;
    const unsigned short package = unscanned[i].package;
    const open_area::ScanTables t = open_area::scanOpenAreas(design, package, false, {});
    for (std::size_t j = i; j < unscanned.size(); ++j) {
      if (unscanned[j].package != package) continue;
      scanned[j] = true;
      const double open = open_area::percentOf(t.sum(unscanned[j].screen), t.total);
      VEYRA_CHECK(screens->SetMeshlow(unscanned[j].screen, open), screens);
      (*entries)[unscanned[j].entry].openArea = QString::asprintf("%.2f %%", open);
    }
  }
}

}  // namespace

ColourBlockList CollectColourBlocks(IPattern* design, int colorway, bool openArea, const QString& blotchName) {
  ColourBlockList list;
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(info.Get());
  ComPtr<IColorwayHeader> header;
  VEYRA_CHECK(info->GetColorwayHeader(static_cast<unsigned short>(colorway), header.ReleaseAndGetAddressOf()),
              info.Get());
  VEYRA_REQUIRE_IN(header.Get());
  VEYRA_CHECK(header->GetName(&list.colorwayName), header.Get());
  ComPtr<IColorwayColor> colours;
  VEYRA_CHECK(queryInterface(header.Get(), colours.ReleaseAndGetAddressOf()), header.Get());
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(screens.Get());
  unsigned short packages = 0;
  VEYRA_CHECK(design->GetNrOfPackages(&packages), design);
  char blotch = 0;
  VEYRA_CHECK(header->GetBlotch(&blotch), header.Get());
  unsigned short count = 0;
  unsigned short* sequence = nullptr;
  VEYRA_CHECK(header->GetSequence(0, &count, &sequence, blotch), header.Get());
  const std::vector<unsigned short> order(sequence, sequence + (sequence ? count : 0));
  CoTaskMemFree(sequence);
  QStringList names;
  std::vector<UnscannedScreen> unscanned;
  for (const unsigned short s : order) {
    for (unsigned short m = 0; m < packages; ++m) {
      _ESelectStatus status = SelectStatus_Off;
      char found = 0;
      VEYRA_CHECK(colours->GetToggleStatusForScreen(s, m, &status, &found), colours.Get());
      if (!found || status != SelectStatus_On) continue;
      ColourEntry e;
      double meshlow = 0;
      const bool isBlotch = blotch && s == order.size() - 1;
      if (isBlotch) {
        e.screen = blotchName;
      } else {
        VEYRA_CHECK(screens->GetName(s, &e.screen), screens.Get());
        VEYRA_CHECK(screens->GetMeshlow(s, &meshlow), screens.Get());
      }
      if (openArea) e.openArea = QString::asprintf("%.2f %%", meshlow);
      if (openArea && meshlow == 0 && !isBlotch) unscanned.push_back({list.entries.size(), s, m});
      ComPtr<IBaseColor> colour;
      VEYRA_CHECK(colours->GetColor(s, colour.ReleaseAndGetAddressOf()), colours.Get());
      VEYRA_REQUIRE_IN(colour.Get());
      VEYRA_CHECK(colour->GetXYZ(&e.xyz[0], &e.xyz[1], &e.xyz[2]), colour.Get());
      _ColorKey key;
      VEYRA_CHECK(colour->GetColorKey(&key), colour.Get());
      e.book = key.bstrBook;
      e.name = key.bstrName;
      names << e.screen;
      list.entries.push_back(std::move(e));
      break;
    }
  }
  list.screenNames = names.join(QStringLiteral(", "));
  fillUnscannedOpenAreas(design, screens.Get(), unscanned, &list.entries);
  return list;
}

}  // namespace veyra::print
