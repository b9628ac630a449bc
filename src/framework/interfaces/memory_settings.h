#pragma once
// The memory, scratch-space and tiling settings of the settings store ("Memory Settings").
// A Set method writes the whole section before it returns, except SetPasteDialogSizeMode,
// which only stores the value until the next write of the group.
#include <QString>

#include "platform/unknown.h"

struct IMemorySettings : IUnknown {
  VEYRA_INTERFACE(IMemorySettings, IUnknown, "{51567621-24AB-11D4-826C-00508B03223A}")

  virtual HRESULT SetUndoRedoStorageBlockWidth(unsigned int u_inBlockWidth) = 0;
  virtual HRESULT SetDefaultUndoRedoStorageBlockWidth() = 0;
  virtual HRESULT GetUndoRedoStorageBlockWidth(unsigned int* u_pinBlockWidth) = 0;
  virtual HRESULT GetDefaultUndoRedoStorageBlockWidth(unsigned int* u_pinBlockWidth) = 0;
  virtual HRESULT SetScratchDir(const QString& u_bstrScratchDir) = 0;
  virtual HRESULT SetDefaultScratchDir() = 0;
  virtual HRESULT GetScratchDir(QString* u_pbstrScratchDir) = 0;  // null pointer ignored
  // The default directory, created on disk with its parents at each call.
  virtual HRESULT GetDefaultScratchDir(QString* u_pbstrScratchDir) = 0;
  virtual HRESULT GetPatternBaseMemUsage(unsigned int* u_puiMegaBytes) = 0;
  virtual HRESULT SetPatternBaseMemUsage(unsigned int u_uiMegaBytes) = 0;
  virtual HRESULT GetMaxMemoryUsage(float* u_pflPercent) = 0;
  virtual HRESULT GetDefaultMaxMemoryUsage(float* u_pflPercent) = 0;
  virtual HRESULT SetDefaultMaxMemoryUsage() = 0;
  virtual HRESULT SetMaxMemoryUsage(float u_flPercent) = 0;
  virtual HRESULT GetMemIncreasePowerValue(float* u_pflPercent) = 0;
  virtual HRESULT SetMemIncreasePowerValue(float u_flPercent) = 0;
  virtual HRESULT SetViewTileSize(int u_inViewTileWidth, int u_inViewTileHeight) = 0;
  virtual HRESULT SetDefaultViewTileSize() = 0;
  // -1 stands for the screen width or height.
  virtual HRESULT GetViewTileSize(int* u_pinViewTileWidth, int* u_pinViewTileHeight) = 0;
  virtual HRESULT GetDefaultViewTileSize(int* u_pinViewTileWidth, int* u_pinViewTileHeight) = 0;
  virtual HRESULT SetClipboardFileDir(const QString& u_bstrClipboardFileDir) = 0;
  virtual HRESULT SetDefaultClipboardFileDir() = 0;
  virtual HRESULT GetClipboardFileDir(QString* u_pbstrClipboardFileDir) = 0;  // null ignored
  // The default directory, created on disk with its parents at each call.
  virtual HRESULT GetDefaultClipboardFileDir(QString* u_pbstrClipboardFileDir) = 0;
  virtual HRESULT SetLastCopyPart(const QString& u_bstrLastCopyPart) = 0;
  virtual HRESULT SetDefaultLastCopyPart() = 0;
  virtual HRESULT GetLastCopyPart(QString* u_pbstrLastCopyPart) = 0;         // null ignored
  virtual HRESULT GetDefaultLastCopyPart(QString* u_pbstrLastCopyPart) = 0;  // a null string
  virtual HRESULT SetTimeValueForReorgMem(unsigned int u_uiElapse) = 0;
  virtual HRESULT GetTimeValueForReorgMem(unsigned int* u_puiElapse) = 0;  // milliseconds
  virtual HRESULT SetThresholdValueForReorgMem(unsigned int u_uiMB) = 0;
  virtual HRESULT GetThresholdValueForReorgMem(unsigned int* u_puiMB) = 0;
  virtual HRESULT GetNrOfShapes(unsigned int* u_puiNrOfShapes) = 0;
  virtual HRESULT SetNrOfShapes(unsigned int u_uiNrOfShapes) = 0;
  virtual HRESULT SetDefaultNrOfShapes() = 0;
  virtual HRESULT GetDefaultNrOfShapes(unsigned int* u_puiNrOfShapes) = 0;
  virtual HRESULT GetPasteDialogSizeMode(unsigned int* u_puiSizeMode) = 0;
  virtual HRESULT SetPasteDialogSizeMode(unsigned int u_uiSizeMode) = 0;  // member only
  virtual HRESULT GetFreeSpaceForUndoRedo(unsigned int* u_puiFreeSpaceMB) = 0;
  virtual HRESULT SetFreeSpaceForUndoRedo(unsigned int u_uiFreeSpaceMB) = 0;
  virtual HRESULT SetDefaultFreeSpaceForUndoRedo() = 0;
  virtual HRESULT GetDefaultFreeSpaceForUndoRedo(unsigned int* u_puiFreeSpaceMB) = 0;
  virtual HRESULT GetMinVirtualSpace(unsigned int* u_puiFreeSpaceMB) = 0;
  virtual HRESULT SetMinVirtualSpace(unsigned int u_uiFreeSpaceMB) = 0;
  virtual HRESULT SetDefaultMinVirtualSpace() = 0;
  virtual HRESULT GetDefaultMinVirtualSpace(unsigned int* u_puiFreeSpaceMB) = 0;
  virtual HRESULT GetDefaultMemIncreasePowerValue(float* u_pflPercent) = 0;
  virtual HRESULT SetDefaultMemIncreasePowerValue() = 0;

 protected:
  ~IMemorySettings() = default;
};
