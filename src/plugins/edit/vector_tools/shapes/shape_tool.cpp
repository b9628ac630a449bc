// The common part of the object handler's tools: creation and hiding of their interface, the
// pen they start with and the handler's fetches.
#include "shape_tool.h"

#include <cmath>

#include "framework/interfaces/end_renderer.h"
#include "framework/interfaces/render_pipeline.h"
#include "platform/class_table.h"
#include "plugins/base/plugin_services.h"

namespace veyra::vector_tools {

// Runs the shared life cycle of the outline tools around one object handler. DoUI's create job
// takes the pen from the edit settings, makes a handler where the class uses one and, the first
// time, builds the page and arms the handler for a new outline. A finished outline goes through
// readyAndKeep, which records it and hands it back for editing; an abort arms the next drawing.
// Hiding saves the tool's settings and gives up the handler but keeps the page, which lives until
// Destroy or the destructor.
double WrapAngle(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double a = std::fmod(degrees, 360.0);
  // fmod keeps the sign of its argument, so -30 stays -30 here and becomes 330.
  if (a < 0) a += 360;
  // A tiny negative such as -1e-20 rounds to exactly 360 when 360 is added; returning 0 keeps the
  // upper end open.
  return a >= 360 ? 0 : a;
}

// Without a settings store the tool keeps its defaults.
ComPtr<IEditSettings> editSettings() { return plugin::editSettings(); }

ComPtr<IObjectHandler> newObjectHandler(IVeyraView* view, const vector::DesignGeometry& g) {
  ComPtr<IObjectHandler> handler;
  VEYRA_CHECK(CoCreateInstance(CLSID_ObjectHandler, nullptr, CLSCTX_INPROC_SERVER, iid_of<IObjectHandler>(),
                               reinterpret_cast<void**>(handler.ReleaseAndGetAddressOf())),
              nullptr);
  // Without a view the handler is returned bare, with no renderer and no feedback listed.
  if (!view) return handler;
  VEYRA_CHECK(handler->SetView(view), handler.Get());
  ComPtr<IRenderPipeline> pipeline;
  VEYRA_CHECK(view->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf()), view);
  ComPtr<IEndRenderer> end;
  // A view that yields no pipeline leaves this pointer null, and null is then passed on together
  // with the design's size.
  if (pipeline) VEYRA_CHECK(pipeline->GetEndRenderer(end.ReleaseAndGetAddressOf()), pipeline.Get());
  VEYRA_CHECK(handler->SetEndRenderer(end.Get(), g.width, g.height, static_cast<unsigned int>(g.drop), g.dropKind,
                                      g.resX, g.resY),
              handler.Get());
  VEYRA_CHECK(handler->AddVisualizeObjToRenderer(), handler.Get());
  return handler;
}

void releaseObjectHandler(IObjectHandler* handler, IVeyraView* view) {
  if (!handler) return;
  VEYRA_CHECK(handler->ReleaseAll(), handler);
  if (view) view->ViewInvalidate();  // a view that cannot repaint keeps its picture
}

// An object drawn before any algorithm is chosen draws normally.
void takeEditSettings(vector::CVectorObject& object) {
  _EEditAlgorithm algorithm = EditAlgorithm_DrawNone;
  if (const ComPtr<IEditSettings> settings = editSettings()) {
    unsigned int opacity = 100;
    double width = 0;
    // DrawNone stands for nothing chosen: it is not among the three values accepted below, so a
    // failed read ends as DrawNormal.
    if (FAILED(settings->GetEditAlgortithm(&algorithm))) algorithm = EditAlgorithm_DrawNone;
    if (SUCCEEDED(settings->GetOpacity(&opacity))) object.SetOpacity(opacity);
    // Zero or a negative width is ignored and the object keeps the stroke width it has.
    if (SUCCEEDED(settings->GetStrokeWidth(&width)) && width > 0) object.SetVectorStrokeWidth(width);
  }
  if (algorithm != EditAlgorithm_DrawNormal && algorithm != EditAlgorithm_DrawFlat && algorithm != EditAlgorithm_Rubber)
    algorithm = EditAlgorithm_DrawNormal;
  object.SetAlgorithm(algorithm);
}

CShapeTool::CShapeTool(ShapeClass c, _EObjHdlMode mode) : CVectorObject(shapeClasses()[c]), mode_(mode) {}

