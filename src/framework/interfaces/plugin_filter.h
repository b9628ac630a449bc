#pragma once
// A line filter as its sub-threads call it: the once-per-step hooks of the run (called by
// sub-thread 0 alone while the others wait), the selection and the vector objects.
#include "platform/unknown.h"

struct IImageModel;
struct IImageModelContainer;
struct IPattern;
struct IVeyraView;
struct IVectorObj;

// How much of a vector object's models the run changes.
enum _EModelsSelected : int {
  EModelsSelected_All = 0,
  EModelsSelected_Partly = 1,
};

struct IPlugInFilter : IUnknown {
  VEYRA_INTERFACE(IPlugInFilter, IUnknown, "{4C2E7A18-93B5-4D61-A0F2-6B8E15D37C42}")
  // 0 the source design, -1 the destination, any other number the host's design of that
  // file id; with a reference.
  virtual HRESULT GetPattern(short u_shPatternNr, IPattern** u_ppPattern) = 0;
  virtual HRESULT PreModifyPattern() = 0;
  virtual HRESULT PreModifyPackage(unsigned short u_usPackage, IImageModelContainer* u_pContainer) = 0;
  virtual HRESULT PreModifyModel(unsigned short u_usPackage, unsigned short u_usModel, IImageModel* u_pModel,
                                 unsigned int u_uiSubThread, unsigned int u_uiTurn) = 0;
  virtual HRESULT PostModifyModel(unsigned short u_usPackage, unsigned short u_usModel, unsigned int u_uiSubThread,
                                  unsigned int u_uiTurn) = 0;
  virtual HRESULT PostModifyPackage(unsigned short u_usPackage) = 0;
  virtual HRESULT IsModelSelectedForModification(unsigned short u_usPackage, unsigned short u_usModel,
                                                 char* u_pboSelected) = 0;
  virtual HRESULT GetView(IVeyraView** u_ppView) = 0;
  virtual HRESULT PostModifyPattern() = 0;
  // Whether the run paces its sub-threads for the memory reorganisation of the model, and
  // the lines of one step (tile size).
  virtual HRESULT GetReorgMemory(unsigned short u_usModel, char* u_pboReorganise, unsigned int* u_puiTileSize) = 0;
  // One object of a package's object range: its index in the list, in the package's range,
  // the objects processed before the package and the range's length.
  virtual HRESULT DoVectorObject(IVectorObj* u_pObject, _EModelsSelected u_eSelected, unsigned int u_uiIndex,
                                 unsigned int u_uiIndexInPackage, unsigned int u_uiProcessedBefore,
                                 unsigned int u_uiObjectsInPackage, unsigned int u_uiSubThread) = 0;
};

// The calls around a run's vector objects (the plug-in base's, see plugin_impl.h).
struct IFilterVectorObjects : IUnknown {
  VEYRA_INTERFACE(IFilterVectorObjects, IUnknown, "{7E93B0C4-21DA-4F58-8C6E-D41A5F2B9E07}")
  virtual HRESULT PreDoVectorObjects(char* u_pboIgnore, unsigned short* u_pusPackages, unsigned int u_uiCount) = 0;
  virtual HRESULT GetProcessedObjectsAfterPkg(unsigned int* u_puiProcessed) = 0;
  virtual HRESULT PostDoVectorObjects() = 0;
};
