#pragma once
// The single colour field of the dialogs: one colour shown, taken from the host, the colour
// picker, the design's eyedropper, the spectrophotometer or a drop, and dragged out again.
// Hosts create it by class id (ui/controls/frame/control_registry.h), drive it through these
// two interfaces and hear it through its events (CSingleColorCtrl).
#include <QString>

#include "platform/guid.h"
#include "platform/unknown.h"

struct IPattern;

enum _ESCColorType : int {
  SCColorType_DensityValue = 0,
  SCColorType_ColorValue = 1,
  SCColorType_ColorSetValue = 2,
};

enum _ESCColorTypePermission : int {
  SCColorTypePermission_All = 0,
  SCColorTypePermission_DensityValue = 1,
  SCColorTypePermission_ColorValue = 2,
  SCColorTypePermission_DensityValueColorItem = 3,
  SCColorTypePermission_None = 4,
};

enum _ESCPictureMode : int {
  SCPictureMode_PictureInBasicPack = 0,
  SCPictureMode_PictureInEveryPack = 1,
  SCPictureMode_None = 2,
};

// The bits of Style.
enum : unsigned long {
  SCStyle_DragSource = 0x00000001,
  SCStyle_DropTarget = 0x00000010,
  SCStyle_ColorFocus = 0x00000100,
  SCStyle_Opacity = 0x00001000,
  SCStyle_Pipette = 0x00010000,
  SCStyle_BGColor = 0x00100000,
  SCStyle_Default = 0x00010111,
};

// The design element a density value came from. At construction the numbers are 0xFFFF and
// the identity 0.
struct _SingleColorKey {
  unsigned short usPackageNr = 0xFFFF;
  unsigned short usScreenNr = 0xFFFF;
  unsigned short usThird = 0xFFFF;
  unsigned short usFirstDensity = 0xFFFF;
  unsigned short usSecondDensity = 0xFFFF;
  unsigned long ulObserverID = 0;  // observer id of the source design
  friend bool operator==(const _SingleColorKey&, const _SingleColorKey&) = default;
};

// The names of a colour-set value.
struct _SingleColorName {
  QString bstrColorName;
  QString bstrColorSetName;
  long lngProperties = 0;
};

constexpr CLSID CLSID_SingleColor = GUID::parse("{0F9B9BAE-A66A-11D3-82CA-00902788CF66}");

struct ISingleColor : IUnknown {
  VEYRA_INTERFACE(ISingleColor, IUnknown, "{0F9B9BAD-A66A-11D3-82CA-00902788CF66}")
  // Kept and saved; the drawing does not change.
  virtual HRESULT put_BorderStyle(long u_lng) = 0;
  virtual HRESULT get_BorderStyle(long* u_plng) = 0;
  virtual HRESULT get_Text(QString* u_pbstr) = 0;
  virtual HRESULT put_Text(const QString& u_bstr) = 0;
  virtual HRESULT put_Style(unsigned long u_ulStyle) = 0;
  // 1 when the colour-focus mark was drawn filled at the last paint.
  virtual HRESULT get_Focus(long* u_plng) = 0;
  virtual HRESULT put_Focus(long u_lng) = 0;
  virtual HRESULT put_EnableControl(long u_bEnableControl, long u_bShowAsEnabled) = 0;
  virtual HRESULT get_ColorTypePermission(_ESCColorTypePermission* u_pe) = 0;
  virtual HRESULT put_ColorTypePermission(_ESCColorTypePermission u_e) = 0;
  virtual HRESULT get_ColorType(_ESCColorType* u_pe) = 0;
  // E_FAIL while shades are shown.
  virtual HRESULT get_color(unsigned long* u_pulColor) = 0;
  virtual HRESULT put_color(unsigned long u_ulColor) = 0;
  virtual HRESULT get_BGColor(long* u_plng) = 0;
  virtual HRESULT put_BGColor(long u_lng) = 0;
  virtual HRESULT get_PictureMode(_ESCPictureMode* u_pe) = 0;
  virtual HRESULT put_PictureMode(_ESCPictureMode u_e) = 0;
  virtual HRESULT get_SendAlwaysColorChangedEvent(long* u_plng) = 0;
  virtual HRESULT put_SendAlwaysColorChangedEvent(long u_lng) = 0;
  virtual HRESULT get_SwitchPipette(long* u_plng) = 0;
  virtual HRESULT put_SwitchPipette(long u_lng) = 0;
  virtual HRESULT get_Opacity(unsigned short* u_pus) = 0;
  virtual HRESULT put_Opacity(unsigned short u_us) = 0;
  virtual HRESULT get_MLeaveEnable(long* u_plng) = 0;
  virtual HRESULT put_MLeaveEnable(long u_lng) = 0;
  virtual HRESULT get_EnableSlider(long* u_plng) = 0;
  virtual HRESULT put_EnableSlider(long u_lng) = 0;
  virtual HRESULT get_ColorFocus(long* u_plng) = 0;
  virtual HRESULT put_ColorFocus(long u_lng) = 0;
  virtual HRESULT get_EnableShadingText(long* u_plng) = 0;
  virtual HRESULT put_EnableShadingText(long u_lng) = 0;
};

struct ICustomSingleColor : IUnknown {
  VEYRA_INTERFACE(ICustomSingleColor, IUnknown, "{42DBCB20-A70F-11D3-82CB-00902788CF66}")
  virtual HRESULT GetPattern(IPattern** u_ppPattern) = 0;
  virtual HRESULT SetPattern(IPattern* u_pPattern) = 0;
  // E_FAIL without a record while shades are shown (so are GetColorLab's).
  virtual HRESULT GetColorXYZ(double* u_pdbX, double* u_pdbY, double* u_pdbZ) = 0;
  virtual HRESULT SetColorXYZ(double u_dbX, double u_dbY, double u_dbZ) = 0;
  virtual HRESULT GetColorLab(double* u_pdbL, double* u_pdbA, double* u_pdbB) = 0;
  virtual HRESULT SetColorLab(double u_dbL, double u_dbA, double u_dbB) = 0;
  // 0x00RRGGBB.
  virtual HRESULT GetColorRGB(unsigned long* u_pulColor) = 0;
  virtual HRESULT SetColorRGB(unsigned long u_ulColor) = 0;
  // The key of a density value; X, Y, Z are not used (SetColorXYZ follows).
  virtual HRESULT SetColorKey(double u_dbX, double u_dbY, double u_dbZ, _SingleColorKey u_Key) = 0;
  virtual HRESULT GetColorKey(double* u_pdbX, double* u_pdbY, double* u_pdbZ, _SingleColorKey* u_pKey) = 0;
  // A set name "Clipboard" drops both names.
  virtual HRESULT SetColorXYZWithName(double u_dbX, double u_dbY, double u_dbZ, const QString& u_bstrColorName,
                                      const QString& u_bstrColorSetName, long u_lngProperties) = 0;
  virtual HRESULT GetColorXYZWithName(double* u_pdbX, double* u_pdbY, double* u_pdbZ, _SingleColorName* u_pName) = 0;
  // Lets go of the picker, the design and the drop registration before the host ends the
  // field.
  virtual HRESULT Detach() = 0;
  // Shows count shades (XYZ triples, copied) in place of the colour; count at least 1.
  virtual HRESULT SetShades(short u_shCount, const float* u_pflXYZ) = 0;
  virtual HRESULT SetSliderPos(short u_shPos) = 0;
  virtual HRESULT GetClickedShade(short* u_pshShade) = 0;
};
