// The colour dialog and the current design: the design handed to the new-colour field's
// pipette, the process-colour button's state and the separation of the new colour.
#include "color_dialog.h"

#include <QPushButton>

#include "color_dlg_pages.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/single_color.h"
#include "platform/memory.h"
#include "ui/controls/single_colour/single_color_ctrl.h"

namespace veyra::picker {

namespace {

// Lets the colour dialog follow the current design. SetPattern and RefreshPattern read the
// design's colour information mode and its screens, and from these decide whether the separate
// button can be pressed. SetPattern also hands the design to the new-colour field and its
// process-colour profile to the numeric page. The finding about the screens is kept in
// cmykAvailable_, so SetColorInfoMode can apply a new mode without a design at hand. onSeparate
// sends the field's colour to the design that the field holds.
constexpr unsigned short kNoScreen = 0xFFFF;
constexpr unsigned short kToTheDesign = 0xFFFF;

int colourInfoMode(IPattern* pattern) {
  _EColorInfoMode mode{};
  VEYRA_CHECK(pattern->GetColorInfoMode(&mode), pattern);
  return int(mode);
}

unsigned short screensInFirstPackage(IPattern* pattern) {
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(pattern->GetColorInfo(info.ReleaseAndGetAddressOf()), pattern);
  unsigned short count = 0;
  VEYRA_CHECK(info->GetNumberOfScreens(0, &count), info.Get());
  return count;
}

}  // namespace

// Whether the design names a screen for each of the four process colours (in the current
// package too when asked).
bool CVeyraColorDialog::processColoursOf(IPattern* pattern, bool inCurrentPackage) {
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(pattern->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), pattern);
  // An entry that the call below leaves alone stays at kNoScreen and counts as missing, so the
  // screens 1, 2, 3 and 0xFFFF give false.
  unsigned short screens[4] = {kNoScreen, kNoScreen, kNoScreen, kNoScreen};
  _ECMYKProperty properties[4]{};
  unsigned int count = 0;
  VEYRA_CHECK(header->GetAllCMYKProperties(screens, properties, &count), header.Get());
  for (unsigned short s : screens)
    if (s == kNoScreen) return false;
  if (!inCurrentPackage) return true;
  unsigned short package = 0;
  VEYRA_CHECK(pattern->GetCurrentPackage(&package), pattern);
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(pattern->GetScreenInfo(info.ReleaseAndGetAddressOf()), pattern);
  for (unsigned short s : screens) {
    short position = -1;
    VEYRA_CHECK(info->GetImageModelPosition(s, package, &position), info.Get());
    // A position below zero means that the screen has no place in this package, and one such
    // screen is enough.
    if (position < 0) return false;
  }
  return true;
}

void CVeyraColorDialog::enableSeparate(int mode) {
  separate_->setEnabled((mode & ColorInfoMode_Edit) && cmykAvailable_);
}

void CVeyraColorDialog::SetPattern(IPattern* pattern) {
  // Passed on even when null, so that the field is told that there is no design any more.
  VEYRA_CHECK(customOf(newField_)->SetPattern(pattern), customOf(newField_));
  cmykAvailable_ = false;
  if (!pattern) {
    separate_->setEnabled(false);
    page2_->SetDesignProfile(false, QString(), nullptr, 0);
    return;
  }
  const int mode = colourInfoMode(pattern);
  // With 4 screens the button stays off; from 5 on the process colours are looked up. The current
  // package plays no part here, but it does in RefreshPattern.
  if (screensInFirstPackage(pattern) >= 5) cmykAvailable_ = processColoursOf(pattern, false);
  enableSeparate(mode);
  ComPtr<IZizEmbeddedProfile> profile;
  VEYRA_CHECK(pattern->GetProfile(profile.ReleaseAndGetAddressOf()), pattern);
  QString name;
  VEYRA_CHECK(profile->GetCMYKProfileFileName(&name), profile.Get());
  unsigned char* data = nullptr;
  unsigned int size = 0;
  VEYRA_CHECK(profile->GetCMYKProfileBuffer(&data, &size), profile.Get());
  // An empty file name counts as no profile. The page does not keep the buffer, so it can be freed
  // right after the call; CoTaskMemFree accepts null.
  page2_->SetDesignProfile(!name.isEmpty(), name, data, size);
  CoTaskMemFree(data);
}

void CVeyraColorDialog::RefreshPattern(IPattern* pattern) {
  if (!pattern) {
    separate_->setEnabled(false);
    return;
  }
  const int mode = colourInfoMode(pattern);
  cmykAvailable_ = screensInFirstPackage(pattern) > 4 && processColoursOf(pattern, true);
  enableSeparate(mode);
}

void CVeyraColorDialog::SetColorInfoMode(int mode) { enableSeparate(mode); }

void CVeyraColorDialog::onSeparate() {
  ComPtr<IPattern> pattern;
  VEYRA_CHECK(customOf(newField_)->GetPattern(pattern.ReleaseAndGetAddressOf()), customOf(newField_));
  if (!pattern) return;
  double x = 0, y = 0, z = 0;
  VEYRA_CHECK(customOf(newField_)->GetColorXYZ(&x, &y, &z), customOf(newField_));
  VEYRA_CHECK(pattern->SendCMYKEyeDropperStruct(kToTheDesign, float(x), float(y), float(z)), pattern.Get());
}

}  // namespace veyra::picker
