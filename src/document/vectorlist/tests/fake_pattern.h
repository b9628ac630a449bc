#pragma once
// A design as the vector object lists see it: its packages with their positions, the
// opacities of their models, its modified flag and its observers. Everything else
// answers E_NOTIMPL.
#include <algorithm>
#include <map>
#include <vector>

#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/pattern.h"
#include "framework/observer_impl.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "testsupport/image_model_container_stub.h"
#include "testsupport/image_model_stub.h"
#include "testsupport/pattern_stub.h"

namespace veyra::vectorlist::test {

// Package k is at position positions[k].
class CFakeHeader : public ComObject<CFakeHeader, IImageModelContainerHeader> {
 public:
  explicit CFakeHeader(std::vector<unsigned short> positions) : positions_(std::move(positions)) {}

  HRESULT GetNrOfPackages(unsigned short* n) override {
    *n = static_cast<unsigned short>(positions_.size());
    return S_OK;
  }
  HRESULT GetPackagePosition(unsigned short package, unsigned short* position) override {
    if (package >= positions_.size()) return E_FAIL;
    *position = positions_[package];
    return S_OK;
  }
  HRESULT GetPackageFromPosition(unsigned short position, unsigned short* package) override {
    for (unsigned short k = 0; k < positions_.size(); ++k)
      if (positions_[k] == position) {
        *package = k;
        return S_OK;
      }
    return E_FAIL;
  }

  // The rest of the interface.
  HRESULT RemoveImageModelContainer(unsigned short) override { return E_NOTIMPL; }
  HRESULT AddImageModelContainer(const QString&, const QString&, unsigned int, unsigned int, unsigned int, unsigned int,
                                 unsigned int, char, _ECompressMode) override {
    return E_NOTIMPL;
  }
  HRESULT RemoveAllTemporaryModels() override { return E_NOTIMPL; }
  HRESULT ChangePackageSequence(unsigned short, unsigned short) override { return E_NOTIMPL; }
  void SetNrOfPackages(unsigned short) override {}
  void SetPackagePosition(unsigned short, unsigned short) override {}
  HRESULT SetPackageOffset(unsigned short, std::uint64_t) override { return E_NOTIMPL; }
  HRESULT GetPackageOffset(unsigned short, std::uint64_t*) override { return E_NOTIMPL; }
  HRESULT SetPackageName(unsigned short, const QString&) override { return E_NOTIMPL; }
  HRESULT GetPackageName(unsigned short, QString*) override { return E_NOTIMPL; }
  HRESULT GetImageModelContainer(unsigned short, IImageModelContainer**) override { return E_NOTIMPL; }
  HRESULT SetImageModelContainer(unsigned short, IImageModelContainer*) override { return E_NOTIMPL; }
  HRESULT SetNumberOfModels(unsigned short, unsigned short) override { return E_NOTIMPL; }
  HRESULT GetNumberOfModels(unsigned short, unsigned short*) override { return E_NOTIMPL; }
  HRESULT Destroy() override { return E_NOTIMPL; }
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy**) override { return E_NOTIMPL; }
  HRESULT GetFreeListInTmpFile(veyra::models::TmpFreeList**) override { return E_NOTIMPL; }
  HRESULT ResetFreeListInTmpFile() override { return E_NOTIMPL; }
  HRESULT GetSaveBitmapFlag(long*) override { return E_NOTIMPL; }
  HRESULT SetUndoRedoFlag(_EdoFlag) override { return E_NOTIMPL; }
  void RecalcMemCacheSize(unsigned int*, _EPixmapType, short) override {}
  void ReallocAllModels(unsigned int) override {}
  HRESULT SetMinRequiredNrOfFileLines(int) override { return E_NOTIMPL; }
  HRESULT SetBackgroundFlag(unsigned short, char, char) override { return E_NOTIMPL; }
  HRESULT GetBackgroundFlag(unsigned short, char*) override { return E_NOTIMPL; }
  HRESULT IsBitmapModified(char*) override { return E_NOTIMPL; }
  HRESULT GetLoadModelMode(_ELoadModelMode*) override { return E_NOTIMPL; }
  HRESULT SetLoadModelMode(_ELoadModelMode) override { return E_NOTIMPL; }
  HRESULT SetModifiedExceptBitmap(char) override { return E_NOTIMPL; }
  void SetShapeCoordinates(unsigned short, unsigned int, unsigned int, unsigned int, unsigned int) override {}
  unsigned short GetUndoModelBegin() override { return 0; }
  unsigned int GetMemCacheSize() override { return 0; }
  void SetMemCacheSize(unsigned int) override {}
  HRESULT FreezeMemCacheSize(char) override { return E_NOTIMPL; }
  HRESULT SetWriteDirectlyIntoFile(char) override { return E_NOTIMPL; }
  HRESULT GetPackageNrForBkgStructure(short*) override { return E_NOTIMPL; }
  HRESULT GetFileVersion(short*) override { return E_NOTIMPL; }
  HRESULT DisplayProgress(char) override { return E_NOTIMPL; }

