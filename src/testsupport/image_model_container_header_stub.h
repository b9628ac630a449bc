/*
 * Supplies a body for the methods of the container header interface so that a fake can derive from
 * it and write only the few it needs. Methods with a result code fail, void ones do nothing, and
 * the two that return a plain number give 0. No state is kept, so a setter never affects the
 * matching getter. Unused-parameter warnings are silenced around the class, which lets the
 * parameter names stay as a guide for overrides, and the setting is restored at the end.
 */
#pragma once
// An image model container header answering E_NOTIMPL everywhere, for fakes that override
// only what a test needs. Mirrors framework/interfaces/image_model_container_header.h.
#include "framework/interfaces/image_model_container_header.h"
#include "platform/com_object.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace veyra::test {

// Reference counting and interface lookup are not defined in this class; com_interfaces only names
// the interface it offers. A concrete fake has to get them from elsewhere.
class ImageModelContainerHeaderStub : public IImageModelContainerHeader {
 public:
  using com_interfaces = veyra::Interfaces<IImageModelContainerHeader>;
  HRESULT RemoveImageModelContainer(unsigned short u_usPackage) override { return E_NOTIMPL; }
  HRESULT AddImageModelContainer(const QString& u_bstrPackageName, const QString& u_bstrPictureName,
                                 unsigned int u_uiOffsetX, unsigned int u_uiOffsetY, unsigned int u_uiWidth,
                                 unsigned int u_uiHeight, unsigned int u_uiAlphaFillColor, char u_boVirtual,
                                 _ECompressMode u_eCompressMode) override {
    return E_NOTIMPL;
  }
  HRESULT RemoveAllTemporaryModels() override { return E_NOTIMPL; }
  // The failing getters leave their out-parameters untouched. Code under test that ignores the
  // result code goes on with whatever its variable held before, so a count it relies on needs an
  // override here.
  HRESULT GetNrOfPackages(unsigned short* u_pusCount) override { return E_NOTIMPL; }
  HRESULT GetPackageFromPosition(unsigned short u_usPosition, unsigned short* u_pusPackage) override {
    return E_NOTIMPL;
  }
  HRESULT GetPackagePosition(unsigned short u_usPackage, unsigned short* u_pusPosition) override { return E_NOTIMPL; }
  HRESULT ChangePackageSequence(unsigned short u_usOldPosition, unsigned short u_usNewPosition) override {
    return E_NOTIMPL;
  }
  // Being void, this cannot report that it did nothing. A fake whose test changes the number of
  // packages should override it together with GetNrOfPackages, so that both agree.
  void SetNrOfPackages(unsigned short u_usCount) override {}
  void SetPackagePosition(unsigned short u_usPackage, unsigned short u_usPosition) override {}
  HRESULT SetPackageOffset(unsigned short u_usPackage, std::uint64_t u_ui64Offset) override { return E_NOTIMPL; }
  HRESULT GetPackageOffset(unsigned short u_usPackage, std::uint64_t* u_pui64Offset) override { return E_NOTIMPL; }
  HRESULT SetPackageName(unsigned short u_usPackage, const QString& u_bstrName) override { return E_NOTIMPL; }
  HRESULT GetPackageName(unsigned short u_usPackage, QString* u_pbstrName) override { return E_NOTIMPL; }
  // Unlike the pattern getters of FakeAppItf, this does not set the pointer to null on failure, so
  // only the result code tells a caller that there is no container.
  HRESULT GetImageModelContainer(unsigned short u_usPackage, IImageModelContainer** u_ppContainer) override {
    return E_NOTIMPL;
  }
  HRESULT SetImageModelContainer(unsigned short u_usPackage, IImageModelContainer* u_pContainer) override {
    return E_NOTIMPL;
  }
  HRESULT SetNumberOfModels(unsigned short u_usPackage, unsigned short u_usCount) override { return E_NOTIMPL; }
  HRESULT GetNumberOfModels(unsigned short u_usPackage, unsigned short* u_pusCount) override { return E_NOTIMPL; }
  // Releases nothing. A fake that holds containers or other resources must free them in its own
  // override or destructor.
  HRESULT Destroy() override { return E_NOTIMPL; }
  HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) override { return E_NOTIMPL; }
  HRESULT GetFreeListInTmpFile(veyra::models::TmpFreeList** u_ppFreeList) override { return E_NOTIMPL; }
  HRESULT ResetFreeListInTmpFile() override { return E_NOTIMPL; }
  HRESULT GetSaveBitmapFlag(long* u_plFlag) override { return E_NOTIMPL; }
  HRESULT SetUndoRedoFlag(_EdoFlag u_eFlag) override { return E_NOTIMPL; }
  // *u_puiMemCacheSize keeps the value the caller passed in, so the size counts as accepted
  // without any adjustment.
  void RecalcMemCacheSize(unsigned int* u_puiMemCacheSize, _EPixmapType u_eType, short u_shPackage) override {}
  void ReallocAllModels(unsigned int u_uiMemCacheSize) override {}
  HRESULT SetMinRequiredNrOfFileLines(int u_inLines) override { return E_NOTIMPL; }
  HRESULT SetBackgroundFlag(unsigned short u_usPackage, char u_boFlag, char u_boUpdate) override { return E_NOTIMPL; }
  HRESULT GetBackgroundFlag(unsigned short u_usPackage, char* u_pboFlag) override { return E_NOTIMPL; }
  // E_NOTIMPL is a failure code and not the answer "unmodified"; a test that depends on the
  // modified state has to override this.
  HRESULT IsBitmapModified(char* u_pboModified) override { return E_NOTIMPL; }
  HRESULT GetLoadModelMode(_ELoadModelMode* u_peMode) override { return E_NOTIMPL; }
  // The mode is refused and not remembered. A fake that needs it must override both this and
  // GetLoadModelMode.
  HRESULT SetLoadModelMode(_ELoadModelMode u_eMode) override { return E_NOTIMPL; }
  HRESULT SetModifiedExceptBitmap(char u_boModified) override { return E_NOTIMPL; }
  void SetShapeCoordinates(unsigned short u_usPackage, unsigned int u_uiOffsetX, unsigned int u_uiOffsetY,
                           unsigned int u_uiWidth, unsigned int u_uiHeight) override {}
  unsigned short GetUndoModelBegin() override { return 0; }
  // Stays 0 even after SetMemCacheSize, whose argument is dropped. Code that divides by the size
  // or loops until it grows needs an override of both.
  unsigned int GetMemCacheSize() override { return 0; }
  void SetMemCacheSize(unsigned int u_uiLines) override {}
  HRESULT FreezeMemCacheSize(char u_boFreeze) override { return E_NOTIMPL; }
  HRESULT SetWriteDirectlyIntoFile(char u_boDirectly) override { return E_NOTIMPL; }
  HRESULT GetPackageNrForBkgStructure(short* u_pshPackage) override { return E_NOTIMPL; }
  // Leaves the version unset, so a test of version-dependent code must supply one in an override.
  HRESULT GetFileVersion(short* u_pshVersion) override { return E_NOTIMPL; }
  HRESULT DisplayProgress(char u_boDisplay) override { return E_NOTIMPL; }
};

}  // namespace veyra::test

#pragma GCC diagnostic pop
