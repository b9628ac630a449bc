/*
 * Defines how the output settings of one screen are read and changed, as a COM interface with no
 * data or code of its own. A set is created under CLSID_OutputParam and receives its screen,
 * design and observer partners in _OutputParamCreateInfo. Values then go in through setters and
 * come back through pointers, because the HRESULT takes up the return value. Related values are
 * often set in one call yet read singly. Whether the set may be output is a separate flag that
 * callers bring up to date themselves.
 */
#pragma once
// The output parameters of one screen for one kind of output device: raster and tone
// curve, repeat geometry, machine settings, medium and flexo plate.
#include <QString>

#include "framework/interfaces/observer.h"
#include "framework/interfaces/output_modes.h"
#include "framework/interfaces/output_param_reg.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "platform/unknown.h"

// Declaration order is part of the contract, since callers reach a method through its slot in the
// virtual table. Inserting or moving one shifts the slots behind it, and a caller built against
// the old order then runs the wrong method.
struct IOutputParam : IUnknown {
  VEYRA_INTERFACE(IOutputParam, IUnknown, "{28565C82-B216-11D3-AB8D-00902788CDDD}")
  virtual HRESULT SetRasterParameter(double u_dbAngle, double u_dbSize, _ERasterMode u_eMode, _ERasterCorr u_eCorr,
                                     double u_dbLevel) = 0;
  // SetRasterParameter has no form for a single value. To change only the angle, read size, mode,
  // correction and level with these getters and pass them back with the new angle.
  virtual HRESULT GetRasterAngle(double* v) = 0;
  virtual HRESULT GetRasterSize(double* v) = 0;
  virtual HRESULT GetRasterCorrection(_ERasterCorr* v) = 0;
  virtual HRESULT GetRasterLevel(double* v) = 0;
  virtual HRESULT GetRasterMode(_ERasterMode* v) = 0;
  // The values come from CoTaskMemAlloc.
  virtual HRESULT GetRasterGraph(int* u_pinSize, unsigned short** u_ppusValues) = 0;
  virtual HRESULT SetDefaultRasterGraph(int u_inSize) = 0;
  virtual HRESULT SetRasterGraph(int u_inSize, unsigned short* u_pusValues) = 0;
  virtual HRESULT SetRasterGraphMode(_ERasterGraphMode v) = 0;
  virtual HRESULT GetRasterGraphMode(_ERasterGraphMode* v) = 0;
  // u_usCount pairs of values; the points come from CoTaskMemAlloc.
  virtual HRESULT SetSplinePointsForRaster(unsigned short u_usCount, unsigned short* u_pusPoints) = 0;
  // The count is in pairs: 3 means 6 values, or 12 bytes, so a loop that stops at the count sees
  // only half of them. The caller frees the array with CoTaskMemFree.
  virtual HRESULT GetSplinePointsForRaster(unsigned short* u_pusCount, unsigned short** u_ppusPoints) = 0;
  virtual HRESULT SetCAMMeshlow(double v) = 0;
  virtual HRESULT GetCAMMeshlow(double* v) = 0;
  // CheckIfOutputable can only clear the flag, so correcting a bad value does not bring it back.
  // Set the flag here first, then run the check, then read the result with GetOutputable.
  virtual HRESULT SetOutputable(char v) = 0;
  // Clears the outputable flag when a value is missing or out of range; never sets it.
  virtual HRESULT CheckIfOutputable() = 0;
  // Wider than the char SetOutputable takes, so the receiving variable must be a full unsigned
  // short.
  virtual HRESULT GetOutputable(unsigned short* v) = 0;
  virtual HRESULT GetNrOfOutputs(unsigned int* v) = 0;
  virtual HRESULT SetNrOfOutputs(unsigned int v) = 0;
  virtual HRESULT GetRepeatsInCircumference(unsigned int* v) = 0;
  virtual HRESULT GetCircumference(double* v) = 0;
  virtual HRESULT GetRepeatWidth(double* v) = 0;
  virtual HRESULT GetRepeatHeight(double* v) = 0;
  virtual HRESULT GetDrop(double* v) = 0;
  virtual HRESULT GetDropKind(_EDropKind* v) = 0;
  virtual HRESULT GetHRes(double* v) = 0;
  virtual HRESULT GetVRes(double* v) = 0;
  virtual HRESULT GetWidth(double* v) = 0;
  virtual HRESULT GetHeight(double* v) = 0;
  virtual HRESULT GetStart(double* v) = 0;
  virtual HRESULT GetSpeed(double* v) = 0;
  virtual HRESULT GetFocus(double* v) = 0;
  virtual HRESULT GetPower(double* v) = 0;
  virtual HRESULT GetPulsLength(double* v) = 0;
  virtual HRESULT GetOutputMode(_EOutputMode* v) = 0;
  virtual HRESULT GetTime(unsigned int* v) = 0;
  virtual HRESULT SetRepeatsInCircumference(unsigned int v) = 0;
  virtual HRESULT SetCircumference(double v) = 0;
  virtual HRESULT SetRepeatWidth(double v) = 0;
  virtual HRESULT SetRepeatHeight(double v) = 0;
  virtual HRESULT SetDrop(double v) = 0;
  virtual HRESULT SetDropKind(_EDropKind v) = 0;
  virtual HRESULT SetHRes(double v) = 0;
  virtual HRESULT SetVRes(double v) = 0;
  virtual HRESULT SetWidth(double v) = 0;
  virtual HRESULT SetHeight(double v) = 0;
  virtual HRESULT SetStart(double v) = 0;
  virtual HRESULT SetSpeed(double v) = 0;
  virtual HRESULT SetFocus(double v) = 0;
  virtual HRESULT SetPower(double v) = 0;
  virtual HRESULT SetPulsLength(double v) = 0;
  // An inverse mode is its plain mode plus 3: OutputMode_Spiral, 1, becomes
  // OutputMode_SpiralInvers, 4. OutputMode_Last, 6, is one past the last mode and not a mode
  // itself.
  virtual HRESULT SetOutputMode(_EOutputMode v) = 0;
  virtual HRESULT SetTime(unsigned int v) = 0;
  virtual HRESULT SetStartPositionX(double v) = 0;
  virtual HRESULT SetStartPositionY(double v) = 0;
  virtual HRESULT GetStartPositionX(double* v) = 0;
  virtual HRESULT GetStartPositionY(double* v) = 0;
  virtual HRESULT SetDefault() = 0;
  virtual HRESULT SetDefaultFromRawData() = 0;
  virtual HRESULT CopyTo(IOutputParam* u_pTarget) = 0;
  // Does not replace Release: the caller still has to give back its own reference.
  virtual HRESULT Destroy() = 0;
  virtual HRESULT SetScreenNr(unsigned short v) = 0;
  virtual HRESULT SetExtendedRasterParameter(float u_flFormFactor, const QString& u_bstrDotFile) = 0;
  virtual HRESULT GetExtendedRasterParameter(float* u_pflFormFactor, QString* u_pbstrDotFile) = 0;
  virtual HRESULT SetDotSize(float u_flMin, float u_flMax) = 0;
  virtual HRESULT GetDotSize(float* u_pflMin, float* u_pflMax) = 0;
  virtual HRESULT SetMediumType(const QString& u_bstrMedium, double u_dbThickness) = 0;
  virtual HRESULT GetMediumType(QString* u_pbstrMedium, double* u_pdbThickness) = 0;
  virtual HRESULT SetEngravingMode(_EEngravingMode v) = 0;
  virtual HRESULT GetEngravingMode(_EEngravingMode* v) = 0;
  virtual HRESULT SetPrintMedium(_EPrintMedium v) = 0;
  virtual HRESULT GetPrintMedium(_EPrintMedium* v) = 0;
  // Six floats in a row: the compiler accepts them in any order, so check each call against the
  // names.
  virtual HRESULT SetFlexoParameter(float u_flDepth, float u_flFirstStep, float u_flPlateau, float u_flAngle,
                                    float u_flDistortionH, float u_flDistortionV) = 0;
  virtual HRESULT GetFlexoParameter(float* u_pflDepth, float* u_pflFirstStep, float* u_pflPlateau, float* u_pflAngle,
                                    float* u_pflDistortionH, float* u_pflDistortionV) = 0;
  virtual HRESULT SetProductionName(const QString& u_bstrCustomer, const QString& u_bstrName) = 0;
  virtual HRESULT GetProductionName(QString* u_pbstrCustomer, QString* u_pbstrName) = 0;
  // The mesh is a whole number here, while the raster list also knows meshes such as "60.5";
  // converted to unsigned int, that one becomes 60.
  virtual HRESULT SetScreen(_EScreenType u_eType, unsigned int u_uiMesh) = 0;
  virtual HRESULT GetScreenType(_EScreenType* v) = 0;
  virtual HRESULT GetMesh(unsigned int* v) = 0;
  // A double is narrowed to float: 0.1 comes back as 0.1f, which does not compare equal to the
  // double 0.1.
  virtual HRESULT SetEngravingDepth(float v) = 0;
  virtual HRESULT GetEngravingDepth(float* v) = 0;
};

// The creation record of a set (IVeyraCreate::Create). Kinds: 10 printer and plotter,
// 20 or 30 engraver; shades 2, 256 or 4096.
struct _OutputParamCreateInfo {
  unsigned short usKind;
  unsigned short usScreenNr;
  unsigned short usNrOfShades;
  // Plain pointers without initializers, so a local record holds indeterminate values until they
  // are assigned or it is declared with {}. The record takes no references; whoever fills it keeps
  // the objects alive until Create returns.
  IPattern* pPattern;
  IObserving* pScreenObserving;
  IObserverSink* pScreenSink;
};

// Names the class to create, and differs from the interface's own identifier only in the eighth
// digit (3 instead of 2), so the two are easily confused.
constexpr CLSID CLSID_OutputParam = GUID::parse("{28565C83-B216-11D3-AB8D-00902788CDDD}");
