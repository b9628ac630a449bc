#pragma once
// The raw data of a design: the size of one repeat in pixels and millimetres, the
// resolution of each axis, the drop with its kind, the identifications, the fixed-shading
// marker and the job size. Every pattern owns one and stores it as tag record 16984.
#include <QString>

#include "framework/interfaces/drop_kind.h"
#include "platform/unknown.h"

struct IPattern;
struct IFinalDestroy;

enum _EJobSizeMode : int {
  JobSizeMode_None = 0,
  JobSizeMode_SingleRepeat = 1,
  JobSizeMode_UseOutputData = 2,
  JobSizeMode_Variable = 3,
};

// How a design is opened; the raw data's check takes it and does not use it.
enum _EPatternAccess : int {
  PatternAccess_Create = 0,
  PatternAccess_ReadWrite = 1,
  PatternAccess_Read = 2,
};

// How a pattern came to be; a pattern is valid exactly when it is not None.
enum _ECreationMode : int {
  CreationMode_None = 0,
  CreationMode_New = 1,
  CreationMode_Open = 2,
  CreationMode_Import = 3,
  CreationMode_Preview = 4,
  CreationMode_Clone = 5,
};

struct IRawData : IUnknown {
  VEYRA_INTERFACE(IRawData, IUnknown, "{FFBA444E-2D2C-40BC-AC67-405775283D39}")
  // Resolutions are pixels per millimetre, accepted within 0.1..1000.
  virtual HRESULT GetResX(double* u_pdbResX) = 0;
  virtual HRESULT SetResX(double u_dbResX) = 0;
  virtual HRESULT GetResY(double* u_pdbResY) = 0;
  virtual HRESULT SetResY(double u_dbResY) = 0;
  // Sizes are accepted when they give 1..1000000 pixels; adapt scales a drop measured
  // along that axis with it (else the drop becomes 0).
  virtual HRESULT GetWidthmm(double* u_pdbWidthmm) = 0;
  virtual HRESULT SetWidthmm(double u_dbWidth, char u_boAdaptDrop) = 0;
  virtual HRESULT GetHeightmm(double* u_pdbHeightmm) = 0;
  virtual HRESULT SetHeightmm(double u_dbHeight, char u_boAdaptDrop) = 0;
  virtual HRESULT GetDropmm(double* u_pdbDropmm) = 0;
  virtual HRESULT SetDropmm(double u_dbDrop) = 0;
  virtual HRESULT GetDropKind(_EDropKind* u_peDropKind) = 0;
  virtual HRESULT SetDropKind(_EDropKind eDropKind) = 0;
  virtual HRESULT GetWidthPixel(unsigned int* u_puiWidth) = 0;
  virtual HRESULT SetWidthPixel(unsigned int u_uiWidth, char u_boAdaptDrop) = 0;
  virtual HRESULT GetHeightPixel(unsigned int* u_puiHeight) = 0;
  virtual HRESULT SetHeightPixel(unsigned int u_uiHeight, char u_boAdaptDrop) = 0;
  // The drop in pixels added for repeat u_inRepeat.
  virtual HRESULT GetDropPixel(int u_inRepeat, int* u_pinDrop) = 0;
  // The largest rectangle of the design's proportions inside a box of the given size.
  virtual HRESULT GetAspectRatioX(unsigned int u_uiSizeX, unsigned int u_uiSizeY, unsigned int* u_puiRationX) = 0;
  virtual HRESULT GetAspectRatioY(unsigned int u_uiSizeX, unsigned int u_uiSizeY, unsigned int* u_puiRationY) = 0;
  virtual HRESULT HasFixedShading(char* u_pboFixShading) = 0;
  virtual HRESULT SetFixedShading(char u_boFixShading) = 0;
  virtual HRESULT GetDescription(QString* u_pbstrDescription) = 0;
  virtual HRESULT SetDescription(const QString& u_bstrDescription) = 0;
  virtual HRESULT GetIdentification(QString* u_pbstrIdentification) = 0;
  virtual HRESULT SetIdentification(const QString& u_bstrIdentification) = 0;
  virtual HRESULT SetProjectIdentification(GUID u_ProjectIdentication) = 0;
  virtual HRESULT GetProjectIdentification(GUID* u_pProjectIdentication) = 0;
  virtual HRESULT CopyTo(IRawData* u_ppRawData) = 0;
  virtual HRESULT Clone(IRawData** u_ppRawData) = 0;
  // The several-value setters change everything or, on a failure, nothing.
  virtual HRESULT SetSizePixelCalcDrop(unsigned int u_uiWidth, unsigned int u_uiHeight, char u_boAdaptDrop) = 0;
  virtual HRESULT SetSizemmCalcDrop(double u_dbWidth, double u_dbHeight, char u_boAdaptDrop) = 0;
  virtual HRESULT SetPixelCalcDrop(unsigned int u_uiWidth, unsigned int u_uiHeight, double u_dbResX, double u_dbResY,
                                   char u_boAdaptDrop) = 0;
  virtual HRESULT SetmmCalcDrop(double u_dbWidth, double u_dbHeight, double u_dbResX, double u_dbResY,
                                char u_boAdaptDrop) = 0;
  virtual HRESULT SetAllPixel(unsigned int u_uiWidth, unsigned int u_uiHeight, double u_dbDrop, _EDropKind u_eDropKind,
                              double u_dbResX, double u_dbResY) = 0;
  virtual HRESULT SetAllmm(double u_dbWidth, double u_dbHeight, double u_dbDrop, _EDropKind u_eDropKind,
                           double u_dbResX, double u_dbResY) = 0;
  // Validates the geometry and registers the project with the time registration.
  virtual HRESULT Check(_EPatternAccess u_ePatternAccess) = 0;
  virtual HRESULT SetPattern(IPattern* u_pIPattern) = 0;
  virtual HRESULT GetFinalDestroyUnMshld(int* pDestroy) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** pDestroy) = 0;
  // Detaches from the pattern.
  virtual HRESULT Destroy() = 0;
  virtual HRESULT ChangeFileIdentification() = 0;
  virtual HRESULT GetFileIdentification(GUID* u_pFileIdentication) = 0;
  // Stores the record as the background structure (sub id 10) version.
  virtual HRESULT SetVersionOfBackgroundStructure() = 0;
  virtual HRESULT SetResolutionFactor(double u_dbResFactor) = 0;
  virtual HRESULT GetResolutionFactor(double* u_pdbResFactor) = 0;
  virtual HRESULT SetJobSizeMode(_EJobSizeMode u_eJobSizeMode) = 0;
  virtual HRESULT GetJobSizeMode(_EJobSizeMode* u_peJobSizeMode) = 0;
  // Millimetres: x, y, width, height.
  virtual HRESULT SetJobSize(double u_dbX, double u_dbY, double u_dbWidth, double u_dbHeight) = 0;
  virtual HRESULT GetJobSize(double* u_pdbX, double* u_pdbY, double* u_pdbWidth, double* u_pdbHeight) = 0;
  // Stores mode and rectangle without events.
  virtual HRESULT AdaptJobSizeParam(_EJobSizeMode u_eJobSizeMode, double u_dbX, double u_dbY, double u_dbWidth,
                                    double u_dbHeight) = 0;
};

// Both classes make the same object; there are no apartments to tell them apart.
constexpr CLSID CLSID_RawData = GUID::parse("{503509BF-D23D-11D3-8232-00508B03223A}");
constexpr CLSID CLSID_RawDataInAnySTA = GUID::parse("{E767B608-96BA-4B6D-97D4-515220A549E6}");
