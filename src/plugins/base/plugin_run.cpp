// The plug-in base's command cycle: the run, the undo blocks, undo and redo, the destination.
#include <QFileInfo>
#include <new>

#include "framework/interfaces/coord.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/raw_data.h"
#include "plugins/base/dst_path.h"
#include "plugins/base/error_numbers.h"
#include "plugins/base/module_resources.h"
#include "plugins/base/plugin_impl.h"
#include "plugins/base/plugin_services.h"
#include "plugins/base/undo_blocks.h"

namespace veyra {

HRESULT CPlugInImpl::DoCmd(char u_boForeground, QString* u_pbstrJobName) {
  try {
    {
      std::lock_guard g(lock_);
      if (progress_)
        VEYRA_CHECK(progress_->SetNrOfSubThreads(handle_.uiCmdID, GetNrOfSubThreads(), IsDisplayingSlowest() ? 1 : 0),
                    progress_.Get());
      const QString name = GetJobName();
      if (u_pbstrJobName) *u_pbstrJobName = name;
    }
    // The run's sub-threads call back into the object: it runs without the lock.
    BeforeRun();
    Run(u_boForeground != 0);
    ReleaseRunResources();
    return S_OK;
  } catch (...) {
    const HRESULT hr = recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
    try {
      ReleaseRunResources();
    } catch (...) {
      recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
    }
    return hr;
  }
}

std::vector<unsigned short> CPlugInImpl::packagesToProcess(IPattern* design, bool allWhenNewDesign) {
  std::vector<unsigned short> packages;
  if (allWhenNewDesign && IsResultingInNewDesign()) {
    unsigned short count = 0;
    VEYRA_CHECK(design->GetNrOfPackages(&count), design);
    for (unsigned short p = 0; p < count; ++p) packages.push_back(p);
  } else if (ProcessesAllPackages()) {
    for (unsigned int p = 0; p <= GetLastPackage(); ++p) packages.push_back(static_cast<unsigned short>(p));
  } else {
    const int package = GetPackageToProcess();
    unsigned short current = 0;
    if (package == -1) VEYRA_CHECK(design->GetCurrentPackage(&current), design);
    packages.push_back(package == -1 ? current : static_cast<unsigned short>(package));
  }
  return packages;
}

void CPlugInImpl::storeUndoBlocks() {
  try {
    const ComPtr<ICoordPair> corner1 = plugin::coordPair(), corner2 = plugin::coordPair();
    _EUpdateMode mode = UpdateMode_None;
    VEYRA_CHECK(GetUpdateRect(corner1.Get(), corner2.Get(), &mode), static_cast<IVeyraCommand*>(this));
    const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
    if (mode == UpdateMode_None || !design) return;
    ComPtr<IRawData> raw;
    VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design.Get());
    VEYRA_REQUIRE_IN(raw.Get());
    unsigned int width = 0, height = 0;
    VEYRA_CHECK(raw->GetWidthPixel(&width), raw.Get());
    VEYRA_CHECK(raw->GetHeightPixel(&height), raw.Get());
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (mode == UpdateMode_Rect) {
      VEYRA_CHECK(corner1->GetFP(&x1, &y1), corner1.Get());
      VEYRA_CHECK(corner2->GetFP(&x2, &y2), corner2.Get());
    }
    const std::vector<plugin::UndoBlock> blocks = plugin::undoBlocks(mode, x1, y1, x2, y2, width, height);
    for (const unsigned short package : packagesToProcess(design.Get(), false)) {
      ComPtr<IImageModelContainer> models;
      VEYRA_CHECK(design->GetImageModelContainer(package, models.ReleaseAndGetAddressOf()), design.Get());
      VEYRA_REQUIRE_IN(models.Get());
      unsigned short count = 0;
      VEYRA_CHECK(models->GetNrOfModels(&count), models.Get());
      for (unsigned short model = 0; model < count; ++model) {
        if (!IsModelChanged(package, model)) continue;
        for (const plugin::UndoBlock& b : blocks)
          Fire_CopyBlockToStorage(handleFor(0), 1, package, model, b.x, b.y, b.width, b.height);
      }
    }
  } catch (...) {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

HRESULT CPlugInImpl::PrepareForUndo() {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  storeUndoBlocks();
  PrepareUndoExtras(true);
  Fire_PreparedForUndo();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::PrepareForRedo() {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  Fire_CopySameRedoBlocksToStorageAsUndoBlocksAreStored(handle_);
  PrepareUndoExtras(false);
  Fire_PreparedForRedo();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::UndoCmd() {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  handle_.FileID = 0;
  UndoExtras();
  Fire_CopyBlocksFromStorage(handle_, 1);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::RedoCmd() {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  RedoExtras();
  handle_.FileID = 0;
  Fire_CopyBlocksFromStorage(handle_, 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::IsResultingInNewDesign(char* u_pboResult, QString* u_pbstrDstPath, char* u_pboDisableOpen) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboResult);
  std::lock_guard g(lock_);
  const bool result = IsResultingInNewDesign();
  *u_pboResult = result ? 1 : 0;
  if (u_pboDisableOpen) *u_pboDisableOpen = 0;
  if (u_pbstrDstPath) *u_pbstrDstPath = result ? GetDstPath(-1) : QString();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

QString CPlugInImpl::BuildDstPath(int fileId) {
  const ComPtr<IGeneralSettings> settings = plugin::settingsStore();
  plugin::DstPathInput in;
  in.withoutSource = SupportsNoSourceFile();
  in.fileId = fileId;
  if (in.withoutSource) {
    VEYRA_CHECK(settings->GetPatternDir(&in.base), settings.Get());
  } else {
    const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
    VEYRA_REQUIRE_IN(design.Get());
    VEYRA_CHECK(design->GetName(&in.base), design.Get());
  }
  char append = 0;
  VEYRA_CHECK(settings->GetAppendFunctionName(&append), settings.Get());
  in.appendName = append != 0;
  if (in.appendName) {
    unsigned short language = 0, subLanguage = 0;
    settings->GetLanguage(&language, &subLanguage);
    in.functionName = plugin::loadModuleString(GetModuleNumber(), GetModuleDescRecord().menuName, language)
                          .value_or(QStringLiteral("Dst"));
  }
  return plugin::buildDstPath(in);
}

QString CPlugInImpl::GetDstPath(int fileId) {
  {
    std::lock_guard g(lock_);
    if (!explicitDstPath_.isEmpty()) return explicitDstPath_;
  }
  return BuildDstPath(fileId);
}

ComPtr<IPattern> CPlugInImpl::CreateDstPattern(IPattern* source, IRawData* raw, _ECreateDstPatternMode mode, int fileId,
                                               char writeDirectly) {
  const QString path = GetDstPath(fileId);
  const ComPtr<IPattern> open = Fire_GetPattern(handleFor(0));
  QString sourcePath;
  if (open) VEYRA_CHECK(open->GetName(&sourcePath), open.Get());
  if (!sourcePath.isEmpty() && QFileInfo(path).absoluteFilePath() == QFileInfo(sourcePath).absoluteFilePath())
    VEYRA_THROW_TEXT(plugin::err::DstIsSource, path);
  return Fire_CreateDstPattern(handleFor(fileId), source, path, raw, mode, writeDirectly);
}

}  // namespace veyra
