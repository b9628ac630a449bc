// The polygon tool: its closed flag, kept with the object, in the handler and in the edit
// settings, and the outline as a closed polygon or a polyline.
#include "vector_polygon.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "framework/handler_catch.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "tagfile/bin_archiver.h"
#include "ui/dialogs/help_context.h"

namespace veyra::vector_tools {

namespace {
// Adds one fact to the list of clicked points, whether the outline is closed, and keeps the
// object, the handler and the edit settings agreeing on it. The check box calls SetClosed, which
// stores the flag, drops the cached path and informs the handler. The flag is sent again through
// prepareHandler at creation, after a finished outline and after an abort, before the handler is
// given its next fetch. When drawn, a closed polygon gets its first point once more at the end.
constexpr int kPolygonHelp = 1488;
}

CVectorPolygon::CVectorPolygon() : CPointTool(kPolygon, ObjHdlMode_Polygon) {}

dialogs::CEditPlugInDlg* CVectorPolygon::makePage(double, double) { return new CPolygonDlg(*this); }

bool CVectorPolygon::closed() {
  std::lock_guard g(lock());
  return closed_;
}

void CVectorPolygon::SetClosed(bool value) {
  {
    std::lock_guard g(lock());
    if (closed_ == value) return;
    closed_ = value;
    // The flag changes the outline itself, so the cached path is marked stale under the same lock.
    data().pathValid = 0;
  }
  // The handler is called after the lock is released, and only when the value really changed.
  if (const ComPtr<IObjectHandler> handler = objectHandler())
    VEYRA_CHECK(handler->SetObjectClosed(value ? 1 : 0), handler.Get());
}

void CVectorPolygon::LoadToolSettings() {
  char value = 1;
  // Without a store, or when the read fails, the flag stays as it is.
  if (const ComPtr<IEditSettings> settings = editSettings(); settings && SUCCEEDED(settings->GetClosePolygon(&value))) {
    std::lock_guard g(lock());
    closed_ = value != 0;
  }
}

void CVectorPolygon::SaveToolSettings() {
  if (const ComPtr<IEditSettings> settings = editSettings()) settings->SetClosePolygon(closed() ? 1 : 0);
}

void CVectorPolygon::prepareHandler(IObjectHandler* handler) {
  VEYRA_CHECK(handler->SetObjectClosed(closed() ? 1 : 0), handler);
}

void CVectorPolygon::aborted() {
  leaveAddPointMode();
  // Runs before OnObjectAborted fetches the next outline, so that drawing starts with the current
  // flag.
  if (const ComPtr<IObjectHandler> handler = objectHandler()) prepareHandler(handler.Get());
}

HRESULT CVectorPolygon::OnObjectReady(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  VEYRA_COM_TRY
  objectReady(m, points, count);
  // The flag has to reach the handler between recording the outline and fetching it for editing,
  // which is why readyAndKeep is not used here.
  if (const ComPtr<IObjectHandler> handler = objectHandler()) prepareHandler(handler.Get());
  std::array<double, 6> matrix{};
  GetTransformationMatrixArray(matrix.data());
  fetchEdit(points, count, matrix);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVectorPolygon::AddShapeToPath(QPainterPath& path) {
  const auto& points = data().points;
  if (points.empty()) return;
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const auto& p : points) polygon << QPointF(p.x, p.y);
  // A closed triangle is passed on as four points, the last equal to the first; an open one keeps
  // its three.
  if (closed_) polygon << polygon.front();
  path.addPolygon(polygon);
  if (closed_) path.closeSubpath();
}

// Written as a single byte, the size ClassFieldBytes reports.
void CVectorPolygon::SaveClassFields(CBinFileArchiver* a) { a->SaveValue(static_cast<unsigned char>(closed_ ? 1 : 0)); }

void CVectorPolygon::LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) {
  // A record written without the flag keeps the polygon closed, as it was drawn.
  if (recordEnd > a->GetPosition()) {
    unsigned char value = 1;
    a->LoadValue(value);
    // Any value other than zero counts as closed.
    closed_ = value != 0;
  } else {
    closed_ = true;
  }
  SetVersion(classInfo().tagVersion);
  data().pathValid = 0;
}

HRESULT CVectorPolygon::SetVecObjHandlerDataIntoStream(IVecObjDataStream* stream) {
  // The common data comes first and the flag byte last, the order in which the reading side
  // expects them.
  const HRESULT hr = CPointTool::SetVecObjHandlerDataIntoStream(stream);
  if (FAILED(hr)) return hr;
  const unsigned char value = closed() ? 1 : 0;
  return stream->Write(&value, 1);
}

HRESULT CVectorPolygon::GetVecObjHandlerDataFromStream(IVecObjDataStream* stream) {
  const HRESULT hr = CPointTool::GetVecObjHandlerDataFromStream(stream);
  if (FAILED(hr)) return hr;
  unsigned char value = 1;
  // The flag changes only after a successful read; a failure is returned with closed_ untouched.
  if (const HRESULT read = stream->Read(&value, 1); FAILED(read)) return read;
  std::lock_guard g(lock());
  closed_ = value != 0;
  return S_OK;
}

CPolygonDlg::CPolygonDlg(CVectorPolygon& polygon)
    : CEditPlugInDlg(kTemplate), polygon_(polygon), closed_(new QCheckBox(tr("Closed polygon"), this)) {
  setObjectName(QString::number(kTemplate));
  closed_->setObjectName(QStringLiteral("207"));
  (new QVBoxLayout(this))->addWidget(closed_);
  // The clicked signal comes from the user and not from setChecked, so filling the box from the
  // polygon does not call SetClosed back.
  connect(closed_, &QCheckBox::clicked, this,
          [this](bool on) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { polygon_.SetClosed(on); }); });
  UpdateParameterFromPlugin(false);
}

// The argument is ignored: the box shows the polygon's flag whoever asks for the update.
void CPolygonDlg::UpdateParameterFromPlugin(bool) { closed_->setChecked(polygon_.closed()); }

bool CPolygonDlg::event(QEvent* e) {
  // The help key is handled first, and whatever it does not consume goes on to the base dialog.
  if (dialogs::handleHelpKey(e, kPolygonHelp)) return true;
  return CEditPlugInDlg::event(e);
}

}  // namespace veyra::vector_tools
