// The document's life: its one design, made new or closed, and the title that mirrors it.
#include "app/shell/documents/veyra_doc.h"

#include <QGuiApplication>

#include "app/shell/documents/destroy_pattern.h"
#include "app/shell/documents/document_messages.h"
#include "app/shell/documents/document_names.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"

namespace veyra::app {
namespace {
constexpr unsigned int kNewPictureColour = 0xFFFFFF, kNewScreenColour = 0x000000;
}

CVeyraDoc::CVeyraDoc(DocumentHooks hooks) : hooks_(std::move(hooks)) {}

CVeyraDoc::~CVeyraDoc() {
  if (!pattern_) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { ClosePattern(); });
}

bool CVeyraDoc::CreatePattern() {
  VEYRA_HANDLER_TRY
  WaitCursor wait;
  if (pattern_) ClosePattern();
  ComPtr<IPattern> created;
  VEYRA_CHECK(createInstance(CLSID_Pattern, created.ReleaseAndGetAddressOf()), nullptr);
  pattern_ = std::move(created);
  LoadProjectIdentification();
  modified_ = false;
  return true;
  VEYRA_HANDLER_CATCH
  return false;
}

// A design made elsewhere (a hidden design taken over) becomes the document's.
void CVeyraDoc::adoptPattern(ComPtr<IPattern> design) {
  if (pattern_) ClosePattern();
  pattern_ = std::move(design);
  LoadProjectIdentification();
  modified_ = false;
}

// Closes without saving and ends the design; the reference is gone also when closing failed.
void CVeyraDoc::ClosePattern() {
  ComPtr<IPattern> design = std::move(pattern_);
  pattern_ = nullptr;
  CloseAndDestroyPattern(design);
}

void CVeyraDoc::LoadProjectIdentification() {
  if (!pattern_) return;
  SetTitle();
  ComPtr<IRawData> raw;
  if (SUCCEEDED(pattern_->GetRawData(raw.ReleaseAndGetAddressOf())) && raw)
    raw->GetProjectIdentification(&m_ProjectIdentification);
}

void CVeyraDoc::SetTitle(const QString&) {
  if (!pattern_) return;
  char modified = 0;
  pattern_->GetModifiedFlag(&modified);
  m_bPatternModified = modified != 0;
  QString title;
  pattern_->GetTitle(&title);
  title_ = documentTitle(title, m_bPatternModified);
  if (titleChanged_) titleChanged_();
}

bool CVeyraDoc::IsModified() const {
  char modified = 0;
  return modified_ || (pattern_ && SUCCEEDED(pattern_->GetModifiedFlag(&modified)) && modified);
}

bool CVeyraDoc::OnNewDocument() {
  if (!CreatePattern()) return false;
  VEYRA_HANDLER_TRY
  const std::optional<NewFileValues> v = hooks_.newFile ? hooks_.newFile() : std::nullopt;
  if (!v) {
    ClosePattern();
    return false;
  }
  WaitCursor wait;
  _EHalftoneMode halftone = HalftoneMode_None;
  if (v->withColor && !v->noHalftone) halftone = v->levels256 ? HalftoneMode_256 : HalftoneMode_2;
  // A picture design starts on a white picture; a design of screens gets its first screen in
  // black on the white background screen, so that what is drawn on it shows.
  const unsigned int colour = halftone == HalftoneMode_None ? kNewPictureColour : kNewScreenColour;
  VEYRA_CHECK(pattern_->SetName(v->fileName), pattern_.Get());
  VEYRA_CHECK(pattern_->NewFile(v->width, v->height, v->drop, v->dropKind, v->resX, v->resY, colour, halftone,
                                CompressMode_Default, v->virtualModels ? 1 : 0),
              pattern_.Get());
  path_.clear();
  // A new design is not on disk yet: closing it asks.
  modified_ = true;
  SetTitle();
  return true;
  VEYRA_HANDLER_CATCH
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { ClosePattern(); });
  return false;
}

void CVeyraDoc::OnCloseDocument() {
  m_bClosing = true;
  VEYRA_HANDLER_TRY
  ClosePattern();
  VEYRA_HANDLER_CATCH
}

}  // namespace veyra::app
