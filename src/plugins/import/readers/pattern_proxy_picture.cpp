// The picture of package 0 and the saved lines of screens.
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/screen_info.h"
#include "pattern_proxy_p.h"

namespace veyra::import {
namespace {

// The bits of -1 in an unsigned short; GetPixmapType compares the screen number with it.
constexpr unsigned short kPicture = 0xFFFF;

}  // namespace

// A design without a picture is a success, so the call may be repeated. After a removal, writing
// and discarding lines are refused until ReadPictureLines has fetched a model again.
HRESULT CPatternProxy::RemovePicture() {
  VEYRA_COM_TRY
  const ComPtr<IImageModelContainer> c = container0();
  unsigned short pictures = 0;
  VEYRA_CHECK(c->GetNrOfPictures(&pictures, 0), c.Get());
  if (pictures != 0) {
    pictureModel_ = nullptr;  // its lines go with it
    VEYRA_CHECK(c->RemovePicture(), c.Get());
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Fetches the model once and holds it, so that reading, writing and discarding lines reach the
// same object. Unlike pdfPictureModel, it adds no picture; a design without one throws.
IImageModel& CPatternProxy::pictureModel() {
  if (!pictureModel_) {
    const ComPtr<IImageModelContainer> c = container0();
    short position = -1;
    VEYRA_CHECK(c->GetPicturePosition(&position), c.Get());
    if (position < 0) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The design has no picture."));
    VEYRA_CHECK(c->GetImageModel(pictureModel_.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position)),
                c.Get());
  }
  return *pictureModel_.Get();
}

// Has to come before WritePictureLines and DiscardPictureLines, since it is the call that fetches
// the model they need.
HRESULT CPatternProxy::ReadPictureLines(int u_inStart, int u_inWidth, ILineData** u_ppLines) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppLines);
  IImageModel& m = pictureModel();
  VEYRA_CHECK(m.ReadLines(u_inStart, u_inWidth, u_ppLines), &m);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Uses the held model and not pictureModel(), which would fetch one when none is held, although no
// lines had been read from it. Start and width go on to the model as given.
HRESULT CPatternProxy::WritePictureLines(int u_inStart, int u_inWidth) {
  VEYRA_COM_TRY
  if (!pictureModel_) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("No lines were read before."));
  VEYRA_CHECK(pictureModel_->WriteLines(u_inStart, u_inWidth), pictureModel_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Needs an earlier read as well. The model stays held afterwards, so more lines can be read
// without looking it up again.
HRESULT CPatternProxy::DiscardPictureLines(int u_inStart, int u_inWidth) {
  VEYRA_COM_TRY
  if (!pictureModel_) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("No lines were read before."));
  VEYRA_CHECK(pictureModel_->DiscardLines(u_inStart, u_inWidth), pictureModel_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// -1 is the picture here, not the last screen; no model (the background, no picture) answers
// nothing and succeeds.
HRESULT CPatternProxy::GetPixmapType(unsigned short u_usScreen, _EPixmapType* u_peType) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_peType);
  const ComPtr<IImageModelContainer> c = container0();
  short model = -1;
  // Has to be tested before anyScreen sees the number, as -1 stands for a screen there.
  if (u_usScreen == kPicture) {
    VEYRA_CHECK(c->GetPicturePosition(&model), c.Get());
  } else {
    const unsigned short s = anyScreen(u_usScreen);
    const ComPtr<IScreenInfo> si = screenInfo();
    VEYRA_CHECK(si->GetImageModelPosition(s, 0, &model), si.Get());
  }
  // Also keeps a negative position from the cast below, where -1 would become 65535.
  if (model < 0) return S_OK;
  ComPtr<IImageModel> m;
  VEYRA_CHECK(c->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(model)), c.Get());
  VEYRA_CHECK(m->GetPixmapType(u_peType), m.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The model checks the line numbers; the buffer must hold the length GetLineLengths gave.
HRESULT CPatternProxy::ReadLineBuffer(unsigned int u_uiLine, void* u_pvBuffer, unsigned int* u_puiLength,
                                      char u_boForceUncompress, unsigned short u_usScreen) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiLength);
  IImageModel& m = screenModel(u_usScreen);
  VEYRA_CHECK(m.ReadLineBuffer(u_uiLine, u_pvBuffer, u_puiLength, u_boForceUncompress), &m);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Called before ReadLineBuffer to size its buffer. Both take the same screen and the same
// u_boForceUncompress, so that the lengths fit the form in which the lines are then read.
HRESULT CPatternProxy::GetLineLengths(unsigned int u_uiStart, unsigned int u_uiCount, unsigned int* u_puiLengths,
                                      char u_boForceUncompress, unsigned short u_usScreen) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiLengths);
  IImageModel& m = screenModel(u_usScreen);
  VEYRA_CHECK(m.GetLineLengths(u_uiStart, u_uiCount, u_puiLengths, u_boForceUncompress), &m);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::import
