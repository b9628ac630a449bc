// Geometry, texts and models of the proxy's design.
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/raw_data.h"
#include "pattern_proxy_p.h"

namespace veyra::import {

// Asks the design anew on each call and keeps no copy, so the result follows whatever design is
// held at that moment. A failed request leaves through the check as an exception, so callers must
// sit inside a VEYRA_COM_TRY block.
ComPtr<IRawData> CPatternProxy::rawData() const {
  ComPtr<IRawData> rd;
  VEYRA_CHECK(design().GetRawData(rd.ReleaseAndGetAddressOf()), design_.Get());
  return rd;
}

// Works like rawData(): the returned pointer owns a reference, which ends with the caller's local
// or temporary.
ComPtr<IComments> CPatternProxy::comments() const {
  ComPtr<IComments> c;
  VEYRA_CHECK(design().GetComments(c.ReleaseAndGetAddressOf()), design_.Get());
  return c;
}

// Width, height, drop, drop kind and both resolutions go to the raw data in one call, so no
// half-changed geometry is set from here.
HRESULT CPatternProxy::SetAllPixel(unsigned int u_uiWidth, unsigned int u_uiHeight, double u_dbDrop,
                                   _EDropKind u_eDropKind, double u_dbResX, double u_dbResY) {
  VEYRA_COM_TRY
  const ComPtr<IRawData> rd = rawData();
  VEYRA_CHECK(rd->SetAllPixel(u_uiWidth, u_uiHeight, u_dbDrop, u_eDropKind, u_dbResX, u_dbResY), rd.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The counterpart reads the six values one by one from the same raw data object.
HRESULT CPatternProxy::GetAllPixel(unsigned int* u_puiWidth, unsigned int* u_puiHeight, double* u_pdbDrop,
                                   _EDropKind* u_peDropKind, double* u_pdbResX, double* u_pdbResY) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiWidth);
  VEYRA_REQUIRE_OUT(u_puiHeight);
  VEYRA_REQUIRE_OUT(u_pdbDrop);
  VEYRA_REQUIRE_OUT(u_peDropKind);
  VEYRA_REQUIRE_OUT(u_pdbResX);
  VEYRA_REQUIRE_OUT(u_pdbResY);
  const ComPtr<IRawData> rd = rawData();
  // From here a failure can leave a partial result: if GetDropmm fails, width and height are
  // already written. Callers should use the values only on success.
  VEYRA_CHECK(rd->GetWidthPixel(u_puiWidth), rd.Get());
  VEYRA_CHECK(rd->GetHeightPixel(u_puiHeight), rd.Get());
  VEYRA_CHECK(rd->GetDropmm(u_pdbDrop), rd.Get());
  VEYRA_CHECK(rd->GetDropKind(u_peDropKind), rd.Get());
  VEYRA_CHECK(rd->GetResX(u_pdbResX), rd.Get());
  VEYRA_CHECK(rd->GetResY(u_pdbResY), rd.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Fixes the drop kind to DropKind_Side; for another kind call SetAllPixel. It needs no try block
// because SetAllPixel already turns exceptions into an HRESULT.
HRESULT CPatternProxy::SetPixel(unsigned int u_uiWidth, unsigned int u_uiHeight, double u_dbDrop, double u_dbResX,
                                double u_dbResY) {
  return SetAllPixel(u_uiWidth, u_uiHeight, u_dbDrop, DropKind_Side, u_dbResX, u_dbResY);
}

// The identification belongs to the raw data, not to the proxy, so nothing is cached here.
HRESULT CPatternProxy::GetProjectID(GUID* u_pID) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pID);
  const ComPtr<IRawData> rd = rawData();
  VEYRA_CHECK(rd->GetProjectIdentification(u_pID), rd.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPatternProxy::SetProjectID(GUID u_ID) {
  VEYRA_COM_TRY
  const ComPtr<IRawData> rd = rawData();
  VEYRA_CHECK(rd->SetProjectIdentification(u_ID), rd.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The texts: the comments object's own answer is not examined.
#define VEYRA_PROXY_TEXT(Name)                                 \
  HRESULT CPatternProxy::Get##Name(QString* u_pstrText) {      \
    VEYRA_COM_TRY                                              \
    VEYRA_REQUIRE_OUT(u_pstrText);                             \
    comments()->Get##Name(u_pstrText);                         \
    return S_OK;                                               \
    VEYRA_COM_CATCH(*this)                                     \
  }                                                            \
  HRESULT CPatternProxy::Set##Name(const QString& u_strText) { \
    VEYRA_COM_TRY                                              \
    comments()->Set##Name(u_strText);                          \
    return S_OK;                                               \
    VEYRA_COM_CATCH(*this)                                     \
  }
// Each line defines a pair, here GetRemarks and SetRemarks, which forward to the methods of the
// same name on comments(). Failing to obtain the comments object is still reported, since
// comments() checks that itself. A new text needs a line here, two declarations in the class and
// the matching pair in IComments.
VEYRA_PROXY_TEXT(Remarks)
VEYRA_PROXY_TEXT(Customer)
VEYRA_PROXY_TEXT(Date)
VEYRA_PROXY_TEXT(Design)
VEYRA_PROXY_TEXT(ChartRemarks)
VEYRA_PROXY_TEXT(Order)
#undef VEYRA_PROXY_TEXT

// Model numbers come from files: a number beyond the models of package 0 is refused.
unsigned short CPatternProxy::model(unsigned short model) const {
  unsigned short n = 0;
  const ComPtr<IImageModelContainer> c = container0();
  VEYRA_CHECK(c->GetNrOfModels(&n), c.Get());
  // Numbers start at 0: with 5 models, 0 to 4 pass and 5 is refused. An empty package refuses
  // every number.
  if (model >= n) refuseNumber("model", __LINE__);
  return model;
}

HRESULT CPatternProxy::IsModelDeleted(unsigned short u_usModel, char* u_pboDeleted) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboDeleted);
  // The number is checked while the arguments are evaluated, so a refused one never reaches the
  // design. The leading 0 is the package that model() checked against.
  VEYRA_CHECK(design().IsModelDeleted(0, model(u_usModel), u_pboDeleted), design_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPatternProxy::IsModelSelected(unsigned short u_usModel, char* u_pboSelected) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboSelected);
  // The design answers with an enum, the caller expects a flag: only SelectStatus_On gives 1,
  // every other status gives 0.
  _ESelectStatus status{};
  VEYRA_CHECK(design().IsModelSelected(0, model(u_usModel), &status), design_.Get());
  *u_pboSelected = status == SelectStatus_On ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPatternProxy::GetModelType(unsigned short u_usModel, _EModelType* u_peType) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_peType);
  // Checked before the container is asked for the image model, which then supplies the type
  // itself.
  const unsigned short m = model(u_usModel);
  const ComPtr<IImageModelContainer> c = container0();
  ComPtr<IImageModel> im;
  VEYRA_CHECK(c->GetImageModel(im.ReleaseAndGetAddressOf(), m), c.Get());
  VEYRA_CHECK(im->GetModelType(u_peType), im.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::import
