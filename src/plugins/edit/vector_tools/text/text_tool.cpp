// The text tool: its page in the host's edit dialog, the frame drawn and edited through the
// object handler in text mode, and the page's font state taken into the current run.
#include <QTransform>

#include "framework/interfaces/edit_settings.h"
#include "platform/class_table.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/vector_tools/shapes/shape_tool.h"
#include "text_dlg.h"
#include "vector_text.h"

namespace veyra::vector_tools {

namespace {

// Ties the text object to its edit page and to the object handler that works on the frame in the
// view. createUI makes both; the handler then calls back with a matrix and points, the matrix goes
// into the current run, and the page's font and layout follow through applyToolStateToRun. Frame
// edits go the other way, from the setters into frame_ and on to the handler. The frame, the runs
// and the layout are used under lock(), while the handler is called with it released.
constexpr int kTextModuleNr = 4708;
constexpr unsigned int kTextNameText = 129;

}  // namespace

// Destroy deletes the same page without clearing dialog_, so dialog_ has to turn null by itself
// when the page dies.
CVectorText::~CVectorText() { delete dialog_.data(); }

CTextDlg* CVectorText::dialog() const { return dialog_.data(); }

void CVectorText::attachPage(CTextDlg* page) {
  dialog_ = page;
  setEventReceiver(page);
}

QString CVectorText::fontName() {
  std::lock_guard g(lock());
  return fontName_;
}
int CVectorText::fontSize() {
  std::lock_guard g(lock());
  return fontSize_;
}
void CVectorText::setToolFont(const QString& face, int tenths) {
  std::lock_guard g(lock());
  fontName_ = face;
  fontSize_ = tenths;
}

double CVectorText::strokeWidth() {
  double width = 0;
  GetVectorStrokeWidth(&width);
  return width;
}

// Without a page nothing happens, and no first run is made either. With runs but no valid current
// one, only the page's alignment and smoothing are taken.
void CVectorText::applyToolStateToRun() {
  CTextDlg* page = dialog_.data();
  if (!page) return;
  std::lock_guard g(lock());
  if (runs_.empty()) {
    // The first run starts from the object's own text, models, pen and matrix, so values set
    // before it existed are not lost.
    CTextRun run;
    run.text = text_;
    run.stroke = data().strokeModels;
    run.fill = data().fillModels;
    run.pen = data().graphics;
    run.style = defaultStyle_;
    run.matrix = data().matrix;
    runs_.push_back(std::move(run));
    currentRun_ = 0;
  }
  alignment_ = page->alignment();
  antiAlias_ = page->antiAlias();
  if (CTextRun* run = current()) {
    // fontSize_ counts tenths of a point, 720 to the inch: 120 is 12 points or 4.23 mm.
    run->size = float(fontSize_ * 25.4 / 720);
    run->setFontRecord(page->font());
  }
  data().pathValid = 0;
}

void CVectorText::showRunState() {
  CTextDlg* page = dialog_.data();
  if (!page) return;
  FontRecord font;
  int alignment = 0;
  bool antiAlias = false, frameMode = false;
  {
    // The state is copied out under the lock so that the page is called without it.
    std::lock_guard g(lock());
    const CTextRun* run = current();
    if (!run) return;
    font = run->fontRecord();
    alignment = alignment_;
    antiAlias = antiAlias_;
    frameMode = frameMode_;
  }
  page->ShowRunState(font, alignment, antiAlias, frameMode);
}

bool CVectorText::RefreshModelsFromSelection() {
  const bool changed = CVectorObject::RefreshModelsFromSelection();
  std::lock_guard g(lock());
  // A run without any models also takes the object's lists when the selection did not change; the
  // return value tells only of the change.
  if (CTextRun* run = current(); run && (changed || (run->stroke.count() + run->fill.count()) == 0)) {
    run->stroke = data().strokeModels;
    run->fill = data().fillModels;
  }
  return changed;
}

void CVectorText::ApplyToolState() {
  applyToolStateToRun();
  OnChanged();
}

void CVectorText::SetText(const QString& text) {
  {
    std::lock_guard g(lock());
    text_ = text;
    if (CTextRun* run = current()) run->text = text_;
    data().pathValid = 0;
  }
  // Has to follow the assignment to text_, which the new run copies.
  if (runs().empty()) applyToolStateToRun();
  OnChanged();
}

void CVectorText::setFrameField(double TextFrame::*field, double value, bool rebuild) {
  {
    std::lock_guard g(lock());
    // An unchanged value ends here, so rebuild has no effect then.
    if (frame_.*field == value) return;
    frame_.*field = value;
  }
  if (rebuild) rebuildOutline();
  std::lock_guard g(lock());
  data().pathValid = 0;
}

void CVectorText::SetPosX(double mm, bool rebuild) { setFrameField(&TextFrame::x, mm, rebuild); }
void CVectorText::SetPosY(double mm, bool rebuild) { setFrameField(&TextFrame::y, mm, rebuild); }
void CVectorText::SetWidth(double mm, bool rebuild) { setFrameField(&TextFrame::width, mm, rebuild); }
void CVectorText::SetHeight(double mm, bool rebuild) { setFrameField(&TextFrame::height, mm, rebuild); }

// force passes on an angle equal to the stored one. Without send only frame_ changes and the
// handler is not told.
void CVectorText::SetAngle(double degrees, bool send, bool force) {
  {
    std::lock_guard g(lock());
    if (frame_.angle == degrees && !force) return;
    frame_.angle = degrees;
    data().pathValid = 0;
  }
  const ComPtr<IObjectHandler> handler = objectHandler();
  if (send && handler) VEYRA_CHECK(handler->SetAngle(degrees, force), handler.Get());
}

void CVectorText::rebuildOutline() {
  const ComPtr<IObjectHandler> handler = objectHandler();
  const TextFrame f = frame();
  // The corners go along the height first: x 10, y 20, width 30, height 5 give (10,20), (10,25),
  // (40,25), (40,20). They carry no rotation, so the angle is sent separately after the fetch.
  const ObjectHandlerPoint points[4] = {{float(f.x), float(f.y)},
                                        {float(f.x), float(f.y + f.height)},
                                        {float(f.x + f.width), float(f.y + f.height)},
                                        {float(f.x + f.width), float(f.y)}};
  {
    std::lock_guard g(lock());
    data().points.clear();
    data().pathValid = 0;
    if (handler) {
      for (const ObjectHandlerPoint& p : points) data().points.push_back({p.x, p.y});
      // The points already are the frame's coordinates, so an older matrix would move them a
      // second time.
      data().matrix = {1, 0, 0, 1, 0, 0};
      if (CTextRun* run = current()) run->matrix = {1, 0, 0, 1, 0, 0};
    }
  }
  UpdateBounds();
  // Without a handler the points stay empty and no change is announced.
  if (!handler) return;
  VEYRA_CHECK(handler->FetchObjectEx(ObjHdlMode_Text, strokeWidth(), points, 4, 1, 0, 0, 1, 0, 0, this), handler.Get());
  if (f.angle != 0) VEYRA_CHECK(handler->SetAngle(f.angle, false), handler.Get());
  markPresent();
  OnChanged();
}

void CVectorText::SetFrameMode(bool on) {
  {
    std::lock_guard g(lock());
    if (frameMode_ == on) return;
    frameMode_ = on;
  }
  ComPtr<IObjectHandler> handler = objectHandler();
  if (on) {
    if (!handler) createUI();
    fetch();
  } else {
    if (handler) VEYRA_CHECK(handler->ReleaseSink(), handler.Get());
    setFrame(TextFrame{});
  }
  if (const ComPtr<IVeyraView> view = hostView()) view->ViewInvalidate();
}

void CVectorText::takeRunMatrix(const float* m) {
  if (!m) return;
  std::lock_guard g(lock());
  if (CTextRun* run = current()) run->matrix = {m[0], m[1], m[2], m[3], m[4], m[5]};
}

void CVectorText::readAngle() {
  const ComPtr<IObjectHandler> handler = objectHandler();
  double angle = 0;
  if (handler && SUCCEEDED(handler->GetAngle(&angle))) {
    std::lock_guard g(lock());
    frame_.angle = angle;
  }
}

void CVectorText::fetch() {
  if (const ComPtr<IObjectHandler> handler = objectHandler())
    VEYRA_CHECK(handler->FetchObject(ObjHdlMode_Text, strokeWidth(), this), handler.Get());
}

// For a new text, takeRunMatrix may find no run to fill; the run that applyToolStateToRun then
// makes starts with the object's matrix.
HRESULT CVectorText::OnObjectReady(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  VEYRA_COM_TRY
  takeRunMatrix(m);
  // A stored text being edited shows its own state; a new frame takes the page's.
  if (modifyingObject())
    showRunState();
  else
    applyToolStateToRun();
  readAngle();
  objectReady(m, points, count);
  keepForEditing(objectHandler().Get(), ObjHdlMode_Text, strokeWidth(), points, count, *this);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// An abort does not end the tool: a new frame is fetched at once and the stored one goes back to
// its defaults.
HRESULT CVectorText::OnObjectAborted() {
  VEYRA_COM_TRY
  objectAborted();
  fetch();
  setFrame(TextFrame{});
  applyToolStateToRun();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The run is brought up to date before the base class is called, so whatever that sets off sees
// the new matrix and font.
HRESULT CVectorText::OnObjectChanged(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  takeRunMatrix(m);
  applyToolStateToRun();
  readAngle();
  return CVectorObject::OnObjectChanged(m, points, count);
}

// Unlike OnObjectChanged, this does not read the angle back into frame_.
HRESULT CVectorText::OnObjectModified(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  takeRunMatrix(m);
  applyToolStateToRun();
  return CVectorObject::OnObjectModified(m, points, count);
}

HRESULT CVectorText::DoUI(_EUIJob job) {
  VEYRA_COM_TRY
  switch (job) {
    case UIJob_Create: createUI(); break;
    case UIJob_Show:
      if (dialog_) dialog_->show();
      break;
    case UIJob_Hide: hideUI(); break;
    default: break;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVectorText::createUI() {
  if (const ComPtr<IEditSettings> settings = editSettings()) {
    QString face;
    int size = 0;
    if (SUCCEEDED(settings->GetTextParameter(&face, &size))) setToolFont(face, size);
    _EEditAlgorithm algorithm = EditAlgorithm_DrawNone;
    // A setting that cannot be read, or that says none, becomes normal drawing, so
    // EditAlgorithm_DrawNone is never passed on.
    if (FAILED(settings->GetEditAlgortithm(&algorithm)) || algorithm == EditAlgorithm_DrawNone)
      algorithm = EditAlgorithm_DrawNormal;
    SetAlgorithm(algorithm);
  }
  // The handler comes before the page because the fetch below does nothing without one.
  if (!objectHandler()) setObjectHandler(newObjectHandler(hostView().Get(), designGeometry()));
  if (!dialog_) {
    const vector::DesignGeometry g = designGeometry();
    attachPage(new CTextDlg(*this, g.resX, g.resY));
    if (const ComPtr<IEditBasicDialog> host = hostDialog())
      VEYRA_CHECK(host->AddDialogToTab(dialog_.data(), kTextModuleNr, kTextNameText), host.Get());
    if (frameMode()) fetch();
  }
}

void CVectorText::hideUI() {
  releasePicked();
  // Counterpart of GetTextParameter in createUI: the settings carry face and size over to the next
  // time the tool opens.
  if (const ComPtr<IEditSettings> settings = editSettings()) settings->SetTextParameter(fontName(), fontSize());
  if (dialog_) {
    dialog_->hide();
    if (const ComPtr<IEditBasicDialog> host = hostDialog())
      VEYRA_CHECK(host->RemoveDialogFromTab(dialog_.data()), host.Get());
  }
  releaseObjectHandler(objectHandler().Get(), hostView().Get());
  setObjectHandler(nullptr);
}

HRESULT CVectorText::Destroy() {
  VEYRA_COM_TRY
  setEventReceiver(nullptr);
  delete dialog_.data();
  VEYRA_COM_CATCH(*this)
  return CVectorObject::Destroy();
}

}  // namespace veyra::vector_tools
