#pragma once
// The memory settings group behind IMemorySettings ("Memory Settings", version 300).
#include "framework/interfaces/memory_settings.h"
#include "settings/default_paths.h"
#include "settings/group_methods_p.h"
#include "settings/settings_group_p.h"
#include "settings/value_codec_p.h"

// X(Type, member, "Value name", since, default), in the order of writing.
#define VEYRA_MEMORY_SETTINGS(X)                                                         \
  X(unsigned int, undoRedoStorageBlockWidth, "UndoRedoStorage block width", 100, 100u)   \
  X(QString, scratchDir, "ScratchDirectory", 100, defaultScratchDir())                   \
  X(unsigned int, patternBaseMemUsage, "PatternBaseMemUsageMB", 100, 2u)                 \
  X(float, memIncreasePowerValue, "MemIncreasePowerValue", 100, 0.6f)                    \
  X(int, viewTileWidth, "View tile width", 100, 256)                                     \
  X(int, viewTileHeight, "View tile height", 100, -1)                                    \
  X(QString, clipboardFileDir, "ClipboardFileDirectory", 200, defaultClipboardFileDir()) \
  X(QString, lastCopyPart, "LastCopyPart", 200, QString(QLatin1String("")))              \
  X(float, maxMemoryUsage, "MaxMemoryUsagePercent", 200, 75.0f)                          \
  X(unsigned int, thresholdValueForReorgMem, "Threshold Value (MB)", 200, 20u)           \
  X(unsigned int, timeValueForReorgMem, "Timeout Value (milisec)", 200, 300000u)         \
  X(unsigned int, nrOfShapes, "Number of shapes", 200, 21u)                              \
  X(unsigned int, pasteDialogSizeMode, "Minimize paste dialog", 200, 2u)                 \
  X(unsigned int, freeSpaceForUndoRedo, "UndoRedo FreeSpace (MB)", 210, 500u)            \
  X(unsigned int, minVirtualSpace, "Minimal virtual space (MB)", 211, 500u)

namespace veyra::settings {

class CMemorySettings final : public CSettingsGroupOf<IMemorySettings> {
 public:
  struct Values {
    VEYRA_MEMORY_SETTINGS(VEYRA_TABLE_MEMBER)
  };

  explicit CMemorySettings(SettingsOwner& owner);

  void Load(CRegistryArchiver& a) override;
  void Save(CRegistryArchiver& a) override;

  VEYRA_SETTING_ALL4(UndoRedoStorageBlockWidth, undoRedoStorageBlockWidth)
  VEYRA_SETTING_SET(ScratchDir, scratchDir)
  VEYRA_SETTING_SETDEFAULT(ScratchDir, scratchDir)
  HRESULT GetScratchDir(QString* out) override { return getOptional(__LINE__, out, v_.scratchDir); }
  VEYRA_SETTING_GETDEFAULT(ScratchDir, scratchDir)
  VEYRA_SETTING_GETSET(PatternBaseMemUsage, patternBaseMemUsage)
  VEYRA_SETTING_ALL4(MaxMemoryUsage, maxMemoryUsage)
  VEYRA_SETTING_ALL4(MemIncreasePowerValue, memIncreasePowerValue)
  HRESULT SetViewTileSize(int u_inViewTileWidth, int u_inViewTileHeight) override;
  HRESULT SetDefaultViewTileSize() override { return SetViewTileSize(256, -1); }
  HRESULT GetViewTileSize(int* u_pinViewTileWidth, int* u_pinViewTileHeight) override;
  HRESULT GetDefaultViewTileSize(int* u_pinViewTileWidth, int* u_pinViewTileHeight) override;
  VEYRA_SETTING_SET(ClipboardFileDir, clipboardFileDir)
  VEYRA_SETTING_SETDEFAULT(ClipboardFileDir, clipboardFileDir)
  HRESULT GetClipboardFileDir(QString* out) override { return getOptional(__LINE__, out, v_.clipboardFileDir); }
  VEYRA_SETTING_GETDEFAULT(ClipboardFileDir, clipboardFileDir)
  VEYRA_SETTING_SET(LastCopyPart, lastCopyPart)
  VEYRA_SETTING_SETDEFAULT(LastCopyPart, lastCopyPart)
  HRESULT GetLastCopyPart(QString* out) override { return getOptional(__LINE__, out, v_.lastCopyPart); }
  HRESULT GetDefaultLastCopyPart(QString* out) override { return copyOut(out, QString()); }
  VEYRA_SETTING_GETSET(TimeValueForReorgMem, timeValueForReorgMem)
  VEYRA_SETTING_GETSET(ThresholdValueForReorgMem, thresholdValueForReorgMem)
  VEYRA_SETTING_ALL4(NrOfShapes, nrOfShapes)
  VEYRA_SETTING_GET(PasteDialogSizeMode, pasteDialogSizeMode)
  HRESULT SetPasteDialogSizeMode(unsigned int u_uiSizeMode) override;
  VEYRA_SETTING_ALL4(FreeSpaceForUndoRedo, freeSpaceForUndoRedo)
  VEYRA_SETTING_ALL4(MinVirtualSpace, minVirtualSpace)

 private:
  VEYRA_MEMORY_SETTINGS(VEYRA_TABLE_DEFAULT_FN)
  static QString defaultScratchDir();
  static QString defaultClipboardFileDir();
  // A getter whose null out-pointer is ignored.
  HRESULT getOptional(int line, QString* out, const QString& member) {
    return out ? getMember(line, out, member) : S_OK;
  }

  Values v_;
};

}  // namespace veyra::settings
