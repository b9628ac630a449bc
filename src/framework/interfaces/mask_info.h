/*
 * Splits mask handling between IMaskInfoHeader, which covers the list as a whole with its counts,
 * order, current mask and lifetime, and IMaskInfo, whose methods take a mask number first and work
 * on that one mask. A caller gets a number from the header, for instance by name, by position or
 * from the sequence, and passes it on to IMaskInfo. The header's lookups write a signed short
 * while IMaskInfo takes an unsigned one, so a negative result has to be caught in between: -1
 * would become 65535.
 */
#pragma once
// The masks of a design: the list (IMaskInfoHeader), one mask by its number (IMaskInfo),
// and the design's repeater that computes a mask's overview.
#include <QString>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/mask_overview.h"
#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/screen_info.h"
#include "platform/unknown.h"

// Only pointers to IPattern appear here, so a forward declaration is enough; code that calls
// through one needs the full type.
struct IPattern;

// The creation record of a mask information header (IVeyraCreate::Create).
struct _MaskInfoHeaderCreateInfo {
  // Both members are plain pointers that neither add nor release a reference, so whoever fills the
  // record keeps the objects alive until Create returns.
  IPattern* pPattern = nullptr;
  IColorInfo* pColorInfo = nullptr;
};

struct IMaskInfoHeader : IUnknown {
  VEYRA_INTERFACE(IMaskInfoHeader, IUnknown, "{70BA9771-2740-11D4-ABE1-00902788CDDD}")
  virtual HRESULT GetNrOfMasks(unsigned short* u_pusOrdinary, unsigned short* u_pusAlpha) = 0;
  // The array comes from CoTaskMemAlloc; without ordinary masks it is not written.
  virtual HRESULT GetNrOfOrdinaryMasks(unsigned short* u_pusCount, unsigned short** u_ppusMasks) = 0;
  // Takes a single count, although GetNrOfMasks reports ordinary and alpha masks separately.
  virtual HRESULT SetNrOfMasks(unsigned short u_usCount) = 0;
  virtual HRESULT GetOffsetToFirstMaskInfo(unsigned long long* u_pui64Offset) = 0;
  virtual HRESULT SetOffsetToFirstMaskInfo(unsigned long long u_ui64Offset) = 0;
  // The argument is a model number, not a mask number, and the new mask's number is not returned;
  // GetMaskNrFromPosition looks one up from model and package.
  virtual HRESULT AddMask(unsigned short u_usModelNr) = 0;
  virtual HRESULT RemoveMask(unsigned short u_usMaskNr) = 0;
  virtual HRESULT UpdateMaskOverview(unsigned short u_usMaskNr) = 0;
  virtual HRESULT CopyTo(IMaskInfoHeader* u_pDestination) = 0;
  // Creates a new header for the given pattern and colour information, whereas CopyTo writes into
  // one that exists already. The caller releases the clone.
  virtual HRESULT Clone(IMaskInfoHeader** u_ppClone, IPattern* u_pPattern, IColorInfo* u_pColorInfo) = 0;
  virtual HRESULT Destroy() = 0;
  virtual HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) = 0;
  virtual HRESULT GetMaskNr(const QString& u_bstrName, short* u_pshMaskNr) = 0;
  virtual HRESULT GetMaskNrFromPosition(unsigned short u_usModelNr, unsigned short u_usPackageNr,
                                        short* u_pshMaskNr) = 0;
  // Arrays from CoTaskMemAlloc, null when there are no masks.
  virtual HRESULT GetSequence(unsigned short* u_pusCount, unsigned short** u_ppusMasks) = 0;
  // The caller frees the array with CoTaskMemFree, as with GetSequence.
  virtual HRESULT GetSequenceInverse(unsigned short* u_pusCount, unsigned short** u_ppusSequence) = 0;
  virtual HRESULT ChangeSequence(unsigned short u_usOldPosition, unsigned short u_usNewPosition) = 0;
  virtual HRESULT GetAlphaMaskNrForPackage(unsigned short u_usPackageNr, short* u_pshMaskNr) = 0;
  virtual HRESULT GetCurrentOrdinaryMask(short* u_pshMaskNr) = 0;
  virtual HRESULT SetCurrentOrdinaryMask(unsigned short u_usMaskNr) = 0;
  virtual HRESULT GetModelNrForCurrentOrdinaryMask(short* u_pshModelNr) = 0;
  // Chooses the current mask by model number, where SetCurrentOrdinaryMask expects a mask number;
  // both are unsigned short, so a mix-up compiles.
  virtual HRESULT SetCurrentOrdinaryMaskOfModelNr(unsigned short u_usModelNr) = 0;
};

