// One mask by its number (IMaskInfo): a number that is not below N fails with error 3.
#include <cstring>

#include "document/designdata/error_numbers.h"
#include "document/designdata/screens/mask_info_header.h"

namespace veyra::designdata {

// Getters and setters of one field, all in the same envelope.
#define VEYRA_MASK_GET(Method, Type, field)                                    \
  HRESULT CMaskInfoHeader::Method(unsigned short u_usMaskNr, Type* u_pValue) { \
    VEYRA_COM_TRY                                                              \
    VEYRA_REQUIRE_OUT(u_pValue);                                               \
    *u_pValue = mask(u_usMaskNr).field;                                        \
    return S_OK;                                                               \
    VEYRA_COM_CATCH(*this)                                                     \
  }
// Stores the value as given, without a range check, an event or a modified mark. An unknown number
// throws in mask() before anything is written.
#define VEYRA_MASK_SET(Method, Type, field)                                  \
  HRESULT CMaskInfoHeader::Method(unsigned short u_usMaskNr, Type u_value) { \
    VEYRA_COM_TRY                                                            \
    mask(u_usMaskNr).field = u_value;                                        \
    return S_OK;                                                             \
    VEYRA_COM_CATCH(*this)                                                   \
  }

// Type is the interface's type and may differ from the field's: nextOffset is a std::uint64_t.
// Toggle status, name and package number get only a getter here, because their setters do more
// than store.
VEYRA_MASK_GET(GetOffsetToNext, unsigned long long, nextOffset)
VEYRA_MASK_SET(SetOffsetToNext, unsigned long long, nextOffset)
VEYRA_MASK_GET(GetToggleStatusForMask, _ESelectStatus, toggleStatus)
VEYRA_MASK_GET(GetSelectedStatusForMask, _ESelectStatus, selectedStatus)
VEYRA_MASK_SET(SetSelectedStatusForMask, _ESelectStatus, selectedStatus)
VEYRA_MASK_GET(GetImageModelPosition, short, modelPosition)
VEYRA_MASK_SET(SetImageModelPosition, short, modelPosition)
VEYRA_MASK_GET(GetName, QString, name)
VEYRA_MASK_GET(GetSequenceNr, unsigned short, sequenceNr)
VEYRA_MASK_SET(SetSequenceNr, unsigned short, sequenceNr)
VEYRA_MASK_GET(GetPackageNrForAlphaMask, short, packageNr)
VEYRA_MASK_SET(SetSoftDistance, double, softDistance)
VEYRA_MASK_GET(GetSoftDistance, double, softDistance)

#undef VEYRA_MASK_GET
#undef VEYRA_MASK_SET

HRESULT CMaskInfoHeader::IsOrdinaryMask(unsigned short u_usMaskNr, char* u_pboOrdinary) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboOrdinary);
  *u_pboOrdinary = mask(u_usMaskNr).isOrdinary() ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Does not ask whether the mask is an alpha mask; an ordinary one answers from its own flag, which