 private:
  std::vector<unsigned short> positions_;
};

// A model of which only the opacity is read.
class CFakeModel : public ComObject<CFakeModel, veyra::test::ImageModelStub> {
 public:
  explicit CFakeModel(unsigned short opacity) : opacity_(opacity) {}
  HRESULT GetModelOpacity(unsigned short* o) override {
    *o = opacity_;
    return S_OK;
  }

 private:
  unsigned short opacity_;
};

// The models of one package; kNoModel stands for a position without a model object.
class CFakeContainer : public ComObject<CFakeContainer, veyra::test::ImageModelContainerStub> {
 public:
  static constexpr unsigned short kNoModel = 0xFFFF;
  explicit CFakeContainer(std::vector<unsigned short> opacities) : opacities_(std::move(opacities)) {}

  HRESULT GetNrOfModels(unsigned short* n) override {
    *n = static_cast<unsigned short>(opacities_.size());
    return S_OK;
  }
  HRESULT GetImageModel(IImageModel** out, unsigned short i) override {
    if (i >= opacities_.size()) return E_FAIL;
    *out = nullptr;
    if (opacities_[i] == kNoModel) return S_OK;
    *out = new CFakeModel(opacities_[i]);
    (*out)->AddRef();
    return S_OK;
  }

 private:
  std::vector<unsigned short> opacities_;
};

class CFakePattern
    : public ComObject<CFakePattern, veyra::test::PatternStub, CQVErrorImpl, CObserverImpl<CFakePattern>> {
 public:
  explicit CFakePattern(std::vector<unsigned short> positions) : header_(new CFakeHeader(std::move(positions))) {
    GetObserver();
  }

  HRESULT GetNrOfPackages(unsigned short* n) override { return header_->GetNrOfPackages(n); }
  HRESULT GetImageModelContainerHeader(IImageModelContainerHeader** out) override {
    *out = header_.Get();
    header_->AddRef();
    return S_OK;
  }
  HRESULT SetModifiedFlag(char) override {
    ++modified;
    return S_OK;
  }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  int modified = 0;
  // The model opacities (percent) of the packages that have models.
  std::map<unsigned short, std::vector<unsigned short>> opacities;
  QString path = QStringLiteral("/designs/fake.ziz");

  // The rest of the interface.
  HRESULT GetImageModelContainer(unsigned short package, IImageModelContainer** out) override {
    const auto it = opacities.find(package);
    if (it == opacities.end()) return E_FAIL;
    *out = new CFakeContainer(it->second);
    (*out)->AddRef();
    return S_OK;
  }
  HRESULT GetName(QString* name) override {
    *name = path;
    return S_OK;
  }

 private:
  ComPtr<CFakeHeader> header_;
};

}  // namespace veyra::vectorlist::test
