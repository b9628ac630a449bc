#pragma once
// The values a simulation or output parameter editor installs in a view's pipeline while it
// edits one screen; the stages use them in place of the stored values of that screen.
#include <QString>

#include "framework/interfaces/screen_info_types.h"
#include "platform/unknown.h"

// The pipeline asks a raster simulation preprocessor on the thread that installs it, sets its
// screen or tells the pipeline of a change (the user-interface thread), never from the threads
// that render tiles: an implementation may read its window's controls.
struct IRasterSimulationPreprocessor : IUnknown {
  VEYRA_INTERFACE(IRasterSimulationPreprocessor, IUnknown, "{B89E5179-FB8E-4F4B-AD44-1D6BA9BBB3EC}")
  virtual HRESULT GetPrinterDriverName(QString* u_pstrName, double* u_pdbResolution, int* u_pinSpotSizeFactor) = 0;
  virtual HRESULT GetRasterSimulationParameter(char* u_pboRasterSimStatus, double* u_pdbRasterAngle,
                                               double* u_pdbRasterSize, _ERasterMode* u_peRasterMode,
                                               double* u_pdblevel, int* u_pinStructurRandomLow,
                                               int* u_pinRandomHigh) = 0;
  // The graph's values 0 .. 4095 come from the task allocator; the caller frees them.
  virtual HRESULT GetSimRasterGraph(int* u_pinSize, unsigned short** u_ppusRasterGraph) = 0;
  virtual HRESULT GetContourSimulationParameter(char* u_pboContourStatus, double* u_pdbContourWidening) = 0;
};

struct IBrevannicPreprocessor : IUnknown {
  VEYRA_INTERFACE(IBrevannicPreprocessor, IUnknown, "{7B16A2CE-8D59-11D3-94D4-00902788D7C1}")
  virtual HRESULT GetOutputRasterGraph(int* u_pinSize, unsigned short** u_ppusRasterGraph) = 0;
  // Dot rows per centimetre; 0 when there is no raster being edited.
  virtual HRESULT GetOutputRasterSize(double* u_pdbRasterSize) = 0;
};
