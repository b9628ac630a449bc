/*
 * Gives an implementation of IImageModelContainer without state, in which each HRESULT method
 * fails and the few others have no effect. A fake derives from it and replaces just the calls its
 * test reaches; a forgotten one then comes back as a failed HRESULT instead of plausible data. No
 * out parameter is written, so callers find there whatever they had put in before the call. No
 * call depends on an earlier one.
 */
#pragma once
// IImageModelContainer answering E_NOTIMPL everywhere (other calls do nothing), for fakes that
// override only what a test needs. Mirrors framework/interfaces/image_model_container.h.
#include "framework/interfaces/image_model_container.h"
#include "platform/com_object.h"

namespace veyra::test {

// Names the interface as its sole base and defines no reference counting itself. Each method is
// marked override: when a signature in the interface changes, the build stops here instead of
// leaving an unrelated overload behind.
class ImageModelContainerStub : public IImageModelContainer {
 public:
  using com_interfaces = veyra::Interfaces<IImageModelContainer>;
  // Returns nothing and leaves the flag unwritten, so a caller cannot tell that no answer came; it
  // has to set the char before the call.
  void IsBitmapModified(char*) override {}
  // The pointer stays as the caller left it. firstScreenOf, for one, passes an emptied ComPtr and
  // skips an index whose call fails.
  HRESULT GetImageModel(IImageModel**, unsigned short) override { return E_NOTIMPL; }
  HRESULT GetImageModelExt(IImageModelExt**, unsigned short) override { return E_NOTIMPL; }
  HRESULT AddModel(_EPixmapType, _EModelType, unsigned int, unsigned short*, char) override { return E_NOTIMPL; }
  HRESULT AddTemporaryModel(_EPixmapType, _EModelType, unsigned short*) override { return E_NOTIMPL; }
  HRESULT RemoveModel(unsigned short) override { return E_NOTIMPL; }
  HRESULT RemoveTemporaryModel(unsigned short) override { return E_NOTIMPL; }
  HRESULT RemoveAllTemporaryModels() override { return E_NOTIMPL; }
  HRESULT FillModel(unsigned short, unsigned int, char) override { return E_NOTIMPL; }
  HRESULT CopyModel(unsigned short, unsigned short, char) override { return E_NOTIMPL; }
  HRESULT IsTemporaryModel(unsigned short, char*) override { return E_NOTIMPL; }
  HRESULT SetTemporaryModel(unsigned short, char) override { return E_NOTIMPL; }
  HRESULT ReplaceModel(unsigned short, unsigned short, char) override { return E_NOTIMPL; }
  // With this answer firstScreenOf returns an empty pointer before its loop. A fake that is to
  // offer a screen needs this count, GetImageModel, and a model whose GetModelType reports
  // ModelType_Screen.
  HRESULT GetNrOfModels(unsigned short*) override { return E_NOTIMPL; }
  HRESULT GetNrOfModels3_00(unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetNrOfModels(unsigned short) override { return E_NOTIMPL; }
  HRESULT SetNumberAndCreateModels(unsigned short) override { return E_NOTIMPL; }
  HRESULT GetNrOfScreens(unsigned short*, char) override { return E_NOTIMPL; }
  HRESULT SetNrOfScreens(unsigned short) override { return E_NOTIMPL; }
  HRESULT GetNrOfMasks(unsigned short*, char) override { return E_NOTIMPL; }
  HRESULT SetNrOfMasks(unsigned short) override { return E_NOTIMPL; }
  HRESULT GetNrOfPictures(unsigned short*, char) override { return E_NOTIMPL; }
  HRESULT SetNrOfPictures(unsigned short) override { return E_NOTIMPL; }
  HRESULT GetModelsProperties(unsigned short*, _ModelProperties**) override { return E_NOTIMPL; }
  HRESULT SetModelsProperties(unsigned short, _ModelProperties*) override { return E_NOTIMPL; }
  HRESULT GetPicturePosition(short*) override { return E_NOTIMPL; }
  HRESULT GetPictureName(QString*) override { return E_NOTIMPL; }
  HRESULT SetPictureName(const QString&) override { return E_NOTIMPL; }
  HRESULT SaveAllModels() override { return E_NOTIMPL; }
  // Fails like the rest and tears nothing down; a fake whose test looks at destruction has to
  // override it.
  HRESULT Destroy() override { return E_NOTIMPL; }
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy**) override { return E_NOTIMPL; }
  HRESULT AddPicture(unsigned int, _ECompressMode, char) override { return E_NOTIMPL; }
  HRESULT RemovePicture() override { return E_NOTIMPL; }
  HRESULT SetPackageNr(unsigned short) override { return E_NOTIMPL; }
  // The result is a plain char, not an HRESULT, so SUCCEEDED and FAILED say nothing about it; the
  // stub answers 0 for each size and stores none.
  char CheckAndSetCacheSize(unsigned int, char) override { return 0; }
  void GetCacheWidthForModel(unsigned int*) override {}
  // Setters and getters are not paired: SetShapeOffsetX(5) stores nothing, and GetShapeOffsetX
  // afterwards fails with its out value untouched. A test that needs a round trip overrides both.
  HRESULT SetShapeOffsetX(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetShapeOffsetX(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetShapeOffsetY(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetShapeOffsetY(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetShapeWidth(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetShapeWidth(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetShapeHeight(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetShapeHeight(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetFirstBitmapOffset(std::uint64_t) override { return E_NOTIMPL; }
  void SetUndoRedoFlag(_EdoFlag) override {}
  HRESULT SetUndoRedoInformation(unsigned short) override { return E_NOTIMPL; }
  HRESULT SetColorInfoType(short) override { return E_NOTIMPL; }
  HRESULT GetHistogram(unsigned short, std::uint64_t**, unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetCachedNrOfLines(unsigned int*) override { return E_NOTIMPL; }
  HRESULT UpdateDropPixel(int) override { return E_NOTIMPL; }
  HRESULT GetQuickMask(IImageModel**, short*) override { return E_NOTIMPL; }
  HRESULT UpdateLength(unsigned short) override { return E_NOTIMPL; }
  HRESULT SetWriteDirectlyIntoFile(char) override { return E_NOTIMPL; }
  HRESULT GetAlphaMask(IImageModel**, short*) override { return E_NOTIMPL; }
  HRESULT CreateBitmapForModel(unsigned short) override { return E_NOTIMPL; }
  HRESULT UnloadModel(unsigned short) override { return E_NOTIMPL; }
  HRESULT LoadModel(unsigned short) override { return E_NOTIMPL; }
  HRESULT GetEditProtectionModel(IImageModel**, short*) override { return E_NOTIMPL; }
  HRESULT TryGetNrOfPictures(unsigned short*, char*, char*) override { return E_NOTIMPL; }
  HRESULT GetModelForChangeColor(IImageModel**, short*) override { return E_NOTIMPL; }
  HRESULT SetBkgStructure(char) override { return E_NOTIMPL; }
  HRESULT GetBkgStructure(char*) override { return E_NOTIMPL; }
  HRESULT GetNrOfStoredLineTables(unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetNrOfStoredLineTables(unsigned short) override { return E_NOTIMPL; }
};

}  // namespace veyra::test
