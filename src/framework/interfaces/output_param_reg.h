/*
 * Two pure interfaces give access, value by value, to stored starting values, and the enumerations
 * fix the numbers those values take. Both interfaces are built from the same two macros, so a
 * signature changed in a macro changes both kinds and everything that implements them. They have
 * no common base but IUnknown, so code that handles both kinds needs a branch or a template.
 * Getters write through a pointer and report by HRESULT. The raster and screen enumerations also
 * type fields of _SimpleRasterParameterStruct, so renumbering them reaches beyond this group.
 */
#pragma once
// Output parameters with which a new screen starts, one group per device kind: endless
// (rotary screens, "Engrave Output Parameter") and non-endless (flat screens, "Plott Output
// Parameter"). A Set method writes the whole group; there are no default methods.
#include "framework/interfaces/output_device_type.h"
#include "platform/unknown.h"

enum _EScreenType : int { ScreenType_Flat = 0, ScreenType_Lack = 1, ScreenType_Galvano = 2 };
// Magenta and ChessBoard are two names for the value 2: a value read back cannot tell them apart,
// and a switch with a case for both does not compile. Last is one past the highest mode, 10, and
// is not a mode itself.
enum _ERasterMode : int {
  RasterMode_2Level = 0,
  RasterMode_CrossLine = 1,
  RasterMode_Magenta = 2,
  RasterMode_ChessBoard = 2,
  RasterMode_Hexagon = 3,
  RasterMode_Random = 4,
  RasterMode_Circle = 5,
  RasterMode_CrossSymetric = 6,
  RasterMode_UserDefined = 7,
  RasterMode_RoundChess = 8,
  RasterMode_HexagonRound = 9,
  RasterMode_EqualCircle = 10,
  RasterMode_Last = 11
};
// Last is one past the highest correction, 4, so a value is in range when it is at least 0 and
// below Last.
enum _ERasterCorr : int {
  RasterCorr_None = 0,
  RasterCorr_Raster = 1,
  RasterCorr_RasterAndFeed = 2,
  RasterCorr_Repeat = 3,
  RasterCorr_Uncorrected = 4,
  RasterCorr_Last = 5
};

// The methods both kinds share, at the head of both interfaces in this order.
#define VEYRA_OUTPUT_PARAM_COMMON_METHODS                                      \
  virtual HRESULT GetScreenType(_EScreenType* u_peScreenType) = 0;             \
  virtual HRESULT SetScreenType(_EScreenType u_eScreenType) = 0;               \
  virtual HRESULT GetScreenMesh(unsigned int* u_pui32ScreenMesh) = 0;          \
  virtual HRESULT SetScreenMesh(unsigned int u_ui32ScreenMesh) = 0;            \
  virtual HRESULT GetRasterAngle(double* u_pdbRasterAngle) = 0;                \
  virtual HRESULT SetRasterAngle(double u_dbRasterAngle) = 0;                  \
  virtual HRESULT GetRasterSize(double* u_pdbRasterSize) = 0;                  \
  virtual HRESULT SetRasterSize(double u_dbRasterSize) = 0;                    \
  virtual HRESULT GetRasterLevel(unsigned short* u_pusRasterLevel) = 0;        \
  virtual HRESULT SetRasterLevel(unsigned short u_usRasterLevel) = 0;          \
  virtual HRESULT GetRasterMode(_ERasterMode* u_peRasterMode) = 0;             \
  virtual HRESULT SetRasterMode(_ERasterMode u_eRasterMode) = 0;               \
  virtual HRESULT GetRasterCorrection(_ERasterCorr* u_peRasterCorrection) = 0; \
  virtual HRESULT SetRasterCorrection(_ERasterCorr u_eRasterCorrection) = 0;   \
  virtual HRESULT GetCircumference(double* u_pdbCircumference) = 0;            \
  virtual HRESULT SetCircumference(double u_dbCircumference) = 0;              \
  virtual HRESULT GetSpeed(double* u_pdbSpeed) = 0;                            \
  virtual HRESULT SetSpeed(double u_dbSpeed) = 0;                              \
  virtual HRESULT GetPower(double* u_pdbPower) = 0;                            \
  virtual HRESULT SetPower(double u_dbPower) = 0;                              \
  virtual HRESULT GetWidth(double* u_pdbWidth) = 0;                            \
  virtual HRESULT SetWidth(double u_dbWidth) = 0;

// Set stands before Get for the two point counts, the reverse of the common block. The order fixes
// the slots in the method table, so swapping a pair breaks callers built against the old order.
#define VEYRA_OUTPUT_PARAM_SPLINE_AND_KIND_METHODS                                 \
  virtual HRESULT SetAutoSetPoints(unsigned int u_inAutoSetPoints) = 0;            \
  virtual HRESULT GetAutoSetPoints(unsigned int* u_pinAutoSetPoints) = 0;          \
  virtual HRESULT SetMaxSplinePoints(unsigned int u_inMaxSplinePoints) = 0;        \
  virtual HRESULT GetMaxSplinePoints(unsigned int* u_pinMaxSplinePoints) = 0;      \
  virtual HRESULT GetOutputDeviceKind(_ETypeOfOutputDevice* u_peOutputDevice) = 0; \
  virtual HRESULT SetOutputDeviceKind(_ETypeOfOutputDevice u_eOutputDevice) = 0;

struct IEndlessOutputParamReg : IUnknown {
  VEYRA_INTERFACE(IEndlessOutputParamReg, IUnknown, "{378365A2-E476-11D3-ABAA-00902788CDDD}")
  VEYRA_OUTPUT_PARAM_COMMON_METHODS

  // The standard screen circumferences (millimetres) that the dialogs offer.
  virtual HRESULT GetNrOfDefaultScreenCircum(unsigned short* u_pusNrOfDefaultScreenCircumferences) = 0;
  // The list gets exactly that many entries (new ones 0).
  virtual HRESULT SetNrOfDefaultScreenCircum(unsigned short u_usNrOfDefaultScreenCircumferences) = 0;
  // An entry number at or beyond the count: E_INVALIDARG.
  virtual HRESULT GetDefaultScreenCircumByNr(unsigned short u_usDefaultScreenCircumferenceNr,
                                             int* u_pinDefaultScreenCircumferences) = 0;
  // Values here are whole millimetres, while SetCircumference takes a double. The list must be
  // long enough first: after a count of 3, the entries are 0, 1 and 2.
  virtual HRESULT SetDefaultScreenCircumByNr(unsigned short u_usDefaultScreenCircumferenceNr,
                                             int u_inDefaultScreenCircumferences) = 0;
  // Four list methods precede this block, so SetAutoSetPoints is the 27th method counted from
  // GetScreenType here, but the 23rd in INoneEndlessOutputParamReg.
  VEYRA_OUTPUT_PARAM_SPLINE_AND_KIND_METHODS

 protected:
  // Protected, so deleting through an interface pointer does not compile and a holder gives up its
  // reference with Release.
  ~IEndlessOutputParamReg() = default;
};

struct INoneEndlessOutputParamReg : IUnknown {
  // This id differs from the endless one in a single digit, 378365A1 against 378365A2.
  VEYRA_INTERFACE(INoneEndlessOutputParamReg, IUnknown, "{378365A1-E476-11D3-ABAA-00902788CDDD}")
  VEYRA_OUTPUT_PARAM_COMMON_METHODS
  VEYRA_OUTPUT_PARAM_SPLINE_AND_KIND_METHODS

 protected:
  ~INoneEndlessOutputParamReg() = default;
};
