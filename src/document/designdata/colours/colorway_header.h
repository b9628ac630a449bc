/*
 * Declares one COM object that serves both the general settings of a colorway and its colours per
 * screen. A screen number is an index into records_, and count_ gives the number of records in
 * use, the background included. The colour methods reach a record through record(), which checks
 * the index, while blotch_ decides whether the background counts as a screen. Construction sets
 * defaults only; methods that use the pattern or the colour info need Create first. The lock flag
 * is shared by the setters, some of which refuse the call while others adapt to it.
 */
#pragma once
// The colorway component: one colour variant of a design, holding a colour record per
// screen and one for the background (always the last record), stored with its records
// chained behind its body.
#include <memory>
#include <vector>

#include "document/designdata/colours/colorway_color.h"
#include "document/models/tag_object_frame.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/observer_impl.h"
#include "platform/com_object.h"

namespace veyra::designdata {

// The two colorway interfaces are served by the same object, so a change made through one is seen
// at once through the other. The observer base works both ways: the colorway listens to its
// pattern and colour info and has observers of its own.
class CColorwayHeader : public ComObject<CColorwayHeader, IColorwayHeader, IColorwayColor, IVeyraCreate, CQVErrorImpl,
                                         CObserverImpl<CColorwayHeader>, CTagObjectFrame<CColorwayHeader>> {
 public:
  static constexpr short kMainID = 17089;
  static constexpr short kSubID = 10;
  static constexpr short kVersion = 102;
  // Sets the length of sequence_ and the limit for positions, which run from 0 to 65.
  static constexpr unsigned kMaxRecords = 66;  // 65 screens and the background
  static constexpr std::uint64_t kLegacyBodyBytes = 114;

  CColorwayHeader();
  ~CColorwayHeader() override;

  // Second half of the construction: attaches the pattern and the colour info and makes the
  // records.
  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;

  // IColorwayHeader
  HRESULT CopyTo(IColorwayHeader* u_pTarget) override;
  HRESULT Clone(IColorwayHeader** u_ppClone, IPattern* u_pPattern, IColorInfo* u_pColorInfo) override;
  HRESULT AddScreen(IBaseColor* u_pBaseColor) override;
  HRESULT RemoveScreen(unsigned short u_usScreen) override;
  HRESULT ChangeSequence(unsigned short u_usOldPos, unsigned short u_usNewPos, char u_boUpdate) override;
  HRESULT GetSequence(unsigned short u_usPackage, unsigned short* u_pusCount, unsigned short** u_ppusSequence,
                      char u_boBlotch) override;
  HRESULT GetSequenceInverse(unsigned short u_usPackage, unsigned short* u_pusCount, unsigned short** u_ppusSequence,
                             char u_boBlotch) override;
  HRESULT SetSequence(unsigned short u_usCount, unsigned short* u_pusSequence) override;
  HRESULT SetSequenceInverse(unsigned short u_usCount, unsigned short* u_pusPositions) override;
  HRESULT SetNumberOfScreens(unsigned short u_usCount) override;
  HRESULT GetBlotch(char* u_pboBlotch) override;
  HRESULT SetBlotch(char u_boBlotch, char u_boUpdate) override;
  HRESULT GetOffsetToNextColorway(std::uint64_t* u_pui64Offset) override;
  HRESULT SetOffsetToNextColorway(std::uint64_t u_ui64Offset) override;
  HRESULT SetName(const QString& u_bstrName) override;
  HRESULT GetName(QString* u_pbstrName) override;
  HRESULT SetDescription(const QString& u_bstrDescription) override;
  HRESULT GetDescription(QString* u_pbstrDescription) override;
  HRESULT SetProperty(unsigned int u_uiProperty, char u_boSendEvent) override;
  HRESULT GetProperty(unsigned int* u_puiProperty) override;
  HRESULT SetCalculationProperty(int u_inProperty) override;
  HRESULT GetCalculationProperty(int* u_pinProperty) override;
  HRESULT ResetProperty(unsigned int u_uiProperty, char u_boSendEvent) override;
  HRESULT CheckProperty(char* u_pboSet, unsigned int u_uiProperty) override;
  HRESULT SetStatus(_EColorwayStatus u_eStatus) override;
  HRESULT GetStatus(_EColorwayStatus* u_peStatus) override;
  HRESULT SetKitchen(_KitchenKey u_Kitchen) override;
  HRESULT GetKitchen(_KitchenKey* u_pKitchen) override;
  HRESULT Destroy() override;
  HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) override;
  HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) override;
  HRESULT SetColorwayNr(unsigned short u_usNr) override;
  HRESULT GetColorwayNr(unsigned short* u_pusNr) override;
  HRESULT GetNrOfScreens(unsigned short* u_pusCount, char* u_pboBlotch) override;
  HRESULT SetLockColorway(char u_boLock) override;
  HRESULT GetLockColorway(char* u_pboLock) override;
  HRESULT IsErrStringConversion(char* u_pboError) override;

  // IColorwayColor
  HRESULT GetColor(unsigned short u_usScreen, IBaseColor** u_ppColor) override;
  // Puts the given object in the record, while CopyColorFrom below keeps the record's object and
  // copies into it.
  HRESULT SetColor(unsigned short u_usScreen, IBaseColor* u_pColor) override;
  HRESULT CopyColorFrom(unsigned short u_usScreen, IBaseColor* u_pColor) override;
  HRESULT CopyColorTo(unsigned short u_usScreen, IBaseColor* u_pColor) override;
  HRESULT GetSequenceNr(unsigned short u_usScreen, unsigned short* u_pusPosition) override;
  HRESULT SetSequenceNr(unsigned short u_usScreen, unsigned short u_usPosition) override;
  HRESULT GetXYZColor(unsigned short u_usScreen, float* u_pflX, float* u_pflY, float* u_pflZ) override;
  HRESULT GetColorKey(unsigned short u_usScreen, _ColorKey* u_pKey) override;
  HRESULT SetColorKey(unsigned short u_usScreen, _ColorKey u_Key) override;
  HRESULT AddScreenToPackage(unsigned short u_usScreen, unsigned short u_usPackage) override;
  HRESULT RemoveScreenFromPackage(unsigned short u_usScreen, unsigned short u_usPackage) override;
  // The array is allocated with CoTaskMemAlloc and goes to the caller; it is null when the count
  // is 0.
  HRESULT GetScreenProperties(unsigned short u_usScreen, unsigned short* u_pusCount,
                              _UIModelProperties** u_ppProperties) override;
  HRESULT SetScreenProperties(unsigned short u_usScreen, unsigned short u_usCount,
                              _UIModelProperties* u_pProperties) override;
  // The found flag in this group of methods may be null. It says whether the screen has an entry
  // for the package.
  HRESULT SetToggleStatusForScreen(unsigned short u_usScreen, unsigned short u_usPackage, _ESelectStatus u_eStatus,
                                   char u_boUpdate, char* u_pboFound) override;
  HRESULT GetToggleStatusForScreen(unsigned short u_usScreen, unsigned short u_usPackage, _ESelectStatus* u_peStatus,
                                   char* u_pboFound) override;
  HRESULT SetSelectedStatusForScreen(unsigned short u_usScreen, unsigned short u_usPackage, _ESelectStatus u_eStatus,
                                     char* u_pboFound) override;
  HRESULT GetSelectedStatusForScreen(unsigned short u_usScreen, unsigned short u_usPackage, _ESelectStatus* u_peStatus,
                                     char* u_pboFound) override;
  HRESULT ReplacePackageNr(unsigned short u_usScreen, unsigned short u_usOldPackage,
                           unsigned short u_usNewPackage) override;

  // IObserverSink
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  // The records chain behind the body: the saves write them right after it.
  HRESULT SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) override;
  // Takes the same path as the plain save; there is no separate handling here.
  HRESULT SaveTagObj_COM_NonThreadSafe(CBinFileArchiver* a, _EVersionToSave v) override { return SaveTagObj_COM(a, v); }
  HRESULT SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) override;

  void UpdateMainID(short use64BitLength) override;
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  void ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) override;
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetSavedBytes_3_00() override;
  std::uint64_t GetDeepSavedBytes() override;
  std::uint64_t GetDeepSavedBytes_3_00() override;

 private:
  // Throws for a screen outside the records, so callers can use the result without a check. The
  // reference is valid only as long as the record stays in records_.
  CColorwayColor& record(unsigned short screen);
  // Has no check of its own: records_ must be filled and count_ at least 1. With 4 records it
  // gives index 3.
  CColorwayColor& background() { return *records_[count_ - 1]; }
  // Number of screens as callers see it. With count_ 4 this is 4 when the blotch is on and 3 when
  // it is off; a new colorway without blotch has 0.
  unsigned short screens() const { return blotch_ ? count_ : static_cast<unsigned short>(count_ - 1); }
  void refuseWhenLocked() const;
  void rebuildSequence();
  void informPattern(_EObserverEvent e, unsigned char* data = nullptr, int size = 0);
  // The design the colorway belongs to; a colorway without one cannot ask it.
  IPattern& design();
  // The colorway has no modified flag of its own; the change is noted at the pattern, which must
  // be attached.
  void setModified();
  unsigned int colorInfoMode();
  // Asks the design, so it throws when no pattern is attached.
  bool screenVirtual(unsigned short package, unsigned short screen);
  std::vector<unsigned short> sequenceOf(unsigned short package, bool withBackground);
  // These two undo what Create set up, the observer link and the reference, and do nothing when
  // the partner is already gone.
  void letGoOfPattern();
  void letGoOfColorInfo();

  // stored forms
  std::uint64_t bodyBytes() const { return 99 + 2 * std::uint64_t(description_.size()); }
  void saveCurrentBody(CBinFileArchiver* a, unsigned short blotchField, unsigned short count);
  void saveLegacyBody(CBinFileArchiver* a);
  void loadCurrentBody(CBinFileArchiver* a, unsigned short* count, std::uint64_t* first);
  void loadLegacyBody(CBinFileArchiver* a, unsigned short* count, std::uint64_t* first);
  void loadRecords(CBinFileArchiver* a, unsigned short count, std::uint64_t first);
  void takeCMYKToggle();
  void saveRecords(CBinFileArchiver* a, _EVersionToSave v);
  void select300();

  // Held together with an observer registration; the two are taken in Create and must be given up
  // together. Each record made there holds a further reference to the same pattern.
  ComPtr<IPattern> pattern_;
  ComPtr<IColorInfo> colorInfo_;
  unsigned short colorwayNr_ = 0;
  // Keeps its full length of 66 from construction on; Create fills the first count_ places.
  std::vector<unsigned short> sequence_;
  // The index is the screen number. The records are held by pointer, so a reference from record()
  // survives a move of the vector's storage, though not the removal of that record.
  std::vector<std::unique_ptr<CColorwayColor>> records_;
  _EColorwayStatus status_ = cInDevelopment;
  _KitchenKey kitchen_;
  // Counts the background, so it starts at 1 and must not fall to 0: background() and screens()
  // both subtract 1 from it.
  unsigned short count_ = 1;
  QString name_;
  QString description_;
  // Changes only the counting of the background as a screen; its record exists in both cases.
  bool blotch_ = false;
  // A set of bits, added by SetProperty and cleared by ResetProperty.
  unsigned int property_ = CWP_None;
  // Replaced as a whole by its setter, unlike the bits of property_.
  int calculationProperty_ = 0;
  std::uint64_t firstRecord_ = 0;
  // Given from outside through SetOffsetToNextColorway.
  std::uint64_t nextColorway_ = 0;
  // Makes setters that call refuseWhenLocked fail. Toggling a screen instead becomes a silent
  // no-op, and selecting one follows the toggle status in some modes.
  bool locked_ = false;
  bool stringConversionError_ = false;
  std::vector<bool> kept300_;
  unsigned short keptCount300_ = 0;
};

}  // namespace veyra::designdata
