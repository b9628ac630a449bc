// The document's life: its one design, made new or closed, and the title that mirrors it.
#include "app/shell/documents/veyra_doc.h"

#include <QGuiApplication>

#include "app/shell/documents/destroy_pattern.h"
#include "app/shell/documents/document_messages.h"
#include "app/shell/documents/document_names.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/time_registration.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "ui/picker/colour_rules.h"

namespace veyra::app {
namespace {

// The time registration counts the making of a new design as work of its own.
constexpr int kNewDesignWork = 4140;

// A registration that does not count module work (E_NOTIMPL) is passed by; any other failure
// fails the new design.
void registered(HRESULT hr, ITimeRegistration* registration) {
  if (hr != E_NOTIMPL) VEYRA_CHECK(hr, registration);
}

// The new design's first screen takes the chosen colour with its colour-book entry and
// property, on the screen colour the design was made with.
void setFirstScreenColour(IPattern* design, const NewFileValues& v) {
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
  if (!info) VEYRA_THROW(CVeyraException::NullPointer);
  unsigned short colorway = 0;
  VEYRA_CHECK(info->GetCurrentColorway(&colorway), info.Get());
  ComPtr<IColorwayHeader> header;
  VEYRA_CHECK(info->GetColorwayHeader(colorway, header.ReleaseAndGetAddressOf()), info.Get());
  ComPtr<IColorwayColor> colours;
  VEYRA_CHECK(queryInterface(header.Get(), colours.ReleaseAndGetAddressOf()), header.Get());
  ComPtr<IBaseColor> screen;
  VEYRA_CHECK(colours->GetColor(1, screen.ReleaseAndGetAddressOf()), colours.Get());
  ComPtr<IBaseColor> colour;
  VEYRA_CHECK(createInstance(CLSID_BaseColor, colour.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_CHECK(colour->CopyFrom(screen.Get()), colour.Get());
  VEYRA_CHECK(colour->SetXYZ(v.xyz[0], v.xyz[1], v.xyz[2]), colour.Get());
  VEYRA_CHECK(colour->SetColorKey({v.colorName, v.colorBookName}), colour.Get());
  VEYRA_CHECK(colour->SetProperty(static_cast<_EBaseColorProperties>(v.colorProperty)), colour.Get());
  VEYRA_CHECK(info->SetColor(1, colour.Get()), info.Get());
}

}  // namespace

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
  // The dialog's colour is the picture's in a picture design, the first screen's otherwise.
  const auto colour = static_cast<unsigned int>(picker::xyzToPacked(v->xyz));
  ComPtr<ITimeRegistration> registration;
  DllGetTimeReg(registration.ReleaseAndGetAddressOf());
  if (registration) {
    registered(registration->NameModuleWork(QStringLiteral("New"), kNewDesignWork), registration.Get());
    registered(registration->StartModule(kNewDesignWork), registration.Get());
  }
  VEYRA_CHECK(pattern_->SetName(v->fileName), pattern_.Get());
  VEYRA_CHECK(pattern_->NewFile(v->width, v->height, v->drop, v->dropKind, v->resX, v->resY, colour, halftone,
                                CompressMode_Default, v->virtualModels ? 1 : 0),
              pattern_.Get());
  if (v->withColor) setFirstScreenColour(pattern_.Get(), *v);
  if (registration) registered(registration->StopModule(kNewDesignWork), registration.Get());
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
