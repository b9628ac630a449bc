// What the transformer shows while it is the view's tool: the object handler over the view,
// its page in the host's edit dialog, the keys it keeps from the application, and the
// colour information's mark.
#include <QWidget>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/edit_settings.h"
#include "framework/interfaces/end_renderer.h"
#include "framework/interfaces/render_pipeline.h"
#include "platform/class_table.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/vector_tools/transformer/transformer_dlg.h"
#include "plugins/edit/vector_tools/transformer/transformer_input.h"
#include "plugins/edit/vector_tools/transformer/transformer_sink.h"
#include "vector_transformer.h"

namespace veyra::vector_tools {

namespace {

constexpr CLSID CLSID_VectorObjectHandler = GUID::parse("{74C2A230-FE62-410C-9F02-9BBD74FEA9E2}");
constexpr unsigned int kPageNameText = 105;

using plugin::editSettings;

}  // namespace

// Create builds the handler and the page, Show only reveals a page that exists, and Hide tears
// both down again. A Show after a Hide therefore does nothing until another Create has run. Other
// jobs are accepted and ignored.
HRESULT CVectorTransformer::DoUI(_EUIJob job) {
  VEYRA_COM_TRY
  switch (job) {
    case UIJob_Create:
      // The handler and the page have to exist before the selection's parameters are taken at the
      // end of this case.
      createUI();
      colourInfoBit(true);
      TakeParametersFromSelection();
      break;
    case UIJob_Show:
      if (page_) page_->show();
      break;
    case UIJob_Hide:
      hideUI();
      selectAllModels(SelectStatus_On, -1);
      colourInfoBit(false);
      break;
    default: break;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorTransformer::Destroy() {
  VEYRA_COM_TRY
  // The copies leave the handler before they are destroyed, and the handler before the tool.
  selection_->DropAll();
  releaseHandler();
  // page_ is a QPointer, so after a Hide that already deleted the page this deletes null, which
  // does nothing.
  delete page_.data();
  VEYRA_COM_CATCH(*this)
  return CVectorObject::Destroy();
}

// A repeated call keeps the handler and page that exist and only reloads the settings and
// suppresses the keys again. Without a host dialog there is no page, but the handler is still
// made.
void CVectorTransformer::createUI() {
  loadSettings();
  if (!handler_) createHandler();
  const ComPtr<IEditBasicDialog> dialog = hostDialog();
  if (!page_ && dialog) {
    page_ = new CTransformerDlg(*this);
    VEYRA_CHECK(dialog->AddDialogToTab(page_.data(), kTransformerModuleNr, kPageNameText), dialog.Get());
  }
  suppressHotKeys(true);
}

void CVectorTransformer::hideUI() {
  saveSettings();
  suppressHotKeys(false);
  const ComPtr<IVeyraView> view = hostView();
  if (view) VEYRA_CHECK(view->SetCursorText(QString()), view.Get());
  if (page_) {
    page_->hide();
    // The host's tab gives the page up before it is deleted, so that the tab is not left with a
    // pointer to a dead widget.
    const ComPtr<IEditBasicDialog> dialog = hostDialog();
    if (dialog) VEYRA_CHECK(dialog->RemoveDialogFromTab(page_.data()), dialog.Get());
    delete page_.data();
  }
  // Read before DropAll empties the selection; it decides below whether the view needs a redraw.
  const bool hadSelection = selection_->Count() > 0;
  // Has to come before releaseHandler: the selection reaches the handler through handler_, and
  // once that is null its removals return S_OK without reaching anything.
  selection_->DropAll();
  UpdateGroupMarks();
  releaseHandler();
  if (hadSelection && view) VEYRA_CHECK(view->ViewInvalidate(), view.Get());
  announce();
}

// The new handler stays in a local until its renderer, view and sink are set. If one of these
// steps fails, handler_ stays empty and the next createUI tries again.
void CVectorTransformer::createHandler() {
  const ComPtr<IVeyraView> view = hostView();
  ComPtr<IVectorObjectHandler> handler;
  VEYRA_CHECK(CoCreateInstance(CLSID_VectorObjectHandler, nullptr, CLSCTX_INPROC_SERVER, iid_of<IVectorObjectHandler>(),
                               reinterpret_cast<void**>(handler.ReleaseAndGetAddressOf())),
              nullptr);
  if (view) {
    ComPtr<IRenderPipeline> pipeline;
    VEYRA_CHECK(view->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf()), view.Get());
    ComPtr<IEndRenderer> end;
    // Without a pipeline the end renderer stays null, and the handler is still given the design's
    // size, drop and resolution.
    if (pipeline) VEYRA_CHECK(pipeline->GetEndRenderer(end.ReleaseAndGetAddressOf()), pipeline.Get());
    const vector::DesignGeometry g = designGeometry();
    VEYRA_CHECK(handler->SetEndRenderer(end.Get(), g.width, g.height, static_cast<unsigned int>(g.drop), g.dropKind,
                                        g.resX, g.resY),
                handler.Get());
    VEYRA_CHECK(handler->SetView(view.Get()), handler.Get());
  }
  sink_ = ComPtr<CTransformerSink>(new CTransformerSink(this));
  VEYRA_CHECK(handler->SetSinkObj(sink_.Get()), handler.Get());
  handler_ = handler;
  // The handler works in factors (1 unchanged): a mirror before the first read-back starts there.
  readScaleFromHandler();
}

// Detaching comes first, so a report that arrives during the release finds no tool. The members
// are cleared before the handler is called, while the local reference keeps it alive to the end. A
// second call finds everything null and does nothing.
void CVectorTransformer::releaseHandler() {
  if (sink_) sink_->detach();
  const ComPtr<IVectorObjectHandler> handler = std::move(handler_);
  handler_ = nullptr;
  sink_ = nullptr;
  if (handler) handler->SetSinkObj(nullptr);  // the handler goes with the tool's last reference
}

// Passing false hands over a count of 0, which lifts the suppression; the arrays are filled either
// way. View and dialog are told separately, and either may be absent.
void CVectorTransformer::suppressHotKeys(bool on) {
  // Nine slots are the upper limit for the table of hot keys; a tenth entry there needs larger
  // arrays here.
  unsigned int keys[9], flags[9];
  const auto& hot = TransformerHotKeys();
  for (std::size_t i = 0; i < hot.size(); ++i) keys[i] = hot[i].key, flags[i] = hot[i].modifier;
  const unsigned short count = on ? static_cast<unsigned short>(hot.size()) : 0;
  if (const ComPtr<IVeyraView> view = hostView()) VEYRA_CHECK(view->SuppressHotKeys(keys, flags, count), view.Get());
  if (const ComPtr<IEditBasicDialog> dialog = hostDialog())
    VEYRA_CHECK(dialog->SuppressHotKeys(keys, flags, count), dialog.Get());
}

void CVectorTransformer::colourInfoBit(bool on) {
  IPattern* design = pattern();
  if (!design) return;
  ComPtr<IColorInfo> colours;
  VEYRA_CHECK(design->GetColorInfo(colours.ReleaseAndGetAddressOf()), design);
  if (!colours) return;
  unsigned int mode = 0;
  VEYRA_CHECK(colours->GetColorInfoMode(&mode), colours.Get());
  // Only the tool's own bit changes: mode 0x3 becomes 0x00400003 when switched on and 0x3 again
  // when switched off, so bits set by others survive.
  mode = on ? mode | kTransformerColorInfoBit : mode & ~kTransformerColorInfoBit;
  VEYRA_CHECK(colours->SetColorInfoMode(mode), colours.Get());
}

// Without a settings store, or when the read fails, the flag keeps its present value and no error
// is raised; a failed write in saveSettings is checked.
void CVectorTransformer::loadSettings() {
  char ignore = 0;
  if (const ComPtr<IEditSettings> s = editSettings(); s && SUCCEEDED(s->GetTransformerIgnoreGroupSelection(&ignore)))
    ignoreGroupSelection_ = ignore != 0;
}

void CVectorTransformer::saveSettings() {
  if (const ComPtr<IEditSettings> s = editSettings())
    VEYRA_CHECK(s->SetTransformerIgnoreGroupSelection(ignoreGroupSelection_ ? 1 : 0), s.Get());
}

}  // namespace veyra::vector_tools
