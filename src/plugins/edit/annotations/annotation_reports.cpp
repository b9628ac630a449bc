// What an annotation tool tells the host's command manager, and the stored object shown again.
#include "framework/interfaces/render_pipeline.h"
#include "platform/class_table.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/annotations/annotation_obj.h"

namespace veyra::annotations {

namespace {

// Tells the host's command manager about one added, changed or removed annotation, and brings a
// stored object back into view. The three reports need a command manager and pass this object with
// the command id noted in InitCommand. Adding first makes sure the view has a vector-editing
// stage. ShowStoredObject works on the list's object at an index, which need not be this one.
constexpr unsigned int kNoPlugInIndex = 0xFFFFFFFF;

}  // namespace

void CAnnotationObjImpl::insertVectorEditStage(IVeyraView* view, IPattern* design) {
  // A design without vector objects may have no vector-editing stage: it goes where the
  // blend stage is.
  ComPtr<IVectorObjList> vectors;
  VEYRA_CHECK(design->GetVectorObjList(vectors.ReleaseAndGetAddressOf()), design);
  unsigned int count = 0;
  if (vectors) VEYRA_CHECK(vectors->GetNrOfObjects(&count), vectors.Get());
  // Only a design without vector objects goes on; with at least one, the pipeline is left as it
  // is.
  if (count != 0) return;
  int at = -1;
  if (FAILED(view->GetIndexOfRenderer(RenderType_EditVector, 0, &at))) return;
  // The stage is already there; a second one would be added without this test.
  if (at >= 0) return;
  int blend = -1;
  // Without a blend stage there is no known place, so nothing is inserted and the report still
  // goes out.
  if (FAILED(view->GetIndexOfRenderer(RenderType_Blend, 0, &blend)) || blend < 0) return;
  VEYRA_CHECK(view->AddRendererToPipeline(RenderType_EditVector, blend), view);
}

void CAnnotationObjImpl::ReportAddObject() {
  const ComPtr<IVeyraView> view = hostView();
  const ComPtr<ICommandMgrForVecObjs> commands = hostCommands();
  ComPtr<IPattern> design(pattern());
  VEYRA_REQUIRE_IN(commands.Get());
  // Done before the report, so the stage is in place when the command manager hears of the object.
  // A missing view or design skips only this step.
  if (view && design) insertVectorEditStage(view.Get(), design.Get());
  VEYRA_CHECK(commands->OnAddObject(view.Get(), design.Get(), this, 1, nullptr, commandId(), kNoPlugInIndex, moduleNr(),
                                    nullptr, 0),
              commands.Get());
}

void CAnnotationObjImpl::ReportModifyObject(unsigned int index) {
  const ComPtr<ICommandMgrForVecObjs> commands = hostCommands();
  VEYRA_REQUIRE_IN(commands.Get());
  // The count is 1, so the address of the local index serves as an array of one element; it is
  // valid only during the call.
  VEYRA_CHECK(commands->OnModifyObject(hostView().Get(), pattern(), this, 1, nullptr, &index, commandId(),
                                       kNoPlugInIndex, moduleNr()),
              commands.Get());
}

void CAnnotationObjImpl::ReportRemoveObject(unsigned int index) {
  const ComPtr<ICommandMgrForVecObjs> commands = hostCommands();
  VEYRA_REQUIRE_IN(commands.Get());
  VEYRA_CHECK(commands->OnRemoveObject(hostView().Get(), pattern(), this, 1, nullptr, &index, commandId(),
                                       kNoPlugInIndex, moduleNr()),
              commands.Get());
}

void CAnnotationObjImpl::ShowStoredObject(unsigned int index) {
  const ComPtr<IVectorObjList> list = objectList();
  if (!list) return;
  ComPtr<IVectorObj> stored;
  VEYRA_CHECK(list->GetObject(index, stored.ReleaseAndGetAddressOf()), list.Get());
  // No list or no object at the index ends the call quietly, without a redraw.
  if (!stored) return;
  // Switched on before the update below, so that the redraw finds the object visible.
  VEYRA_CHECK(stored->SetDisplayObject(1), stored.Get());
  const ComPtr<IVeyraView> view = hostView();
  // Without a view the object stays switched on; only the redraw is left out.
  if (!view) return;
  const vector::DesignGeometry geometry = designGeometry();
  const ComPtr<ICoordPair> c1 = plugin::coordPair(), c2 = plugin::coordPair();
  VEYRA_CHECK(c1->SetRes(geometry.resX, geometry.resY), c1.Get());
  VEYRA_CHECK(c2->SetRes(geometry.resX, geometry.resY), c2.Get());
  // The rectangle is asked of the stored object, since this tool's own may differ.
  VEYRA_CHECK(stored->GetObjectRect(c1.Get(), c2.Get()), stored.Get());
  int fx1 = 0, fy1 = 0, fx2 = 0, fy2 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  VEYRA_CHECK(c1->GetFP(&fx1, &fy1), c1.Get());
  VEYRA_CHECK(c2->GetFP(&fx2, &fy2), c2.Get());
  VEYRA_CHECK(view->FPToVP(fx1, fy1, &x1, &y1, 0), view.Get());
  VEYRA_CHECK(view->FPToVP(fx2, fy2, &x2, &y2, 0), view.Get());
  VEYRA_CHECK(
      view->UpdateViewPart(x1, y1, static_cast<unsigned int>(x2 - x1 + 1), static_cast<unsigned int>(y2 - y1 + 1)),
      view.Get());
}

}  // namespace veyra::annotations
