/*
 * Gives callers one component through which a design's colours, screens and masks are read and
 * edited. Each colorway is a header object in headers_ with its own colour per screen, while the
 * screen information holds only the colours on show, copied there from the colorway numbered
 * current_. A typical edit, such as RemoveColorway, checks its numbers, sends the design a
 * before-change event, alters the headers, copies the current colours to the screens, informs its
 * own observers and calls setModified. The counts are stored beside the headers, so code that adds
 * or drops a header must adjust the count as well.
 */
#pragma once
// The colour information component: the screens, masks, colorways and pictures of one
// design, kept in step with the image models of its packages, stored as one tag followed
// by the tags of its children.
#include <cstdint>
#include <vector>

#include "document/models/final_destroy_ptr.h"
#include "document/models/tag_object_frame.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/observer_impl.h"
#include "platform/com_object.h"

namespace veyra::designdata {

// Colorways and screens are numbered from 0. In the colours of a colorway the slot after the last
// screen, number screens_, belongs to the blotch: with 6 screens, slots 0 to 5 are screens and
// slot 6 is the blotch. SetColor and SetColorForColorwayNr therefore compare a number with
// screens_ before they touch the screen information.
class CColorInfo : public ComObject<CColorInfo, IVeyraCreate, IColorInfo, CQVErrorImpl, CObserverImpl<CColorInfo>,
                                    CTagObjectFrame<CColorInfo>> {
 public:
  // 16584 is 16384 + 200, so the bit added to the old number is 0x4000.
  static constexpr short kMainID = 16584;  // legacy 200 with the 64-bit-length bit
  static constexpr short kSubID = 0;
  static constexpr short kVersion = 101;
  // The adding methods refuse once this count is reached, so the highest number they can give a
  // colorway is 999.
  static constexpr unsigned short kMaxColorways = 1000;
  static constexpr unsigned short kMaxScreens = 64;
  static constexpr unsigned short kMaxColorways300 = 100;

  CColorInfo();
  ~CColorInfo() override;

  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;

  // IColorInfo
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** u_ppHeader) override;
  // Hands out a counted reference, which the caller must release.
  HRESULT GetColorwayHeader(unsigned short u_usColorway, IColorwayHeader** u_ppHeader) override;
  // Fills a slot of the list that exists but is still empty. A number past the list or a slot
  // already taken is an error, so a header in place cannot be replaced this way.
  HRESULT SetColorwayHeader(unsigned short u_usColorwayNr, IColorwayHeader* u_pHeader) override;
  HRESULT GetCurrentColorway(unsigned short* u_pusColorway) override;
  // Fails when no colorway has the name, and the output then stays as it was. When two colorways
  // share a name, the lower number is given.
  HRESULT GetColorwayNumber(const QString& u_bstrName, unsigned short* u_pusColorwayNr) override;
  // With u_boUpdate 0 the switch is silent: the screens get the new colours, but no event is sent
  // and setModified is not called.
  HRESULT SetCurrentColorway(unsigned short u_usCurrentColorway, char u_boUpdate) override;
  HRESULT AddScreen(_EHalftoneMode u_eHalftoneMode, IBaseColor* u_pIBaseColor, unsigned int u_uiFillColor,
                    unsigned short u_usPackageNr, char u_boIntoColorInfo, unsigned short u_usScreenNr, int u_inPosition,
                    char u_boImageModel, char u_boBackground, _ECMYKProperty u_eCMYKProperty, char boVirtual) override;
  HRESULT AddScreenAndForceCompressMode(_EHalftoneMode u_eHalftoneMode, IBaseColor* u_pIBaseColor,
                                        unsigned int u_uiFillColor, unsigned short u_usPackageNr,
                                        char u_boIntoColorInfo, unsigned short u_usScreenNr, int u_inPosition,
                                        char u_boImageModel, char u_boBackground, _ECompressMode u_eCompressMode,
                                        _ECMYKProperty u_eCMYKProperty, char boVirtual) override;
  HRESULT RemoveScreen(unsigned short u_usPackageNr, unsigned short u_usScreenNr) override;
  HRESULT DuplicateScreen(unsigned short u_usSrcScreenNr, short u_shPosition, unsigned short u_usPackageNr) override;
  HRESULT AddMask(_EModelType u_eMaskType, unsigned int u_uiFillColor, short u_shPackageNrForAlphaMask,
                  char boVirtual) override;
  HRESULT RemoveMask(unsigned short u_usMaskNr) override;
  HRESULT RemoveAlphaMaskButNotModel(unsigned short u_usMaskNr) override;
  HRESULT GetNumberOfColorways(unsigned short* u_pusCount) override;
  HRESULT GetNumberOfScreens(unsigned short u_usPackageNr, unsigned short* u_pusCount) override;
  HRESULT GetNumberOfMasks(unsigned short* u_pusCount) override;
  HRESULT SetNumberOfMasks(unsigned short u_usNrOfMasks) override;
  HRESULT CopyTo(IColorInfo* u_pTarget) override;
  HRESULT Clone(IColorInfo** u_ppClone, IPattern* u_pIPattern) override;
  HRESULT Destroy() override;
  HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) override;
  HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) override;
  HRESULT GetMaskInfoHeader(IMaskInfoHeader** u_ppHeader) override;
  // Shrinking drops colorways from the end. Growing from 2 to 5 adds three clones of colorway 0,
  // whichever one is current.
  HRESULT SetNumberOfColorways(unsigned short u_usNrOfColorways) override;
  HRESULT SetNumberOfScreens(unsigned short u_usNrOfScreens) override;
  HRESULT SetColor(unsigned short u_usScreenNr, IBaseColor* u_pIBaseColor) override;
  HRESULT AddColorway(const QString& u_bstrName) override;
  HRESULT DuplicateColorway(unsigned short u_usColorwayNr) override;
  HRESULT RemoveColorway(unsigned short u_usColorwayNr) override;
  HRESULT IsSameBaseColor(unsigned short u_usScreenNr, unsigned int u_uiRGBColor, char* u_pboSame) override;
  HRESULT GetColorInfoMode(unsigned int* u_puiMode) override;
  HRESULT SetColorInfoMode(unsigned int u_eColorInfoMode) override;
  // Asks only the current colorway to move the entry; the sequences of the others are not
  // addressed.
  HRESULT ChangeSequence(unsigned short u_usOldPos, unsigned short u_usNewPos, char u_boUpdate) override;
  HRESULT SetColorForColorwayNr(unsigned short u_usScreenNr, IBaseColor* u_pIBaseColor,
                                unsigned short u_usColorwayNr) override;
  HRESULT AddPictureProperties(_UIModelProperties u_Properties) override;
  HRESULT RemovePicture(unsigned short u_usPackageNr, char u_boAndPackage) override;
  HRESULT GetPictureProperties(unsigned short* u_pusCount, _UIModelProperties** u_ppProperties) override;
  HRESULT SetPictureProperties(unsigned short u_usNrOfPackages, _UIModelProperties* u_pProperties) override;
  HRESULT SetToggleStatusForPicture(unsigned short u_usPackageNr, _ESelectStatus u_eToggleStatus, char u_boUpdate,
                                    char* u_pboFound) override;
  HRESULT GetToggleStatusForPicture(unsigned short u_usPackageNr, _ESelectStatus* u_peStatus,
                                    char* u_pboFound) override;
  HRESULT SetSelectedStatusForPicture(unsigned short u_usPackageNr, _ESelectStatus u_eSelectedStatus, char u_boUpdate,
                                      char* u_pboFound) override;
  HRESULT GetSelectedStatusForPicture(unsigned short u_usPackageNr, _ESelectStatus* u_peStatus,
                                      char* u_pboFound) override;
  // The two arrays run in parallel: entry i names one deleted colour by its colorway and its slot.
  // With no such colour the count is 0 and both pointers are null; otherwise the caller owns both
  // arrays and frees them with CoTaskMemFree.
  HRESULT GetDeletedColors(unsigned short* u_pusCount, unsigned short** u_ppusColorways,
                           unsigned short** u_ppusScreens) override;
  HRESULT SetEngravingMode(char boEngraving) override;
  HRESULT GetEngravingMode(char* u_pboEngraving) override;
  HRESULT ChangeColorwaySequence(unsigned short u_usOldPos, unsigned short u_usNewPos, char u_boUpdate) override;
  // u_shSrcScreenNr is used as the number of a colorway in the source pattern, not of a screen.
  HRESULT ImportColorwayFromPattern(IPattern* u_pIPattern, const QString& u_bstrColorwayName,
                                    short u_shSrcScreenNr) override;
  HRESULT IsErrStringConversion(char* u_pboError) override;

  // IObserverSink
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;
  HRESULT FinalDestroy() override;

  // The children's tags follow the body: the saves write them right after it.
  HRESULT SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) override;
  // Takes the same path as SaveTagObj_COM, with whatever locking that one does.
  HRESULT SaveTagObj_COM_NonThreadSafe(CBinFileArchiver* a, _EVersionToSave v) override { return SaveTagObj_COM(a, v); }
  HRESULT SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) override;

  void SaveAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  void FastLoadAsTagObj(CBinFileArchiver* a) override;
  void ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) override;
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetSavedBytes_3_00() override;
  std::uint64_t GetDeepSavedBytes() override;
  std::uint64_t GetDeepSavedBytes_3_00() override;

 private:
  // One state kept by the mode switch: kind 0 a screen, 2 a picture.
  struct SavedState {
    unsigned short package;
    int kind;
    unsigned short screen;
    _ESelectStatus status;
  };
  // The fields match the parameters of AddScreenAndForceCompressMode; AddScreen has no compress
  // mode of its own to put here.
  struct ScreenArgs {
    _EHalftoneMode halftone;
    // A plain pointer that holds no reference, so the caller's colour object must outlive the use
    // of this struct.
    IBaseColor* color;
    unsigned int fill;
    unsigned short package;
    bool intoColorInfo;
    unsigned short screen;
    int position;
    bool imageModel;
    bool background;
    _ECompressMode compress;
    _ECMYKProperty cmyk;
    bool isVirtual;
  };

  // design and children
  IPattern& design() const;
  IScreenInfoHeader& screenHeader() const;
  ComPtr<IScreenInfo> screenInfo() const;
  IMaskInfoHeader& maskHeader() const;
  ComPtr<IMaskInfo> maskInfo() const;
  // Returns a reference, so callers have no null to test. They also call it just to reject a bad
  // number before anything changes, as SetCurrentColorway and DuplicateColorway do.
  IColorwayHeader& colorway(unsigned short nr) const;
  ComPtr<IColorwayColor> colorsOf(unsigned short nr) const;
  ComPtr<IImageModelContainer> container(unsigned short package) const;
  unsigned short packageCount() const;
  // Carries the before-change event, so it has to be called while the old state is still in place.
  void informDesign(_EObserverEvent e, void* data = nullptr, int size = 0);
  // Sent once the change is made. The layout of the data differs by event: two bytes for
  // ColorwayChanged, six for ColorwaySequenceChanged.
  void informOwn(_EObserverEvent e, void* data = nullptr, int size = 0);
  void setModified();
  void halftoneInitialize();
  void overlayInitialize();
  void selectScreen(unsigned short package, unsigned short screen, _ESelectStatus status, bool update);
  template <class I>
  ComPtr<I> createChild(const CLSID& clsid, void* record, unsigned int bytes);
  ComPtr<IColorwayHeader> createColorway(unsigned short nr);
  void createHeaders(bool withMasks = true);
  void destroyChildren();
  void letGoOfDesign();

  // colours
  void applyColor(unsigned short screen);
  void applyColors();
  ComPtr<IBaseColor> colorOf(unsigned short colorway, unsigned short screen) const;
  // Leaves colorways_ as it is; the caller must raise it after this returns, or the new header
  // stays outside the counted list.
  void appendClone(unsigned short source, const QString& name);
  QString checkedColorwayName(const QString& name) const;
  void renumberColorways(unsigned short from);

  // screens and masks
  void addScreen(const ScreenArgs& a);
  _EPixmapType pixmapTypeFor(int halftone, _ECompressMode compress) const;
  void moveNewScreen(IColorwayHeader& cw, int position);
  void selectNewScreen(const ScreenArgs& a, unsigned short screen);
  void takeOverScreenInfo(unsigned short source, unsigned short copy);
  void removeScreenOfColorInfo(unsigned short screen);
  void removeMask(unsigned short mask, bool withModel);

  // pictures and modes
  _UIModelProperties* picture(unsigned short package);
  bool anyPictureSelected() const;
  std::vector<unsigned short> screensOf(unsigned short package) const;
  _ESelectStatus screenSelected(unsigned short package, unsigned short screen) const;
  _ESelectStatus screenToggled(unsigned short package, unsigned short screen) const;
  void setScreenSelectedEverywhere(unsigned short package, unsigned short screen, _ESelectStatus status);
  void applyEditRule(unsigned short package);
  void applyPluginRule(unsigned short package, unsigned int mode);
  void applyDestinationRule(unsigned short package);
  void deselectOrdinaryMasks();
  void informMultipleSelect(unsigned short package);
  void saveSelection();
  void restoreSelection(unsigned int oldMode);
  void saveToggles();
  void restoreToggles();
  void deactivateVirtualScreens();

  // stored form
  bool isVirtualPicture(unsigned short package) const;
  void rebuildPictureListWhenRepeated();
  void build300Pictures();
  std::uint64_t deepBytes(bool form300);
  unsigned short colorwaysWritten(bool form300) const;
  void saveBody(CBinFileArchiver* a, bool form300);
  void saveChildren(CBinFileArchiver* a, _EVersionToSave v);
  void loadBody(CBinFileArchiver* a);
  void loadScreenHeader(CBinFileArchiver* a, bool fast);
  void loadColorways(CBinFileArchiver* a);
  void resetChildren();

  ComPtr<IPattern> design_;
  unsigned short screens_ = 0;
  unsigned short masks_ = 0;
  // Starts at 1 and is not taken below that by the colorway methods: SetNumberOfColorways refuses
  // 0 and RemoveColorway refuses the last one. That is why colorways_ - 1 can be used there
  // without wrapping.
  unsigned short colorways_ = 1;
  // Index into headers_, to be kept below colorways_. Removing, moving or cutting off colorways
  // has to correct it, because the colours copied to the screens are looked up by it.
  unsigned short current_ = 0;
  std::uint64_t screenPos_ = 0;
  std::uint64_t colorwayPos_ = 0;
  std::uint64_t maskPos_ = 0;
  CFinalDestroyPtr<IScreenInfoHeader> screenHeader_;
  CFinalDestroyPtr<IMaskInfoHeader> maskHeader_;
  // The index is the colorway number. The list can be one longer than colorways_ while a new
  // colorway is being prepared, and a slot can be empty until SetColorwayHeader fills it.
  std::vector<CFinalDestroyPtr<IColorwayHeader>> headers_;
  unsigned int mode_ = ColorInfoMode_Plugin;
  bool engraving_ = true;
  std::vector<_UIModelProperties> pictures_;
  std::vector<SavedState> savedSelection_;
  std::vector<SavedState> savedToggles_;
  bool stringConversionError_ = false;
  std::vector<_UIModelProperties> pictures300_;
  unsigned short legacyWord_ = 130;
};

}  // namespace veyra::designdata
