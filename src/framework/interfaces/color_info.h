/*
 * Gives the rest of the application one COM-style interface for reading and changing the colour
 * data of a design. Screens, masks, colorways and pictures are addressed by number, and a screen
 * or picture usually also by its package. Results come back through out-pointers, while the
 * HRESULT reports the call itself. A creation record names the design when the object is made, and
 * the class id at the end identifies the implementing class. The mode word combines one base mode
 * with independent flags, so it has to be masked before its base mode is compared.
 */
#pragma once
// The colour information of a design: its screens, masks, colorways and pictures, the
// colour-info mode of the current work and the visibility and selection states of the
// pictures. Every design owns exactly one.
#include <QString>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/screen_info_types.h"
#include "platform/guid.h"
#include "platform/unknown.h"

// The interfaces are named here only through pointers, so forward declarations suffice; code that
// calls methods on them must include their full definitions.
struct IBaseColor;
struct IColorwayHeader;
struct IFinalDestroy;
struct IMaskInfoHeader;
struct IPattern;
struct IScreenInfoHeader;
struct IZizEmbeddedProfile;

// Three-valued: SelectStatus_Ignore is 2 and therefore also non-zero, so compare with
// SelectStatus_On instead of testing for truth.
enum _ESelectStatus : int {
  SelectStatus_Off = 0,
  SelectStatus_On = 1,
  SelectStatus_Ignore = 2,
};

// The low ten bits are the base mode (compared for equality), the higher bits flags.
enum _EColorInfoMode : unsigned int {
  ColorInfoMode_None = 0,
  // The base modes are alternatives although their values are single bits: Edit | Plugin gives 3,
  // which equals no base mode.
  ColorInfoMode_Edit = 1,
  ColorInfoMode_Plugin = 2,
  ColorInfoMode_PluginDst = 4,
  ColorInfoMode_PluginNoPicture = 8,
  ColorInfoMode_PluginNoScreens = 16,
  ColorInfoMode_EditEdgeToEdge = 32,
  ColorInfoMode_NoColorInfo = 64,
  // The first flag: 1024 is the lowest bit outside the base mask of 1023. From here on each value
  // is one bit of its own, can be combined freely and is tested with &.
  ColorInfoMode_NoEditColorOnPicture = 1024,
  ColorInfoMode_NoEditColorOnScreens = 2048,
  ColorInfoMode_PluginNoFulltone = 4096,
  ColorInfoMode_CurrentPackage = 8192,
  ColorInfoMode_NeedPicture = 16384,
  ColorInfoMode_NeedScreen = 32768,
  ColorInfoMode_OnlyPackage0Aktiv = 65536,
  ColorInfoMode_SameBrushAndEyeState = 131072,
  ColorInfoMode_OnlyOneBrushAktiv = 262144,
  ColorInfoMode_DifferentBrushMode = 524288,
  ColorInfoMode_DeactivateVectorScreens = 1048576,
  ColorInfoMode_PluginNoHalftone = 2097152,
  ColorInfoMode_VectorTransformer = 4194304,
};
// Example: Plugin | NeedPicture is 2 + 16384 = 16386; 16386 & 0x3FF gives 2 again, which equals
// ColorInfoMode_Plugin. Comparing the unmasked 16386 with it would fail.
inline constexpr unsigned int kColorInfoBaseModeMask = 0x3FF;

// The states of a picture or screen in one package.
struct _UIModelProperties {
  // The key of the record. None of the three members has an initialiser, so a local record holds
  // indeterminate values until all are set.
  unsigned short usPackageNr;
  _ESelectStatus eToggleStatus;
  _ESelectStatus eSelectedStatus;
};

