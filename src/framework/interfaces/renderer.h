#pragma once
// The stage contract of the rendering pipeline: every renderer stage answers IRenderer; the
// start stage, which fetches the models through the repeater, adds IStartRenderer, the
// other stages between start and screen add IInnerRenderer.
#include "framework/interfaces/model_positions.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/observer_events.h"
#include "platform/unknown.h"

struct IPattern;
struct IRepeater;
struct IRasterSimulationPreprocessor;

// One tile. BlendBuffers is the pipeline's table of 891 model buffers (slot i belongs to
// entry i of the overlay structure, null where there is none); NrOfBuffers entries are in
// use. Every buffer, the 32-bit ResultBuffer and the model buffers alike, is used as a packed
// array of TileWidth x TileHeight pixels of its own size: pixel (0, 0) is block position
// (posx, posy), row r is block row posy + r, block rows counted from the bottom line of the
// view. The area to render is (0, 0) to (w - 1, h - 1). FileStartX, FileStartY is the design
// position of pixel (0, 0); the view start is the zoomed design position of block (0, 0).
struct IRenderer : IUnknown {
  VEYRA_INTERFACE(IRenderer, IUnknown, "{7B16A2C6-8D59-11D3-94D4-00902788D7C1}")
  virtual HRESULT Render(void** BlendBuffers, int NrOfBuffers, void* ResultBuffer, int posx, int posy, int w, int h,
                         int TileWidth, int TileHeight, int ViewStartX, int u_inViewStartY, int ViewWidth,
                         int ViewHeight, int FileStartX, int FileStartY, int FileWidth, int FileHeight,
                         unsigned int FileDrop, double ZoomX, double ZoomY, int DibNr) = 0;
  // Changes the position in place; the pipeline calls the stages from the last to the first,
  // from a window position (y from the top) to a design position.
  virtual HRESULT Transform(int* sx, int* sy, int ViewStartX, int ViewStartY, int ViewWidth, int ViewHeight,
                            int FileWidth, int FileHeight, unsigned int FileDrop, double ZoomX, double ZoomY,
                            char u_boSetInRapp) = 0;
  virtual HRESULT ReleaseAll() = 0;
  virtual HRESULT SetUse(_ERenderUse Use) = 0;
  virtual HRESULT GetType(_ERenderType* pType) = 0;
  // The allocated size of the tile buffers: tile width + border, tile height + border.
  virtual HRESULT TileBufferSizeChanged(int w, int h) = 0;
  // As Transform; the position not folded into the repeat in sx, sy, folded in sxInRapp, syInRapp.
  virtual HRESULT TransformEx(int* sx, int* sy, int* sxInRapp, int* syInRapp, int ViewStartX, int ViewStartY,
                              int ViewWidth, int ViewHeight, int FileWidth, int FileHeight, unsigned int FileDrop,
                              double ZoomX, double ZoomY) = 0;
};

struct IInnerRenderer : IRenderer {
  VEYRA_INTERFACE(IInnerRenderer, IRenderer, "{7B16A2C7-8D59-11D3-94D4-00902788D7C1}")
  virtual HRESULT SetPattern(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                             _ModelPosition* u_pstructModelPos) = 0;
  virtual HRESULT SetPatternAndUseSpecialRepeater(IPattern* Pattern, short u_shColorwayNr,
                                                  unsigned short u_usNrOfModels, _ModelPosition* u_pstructModelPos,
                                                  _EDropKind eDropKind) = 0;
  virtual HRESULT UpdateOverlayStruct(short u_shColorwayNr, unsigned short u_usNrOfModels,
                                      _ModelPosition* u_pstructModelPos) = 0;
  virtual HRESULT UpdateBlendOpacity() = 0;
  virtual HRESULT UpdateMarkColor() = 0;
  virtual HRESULT UpdateDisplayMode() = 0;
  virtual HRESULT UpdateForEvent(_EObserverEvent u_eEvent) = 0;
};

struct IStartRenderer : IRenderer {
  VEYRA_INTERFACE(IStartRenderer, IRenderer, "{7B16A2CA-8D59-11D3-94D4-00902788D7C1}")
  // Null is allowed: the stage then renders an empty tile.
  virtual HRESULT SetRepeater(IRepeater* Repeater) = 0;
  virtual HRESULT SetPattern(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                             _ModelPosition* u_pstructModelPos) = 0;
  virtual HRESULT SetPatternAndUseSpecialRepeater(IPattern* Pattern, short u_shColorwayNr,
                                                  unsigned short u_usNrOfModels, _ModelPosition* u_pstructModelPos,
                                                  _EDropKind eDropKind) = 0;
  virtual HRESULT UpdateOverlayStruct(short u_shColorwayNr, unsigned short u_usNrOfModels,
                                      _ModelPosition* u_pstructModelPos) = 0;
  virtual HRESULT UpdateBlendOpacity() = 0;
  virtual HRESULT UpdateMarkColor() = 0;
  virtual HRESULT UpdateDisplayMode() = 0;
  // Where the next tile's quick mask is fetched from and how many extra columns and lines.
  virtual HRESULT SetQuickMaskInfo(int inQuickMaskFileStartX, int inQuickMaskFileStartY, int u_inQuickMaskExtendX,
                                   int u_inQuickMaskExtendY) = 0;
  virtual HRESULT UpdateForEvent(_EObserverEvent u_eEvent) = 0;
  virtual HRESULT SetRasterSimulationPreprocessor(IRasterSimulationPreprocessor* pProcessor) = 0;
  virtual HRESULT SetRasterSimulationScreen(unsigned short u_usScreenNr) = 0;
};

// A view's lock state handed to the pipeline, which keeps nothing of it.
struct ILockStatus : IUnknown {
  VEYRA_INTERFACE(ILockStatus, IUnknown, "{7B16A2CC-8D59-11D3-94D4-00902788D7C1}")
};

constexpr CLSID CLSID_StartRenderer = GUID::parse("{9674FCD0-9051-11D4-9580-00902788D7C1}");
constexpr CLSID CLSID_TextureRenderer = GUID::parse("{9674FCD1-9051-11D4-9580-00902788D7C1}");
constexpr CLSID CLSID_GDIRenderer = GUID::parse("{EF8D54AE-8552-11D4-9578-00902788D7C1}");
constexpr CLSID CLSID_BlendRenderer = GUID::parse("{3919D440-87A5-4130-8006-56D880BBF518}");
constexpr CLSID CLSID_AnnotationRenderer = GUID::parse("{D67698FC-469B-4F93-90AD-F061C4661F3C}");
constexpr CLSID CLSID_HookRenderer = GUID::parse("{4695D585-4C1E-4189-99FD-9E0A5D771250}");
