#pragma once
// The design document as its image models use it: its files, its size, its package count
// and its modified flag. The design document answers IObserving too; events sent through
// it have the design as their source.
#include <QString>

#include "framework/interfaces/raw_data.h"
#include "platform/guid.h"
#include "platform/unknown.h"

class CBinFileArchiver;
struct IImageModelContainer;
struct IImageModelContainerHeader;
struct IVectorObjList;

struct IPattern : IUnknown {
  VEYRA_INTERFACE(IPattern, IUnknown, "{8C5F9E3C-E44E-4446-B440-A0B1A2F34A38}")
  // The design file, its temporary companion and its tag companion; owned by the design
  // document and valid while it lives.
  virtual HRESULT GetArchiver(CBinFileArchiver** u_ppArchiver) = 0;
  virtual HRESULT GetTmpArchiver(CBinFileArchiver** u_ppArchiver) = 0;
  virtual HRESULT GetTagArchiver(CBinFileArchiver** u_ppArchiver) = 0;
  virtual HRESULT GetRawData(IRawData** u_ppRawData) = 0;
  virtual HRESULT GetImageModelContainerHeader(IImageModelContainerHeader** u_ppHeader) = 0;
  virtual HRESULT GetImageModelContainer(unsigned short u_usPackage, IImageModelContainer** u_ppContainer) = 0;
  virtual HRESULT GetNrOfPackages(unsigned short* u_pusCount) = 0;
  virtual HRESULT SetNrOfPackages(unsigned short u_usCount) = 0;
  virtual HRESULT GetCurrentPackage(unsigned short* u_pusPackage) = 0;
  virtual HRESULT SetCurrentPackage(unsigned short u_usPackage, char u_boSendEvent) = 0;
  virtual HRESULT SetModifiedFlag(char u_boModified) = 0;
  // The design document keeps the address of the header's save-bitmap flag and sets it
  // before a save that writes the pixel data.
  virtual HRESULT SetPointerOfBitmapFlag(long* u_plFlag) = 0;
  virtual HRESULT SetFullModelInMemory(char u_boFull) = 0;
  virtual HRESULT UpdateStructForOverlayCalc(char u_boSendEvent) = 0;
  virtual HRESULT IsValid(char* u_pboValid) = 0;
  // The design file's path.
  virtual HRESULT GetName(QString* u_pbstrName) = 0;
  // Creates an object of the class where the design's objects live, asking for IUnknown.
  virtual HRESULT CreateObjInPatternSTA(const CLSID& u_Clsid, IUnknown** u_ppObj) = 0;
  // The design's two vector object lists, with a reference added.
  virtual HRESULT GetVectorObjList(IVectorObjList** u_ppList) = 0;
  virtual HRESULT GetAnnotationObjList(IVectorObjList** u_ppList) = 0;
};