struct IColorInfo : IUnknown {
  VEYRA_INTERFACE(IColorInfo, IUnknown, "{D60E09A0-ABCA-11D3-AB87-00902788CDDD}")
  virtual HRESULT GetScreenInfoHeader(IScreenInfoHeader** u_ppHeader) = 0;
  virtual HRESULT GetColorwayHeader(unsigned short u_usColorway, IColorwayHeader** u_ppHeader) = 0;
  // Takes over the caller's reference; the slot must be empty.
  virtual HRESULT SetColorwayHeader(unsigned short u_usColorwayNr, IColorwayHeader* u_pHeader) = 0;
  virtual HRESULT GetCurrentColorway(unsigned short* u_pusColorway) = 0;
  virtual HRESULT GetColorwayNumber(const QString& u_bstrName, unsigned short* u_pusColorwayNr) = 0;
  virtual HRESULT SetCurrentColorway(unsigned short u_usCurrentColorway, char u_boUpdate) = 0;
  // Package, into-colour-info, screen number and position are neighbouring integer types that
  // convert silently, so swapped arguments still compile.
  virtual HRESULT AddScreen(_EHalftoneMode u_eHalftoneMode, IBaseColor* u_pIBaseColor, unsigned int u_uiFillColor,
                            unsigned short u_usPackageNr, char u_boIntoColorInfo, unsigned short u_usScreenNr,
                            int u_inPosition, char u_boImageModel, char u_boBackground, _ECMYKProperty u_eCMYKProperty,
                            char boVirtual) = 0;
  // The compress mode is the tenth argument, ahead of the CMYK property, and not appended at the
  // end; an AddScreen call can't be converted by adding an argument last.
  virtual HRESULT AddScreenAndForceCompressMode(_EHalftoneMode u_eHalftoneMode, IBaseColor* u_pIBaseColor,
                                                unsigned int u_uiFillColor, unsigned short u_usPackageNr,
                                                char u_boIntoColorInfo, unsigned short u_usScreenNr, int u_inPosition,
                                                char u_boImageModel, char u_boBackground,
                                                _ECompressMode u_eCompressMode, _ECMYKProperty u_eCMYKProperty,
                                                char boVirtual) = 0;
  virtual HRESULT RemoveScreen(unsigned short u_usPackageNr, unsigned short u_usScreenNr) = 0;
  // The source screen comes first and the package last, the reverse of RemoveScreen; both are
  // unsigned short, so the compiler doesn't notice a mix-up.
  virtual HRESULT DuplicateScreen(unsigned short u_usSrcScreenNr, short u_shPosition, unsigned short u_usPackageNr) = 0;
  // Package -1 puts the mask into package 0.
  virtual HRESULT AddMask(_EModelType u_eMaskType, unsigned int u_uiFillColor, short u_shPackageNrForAlphaMask,
                          char boVirtual) = 0;
  virtual HRESULT RemoveMask(unsigned short u_usMaskNr) = 0;
  virtual HRESULT RemoveAlphaMaskButNotModel(unsigned short u_usMaskNr) = 0;
  virtual HRESULT GetNumberOfColorways(unsigned short* u_pusCount) = 0;
  virtual HRESULT GetNumberOfScreens(unsigned short u_usPackageNr, unsigned short* u_pusCount) = 0;
  virtual HRESULT GetNumberOfMasks(unsigned short* u_pusCount) = 0;
  virtual HRESULT SetNumberOfMasks(unsigned short u_usNrOfMasks) = 0;
  virtual HRESULT CopyTo(IColorInfo* u_pTarget) = 0;
  // Returns the copy through the out-pointer and is handed a design for it, whereas CopyTo writes
  // into a colour information the caller already has.
  virtual HRESULT Clone(IColorInfo** u_ppClone, IPattern* u_pIPattern) = 0;
  virtual HRESULT Destroy() = 0;
  virtual HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) = 0;
  virtual HRESULT GetMaskInfoHeader(IMaskInfoHeader** u_ppHeader) = 0;
  virtual HRESULT SetNumberOfColorways(unsigned short u_usNrOfColorways) = 0;
  // Takes no package, unlike GetNumberOfScreens, so the two are not a symmetrical pair.
  virtual HRESULT SetNumberOfScreens(unsigned short u_usNrOfScreens) = 0;
  virtual HRESULT SetColor(unsigned short u_usScreenNr, IBaseColor* u_pIBaseColor) = 0;
  virtual HRESULT AddColorway(const QString& u_bstrName) = 0;
  virtual HRESULT DuplicateColorway(unsigned short u_usColorwayNr) = 0;
  virtual HRESULT RemoveColorway(unsigned short u_usColorwayNr) = 0;
  virtual HRESULT IsSameBaseColor(unsigned short u_usScreenNr, unsigned int u_uiRGBColor, char* u_pboSame) = 0;
  virtual HRESULT GetColorInfoMode(unsigned int* u_puiMode) = 0;
  // Takes a plain unsigned int because combining enumerators with | yields an integer, which C++
  // doesn't convert back to the enumeration implicitly.
  virtual HRESULT SetColorInfoMode(unsigned int u_eColorInfoMode) = 0;
  virtual HRESULT ChangeSequence(unsigned short u_usOldPos, unsigned short u_usNewPos, char u_boUpdate) = 0;
  // Names the colorway explicitly; SetColor has no such argument.
  virtual HRESULT SetColorForColorwayNr(unsigned short u_usScreenNr, IBaseColor* u_pIBaseColor,
                                        unsigned short u_usColorwayNr) = 0;
  // The record is passed by value, so the caller may reuse or change its own afterwards.
  virtual HRESULT AddPictureProperties(_UIModelProperties u_Properties) = 0;
  virtual HRESULT RemovePicture(unsigned short u_usPackageNr, char u_boAndPackage) = 0;
  // The array comes from CoTaskMemAlloc; none for an empty list.
  virtual HRESULT GetPictureProperties(unsigned short* u_pusCount, _UIModelProperties** u_ppProperties) = 0;
  virtual HRESULT SetPictureProperties(unsigned short u_usNrOfPackages, _UIModelProperties* u_pProperties) = 0;
  virtual HRESULT SetToggleStatusForPicture(unsigned short u_usPackageNr, _ESelectStatus u_eToggleStatus,
                                            char u_boUpdate, char* u_pboFound) = 0;
  // Whether the package was found is reported in u_pboFound, apart from the HRESULT; check both
  // before relying on the status.
  virtual HRESULT GetToggleStatusForPicture(unsigned short u_usPackageNr, _ESelectStatus* u_peStatus,
                                            char* u_pboFound) = 0;
  virtual HRESULT SetSelectedStatusForPicture(unsigned short u_usPackageNr, _ESelectStatus u_eSelectedStatus,
                                              char u_boUpdate, char* u_pboFound) = 0;
  virtual HRESULT GetSelectedStatusForPicture(unsigned short u_usPackageNr, _ESelectStatus* u_peStatus,
                                              char* u_pboFound) = 0;
  // Arrays from CoTaskMemAlloc, null when there are none.
  virtual HRESULT GetDeletedColors(unsigned short* u_pusCount, unsigned short** u_ppusColorways,
                                   unsigned short** u_ppusScreens) = 0;
  virtual HRESULT SetEngravingMode(char boEngraving) = 0;
  virtual HRESULT GetEngravingMode(char* u_pboEngraving) = 0;
  virtual HRESULT ChangeColorwaySequence(unsigned short u_usOldPos, unsigned short u_usNewPos, char u_boUpdate) = 0;
  // u_shSrcScreenNr is the number of the source colorway.
  virtual HRESULT ImportColorwayFromPattern(IPattern* u_pIPattern, const QString& u_bstrColorwayName,
                                            short u_shSrcScreenNr) = 0;
  virtual HRESULT IsErrStringConversion(char* u_pboError) = 0;
};

// The creation record of the colour information (IVeyraCreate::Create).
struct _ColorInfoCreateInfo {
  // A raw pointer that holds no reference and has no initialiser: set it before creation and keep
  // the design alive during the call.
  IPattern* pPattern;
};

// Identifies the class to create; it differs from the interface id of IColorInfo, and the two
// can't stand in for each other.
constexpr CLSID CLSID_ColorInfo = GUID::parse("{B79636AF-ABC6-11D3-AB87-00902788CDDD}");
