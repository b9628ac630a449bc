/*
 * Switches pictures and screens of a design on or off and tells whether anything in a package is
 * shown. Picture statuses go through the colour info, screen statuses through the colours of a
 * colorway, normally the current one; SetToggleForModel is the exception and visits every
 * colorway. The public functions mostly check their input and pass it to a few shared helpers. The
 * combined picture-and-screens functions send their events around the whole batch instead of
 * updating the views at each step.
 */
#include "funclib/design_utils/visibility_helpers.h"

#include <vector>

#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/model_queries_access_p.h"
#include "funclib/design_utils/selection_events_p.h"

using namespace veyra::design_utils::detail;

namespace {

// Doesn't check the pointer itself; the callers do so before they get here.
unsigned short nrOfPackagesOf(IPattern* pattern) {
  unsigned short n = 0;
  VEYRA_CHECK(pattern->GetNrOfPackages(&n), pattern);
  return n;
}

unsigned short currentPackageOf(IPattern* pattern) {
  VEYRA_REQUIRE_IN(pattern);
  unsigned short package = 0;
  VEYRA_CHECK(pattern->GetCurrentPackage(&package), pattern);
  return package;
}

// Works on packages from first up to, but not including, end, in the current colorway only. With
// first 0, end 2 and n 4 it sets screens 1, 2 and 3 of packages 0 and 1.
void toggleScreensOf(IPattern* pattern, unsigned short first, unsigned short end, _ESelectStatus status, bool update) {
  const ComPtr<IColorwayHeader> colorway = currentColorwayOf(pattern);
  const ComPtr<IColorwayColor> colours = coloursOf(colorway.Get());
  const unsigned short n = screensWithoutBlotch(colorway.Get());
  for (unsigned short p = first; p < end; ++p)
    for (unsigned short s = 1; s < n; ++s) {
      // The call needs this output, but it isn't evaluated: only a failed result ends the loop,
      // and the statuses set up to then remain.
      char found = 0;
      VEYRA_CHECK(colours->SetToggleStatusForScreen(s, p, status, update ? 1 : 0, &found), colours.Get());
    }
}

void togglePicture(IColorInfo* info, unsigned short package, _ESelectStatus status, bool update) {
  char found = 0;
  VEYRA_CHECK(info->SetToggleStatusForPicture(package, status, update ? 1 : 0, &found), info);
}

// The picture and screens of one package without view updates, then one announcement.
template <class StatusOf>
void togglePictureAndScreens(IPattern* pattern, const unsigned short* package, _ESelectStatus picture,
                             unsigned short count, const StatusOf& screenStatus, bool inform) {
  VEYRA_REQUIRE_IN(pattern);
  // Sent before the first status changes, so listeners can still see the old state.
  if (inform) informDesign(pattern, ObserverEvent_BeforeDocChanged);
  // A null pointer stands for the current package, which is looked up once and then used for the
  // picture, the screens and the payload.
  const unsigned short p = package ? *package : currentPackageOf(pattern);
  togglePicture(colorInfoOf(pattern).Get(), p, picture, false);
  const ComPtr<IColorwayColor> colours = currentColoursOf(pattern);
  for (unsigned short i = 0; i < count; ++i) {
    // The callback turns the loop index into a screen number and its status, which lets the list
    // form and the status-array form share this loop.
    const auto [screen, status] = screenStatus(i);
    char found = 0;
    VEYRA_CHECK(colours->SetToggleStatusForScreen(screen, p, status, 0, &found), colours.Get());
  }
  if (!inform) return;
  // Listeners get the package and the number of screens handled, not the screen numbers; package 0
  // with one screen gives {0, 1}.
  const unsigned short payload[2] = {p, count};
  informDesign(pattern, ObserverEvent_MultipleToggleModel, payload, sizeof payload);
  VEYRA_CHECK(pattern->UpdateStructForOverlayCalc(1), pattern);
}

void toggleListed(IPattern* pattern, const unsigned short* package, _ESelectStatus picture, _ESelectStatus status,
                  unsigned short count, const unsigned short* screens, bool inform) {
  // The list may be null when count is 0, in which case only the picture is toggled. The check
  // comes before any event or change.
  if (count > 0) VEYRA_REQUIRE_IN(screens);
  togglePictureAndScreens(
      pattern, package, picture, count,
      [&](unsigned short i) {
        return std::pair{screens[i], status};
      },
      inform);
}

bool isFoundOn(_ESelectStatus status, char found) { return found && status == SelectStatus_On; }

}  // namespace

void ToggleAllScreensOfAllPackages(IPattern* pattern, _ESelectStatus status, bool update) {
  // Has to precede nrOfPackagesOf, which is evaluated for the argument below and uses the pointer
  // unchecked.
  VEYRA_REQUIRE_IN(pattern);
  toggleScreensOf(pattern, 0, nrOfPackagesOf(pattern), status, update);
}

