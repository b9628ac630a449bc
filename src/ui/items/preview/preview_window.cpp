/*
 * Drives a preview window and the part of the design shown in it, turning host calls into work on
 * the dialog and the polygon handler. Init builds the dialog and places it, and StartSelecting
 * hands the one shared polygon to the handler. The handler answers through the On... callbacks,
 * which update the dialog's controls and tell the observers. GetSelectedPart then reads the
 * polygon back in pixels. The dialog and this object refer to each other, so ReleaseAll has to end
 * the pairing. It also gives up the polygon, after which whatever needs it fails.
 */
#include "ui/items/preview/preview_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <array>

#include "framework/interfaces/visualize.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "ui/items/preview/preview_dialog.h"

namespace veyra::preview {
namespace {

// kInitInfo marks a failed Init inside another error's additional information; the other two are
// thrown as errors themselves.
constexpr int kInitInfo = 4201, kNoDrawingContext = 5055, kDrawingContextNotReleased = 5056;

// In these modes the select button is hidden and StartSelecting only sets its flag, without
// touching the handler.
bool noPart(_EPreviewMode mode) {
  return mode == PreviewMode_None || mode == PreviewMode_Repeat || mode == PreviewMode_RepeatAndNoAdaptAddPatterns;
}
// Here the rectangle's size comes from the view and the zoom, so the user only places it; in the
// other part modes the user draws it.
bool fixedPart(_EPreviewMode mode) { return mode == PreviewMode_Zoom1 || mode == PreviewMode_Zoom1MoreDest; }

// Throws instead of returning null, and a success code that comes with no object counts as
// E_NOINTERFACE. The constructor's members are therefore set once it has finished.
template <class T>
ComPtr<T> created(const CLSID& clsid) {
  ComPtr<T> object;
  const HRESULT hr = createInstance<T>(clsid, object.ReleaseAndGetAddressOf());
  if (FAILED(hr) || !object) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return object;
}

}  // namespace

CPreview::CPreview()
    : ComObject(true),
      polygon_(created<ICoordPolygon>(CLSID_CoordPolygon)),
      point_(created<ICoordPair>(CLSID_CoordPair)),
      lowerLeft_(created<ICoordPair>(CLSID_CoordPair)),
      upperRight_(created<ICoordPair>(CLSID_CoordPair)) {}

CPreview::~CPreview() {
  window_.reset();
  RemoveAllObservers();
}

// Null only after ReleaseAll. Going through this accessor turns a late call, Init included, into
// an Unexpected error instead of a null dereference.
ICoordPolygon* CPreview::polygon() const {
  if (!polygon_) VEYRA_THROW(CVeyraException::Unexpected);
  return polygon_.Get();
}

HRESULT CPreview::GetHDC(QPainter** dc) {
  try {
    VEYRA_REQUIRE_OUT(dc);
    // No window and a view area that yields no painter end in the same error, so *dc is written
    // only with a usable painter.
    QPainter* painter = window_ ? window_->viewArea()->beginDrawing() : nullptr;
    if (!painter) VEYRA_THROW(kNoDrawingContext);
    *dc = painter;
    return S_OK;
  } catch (...) {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

// Needs the window that supplied the painter: once ReleaseAll has destroyed it, this throws.
HRESULT CPreview::ReleaseHDC(QPainter* dc) {
  if (!window_ || !window_->viewArea()->endDrawing(dc)) VEYRA_THROW(kDrawingContextNotReleased);
  return S_OK;
}

HRESULT CPreview::InvalidateView() {
  if (window_) window_->viewArea()->update();
  return S_OK;
}

// The kept view rectangle, not a fresh measurement.
HRESULT CPreview::GetViewWndSize(int* width, int* height) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(width);
  VEYRA_REQUIRE_OUT(height);
  if (!window_) VEYRA_THROW(CVeyraException::Unexpected);
  *width = window_->viewRect().width();
  *height = window_->viewRect().height();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPreview::Init(int x, int y, int w, int h, double resX, double resY, char srcAndDest, _EPreviewMode mode,
                       const QString& displayModes, int defaultMode, QWidget* parent) {
  try {
    // Only the first call reads the size, resolution, mode and display modes. A later call while
    // the window exists just moves it by x and y and shows it.
    if (!window_) {
      mode_ = mode;
      VEYRA_CHECK(polygon()->SetRes(resX, resY), polygon_.Get());
      // The helper pairs get the polygon's resolution, so millimetres and pixels convert alike in
      // buildRectangle and GetSelectedPart.
      for (ICoordPair* pair : {point_.Get(), lowerLeft_.Get(), upperRight_.Get()}) {
        VEYRA_CHECK(pair->SetRoundMode(RoundMode_FP), pair);
        VEYRA_CHECK(pair->SetRes(resX, resY), pair);
      }
      const PreviewSetup setup{w, h, srcAndDest != 0, !noPart(mode), displayModes, defaultMode, mode};
      // The dialog holds a reference on this object, which in turn owns the dialog. The count
      // cannot reach zero until ReleaseAll destroys the window.
      window_ = std::make_unique<CPreviewDialog>(this, setup, parent);
      // As a dialog template places it: at the client origin of the parent's window.
      if (parent) window_->move(parent->window()->geometry().topLeft());
    }
    place(x, y);
    return S_OK;
  } catch (...) {
    return recordInitFailure();
  }
}

// A failed Init names itself in the first free additional-information slot.
HRESULT CPreview::recordInitFailure() noexcept {
  // Rethrows the exception being handled, so this may be called only from inside a catch block.
  try {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  } catch (CVeyraException& e) {
    const std::array<int, 5>& info = e.additionalInfo();
    // With slots {7, 0, 0, 0, 0} the mark goes into slot 1; if all five are taken, the exception
    // is recorded without it.
    for (int i = 0; i < int(info.size()); ++i)
      if (info[std::size_t(i)] == 0) {
        e.setAdditionalInfo(i, kInitInfo);
        break;
      }
    try {
      throw e;
    } catch (...) {
      return recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
    }
  } catch (...) {
    return recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
  }
}

// Moved by the offsets from where it is, its right and bottom edges kept on the screen.
void CPreview::place(int x, int y) {
  const QRect r = window_->frameGeometry();
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the area is made exactly as large as the moved window needs, so neither limit
  // below applies.
  const QSize area = screen ? screen->geometry().size() : QSize(r.right() + x + 1, r.bottom() + y + 1);
  // On a 1920 wide screen, a frame at 100 that is 400 wide and asked to move by 1500 would end at
  // 2000; it moves by 1420 and ends at 1920. The left and top edges are not limited, so a frame
  // wider than the screen starts at a negative x.
  const int dx = r.left() + r.width() + x > area.width() ? area.width() - r.left() - r.width() : x;
  const int dy = r.top() + r.height() + y > area.height() ? area.height() - r.top() - r.height() : y;
  window_->move(r.topLeft() + QPoint(dx, dy));
  window_->show();
}

// Reads selecting_ to decide about the sink, so callers clear the flag only afterwards. They also
// check polygon_ first, since polygon() throws without it.
void CPreview::dropPart() {
  if (!handler_) return;
  VEYRA_CHECK(handler_->RemovePolygonFromList(polygon()), handler_.Get());
  VEYRA_CHECK(handler_->RemoveVisualizeObjFromRenderer(), handler_.Get());
  if (selecting_) VEYRA_CHECK(handler_->ReleaseSink(), handler_.Get());
}

HRESULT CPreview::ReleaseAll() {
  VEYRA_COM_TRY
  // The window's reference on this object goes with it; the object outlives the call.
  const ComPtr<IPreview> self(this);
  // Has to come before the resets, as it uses the handler, the polygon and the flag. On a repeated
  // call the handler is already null and this is skipped.
  if (handler_ && polygon_) dropPart();
  selecting_ = false;
  handler_.Reset();
  polygon_.Reset();
  window_.reset();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPreview::GetSliderPositionVP(int* position) {
  if (!position) return E_POINTER;
  *position = window_ ? window_->sliderPosition() : 0;
  return S_OK;
}

HRESULT CPreview::SetSliderPositionVP(int position) {
  if (window_) window_->setSliderPositionVP(position);
  return S_OK;
}

HRESULT CPreview::SetSliderPosition(int percent) {
  if (window_) window_->setSliderPercentage(percent);
  return S_OK;
}

HRESULT CPreview::EnableSlider(char enable) {
  if (window_) window_->enableSlider(enable != 0);
  return S_OK;
}

// Null is accepted: StartSelecting and UpdatePolygon then return S_FALSE and the part is not
// dropped from anything.
HRESULT CPreview::SetPolygonHandler(IPolygonHandler* handler) {
  handler_ = handler;
  return S_OK;
}

// The fixed part: the view area in millimetres (the height through the X resolution), scaled
// by the zoom's design pixels per view pixel.
void CPreview::buildRectangle() {
  // Overwrites point_ and needs window_, so callers check the window and save what they still need
  // from the pair.
  ICoordPolygon* poly = polygon();
  double resX = 0, resY = 0;
  VEYRA_CHECK(poly->GetResX(&resX), poly);
  VEYRA_CHECK(poly->GetResY(&resY), poly);
  VEYRA_CHECK(poly->RemoveAllPoints(), poly);
  const Edges& view = window_->viewRect();
  // resY cancels out, leaving height / resX: a 400 x 300 view at resX 10 gives 40 x 30 mm. The 400
  // % zoom entry has factor 0.25 and shrinks that to 10 x 7.5 mm.
  const double W = view.width() / resX, H = (view.height() / resY) * resY / resX;
  // The origin corner goes in first because UpdatePolygon takes point 0 as the rectangle's anchor.
  for (const auto& [px, py] : {std::pair{0.0, 0.0}, {0.0, H}, {W, H}, {W, 0.0}}) {
    VEYRA_CHECK(point_->SetXMM(px), point_.Get());
    VEYRA_CHECK(point_->SetYMM(py), point_.Get());
    VEYRA_CHECK(poly->AddPoint(point_.Get()), poly);
  }
  const double f = window_->zoomFactor();
  if (f != 1.0) (void)poly->Scale(f, f);
}

HRESULT CPreview::StartSelecting() {
  VEYRA_COM_TRY
  if (!handler_) return S_FALSE;
  if (noPart(mode_) || !window_) {
    selecting_ = true;
    return S_OK;
  }
  ICoordPolygon* poly = polygon();
  IPolygonHandler* h = handler_.Get();
  if (fixedPart(mode_))
    buildRectangle();
  else
    (void)poly->RemoveAllPoints();
  // Whatever an earlier selection left with the handler is taken off first, so starting again does
  // not list the part twice.
  VEYRA_CHECK(h->RemovePolygonFromList(poly), h);
  VEYRA_CHECK(h->RemoveVisualizeObjFromRenderer(), h);
  VEYRA_CHECK(h->ReleaseSink(), h);
  VEYRA_CHECK(h->AddVisualizeObjToRenderer(), h);
  VEYRA_CHECK(h->SetPolygonMode(PolyHdlMode_Rect), h);
  if (fixedPart(mode_))
    VEYRA_CHECK(h->SetAndFetchPolygon(this, poly, 1, 0), h);
  else
    VEYRA_CHECK(h->FetchPolygonEx(this, poly, 1, 0), h);
  // Set only after the handler calls have passed, as a failing one leaves through the catch.
  selecting_ = true;
  tell(fixedPart(mode_) ? ObserverEvent_StartPreviewPartSet : ObserverEvent_StartPreviewPartSelect);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPreview::ShowWindow(char show) {
  VEYRA_COM_TRY
  if (!window_) return S_OK;
  window_->setVisible(show != 0);
  if (!show) {
    // Hiding also ends a running selection and takes the part off the design view; showing the
    // window again does not bring it back.
    if (handler_ && polygon_) dropPart();
    selecting_ = false;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Both corners belong to the part.
HRESULT CPreview::GetSelectedPart(int* x, int* y, unsigned int* w, unsigned int* h) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(x);
  VEYRA_REQUIRE_OUT(y);
  VEYRA_REQUIRE_OUT(w);
  VEYRA_REQUIRE_OUT(h);
  ICoordPolygon* poly = polygon();
  VEYRA_CHECK(poly->CalcBorder(lowerLeft_.Get(), upperRight_.Get(), PolygonBorder_Surround, 0, 0), poly);
  VEYRA_CHECK(lowerLeft_->GetXFP(x), lowerLeft_.Get());
  VEYRA_CHECK(lowerLeft_->GetYFP(y), lowerLeft_.Get());
  // Turns upperRight_ from a corner into the distance between the corners, so x and y are read
  // from lowerLeft_. Corners at 100 and 299 give 199, and the added 1 makes the width 200.
  VEYRA_CHECK(upperRight_->SubPair(lowerLeft_.Get()), upperRight_.Get());
  int dx = 0, dy = 0;
  VEYRA_CHECK(upperRight_->GetXFP(&dx), upperRight_.Get());
  VEYRA_CHECK(upperRight_->GetYFP(&dy), upperRight_.Get());
  *w = unsigned(dx + 1);
  *h = unsigned(dy + 1);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The placed rectangle follows the view's size and zoom, its first point where it was.
HRESULT CPreview::UpdatePolygon() {
  VEYRA_COM_TRY
  if (!handler_) return S_FALSE;
  ICoordPolygon* poly = polygon();
  int points = 0;
  VEYRA_CHECK(poly->GetNrOfPoints(&points), poly);
  if (!fixedPart(mode_) || points == 0 || !window_) return S_OK;
  // The anchor is saved in x0 and y0 because buildRectangle reuses point_ and starts again from
  // the origin.
  VEYRA_CHECK(poly->GetPoint(0, point_.Get()), poly);
  double x0 = 0, y0 = 0;
  VEYRA_CHECK(point_->GetXMM(&x0), point_.Get());
  VEYRA_CHECK(point_->GetYMM(&y0), point_.Get());
  // The polygon is off the handler's list while its points are replaced and goes back on once it
  // has been moved into place.
  VEYRA_CHECK(handler_->RemovePolygonFromList(poly), handler_.Get());
  buildRectangle();
  VEYRA_CHECK(point_->SetXMM(x0), point_.Get());
  VEYRA_CHECK(point_->SetYMM(y0), point_.Get());
  (void)poly->Move(point_.Get());
  VEYRA_CHECK(handler_->AddPolygonToList(poly, 1, 1, nullptr), handler_.Get());
  ComPtr<IVisualize> visualize;
  VEYRA_CHECK(queryInterface(handler_.Get(), &visualize), handler_.Get());
  VEYRA_CHECK(visualize->Draw(), visualize.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPreview::UpdateDisplayModes(const QString& displayModes, int defaultMode) {
  VEYRA_COM_TRY
  if (window_) window_->updateDisplayModes(displayModes, defaultMode);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The chosen part stays drawn in the design view.
HRESULT CPreview::OnPolygonReady(ICoordPolygon* polygon) {
  VEYRA_COM_TRY
  selecting_ = false;
  ICoordPolygon* poly = this->polygon();
  // The result is copied into the component's own polygon, which GetSelectedPart reads; with null
  // the present points stay.
  if (polygon) (void)polygon->CopyTo(poly);
  if (handler_) {
    VEYRA_CHECK(handler_->RemovePolygonFromList(poly), handler_.Get());
    VEYRA_CHECK(handler_->AddPolygonToList(poly, 1, 1, nullptr), handler_.Get());
    VEYRA_CHECK(handler_->ReleaseSink(), handler_.Get());
  }
  if (window_) window_->selectionEnded();
  // Told last, so an observer asking for the selected part at once gets the new one.
  tell(ObserverEvent_PreviewPartSelected);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// An aborted part starts the next one at once.
HRESULT CPreview::OnPolygonAborted() {
  VEYRA_COM_TRY
  if (handler_) {
    ICoordPolygon* poly = polygon();
    VEYRA_CHECK(handler_->RemovePolygonFromList(poly), handler_.Get());
    VEYRA_CHECK(handler_->RemoveVisualizeObjFromRenderer(), handler_.Get());
    VEYRA_CHECK(handler_->ReleaseSink(), handler_.Get());
  }
  selecting_ = false;
  // In the placing modes the rectangle is rebuilt from the current view and zoom; without a
  // handler this returns S_FALSE.
  return StartSelecting();
  VEYRA_COM_CATCH(*this)
}

// The select button is checked when the handler reports the start, not by StartSelecting. In the
// placing modes the zoom list is also locked until the selection ends.
HRESULT CPreview::OnFetchingStart(_EPolyHdlMode) {
  VEYRA_COM_TRY
  if (window_) window_->selectionStarted();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPreview::OnSinkChanged() {
  VEYRA_COM_TRY
  if (window_) window_->selectionEnded();
  tell(ObserverEvent_PreviewPartAborted);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The component's own notices; a failure to tell is ignored.
void CPreview::tell(_EObserverEvent event) { (void)InformObservers(event, nullptr, 0); }

}  // namespace veyra::preview

using veyra::preview::CPreview;
VEYRA_REGISTER_CLASS(CPreview, "{34C2EF41-62E4-11D4-9560-00902788D7C1}", "Glimmerby.Preview.1", "Glimmerby.Preview", "")
