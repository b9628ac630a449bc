/*
 * Sets and reads the selected status of a design's picture, screens and masks. The picture is set
 * through the colour info, the screens and masks through the design itself. A setter first applies
 * its statuses and sends its closing event afterwards, so observers are told about a finished
 * state. The two whole-package tests read the picture first, then the screens from 1 up, and stop
 * at the first one that settles the answer.
 */
#include "funclib/design_utils/selection_helpers.h"

#include <algorithm>
#include <vector>

#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/pattern.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/model_queries.h"
#include "funclib/design_utils/model_queries_access_p.h"
#include "funclib/design_utils/selection_events_p.h"

using namespace veyra::design_utils::detail;

namespace {

// Holds the views back while a plug-in mode changes many states; they resume on every way
// out, and a failed resume on the normal way is reported.
class ViewUpdatesHeld {
 public:
  // Outside plug-in mode held_ stays false, and resume() and the destructor then do nothing. A
  // failed call throws out of the constructor, so no destructor runs and no resume is sent.
  ViewUpdatesHeld(IPattern* pattern, IColorInfo* info) : pattern_(pattern) {
    unsigned int mode = 0;
    VEYRA_CHECK(info->GetColorInfoMode(&mode), info);
    if (!(mode & ColorInfoMode_Plugin)) return;
    VEYRA_CHECK(pattern_->EnableUpdateView(0), pattern_);
    held_ = true;
  }
  // Covers the way out by exception. The result is dropped because a throw from a destructor would
  // end the program.
  ~ViewUpdatesHeld() {
    if (held_) pattern_->EnableUpdateView(1);
  }
  ViewUpdatesHeld(const ViewUpdatesHeld&) = delete;
  ViewUpdatesHeld& operator=(const ViewUpdatesHeld&) = delete;

  void resume() {
    if (!held_) return;
    // Cleared before the call, so the destructor does not resume a second time when the check
    // throws.
    held_ = false;
    VEYRA_CHECK(pattern_->EnableUpdateView(1), pattern_);
  }