void ToggleAllScreensOfPackage(IPattern* pattern, unsigned short package, _ESelectStatus status, bool update) {
  VEYRA_REQUIRE_IN(pattern);
  // The end is exclusive, so package + 1 limits the loop to this one package.
  toggleScreensOf(pattern, package, static_cast<unsigned short>(package + 1), status, update);
}

void TogglePictureOfAllPackages(IPattern* pattern, _ESelectStatus status, bool update) {
  VEYRA_REQUIRE_IN(pattern);
  const ComPtr<IColorInfo> info = colorInfoOf(pattern);
  for (unsigned short p = 0, n = nrOfPackagesOf(pattern); p < n; ++p) togglePicture(info.Get(), p, status, update);
}

void TogglePictureOfPackage(IPattern* pattern, unsigned short package, _ESelectStatus status, bool update) {
  togglePicture(colorInfoOf(pattern).Get(), package, status, update);
}

void TogglePictureAndScreensOfCurrentPackageOneStatus(IPattern* pattern, _ESelectStatus picture, _ESelectStatus status,
                                                      unsigned short count, const unsigned short* screens,
                                                      bool inform) {
  toggleListed(pattern, nullptr, picture, status, count, screens, inform);
}

void TogglePictureAndScreensOfPackage(IPattern* pattern, unsigned short package, _ESelectStatus picture,
                                      _ESelectStatus status, unsigned short count, const unsigned short* screens,
                                      bool inform) {
  // The address of the parameter is enough, as the helper reads it only during this call.
  toggleListed(pattern, &package, picture, status, count, screens, inform);
}

void TogglePictureAndScreensOfCurrentPackage(IPattern* pattern, _ESelectStatus picture, unsigned short count,
                                             const _ESelectStatus* statuses, bool inform) {
  if (count > 0) VEYRA_REQUIRE_IN(statuses);
  togglePictureAndScreens(
      pattern, nullptr, picture, count,
      [&](unsigned short i) {
        // The index itself is the screen number, so the array has to start with the status for
        // screen 0 and hold count entries.
        return std::pair{i, statuses[i]};
      },
      inform);
}

bool SetToggleForModel(IPattern* pattern, unsigned short package, unsigned short model, _ESelectStatus status) {
  const ComPtr<IColorInfo> info = colorInfoOf(pattern);
  // The picture is tested first because it has a single status per package, set through the colour
  // info and not per colorway. A negative position can't equal an unsigned model number.
  if (picturePosition(pattern, package) == static_cast<int>(model)) {
    togglePicture(info.Get(), package, status, true);
    return true;
  }
  const ComPtr<IScreenInfoHeader> header = screenHeaderOf(pattern);
  short screen = 0;
  VEYRA_CHECK(header->GetScreenNrFromPosition(model, package, &screen), header.Get());
  // Nothing has been toggled at this point, so false means that the design is unchanged. Screen
  // number 0 is refused as well.
  if (screen < 1) return false;
  unsigned short colorways = 0;
  VEYRA_CHECK(info->GetNumberOfColorways(&colorways), info.Get());
  // Screen statuses are held per colorway, so setting only the current one would let the model
  // reappear after a colorway change.
  for (unsigned short c = 0; c < colorways; ++c) {
    ComPtr<IColorwayHeader> colorway;
    VEYRA_CHECK(info->GetColorwayHeader(c, colorway.ReleaseAndGetAddressOf()), info.Get());
    VEYRA_REQUIRE_IN(colorway.Get());
    const ComPtr<IColorwayColor> colours = coloursOf(colorway.Get());
    char found = 0;
    VEYRA_CHECK(colours->SetToggleStatusForScreen(static_cast<unsigned short>(screen), package, status, 1, &found),
                colours.Get());
  }
  return true;
}

bool IsAnythingVisible(IPattern* pattern, unsigned short package) {
  const ComPtr<IColorInfo> info = colorInfoOf(pattern);
  _ESelectStatus status = SelectStatus_Off;
  char found = 0;
  VEYRA_CHECK(info->GetToggleStatusForPicture(package, &status, &found), info.Get());
  // A shown picture settles the answer without asking for the screens.
  if (isFoundOn(status, found)) return true;
  const ComPtr<IColorwayColor> colours = currentColoursOf(pattern);
  for (unsigned short s = 1, n = screensOfColorInfo(info.Get()); s < n; ++s) {
    // Reset on each pass, because status is reused and could otherwise be judged with the previous
    // screen's found value.
    found = 0;
    VEYRA_CHECK(colours->GetToggleStatusForScreen(s, package, &status, &found), colours.Get());
    if (isFoundOn(status, found)) return true;
  }
  return false;
}