struct IMaskInfo : IUnknown {
  VEYRA_INTERFACE(IMaskInfo, IUnknown, "{70BA9772-2740-11D4-ABE1-00902788CDDD}")
  virtual HRESULT GetOffsetToNext(unsigned short u_usMaskNr, unsigned long long* u_pui64Offset) = 0;
  virtual HRESULT SetOffsetToNext(unsigned short u_usMaskNr, unsigned long long u_ui64Offset) = 0;
  virtual HRESULT SetToggleStatusForMask(unsigned short u_usMaskNr, _ESelectStatus u_eStatus, char u_boUpdate) = 0;
  virtual HRESULT GetToggleStatusForMask(unsigned short u_usMaskNr, _ESelectStatus* u_peStatus) = 0;
  virtual HRESULT SetSelectedStatusForMask(unsigned short u_usMaskNr, _ESelectStatus u_eStatus) = 0;
  virtual HRESULT GetSelectedStatusForMask(unsigned short u_usMaskNr, _ESelectStatus* u_peStatus) = 0;
  virtual HRESULT GetImageModelPosition(unsigned short u_usMaskNr, short* u_pshPosition) = 0;
  virtual HRESULT SetImageModelPosition(unsigned short u_usMaskNr, short u_shPosition) = 0;
  virtual HRESULT SetName(unsigned short u_usMaskNr, const QString& u_bstrName, char u_boUpdate) = 0;
  virtual HRESULT GetName(unsigned short u_usMaskNr, QString* u_pbstrName) = 0;
  virtual HRESULT IsOrdinaryMask(unsigned short u_usMaskNr, char* u_pboOrdinary) = 0;
  virtual HRESULT GetSequenceNr(unsigned short u_usMaskNr, unsigned short* u_pusSequenceNr) = 0;
  virtual HRESULT SetSequenceNr(unsigned short u_usMaskNr, unsigned short u_usSequenceNr) = 0;
  virtual HRESULT GetPackageNrForAlphaMask(unsigned short u_usMaskNr, short* u_pshPackageNr) = 0;
  virtual HRESULT SetPackageNrForAlphaMask(unsigned short u_usMaskNr, short u_shPackageNr) = 0;
  // The caller's buffer of kMaskOverviewBytes bytes.
  virtual HRESULT GetMaskOverview(unsigned short u_usMaskNr, unsigned char* u_pbyOverview) = 0;
  // The buffer must hold the full 59 × 59 = 3481 bytes, since no length is passed along.
  virtual HRESULT SetMaskOverview(unsigned short u_usMaskNr, const unsigned char* u_pbyOverview) = 0;
  virtual HRESULT SetSoftDistance(unsigned short u_usMaskNr, double u_dbSoftDistance) = 0;
  virtual HRESULT GetSoftDistance(unsigned short u_usMaskNr, double* u_pdbSoftDistance) = 0;
  virtual HRESULT IsAlphaMaskFromQM(unsigned short u_usMaskNr, char* u_pboFromQM) = 0;
  virtual HRESULT SetFlagForAlphaMask(unsigned short u_usMaskNr, char u_boFromQM) = 0;
};
