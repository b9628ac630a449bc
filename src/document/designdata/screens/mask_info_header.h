/*
 * Declares one COM object that answers for the list of masks and, by mask number, for the fields
 * of a single mask. The records sit in masks_, and the field methods reach them through mask(),
 * while list methods can use listedMask(), which fails with another error number. Changes are
 * reported to the design through informDesign() and markDesignModified(). The older stored form
 * numbers its masks separately, so that numbering has to be computed before the records are
 * written in it.
 */
#pragma once
// The mask information header: the ordinary and alpha masks of one design, with the
// current ordinary mask and the display order, stored as one tag followed by its masks.
#include <memory>
#include <vector>

#include "document/designdata/screens/mask_info_record_p.h"
#include "document/models/tag_object_frame.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/model_header_peers.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/observer_impl.h"
#include "platform/com_object.h"

namespace veyra::designdata {

// Also IMaskInfoPackages, so that the package header renumbers the alpha masks when a
// package goes (its first two methods are IMaskInfoHeader's own).
class CMaskInfoHeader
    : public ComObject<CMaskInfoHeader, IMaskInfoHeader, IMaskInfo, IVeyraCreate, IMaskInfoPackages, CQVErrorImpl,
                       CObserverImpl<CMaskInfoHeader>, CTagObjectFrame<CMaskInfoHeader>> {
 public:
  // CMaskInfoRecord uses the same main ID; the sub ID tells the two tags apart, 0 for the header
  // and 20 for a mask.
  static constexpr short kMainID = 17094;
  static constexpr short kSubID = 0;
  // Counts apart from the record's version, which is 102: a new field in the mask body raises that
  // one and leaves this one alone.
  static constexpr short kVersion = 101;
  static constexpr unsigned short kMaxMasks = 24;
  static constexpr std::uint64_t kBody3_00Bytes = 12;

  CMaskInfoHeader();
  ~CMaskInfoHeader() override;

  // IVeyraCreate
  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;
  // IObserverSink
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  // IMaskInfoHeader
  HRESULT GetNrOfMasks(unsigned short* u_pusOrdinary, unsigned short* u_pusAlpha) override;
  HRESULT GetNrOfOrdinaryMasks(unsigned short* u_pusCount, unsigned short** u_ppusMasks) override;
  HRESULT SetNrOfMasks(unsigned short u_usCount) override;
  HRESULT GetOffsetToFirstMaskInfo(unsigned long long* u_pui64Offset) override;
  HRESULT SetOffsetToFirstMaskInfo(unsigned long long u_ui64Offset) override;
  HRESULT AddMask(unsigned short u_usModelNr) override;
  HRESULT RemoveMask(unsigned short u_usMaskNr) override;
  // Renders the overview again from the design's pixels, so unlike SetMaskOverview() it needs a
  // design and a mask with a model position.
  HRESULT UpdateMaskOverview(unsigned short u_usMaskNr) override;
  HRESULT CopyTo(IMaskInfoHeader* u_pDestination) override;
  HRESULT Clone(IMaskInfoHeader** u_ppClone, IPattern* u_pPattern, IColorInfo* u_pColorInfo) override;
  HRESULT Destroy() override;
  HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) override;
  HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) override;
  // Warns when references beyond the caller's are still held.
  HRESULT FinalDestroy() override;
  HRESULT GetMaskNr(const QString& u_bstrName, short* u_pshMaskNr) override;
  HRESULT GetMaskNrFromPosition(unsigned short u_usModelNr, unsigned short u_usPackageNr, short* u_pshMaskNr) override;
  HRESULT GetSequence(unsigned short* u_pusCount, unsigned short** u_ppusMasks) override;
  HRESULT GetSequenceInverse(unsigned short* u_pusCount, unsigned short** u_ppusSequence) override;
  HRESULT ChangeSequence(unsigned short u_usOldPosition, unsigned short u_usNewPosition) override;
  HRESULT GetAlphaMaskNrForPackage(unsigned short u_usPackageNr, short* u_pshMaskNr) override;
  HRESULT GetCurrentOrdinaryMask(short* u_pshMaskNr) override;
  HRESULT SetCurrentOrdinaryMask(unsigned short u_usMaskNr) override;
  HRESULT GetModelNrForCurrentOrdinaryMask(short* u_pshModelNr) override;
  HRESULT SetCurrentOrdinaryMaskOfModelNr(unsigned short u_usModelNr) override;

  // IMaskInfo
  HRESULT GetOffsetToNext(unsigned short u_usMaskNr, unsigned long long* u_pui64Offset) override;
  HRESULT SetOffsetToNext(unsigned short u_usMaskNr, unsigned long long u_ui64Offset) override;
  // A status that is already set changes nothing and sends nothing. Otherwise the design is marked
  // modified in either case, while u_boUpdate decides about the events and the overlay update.
  HRESULT SetToggleStatusForMask(unsigned short u_usMaskNr, _ESelectStatus u_eStatus, char u_boUpdate) override;
  HRESULT GetToggleStatusForMask(unsigned short u_usMaskNr, _ESelectStatus* u_peStatus) override;
  // Stores the status and nothing more: no event, and no modified mark as with the toggle status.
  HRESULT SetSelectedStatusForMask(unsigned short u_usMaskNr, _ESelectStatus u_eStatus) override;
  HRESULT GetSelectedStatusForMask(unsigned short u_usMaskNr, _ESelectStatus* u_peStatus) override;
  // A position of -1 is handed out as it is and is no error here; UpdateMaskOverview() refuses
  // such a mask.
  HRESULT GetImageModelPosition(unsigned short u_usMaskNr, short* u_pshPosition) override;
  HRESULT SetImageModelPosition(unsigned short u_usMaskNr, short u_shPosition) override;
  // Names are unique within the header, ordinary and alpha masks together. A name held by another
  // mask is refused and the old one stays.
  HRESULT SetName(unsigned short u_usMaskNr, const QString& u_bstrName, char u_boUpdate) override;
  HRESULT GetName(unsigned short u_usMaskNr, QString* u_pbstrName) override;
  // Decided by the package number alone: -1 is an ordinary mask, any other value an alpha mask.
  HRESULT IsOrdinaryMask(unsigned short u_usMaskNr, char* u_pboOrdinary) override;
  HRESULT GetSequenceNr(unsigned short u_usMaskNr, unsigned short* u_pusSequenceNr) override;
  // Neither moves the other masks nor looks for a duplicate, so a caller that swaps two places has
  // to set both numbers.
  HRESULT SetSequenceNr(unsigned short u_usMaskNr, unsigned short u_usSequenceNr) override;
  // For an ordinary mask this succeeds and gives -1.
  HRESULT GetPackageNrForAlphaMask(unsigned short u_usMaskNr, short* u_pshPackageNr) override;
  // Passing -1 turns the mask into an ordinary one and keeps its name; other numbers also rename
  // it.
  HRESULT SetPackageNrForAlphaMask(unsigned short u_usMaskNr, short u_shPackageNr) override;
  // IMaskInfoPackages: the same with an unsigned package number.
  HRESULT SetPackageNrForAlphaMask(unsigned short u_usMaskNr, unsigned short u_usPackageNr) override;
  // The caller's buffer must hold kMaskOverviewBytes bytes; no size is passed that could be
  // checked.
  HRESULT GetMaskOverview(unsigned short u_usMaskNr, unsigned char* u_pbyOverview) override;
  HRESULT SetMaskOverview(unsigned short u_usMaskNr, const unsigned char* u_pbyOverview) override;
  HRESULT SetSoftDistance(unsigned short u_usMaskNr, double u_dbSoftDistance) override;
  HRESULT GetSoftDistance(unsigned short u_usMaskNr, double* u_pdbSoftDistance) override;
  HRESULT IsAlphaMaskFromQM(unsigned short u_usMaskNr, char* u_pboFromQM) override;
  HRESULT SetFlagForAlphaMask(unsigned short u_usMaskNr, char u_boFromQM) override;

  // The masks follow the header's body: the saves write them right behind it.
  HRESULT SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) override;
  // Goes through the same save, so the masks are written behind the body by this entry too.
  HRESULT SaveTagObj_COM_NonThreadSafe(CBinFileArchiver* a, _EVersionToSave v) override { return SaveTagObj_COM(a, v); }
  HRESULT SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) override;

  void SaveAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetSavedBytes_3_00() override;
  std::uint64_t GetDeepSavedBytes() override;
  std::uint64_t GetDeepSavedBytes_3_00() override;

 private:
  // The form is read from a flag bit in the current main ID, so it must be asked of GetMainID()
  // and not of kMainID.
  bool wideForm() const { return GetMainID() & kLength64Flag; }
  // Mask nr, which must exist: error 3 otherwise.
  CMaskInfoRecord& mask(unsigned short nr);
  // Mask nr for the methods of the list: error 4286 when it does not exist.
  CMaskInfoRecord& listedMask(unsigned short nr);
  // Compares by index and leaves out nr itself, so a mask never collides with its own name.
  bool nameTakenByOther(unsigned short nr, const QString& name) const;
  // Shared by SetName() and the package setter, so both keep names unique. Throws instead of
  // returning an error, and must therefore run inside a COM envelope.
  void setName(unsigned short nr, const QString& name, bool update);
  // Callers pass the address of a parameter or a local buffer, so the data is valid during the
  // call only.
  void informDesign(_EObserverEvent event, const void* data, int size);
  void markDesignModified();
  template <class Pick>
  HRESULT handOutArray(unsigned short* count, unsigned short** array, Pick&& pick);

  // Stored form.
  void loadMasks(CBinFileArchiver* a, unsigned short stored, std::uint64_t first, std::uint64_t bodyEnd);
  void saveMasks(CBinFileArchiver* a, _EVersionToSave v);
  // Has to run before a record's SaveAsTagObj_3_00(), which writes whatever its four 300 fields
  // hold at that moment.
  void prepare3_00();
  bool writtenIn3_00(unsigned short nr);
  bool packageVirtual(unsigned short package);
  short modelPosition3_00(const CMaskInfoRecord& m);

  // May be null: toggling a mask then skips the overlay update, while UpdateMaskOverview() fails.
  ComPtr<IPattern> design_;
  ComPtr<IColorInfo> colorInfo_;
  unsigned short n_ = 0;
  std::uint64_t firstOffset_ = 0;
  // Signed, unlike the mask numbers in the interface, so that -1 can stand for no mask.
  short currentOrdinary_ = -1;
  // The index is the mask number. Each record has its own allocation, so a reference from mask()
  // survives growth of the vector, but not the removal of that record.
  std::vector<std::unique_ptr<CMaskInfoRecord>> masks_;
  // Kept apart from n_, so that preparing the older form leaves the live count and current mask
  // untouched.
  unsigned short n3_00_ = 0;
  short currentOrdinary3_00_ = -1;
};

}  // namespace veyra::designdata
