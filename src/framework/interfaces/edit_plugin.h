#pragma once
// What every vector tool answers besides its vector object interface: the parameters the
// host's edit dialog sets (IEditPlugIn) and the geometry the user interface asks for
// (IVectorObjUIHelper). The paint parameters of the brush tools are accepted and ignored
// by the vector tools.
#include <QString>

#include "framework/interfaces/edit_settings.h"
#include "platform/unknown.h"

class QPainterPath;
struct ICoordPolygon;

struct IEditPlugIn : IUnknown {
  VEYRA_INTERFACE(IEditPlugIn, IUnknown, "{7E2C4A18-B95D-4F06-8A3E-1D6F9B0C5E27}")
  virtual HRESULT SetTempModelIndexForProtection(unsigned short u_usModel) = 0;
  virtual HRESULT SetAlgorithm(_EEditAlgorithm u_eAlgorithm) = 0;
  virtual HRESULT SetAlgorithmName(const QString& u_bstrName) = 0;
  virtual HRESULT SetEdgeToEdge(char u_boOn) = 0;
  virtual HRESULT SetModifyAlphaMask(char u_boModify) = 0;
  virtual HRESULT SetOpacity(unsigned int u_uiOpacity) = 0;
  virtual HRESULT GetOpacity(unsigned int* u_puiOpacity) = 0;
  // The algorithms the tool offers: one flag per _EEditAlgorithm value 0 to 13.
  virtual HRESULT GetValidModes(char* u_paboModes, int u_inCount) = 0;
  virtual HRESULT GetLButtonStatus(char* u_pboDown) = 0;
  virtual HRESULT GetAlgorithm(_EEditAlgorithm* u_peAlgorithm) = 0;
  virtual HRESULT GetEdgeToEdge(char* u_pboOn) = 0;
  virtual HRESULT GetModifyAlphaMask(char* u_pboModify) = 0;

  // Paint parameters: the vector tools accept and ignore them.
  virtual HRESULT SetHModifyMode(_EEditHModify) { return S_OK; }
  virtual HRESULT SetDarkTones(unsigned int) { return S_OK; }
  virtual HRESULT SetMiddleTones(unsigned int) { return S_OK; }
  virtual HRESULT SetLightTones(unsigned int) { return S_OK; }
  virtual HRESULT SetMinPressureCursorSizePercent(unsigned int) { return S_OK; }
  virtual HRESULT SetTransferToneMode(_EEditTransferTone) { return S_OK; }
  virtual HRESULT SetTransferToneColor(unsigned int) { return S_OK; }
  virtual HRESULT SetTransferToneUseBG(char) { return S_OK; }
  virtual HRESULT SetSmudgeFilterIntensity(unsigned int) { return S_OK; }
  virtual HRESULT SetSharpenFilterIntensity(unsigned int) { return S_OK; }
  virtual HRESULT SetSmudgeSize(unsigned int) { return S_OK; }
  virtual HRESULT SetCloneOffsetX(int) { return S_OK; }
  virtual HRESULT SetCloneOffsetY(int) { return S_OK; }
  virtual HRESULT SetEmbossStart(unsigned int) { return S_OK; }
  virtual HRESULT SetEmbossScale(unsigned int) { return S_OK; }
  virtual HRESULT SetEmbossFileName(const QString&) { return S_OK; }
  virtual HRESULT SetEmbossParameter(unsigned int) { return S_OK; }
  virtual HRESULT SetEmbossMode(_EEditEmboss) { return S_OK; }
  virtual HRESULT SetEffectStart(unsigned int) { return S_OK; }
  virtual HRESULT SetEffectScale(unsigned int) { return S_OK; }
  virtual HRESULT SetEffectFileName(const QString&) { return S_OK; }
  virtual HRESULT SetEffectParameter(unsigned int) { return S_OK; }
  virtual HRESULT SetEffectMode(_EEditEffect) { return S_OK; }
  virtual HRESULT SetChangeColorLightness(int) { return S_OK; }
  virtual HRESULT SetChangeColorContrast(int) { return S_OK; }
  virtual HRESULT SetTempModelIndexForChangeColor(unsigned short) { return S_OK; }
};

struct IVectorObjUIHelper : IUnknown {
  VEYRA_INTERFACE(IVectorObjUIHelper, IUnknown, "{2B9F6D40-73E1-4C8A-9D52-E0A47C1B3F85}")
  // The four corners of the bounding rectangle without the pen, in millimetres; a new
  // polygon the caller owns (empty for an object without points).
  virtual HRESULT GetTransformedVectorBoundingRect(ICoordPolygon** u_ppPolygon) = 0;
  virtual HRESULT HitObject(double u_dbXMM, double u_dbYMM, double u_dbZoomX, double u_dbZoomY, char* u_pboHit) = 0;
  virtual HRESULT GetGraphicsPath(QPainterPath* u_pPath) = 0;
  virtual HRESULT GetBoundingRect(double* u_pdbX, double* u_pdbY, double* u_pdbWidth, double* u_pdbHeight) = 0;
  virtual HRESULT GetBoundingRectWithoutPen(double* u_pdbX, double* u_pdbY, double* u_pdbWidth,
                                            double* u_pdbHeight) = 0;
};