// starts as false.
HRESULT CMaskInfoHeader::IsAlphaMaskFromQM(unsigned short u_usMaskNr, char* u_pboFromQM) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboFromQM);
  *u_pboFromQM = mask(u_usMaskNr).fromQuickMask ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMaskInfoHeader::SetFlagForAlphaMask(unsigned short u_usMaskNr, char u_boFromQM) {
  VEYRA_COM_TRY
  mask(u_usMaskNr).fromQuickMask = u_boFromQM != 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMaskInfoHeader::GetMaskOverview(unsigned short u_usMaskNr, unsigned char* u_pbyOverview) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pbyOverview);
  const auto& overview = mask(u_usMaskNr).overview;
  // The size comes from the record's fixed array, so a full overview is copied each time.
  std::memcpy(u_pbyOverview, overview.data(), overview.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMaskInfoHeader::SetMaskOverview(unsigned short u_usMaskNr, const unsigned char* u_pbyOverview) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pbyOverview);
  auto& overview = mask(u_usMaskNr).overview;
  // Replaces the whole overview without an event; UpdateMaskOverview() is the one that informs the
  // design.
  std::memcpy(overview.data(), u_pbyOverview, overview.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMaskInfoHeader::SetToggleStatusForMask(unsigned short u_usMaskNr, _ESelectStatus u_eStatus, char u_boUpdate) {
  VEYRA_COM_TRY
  CMaskInfoRecord& m = mask(u_usMaskNr);
  // Returning here keeps a repeated call from marking the design modified or making observers
  // redraw.
  if (m.toggleStatus == u_eStatus) return S_OK;
  markDesignModified();
  // Must go out before the assignment, while observers can still read the old status.
  if (u_boUpdate) informDesign(ObserverEvent_BeforeDocChanged, nullptr, 0);
  m.toggleStatus = u_eStatus;
  if (u_boUpdate) {
    // Needs the new status in place and comes before the toggle event, so that observers find the
    // overlay structures updated. If it fails, the status stays changed and the toggle event is
    // not sent.
    if (design_) VEYRA_CHECK(design_->UpdateStructForOverlayCalc(1), design_.Get());
    // Event data: bytes 0 and 1 hold the mask number, 2 and 3 stay zero, 4 to 7 hold the status.
    // Observers depend on these offsets.
    unsigned char data[8] = {};
    const int status = u_eStatus;
    std::memcpy(data, &u_usMaskNr, 2);
    std::memcpy(data + 4, &status, 4);
    informDesign(ObserverEvent_ToggleMask, data, sizeof data);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

bool CMaskInfoHeader::nameTakenByOther(unsigned short nr, const QString& name) const {
  // Bounded by the count and by the vector, so a count larger than the number of records held does
  // not read past the end.
  for (unsigned short i = 0; i < n_ && i < masks_.size(); ++i)
    if (i != nr && masks_[i]->name == name) return true;
  return false;
}

void CMaskInfoHeader::setName(unsigned short nr, const QString& name, bool update) {
  CMaskInfoRecord& m = mask(nr);
  if (m.name == name) return;  // a null name equals the empty one
  // Checked before the assignment, so a refused name leaves the mask, the observers and the
  // modified mark as they were.
  if (nameTakenByOther(nr, name)) VEYRA_THROW(err::MaskNameTaken);
  m.name = name;
  if (update) informDesign(ObserverEvent_MaskNameChanged, &nr, 2);
  markDesignModified();
}

HRESULT CMaskInfoHeader::SetName(unsigned short u_usMaskNr, const QString& u_bstrName, char u_boUpdate) {
  VEYRA_COM_TRY
  setName(u_usMaskNr, u_bstrName, u_boUpdate != 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Package 3 names the mask "P 3". Since setName() may throw after the number is stored, a failure
// does not mean that nothing changed.
HRESULT CMaskInfoHeader::SetPackageNrForAlphaMask(unsigned short u_usMaskNr, short u_shPackageNr) {
  VEYRA_COM_TRY
  mask(u_usMaskNr).packageNr = u_shPackageNr;
  // The package number stays even when the name it brings is taken.
  if (u_shPackageNr != -1) setName(u_usMaskNr, QStringLiteral("P %1").arg(u_shPackageNr), false);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The limit keeps the cast from producing a negative number: 65535 would become -1 and turn the
// alpha mask into an ordinary one.
HRESULT CMaskInfoHeader::SetPackageNrForAlphaMask(unsigned short u_usMaskNr, unsigned short u_usPackageNr) {
  VEYRA_COM_TRY
  if (u_usPackageNr > 0x7FFF) VEYRA_THROW(err::PackageOutOfRange);
  // The cast also picks the overload: without it this method would call itself without end.
  return SetPackageNrForAlphaMask(u_usMaskNr, static_cast<short>(u_usPackageNr));
  VEYRA_COM_CATCH(*this)
}

HRESULT CMaskInfoHeader::UpdateMaskOverview(unsigned short u_usMaskNr) {
  VEYRA_COM_TRY
  CMaskInfoRecord& m = listedMask(u_usMaskNr);
  VEYRA_REQUIRE_IN(design_.Get());
  ComPtr<IRepeater> repeater;
  VEYRA_CHECK(design_->GetRepeater(repeater.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(repeater.Get());
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design_->GetRawData(raw.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(raw.Get());
  unsigned int width = 0, height = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&width), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&height), raw.Get());
  // Has to be caught before the cast below, which would turn -1 into model 65535.
  if (m.modelPosition == -1) VEYRA_THROW(err::MaskOutOfRange);
  // The whole design scaled into the overview.
  std::array<unsigned char, kMaskOverviewBytes> buffer{};
  constexpr int side = kMaskOverviewSide;
  // Each axis has its own factor, so a design that is not square is stretched to fill the square
  // overview. A design four times as wide as the overview gets 0.25 across. The cast to double
  // matters: an integer division would give 0 there.
  VEYRA_CHECK(repeater->CopyBlockToBuffer(m.modelPackage(), static_cast<unsigned short>(m.modelPosition), 0, 0,
                                          buffer.data(), side, side, 0, 0, side, side, double(side) / width,
                                          double(side) / height, BufferMode_HorizLines_OrgLB),
              repeater.Get());
  // Assigned only after the copy succeeded, so a failure keeps the previous overview.
  m.overview = buffer;
  informDesign(ObserverEvent_MaskOverviewChanged, &u_usMaskNr, 2);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::designdata
