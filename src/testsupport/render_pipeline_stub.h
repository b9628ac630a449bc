/*
 * Supplies failing bodies for the render pipeline's methods, so that a fake has to write only the
 * few its test exercises. The bodies keep no state, read no argument and call no other method, so
 * each override stands alone. A call that a fake did not expect comes back as a failed HRESULT.
 * Reference counting is not implemented here; a ComObject built over the stub brings it, as the
 * recording classes do with theirs.
 */
#pragma once
// IRenderPipeline answering E_NOTIMPL everywhere, for fakes that override only what a test
// needs. Generated from the method list of framework/interfaces/render_pipeline.h.
#include "framework/interfaces/render_pipeline.h"
#include "platform/com_object.h"

namespace veyra::test {

// `override` makes the compiler reject a body whose signature no longer matches the interface. A
// pure method added to the interface needs a body here too, or the fakes built on the stub become
// abstract.
class RenderPipelineStub : public IRenderPipeline {
 public:
  using com_interfaces = veyra::Interfaces<IRenderPipeline>;
  HRESULT ToggleJoining() override { return E_NOTIMPL; }
  HRESULT SetJoining(unsigned int, char) override { return E_NOTIMPL; }
  // The coordinates behind the pointers stay as the caller left them, so the result must be
  // checked before they are used.
  HRESULT TransformScreenToFile(int*, int*, int, int, int, int, int, int, unsigned int, double, double, char) override {
    return E_NOTIMPL;
  }
  HRESULT RenderBlock(int, int, int, int, int, int, int, int, int, int, int, int, unsigned int, double, double,
                      _ERenderBufferType, int) override {
    return E_NOTIMPL;
  }
  // The buffer is not cleared or filled; after the failure it still holds the caller's contents.
  HRESULT RenderBlockToBuffer(void*, _ERenderBufferType, int, int, int, int, int, int, int, int, int, int, int, int,
                              unsigned int, double, double) override {
    return E_NOTIMPL;
  }
  HRESULT RenderBlockToBufferFP(int, int, void*, _ERenderBufferType, int, int, int, int, int, int, unsigned int, double,
                                double) override {
    return E_NOTIMPL;
  }
  HRESULT DrawBlock(int, int, int, int, int, int, int, int, int, int, double, double, int) override {
    return E_NOTIMPL;
  }
  HRESULT MoveDIB(int, int, int, int, int, int, int, int, int) override { return E_NOTIMPL; }
  HRESULT RenderAndDrawBlock(int, int, int, int, int, int, int, int, int, int, int, int, unsigned int, double, double,
                             _ERenderBufferType, int) override {
    return E_NOTIMPL;
  }
  HRESULT SetViewWnd(IViewWnd*) override { return E_NOTIMPL; }
  // The out pointer is not set to null, so a caller's uninitialised pointer stays uninitialised.
  HRESULT GetEndRenderer(IEndRenderer**) override { return E_NOTIMPL; }
  // A fake that keeps the pattern beyond the call needs a reference of its own, by the usual COM
  // rule.
  HRESULT SetPattern(IPattern*, short, unsigned short, _ModelPosition*) override { return E_NOTIMPL; }
  // Does not forward to SetPattern, so a fake that wants to see each way of setting a pattern
  // overrides this one and the raw data variant as well.
  HRESULT SetPatternAndUseSpecialRepeater(IPattern*, short, unsigned short, _ModelPosition*, _EDropKind) override {
    return E_NOTIMPL;
  }
  // No list of renderers is kept: adding one fails, and so does looking up its index later. A fake
  // that overrides one of these four methods usually needs the others to agree with it.
  HRESULT AddRendererToPipeline(_ERenderType, int) override { return E_NOTIMPL; }
  HRESULT RemoveRendererFromPipeline(int) override { return E_NOTIMPL; }
  HRESULT RemoveAllRendererFromPipeline() override { return E_NOTIMPL; }
  HRESULT GetIndexOfRenderer(_ERenderType, int, int*) override { return E_NOTIMPL; }
  HRESULT SetUse(_ERenderUse) override { return E_NOTIMPL; }
  HRESULT UpdateOverlayStruct(short, unsigned short, _ModelPosition*) override { return E_NOTIMPL; }
  HRESULT UpdateBlendOpacity() override { return E_NOTIMPL; }
  HRESULT UpdateMarkColor() override { return E_NOTIMPL; }
  HRESULT UpdateDisplayMode() override { return E_NOTIMPL; }
  HRESULT SetLockStatus(ILockStatus*) override { return E_NOTIMPL; }
  HRESULT SetBlendPreprocessor(short, int, IBlendPreprocessor*) override { return E_NOTIMPL; }
  HRESULT ApplyPreprocessor(void*, unsigned char*, unsigned int, short, int, int) override { return E_NOTIMPL; }
  HRESULT SetMaxZoom(unsigned int) override { return E_NOTIMPL; }
  // Independent of TransformScreenToFile; overriding one leaves the other failing.
  HRESULT TransformScreenToFileEx(int*, int*, int*, int*, int, int, int, int, int, int, unsigned int, double,
                                  double) override {
    return E_NOTIMPL;
  }
  // Events are not passed on to the Update methods above.
  HRESULT UpdateForEvent(_EObserverEvent) override { return E_NOTIMPL; }
  HRESULT SetRasterSimulationPreprocessor(IRasterSimulationPreprocessor*) override { return E_NOTIMPL; }
  // Nothing given to the setter is remembered, so a fake that needs the pair to work stores the
  // preprocessor itself and adds a reference when handing it out.
  HRESULT GetRasterSimulationPreprocessor(IRasterSimulationPreprocessor**) override { return E_NOTIMPL; }
  HRESULT SetRasterSimulationScreen(unsigned short) override { return E_NOTIMPL; }
  HRESULT GetUse(_ERenderUse*) override { return E_NOTIMPL; }
  HRESULT UpdateRenderPipelineForAnnotations(char) override { return E_NOTIMPL; }
  HRESULT SetJobSizeDisplayMode(char) override { return E_NOTIMPL; }
  HRESULT SetVectorMultiplyDisplayMode(char) override { return E_NOTIMPL; }
  HRESULT SetFlashDisplayMode(char) override { return E_NOTIMPL; }
  HRESULT UpdateJobSizeParameter() override { return E_NOTIMPL; }
  // The flag is left unwritten, even after SetJobSizeDisplayMode.
  HRESULT IsJobSizeDisplayed(char*) override { return E_NOTIMPL; }
  // Neither the count nor the array is set, so after the failure there is nothing for the caller
  // to free.
  HRESULT GetModelSequence(unsigned short*, _ModelPosAndPixelType**) override { return E_NOTIMPL; }
  HRESULT SetBrevannicPreprocessor(IBrevannicPreprocessor*) override { return E_NOTIMPL; }
  HRESULT GetBrevannicPreprocessor(IBrevannicPreprocessor**) override { return E_NOTIMPL; }
  HRESULT SetBrevannicScreen(unsigned short) override { return E_NOTIMPL; }
  HRESULT GetBrevannicScreen(unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetAdditionalVectorObjList(unsigned short, IVectorObjList*) override { return E_NOTIMPL; }
  HRESULT SetPatternAndUseSpecialRepeaterWithRawData(IPattern*, IRawData*, short, unsigned short,
                                                     _ModelPosition*) override {
    return E_NOTIMPL;
  }
};

}  // namespace veyra::test
