/*
 * Carries a raster picture through the import, from its header to the release of its decoded
 * pixels. OnReadImportHeader opens the decoder and settles colour mode, size, resolution, drop and
 * transform; OnPreImportLines relies on these to prepare the design's screens and then starts
 * decoding into the spool. The lines are served from that spool until OnPostImportLines or
 * OnCleanUp drops it. The transform is opened in the constructor and may be null from then on, so
 * its users test it.
 */
#include "standard_reader.h"

#include <algorithm>
#include <cmath>

#include "error_numbers.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/text_manager.h"
#include "framework/missing_text.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/log_hook.h"
#include "selector.h"
#include "services/service_registry/service_registry.h"

namespace veyra::import {
namespace {

constexpr int kCmykProfileName = 498;

_EColorMode modeOf(PictureColour c) {
  switch (c) {
    case PictureColour::BiLevel: return ColorMode_BiLevel;
    case PictureColour::Grey: return ColorMode_GreyShade;
    case PictureColour::Palette: return ColorMode_IndexColor;
    case PictureColour::CMYK: return ColorMode_CMYKColor;
    case PictureColour::Lab: return ColorMode_LABColor;
    case PictureColour::Defined: return ColorMode_DefinedColor;
    case PictureColour::High: return ColorMode_HighColor;
    default: return ColorMode_TrueColor;
  }
}

}  // namespace

std::unique_ptr<CImportFilterBase> makeStandardReader(CImportFilter& owner, const QString& path,
                                                      const _structImportParameters& record) {
  return std::make_unique<CImportFilterStandard>(owner, path, record);
}

// Rotation is honoured for ".tif" only, which covers ".tiff" because suffix_ is already
// normalised. existingScreens_ comes from the owner, not the record, so the owner must have stored
// its flags before it makes the reader.
CImportFilterStandard::CImportFilterStandard(CImportFilter& owner, const QString& path,
                                             const _structImportParameters& record)
    : CImportFilterBase(owner, path),
      suffix_(selectionExtension(path)),
      preview_(record.boPreview != 0),
      rotate_(record.boRotate != 0 && suffix_ == QLatin1String(".tif")),
      invert_(record.boInvert != 0),
      combine_(record.boCombine != 0),
      existingScreens_(owner.existingScreens()) {
  openTransform();
}

CImportFilterStandard::~CImportFilterStandard() {
  if (rowsBehind_) rowsBehind_->stop();  // a decode behind the lines uses the transform
  if (transform_) transform_->ReleaseAllInterfaces();
}

bool CImportFilterStandard::SupportsCombine() {
  return suffix_ == QLatin1String(".tif") || suffix_ == QLatin1String(".pcx");
}

void CImportFilterStandard::OnReadImportHeader() {
  try {
    decoder_ = openPicture(path_);
    header_ = decoder_->header();
    colourMode_ = modeOf(header_.colour);
    double resX = header_.resX, resY = header_.resY;
    // Written as negated comparisons so that NaN also counts as missing. One bad axis replaces
    // both.
    if (!(resX > 0.0) || !(resY > 0.0)) {  // a picture without a length: the import resolution
      ComPtr<IGeneralSettings> settings;
      DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
      double res = 0.0;
      if (settings) VEYRA_CHECK(settings->GetImportRes(&res), settings.Get());
      resX = resY = res;
    }
    // A preview keeps the file's orientation even when rotation was asked for.
    const bool turned = rotate_ && !preview_;
    // Turning swaps the axes: a picture 3000 wide and 2000 high with resolutions 300 and 200
    // becomes a design 2000 wide and 3000 high with 200 and 300.
    resX_ = clampResolution(turned ? resY : resX);
    resY_ = clampResolution(turned ? resX : resY);
    const auto fileKind = static_cast<_EDropKind>(header_.dropKind);
    if (turned) {
      width_ = header_.height;
      height_ = header_.width;
      // After the turn a head drop of the file lies along the side, so its length is kept as a
      // side drop; any other kind gives 0.
      drop_ = fileKind == DropKind_Head ? header_.dropMM : 0.0;
      dropKind_ = DropKind_Side;
    } else {
      width_ = header_.width;
      height_ = header_.height;
      // Unturned, an import keeps only a side drop, while a preview keeps the file's length and
      // kind as they are.
      drop_ = preview_ || fileKind == DropKind_Side ? header_.dropMM : 0.0;
      dropKind_ = preview_ ? fileKind : DropKind_Side;
    }
    // Needs header_ and colourMode_ from above. It may drop the transform, for instance for grey
    // pictures, hence the test that follows.
    setUpTransform();
    if (transform_) VEYRA_CHECK(transform_->GetSrcProfileName(&sourceProfileName_), transform_.Get());
  } catch (CVeyraException& e) {
    // On failure the file is closed and the decoder dropped, so OnPreImportLines refuses to run on
    // a half-read header.
    file_.Close();
    decoder_.reset();
    // Detail already in the first slot is kept.
    if (e.additionalInfo()[0] == 0) e.setAdditionalInfo(0, 4098);
    throw;
  } catch (...) {
    file_.Close();
    decoder_.reset();
    throw;
  }
}

// Grey and CMYK pictures get 256-level screens because OnImportLine writes them as one byte per
// pixel, a density or an ink. Colour pictures get no halftone.
void CImportFilterStandard::OnCreationMode(_EHalftoneMode* halftone, _ECompressMode* compress, char* isVirtual) {
  *halftone = colourMode_ == ColorMode_BiLevel                                           ? HalftoneMode_2
              : colourMode_ == ColorMode_GreyShade || colourMode_ == ColorMode_CMYKColor ? HalftoneMode_256
                                                                                         : HalftoneMode_None;
  *compress = CompressMode_Default;
  *isVirtual = 0;
}

unsigned short CImportFilterStandard::GetNrOfFileScreens() { return densityMode() ? 2 : 0; }

// Screen 0 is white, Lab (100, 0, 0) converted to XYZ; every other number gives black, XYZ (0, 0,
// 0). addCmykScreens passes 1 to get that black.
void CImportFilterStandard::FillScreenColor(unsigned short screen, IBaseColor* colour, unsigned short) {
  float xyz[3] = {0, 0, 0};
  if (screen == 0) {
    const float white[3] = {100.0f, 0.0f, 0.0f};
    LabToXYZ(white, xyz);
  }
  VEYRA_CHECK(colour->SetXYZ(xyz[0], xyz[1], xyz[2]), colour);
}

void CImportFilterStandard::OnPreImportLines() {
  if (!decoder_) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The picture's header was not read."));
  VEYRA_CHECK(proxy().SetPatternOpacity(densityMode() ? 10 : 0, 0), &proxy());
  // Comes before addCmykScreens, which counts the design's screens to decide which inks need a new
  // one.
  SetUpScreens();
  if (colourMode_ == ColorMode_CMYKColor) {
    // Before the ink screens, whose colours come from the design's CMYK profile: the picture's
    // own (or the import's default), never the setting's default that may not be installed.
    recordCmykProfile();
    addCmykScreens();
  }
  // No mask is made when combining, nor for bi-level, palette, CMYK or Lab pictures, even if the
  // file has alpha.
  alphaWanted_ = !combine_ && header_.hasAlpha &&
                 (colourMode_ == ColorMode_TrueColor || colourMode_ == ColorMode_GreyShade ||
                  colourMode_ == ColorMode_DefinedColor || colourMode_ == ColorMode_HighColor);
  if (alphaWanted_) VEYRA_CHECK(proxy().AddAlphaMask(0, &alphaMaskNr_), &proxy());
  if (profileIgnored_) {
    ComPtr<ITextManager> texts;
    DllGetLexivar(texts.ReleaseAndGetAddressOf());
    if (texts) texts->SetWarningDialog(kProfileIgnoredWarning);
  }
  // Last, because it uses up the decoder: it is released once decoding finishes, or, for a large
  // rotated picture, goes on decoding on its own thread while lines are being taken.
  decodeIntoSpool();
}

void CImportFilterStandard::OnPostImportLines() {
  // A CMYK import has recorded its profile before the ink screens, so it is not written twice. For
  // other colour modes the call changes nothing, as setUpTransform sets cmykProfileRecorded_ for
  // CMYK alone.
  if (!cmykProfileInDesign_) recordCmykProfile();
  // Stops a decode still running behind the lines before the spool it writes to is destroyed.
  finishDecoding();
  spool_.reset();
}

void CImportFilterStandard::recordCmykProfile() {
  if (cmykProfileRecorded_) {
    IPattern* design = nullptr;  // the proxy's, lent without a reference
    VEYRA_CHECK(proxy().GetData(&design), &proxy());
    VEYRA_REQUIRE_IN(design);
    ComPtr<IZizEmbeddedProfile> profile;
    VEYRA_CHECK(design->GetProfile(profile.ReleaseAndGetAddressOf()), design);
    VEYRA_REQUIRE_IN(profile.Get());
    // Empty means the picture brought no usable CMYK profile: the default is then set by its path,
    // whereas an embedded one is passed as bytes with a display name.
    if (cmykProfile_.isEmpty()) {
      VEYRA_CHECK(profile->SetCMYKProfile(defaultCmykProfile()), profile.Get());
    } else {
      ComPtr<ITextManager> texts;
      DllGetLexivar(texts.ReleaseAndGetAddressOf());
      QString name = singleTextOrEmpty(texts.Get(), kCmykProfileName);
      if (name.isEmpty()) name = QStringLiteral("Embedded CMYK profile");
      VEYRA_CHECK(profile->SetCMYKProfileBufferAndFileName(name, reinterpret_cast<unsigned char*>(cmykProfile_.data()),
                                                           unsigned(cmykProfile_.size())),
                  profile.Get());
    }
    cmykProfileInDesign_ = true;
  }
}

void CImportFilterStandard::OnCleanUp() {
  // Same order as after the lines: the decoding thread ends first, then the spool goes.
  finishDecoding();
  spool_.reset();
}

}  // namespace veyra::import
