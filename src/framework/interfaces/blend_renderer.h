#pragma once
// IBlendRenderer: what the pipeline alone configures on its blend stage, which composes the
// tile buffers of a colorway into the result buffer.
#include "framework/interfaces/renderer.h"

struct IBlendPreprocessor;
struct IRasterSimulationPreprocessor;
struct IBrevannicPreprocessor;

struct IBlendRenderer : IInnerRenderer {
  VEYRA_INTERFACE(IBlendRenderer, IInnerRenderer, "{4F0FC970-3F16-469C-8BDD-52D5BF8F78B1}")
  virtual HRESULT SetBlendPreprocessor(short shPackageNr, int inModelNr, IBlendPreprocessor* pPreprocessor) = 0;
  virtual HRESULT ApplyPreprocessor(void* pvValues, unsigned char* u_pl08QuickMaskValues, unsigned int u_uiNrOfValues,
                                    short shPackageNr, int inScreenNr, int iBytesPerPixels) = 0;
  // The position of the tile's first pixel in the quick-mask buffer and its extra columns and lines.
  virtual HRESULT SetQuickMaskInfo(int inOffsetX, int inOffsetY, int u_inExtendX, int u_inExtendY) = 0;
  virtual HRESULT SetRasterSimulationPreprocessor(IRasterSimulationPreprocessor* pProcessor) = 0;
  virtual HRESULT GetRasterSimulationPreprocessor(IRasterSimulationPreprocessor** pProcessor) = 0;
  virtual HRESULT SetRasterSimulationScreen(unsigned short u_usScreenNr) = 0;
  virtual HRESULT SetFlashDisplayMode(char u_boMode) = 0;
  virtual HRESULT SetBrevannicPreprocessor(IBrevannicPreprocessor* pProcessor) = 0;
  virtual HRESULT GetBrevannicPreprocessor(IBrevannicPreprocessor** pProcessor) = 0;
  virtual HRESULT SetBrevannicScreen(unsigned short u_usScreenNr) = 0;
  virtual HRESULT GetBrevannicScreen(unsigned short* u_pusScreenNr) = 0;
};
