/*
 * Supplies an IImageModel without lines, colours or type: each call fails and leaves its out
 * parameters untouched. A fake derives from it and overrides the calls its test reaches, so a
 * forgotten one shows up as a failed HRESULT. The class keeps no state, so calls may come in any
 * order.
 */
#pragma once
// IImageModel answering E_NOTIMPL everywhere, for fakes that override only what a test needs.
// Mirrors framework/interfaces/image_model.h.
#include "framework/interfaces/image_model.h"
#include "platform/com_object.h"

namespace veyra::test {

class ImageModelStub : public IImageModel {
 public:
  using com_interfaces = veyra::Interfaces<IImageModel>;
  // No ILineData is handed out, so there is no reference to release. shadeViewDesign stops at its
  // first column on this answer and returns false.
  HRESULT ReadLines(int, int, ILineData**) override { return E_NOTIMPL; }
  HRESULT ReadLinesFromSecondaryPackages(int, int, ILineData**) override { return E_NOTIMPL; }
  HRESULT WriteLines(int, int) override { return E_NOTIMPL; }
  HRESULT WriteLinesIntoSecondaryPackages(int, int) override { return E_NOTIMPL; }
  HRESULT DiscardLines(int, int) override { return E_NOTIMPL; }
  HRESULT DiscardLinesFromSecondaryPackages(int, int) override { return E_NOTIMPL; }
  HRESULT GetBlockSizeForLine(int, int*, int*) override { return E_NOTIMPL; }
  HRESULT GetBytesPerPixel(int*) override { return E_NOTIMPL; }
  HRESULT GetModelOpacity(unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetModelOpacity(unsigned short) override { return E_NOTIMPL; }
  HRESULT SetModelColor(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetModelColor(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetColorFromPosition(int, int, unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetPixmapType(_EPixmapType*) override { return E_NOTIMPL; }
  // The caller's variable keeps its old value, so the HRESULT has to be tested first:
  // firstScreenOf presets kind to ModelType_Screen, and it is the failure that keeps this model
  // from passing as a screen.
  HRESULT GetModelType(_EModelType*) override { return E_NOTIMPL; }
  HRESULT IsTemporary(char*) override { return E_NOTIMPL; }
  HRESULT ReadLineBuffer(unsigned int, void*, unsigned int*, char) override { return E_NOTIMPL; }
  HRESULT GetLineLengths(unsigned int, unsigned int, unsigned int*, char) override { return E_NOTIMPL; }
  HRESULT GetLineNrFromSecondaryPackage(int, int*) override { return E_NOTIMPL; }
  HRESULT ReadSavedLines(int, int, ILineData**) override { return E_NOTIMPL; }
  HRESULT IsModelLoaded(char*) override { return E_NOTIMPL; }
  HRESULT GetVirtualProperty(char*) override { return E_NOTIMPL; }
  HRESULT SetVirtualProperty(char) override { return E_NOTIMPL; }
  HRESULT SetCompressedProperty() override { return E_NOTIMPL; }
  HRESULT SetDecompressedProperty() override { return E_NOTIMPL; }
};

}  // namespace veyra::test