// The QPointer is already null if Qt or Destroy deleted the page earlier, and deleting null does
// nothing.
CShapeTool::~CShapeTool() { delete page_.data(); }

void CShapeTool::attachPage(dialogs::CEditPlugInDlg* page) {
  page_ = page;
  setEventReceiver(page);
}

double CShapeTool::strokeWidth() {
  double width = 0;
  GetVectorStrokeWidth(&width);
  return width;
}

// Arms the handler for an outline drawn from scratch, with the object's current stroke width;
// without a handler nothing happens.
void CShapeTool::fetchNew() {
  if (const ComPtr<IObjectHandler> handler = objectHandler())
    VEYRA_CHECK(handler->FetchObject(mode_, strokeWidth(), this), handler.Get());
}

void CShapeTool::fetchEdit(const ObjectHandlerPoint* points, unsigned int count, const std::array<double, 6>& m) {
  if (const ComPtr<IObjectHandler> handler = objectHandler())
    VEYRA_CHECK(handler->FetchObjectEx(mode_, strokeWidth(), points, count, m[0], m[1], m[2], m[3], m[4], m[5], this),
                handler.Get());
}

void keepForEditing(IObjectHandler* handler, _EObjHdlMode mode, double width, const ObjectHandlerPoint* points,
                    unsigned int count, vector::CVectorObject& object) {
  // Does the work of fetchEdit for an object that need not be a CShapeTool: the caller supplies
  // the handler, and the matrix is read from the object.
  if (!handler) return;
  std::array<double, 6> m{};
  object.GetTransformationMatrixArray(m.data());
  VEYRA_CHECK(handler->FetchObjectEx(mode, width, points, count, m[0], m[1], m[2], m[3], m[4], m[5], &object), handler);
}

void CShapeTool::readyAndKeep(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  // The object must take the outline first, because keepForEditing reads the matrix back from the
  // object instead of using m.
  objectReady(m, points, count);
  keepForEditing(objectHandler().Get(), mode_, strokeWidth(), points, count, *this);
}

HRESULT CShapeTool::DoUI(_EUIJob job) {
  VEYRA_COM_TRY
  switch (job) {
    case UIJob_Create: createUI(); break;
    case UIJob_Show:
      if (page_) page_->show();
      break;
    case UIJob_Hide: hideUI(); break;
    default: break;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CShapeTool::createUI() {
  // The pen is taken before anything is fetched, since each fetch passes the object's stroke width
  // to the handler.
  takeEditSettings(*this);
  // A class that draws through no handler (the image object) only shows its page.
  if (classInfo().objectHandlerSink && !objectHandler())
    setObjectHandler(newObjectHandler(hostView().Get(), designGeometry()));
  if (page_) return;
  // Settings are loaded before the page exists: pages fill their controls from the tool in their
  // constructors, and prepareHandler may pass a loaded value on.
  LoadToolSettings();
  const vector::DesignGeometry g = designGeometry();
  attachPage(makePage(g.resX, g.resY));
  if (const ComPtr<IEditBasicDialog> host = hostDialog())
    VEYRA_CHECK(
        host->AddDialogToTab(page_.data(), classInfo().moduleNr, static_cast<unsigned int>(classInfo().menuNameId)),
        host.Get());
  if (const ComPtr<IObjectHandler> handler = objectHandler()) prepareHandler(handler.Get());
  fetchNew();
}

void CShapeTool::hideUI() {
  releasePicked();
  SaveToolSettings();
  if (page_) {
    page_->hide();
    if (const ComPtr<IEditBasicDialog> host = hostDialog())
      VEYRA_CHECK(host->RemoveDialogFromTab(page_.data()), host.Get());
  }
  // The handler lets go of the view while the object still holds it; dropping the reference
  // afterwards makes the next creation build a new one.
  releaseObjectHandler(objectHandler().Get(), hostView().Get());
  setObjectHandler(nullptr);
}

HRESULT CShapeTool::OnObjectAborted() {
  VEYRA_COM_TRY
  objectAborted();
  // The tool resets its own state here, so the fetch that follows already starts from it.
  aborted();
  fetchNew();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CShapeTool::Destroy() {
  // The page stops being the event receiver before it is deleted, so no event can reach a dead
  // dialog.
  VEYRA_COM_TRY
  setEventReceiver(nullptr);
  delete page_.data();
  VEYRA_COM_CATCH(*this)
  return CVectorObject::Destroy();
}

}  // namespace veyra::vector_tools
