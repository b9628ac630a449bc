#include "settings/memory_settings_group_p.h"

namespace veyra::settings {
namespace {

// A stored directory is completed with its trailing separator; an empty one (or none)
// keeps the default rather than becoming the root folder.
void completeStoredDir(QString& dir, const QString& fallback) {
  dir = dir.isEmpty() ? fallback : withTrailingSeparator(dir);
}

}  // namespace

CMemorySettings::CMemorySettings(SettingsOwner& owner)
    : CSettingsGroupOf(owner, QStringLiteral("Memory Settings"), 300,
                       "MemorySettings"){VEYRA_MEMORY_SETTINGS(VEYRA_TABLE_INIT)}

      QString CMemorySettings::defaultScratchDir() {
  const QString dir = defaultTempDir();
  createPath(dir);
  return dir;
}

QString CMemorySettings::defaultClipboardFileDir() {
  const QString dir = pathAppend(productPatternDir(builtInPatternDir()), QStringLiteral("Clipboard/"));
  createPath(dir);
  return dir;
}

void CMemorySettings::Load(CRegistryArchiver& a) {
  const QString scratch = v_.scratchDir;
  const QString clipboard = v_.clipboardFileDir;
  VEYRA_MEMORY_SETTINGS(VEYRA_TABLE_LOAD)
  completeStoredDir(v_.scratchDir, scratch);
  completeStoredDir(v_.clipboardFileDir, clipboard);
  // Values stored up to version 211 came from another scale.
  if (version() <= 211) v_.memIncreasePowerValue = 0.6f;
  upgradeIfOld();
}

void CMemorySettings::Save(CRegistryArchiver& a){VEYRA_MEMORY_SETTINGS(VEYRA_TABLE_SAVE)}

HRESULT CMemorySettings::SetViewTileSize(int u_inViewTileWidth, int u_inViewTileHeight) {
  return guarded(__LINE__, [&] {
    v_.viewTileWidth = u_inViewTileWidth;
    v_.viewTileHeight = u_inViewTileHeight;
    saveGroup();
  });
}

HRESULT CMemorySettings::GetViewTileSize(int* u_pinViewTileWidth, int* u_pinViewTileHeight) {
  return guarded(__LINE__, [&]() -> HRESULT {
    if (!u_pinViewTileWidth || !u_pinViewTileHeight) return E_POINTER;
    *u_pinViewTileWidth = v_.viewTileWidth;
    *u_pinViewTileHeight = v_.viewTileHeight;
    return S_OK;
  });
}

HRESULT CMemorySettings::GetDefaultViewTileSize(int* u_pinViewTileWidth, int* u_pinViewTileHeight) {
  if (!u_pinViewTileWidth || !u_pinViewTileHeight) return E_POINTER;
  *u_pinViewTileWidth = 256;
  *u_pinViewTileHeight = -1;
  return S_OK;
}

// Kept until the next write of the group.
HRESULT CMemorySettings::SetPasteDialogSizeMode(unsigned int u_uiSizeMode) {
  return guarded(__LINE__, [&] { v_.pasteDialogSizeMode = u_uiSizeMode; });
}

}  // namespace veyra::settings