 private:
  // Not owned: the design has to outlive this object.
  IPattern* pattern_;
  bool held_ = false;
};

void selectPicture(IColorInfo* info, unsigned short package, _ESelectStatus status, bool update) {
  char found = 0;
  VEYRA_CHECK(info->SetSelectedStatusForPicture(package, status, update ? 1 : 0, &found), info);
}

void selectScreen(IPattern* pattern, unsigned short package, unsigned short screen, _ESelectStatus status) {
  VEYRA_CHECK(pattern->SelectScreen(package, screen, status, 0), pattern);
}

void informMultipleSelect(IPattern* pattern, unsigned short package, _ESelectStatus picture,
                          const std::vector<_ESelectStatus>& screens) {
  const std::vector<std::uint8_t> data = multipleSelectPayload(package, picture, screens);
  informDesign(pattern, ObserverEvent_MultipleSelectModel, data.data(), static_cast<int>(data.size()));
}

void selectAllMasks(IPattern* pattern) {
  ComPtr<IMaskInfoHeader> header;
  VEYRA_CHECK(pattern->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(header.Get());
  unsigned short ordinary = 0, alpha = 0;
  VEYRA_CHECK(header->GetNrOfMasks(&ordinary, &alpha), header.Get());
  // Ordinary and alpha masks share one run of numbers: 2 ordinary and 1 alpha mask give 0, 1 and
  // 2.
  for (unsigned int m = 0, n = ordinary + alpha; m < n; ++m)
    VEYRA_CHECK(pattern->SelectMask(static_cast<unsigned short>(m), SelectStatus_On, 0), pattern);
}

// Package 0: screens 1 to n - 1; the others: the screens the package holds.
std::vector<unsigned short> screensOfPackage(IPattern* pattern, unsigned short package) {
  const ComPtr<IScreenInfoHeader> header = screenHeaderOf(pattern);
  std::vector<unsigned short> screens;
  if (package == 0) {
    unsigned short n = 0;
    VEYRA_CHECK(header->GetNrOfScreens(0, &n), header.Get());
    for (unsigned short s = 1; s < n; ++s) screens.push_back(s);
    return screens;
  }
  unsigned short count = 0;
  unsigned short* raw = nullptr;
  VEYRA_CHECK(header->GetScreensFromSecondaryPackage(package, &count, &raw), header.Get());
  // Takes over the array before the vector is filled, so it is freed even if assign throws. A null
  // array gives an empty list.
  const TaskArray<unsigned short> owned(raw);
  if (raw) screens.assign(raw, raw + count);
  return screens;
}

// A status counts only when the call also reported it as found. Both tests are false for a missing
// entry, which therefore neither makes a package selected nor stops it from being fully selected.
bool isOn(_ESelectStatus status, char found) { return found && status == SelectStatus_On; }
bool isFoundOtherThanOn(_ESelectStatus status, char found) { return found && status != SelectStatus_On; }

}  // namespace

void SelectAllPictureScreensMasks(IPattern* pattern, bool inform) {
  VEYRA_REQUIRE_IN(pattern);
  const ComPtr<IColorInfo> info = colorInfoOf(pattern);
  unsigned short packages = 0;
  VEYRA_CHECK(pattern->GetNrOfPackages(&packages), pattern);
  const unsigned short n = screensOfColorInfo(info.Get());
  ViewUpdatesHeld views(pattern, info.Get());
  for (unsigned short p = 0; p < packages; ++p) {
    selectPicture(info.Get(), p, SelectStatus_On, inform);
    // Starts at screen 0, unlike the other loops over screens here.
    for (unsigned short s = 0; s < n; ++s) selectScreen(pattern, p, s, SelectStatus_On);
    // SelectMask takes no package, so the masks are selected once, along with package 0.
    if (p == 0) selectAllMasks(pattern);
  }
  // A second loop, so that the first event leaves only after the statuses of all packages are set.
  if (inform)
    for (unsigned short p = 0; p < packages; ++p) {
      // A screen without a model position in this package stays Ignore in its payload. With n = 4
      // and positions for 1 and 3 only, the list is Ignore, On, Ignore, On.
      std::vector<_ESelectStatus> screens(n, SelectStatus_Ignore);
      for (unsigned short s = 0; s < n; ++s)
        if (screenModelPosition(pattern, p, s) != -1) screens[s] = SelectStatus_On;
      informMultipleSelect(pattern, p, SelectStatus_On, screens);
    }
  views.resume();
}

void SelectPictureAndScreensOfPackage(IPattern* pattern, unsigned short package, _ESelectStatus picture,
                                      unsigned short count, const _ESelectStatus* statuses, bool inform) {
  VEYRA_REQUIRE_IN(pattern);
  if (count > 0) VEYRA_REQUIRE_IN(statuses);
  const ComPtr<IColorInfo> info = colorInfoOf(pattern);
  ViewUpdatesHeld views(pattern, info.Get());
  // Ignore means leave as it is: neither the picture nor a screen with that status is touched.
  if (picture != SelectStatus_Ignore) selectPicture(info.Get(), package, picture, false);
  for (unsigned short s = 1; s < count; ++s)
    if (statuses[s] != SelectStatus_Ignore) selectScreen(pattern, package, s, statuses[s]);
  // The payload carries the caller's whole list, including entry 0 and the Ignore entries that
  // were skipped above.
  if (inform) informMultipleSelect(pattern, package, picture, std::vector<_ESelectStatus>(statuses, statuses + count));
  views.resume();
}

void SelectModels(IPattern* pattern, unsigned short package, unsigned short count, const unsigned short* models,
                  const unsigned int* colours) {
  if (count > 0) {
    VEYRA_REQUIRE_IN(models);
    VEYRA_REQUIRE_IN(colours);
  }
  const ComPtr<IColorInfo> info = colorInfoOf(pattern);
  const ComPtr<IScreenInfoHeader> header = screenHeaderOf(pattern);
  const short picture = picturePosition(pattern, package);
  // The picture starts as off and is switched on again only if its position turns up in the list.
  selectPicture(info.Get(), package, SelectStatus_Off, false);
  bool pictureListed = false;
  std::vector<unsigned short> selected;
  for (unsigned short k = 0; k < count; ++k) {
    const ComPtr<IImageModel> model = modelAt(pattern, package, models[k]);
    // The colour is set before the kinds are told apart, so the picture's model gets one as well.
    // A position without a model is passed over here.
    if (model) VEYRA_CHECK(model->SetModelColor(colours[k]), model.Get());
    if (picture == static_cast<int>(models[k])) {
      selectPicture(info.Get(), package, SelectStatus_On, false);
      pictureListed = true;
      continue;
    }
    short screen = 0;
    VEYRA_CHECK(header->GetScreenNrFromPosition(models[k], package, &screen), header.Get());
    // Only screen numbers from 1 up are selected; any other position has at most received its
    // colour.
    if (screen < 1) continue;
    selectScreen(pattern, package, static_cast<unsigned short>(screen), SelectStatus_On);
    selected.push_back(static_cast<unsigned short>(screen));
  }
  // With the picture listed, the other screens keep their status. Otherwise those not listed go
  // off: in package 0 with 5 screens, selecting 2 and 4 switches off 1 and 3.
  if (!pictureListed)
    for (unsigned short s : screensOfPackage(pattern, package))
      if (std::find(selected.begin(), selected.end(), s) == selected.end())
        selectScreen(pattern, package, s, SelectStatus_Off);
  informModelSelectionAndColorChanged(pattern, package);
}

void SelectAllModels(IPattern* pattern, unsigned short package, _ESelectStatus status) {
  selectPicture(colorInfoOf(pattern).Get(), package, status, false);
  const std::vector<unsigned short> sequence = sequenceOf(currentColorwayOf(pattern).Get(), package);
  // Entry 0 of the sequence is passed over, and 0xFFFF marks an entry without a screen to select.
  for (std::size_t i = 1; i < sequence.size(); ++i)
    if (sequence[i] != 0xFFFF) selectScreen(pattern, package, sequence[i], status);
  informModelSelectionAndColorChanged(pattern, package);
}

// Looks only at the current package. A negative position means that package has no picture, which
// counts as not selected.
bool IsPictureSelected(IPattern* pattern) {
  VEYRA_REQUIRE_IN(pattern);
  unsigned short package = 0;
  VEYRA_CHECK(pattern->GetCurrentPackage(&package), pattern);
  const short picture = picturePosition(pattern, package);
  if (picture < 0) return false;
  _ESelectStatus status = SelectStatus_Off;
  VEYRA_CHECK(pattern->IsModelSelected(package, static_cast<unsigned short>(picture), &status), pattern);
  return status == SelectStatus_On;
}

bool IsAnythingSelected(IPattern* pattern, unsigned short package, bool ignoreVirtual) {
  const ComPtr<IColorInfo> info = colorInfoOf(pattern);
  _ESelectStatus status = SelectStatus_Off;
  char found = 0;
  VEYRA_CHECK(info->GetSelectedStatusForPicture(package, &status, &found), info.Get());
  // A selected but virtual picture does not end the search when virtual models are ignored; a real
  // screen can still make the answer true.
  if (isOn(status, found) && !(ignoreVirtual && IsPictureVirtual(pattern, package))) return true;
  const ComPtr<IColorwayColor> colours = currentColoursOf(pattern);
  for (unsigned short s = 1, n = screensOfColorInfo(info.Get()); s < n; ++s) {
    // Reset for each screen, so the previous screen's answer cannot carry over.
    found = 0;
    VEYRA_CHECK(colours->GetSelectedStatusForScreen(s, package, &status, &found), colours.Get());
    if (isOn(status, found) && !(ignoreVirtual && IsScreenVirtual(pattern, package, s))) return true;
  }
  return false;
}

// Looks for a counterexample: one entry that is found and not on gives false. A package in which
// nothing is found therefore counts as fully selected.
bool AreAllModelsSelected(IPattern* pattern, unsigned short package) {
  const ComPtr<IColorInfo> info = colorInfoOf(pattern);
  _ESelectStatus status = SelectStatus_Off;
  char found = 0;
  VEYRA_CHECK(info->GetSelectedStatusForPicture(package, &status, &found), info.Get());
  if (isFoundOtherThanOn(status, found)) return false;
  const ComPtr<IColorwayColor> colours = currentColoursOf(pattern);
  for (unsigned short s = 1, n = screensOfColorInfo(info.Get()); s < n; ++s) {
    found = 0;
    VEYRA_CHECK(colours->GetSelectedStatusForScreen(s, package, &status, &found), colours.Get());
    if (isFoundOtherThanOn(status, found)) return false;
  }
  return true;
}
