#pragma once
// The line shader: several lines laid over one, each at its own offset and with its own
// operation, or one line combined into another.
#include "framework/interfaces/line_data.h"

enum _EOperation : int {
  Operation_Add = 0,
  Operation_Sub = 1,
  Operation_Mult = 2,
  Operation_Max = 3,
  Operation_Min = 4,
  Operation_Overwrite = 5,
};

struct ILineShader : IUnknown {
  VEYRA_INTERFACE(ILineShader, IUnknown, "{60BD87BD-CFE7-11D3-B7A3-00104B4A123F}")
  // The destination is made u_inDestinationLength pixels long and cleared first; a null
  // *u_ppDstLineData receives a new line. Source i's pixel j lands on u_inStartOffset[i] + j.
  // u_MaxColor divides the products; u_bOptimize takes no part.
  virtual HRESULT Do(ILineData** u_ppSrcLineData, unsigned int u_uiSrcLineDatas, int* u_inStartOffset,
                     unsigned int u_inDestinationLength, ILineData** u_ppDstLineData, _EOperation* u_peOperation,
                     unsigned int u_MaxColor, char u_bOptimize) = 0;
  // Source pixel j combined into destination pixel u_inOffset + j (expanded instances only).
  virtual HRESULT DoSingle(ILineData* u_ppSrcLineData, ILineData* u_pDesLineData, int u_inOffset,
                           _EOperation u_peOperation, unsigned int u_MaxColor, char u_bOptimize) = 0;
};

constexpr CLSID CLSID_LineShader = GUID::parse("{60BD87BE-CFE7-11D3-B7A3-00104B4A123F}");
constexpr GUID LIBID_ShadeweftLib = GUID::parse("{60BD87B0-CFE7-11D3-B7A3-00104B4A123F}");
