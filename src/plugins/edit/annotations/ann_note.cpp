// The note annotation's data and stored body.
#include "ann_note.h"

#include <QWidget>
#include <algorithm>
#include <limits>

#include "framework/interfaces/event_msg.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/class_table.h"
#include "plugins/base/module_resources.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/annotations/annotation_classes.h"
#include "plugins/edit/annotations/annotation_tag.h"
#include "tagfile/bin_archiver.h"

namespace veyra::annotations {

namespace {

// Four corner and size values of 4 bytes make 16, the text length adds 4 and the flag 1, giving
// 21. The sum has to follow SaveBody whenever a stored field is added or changes its type.
constexpr std::uint64_t kBodyFixedBytes = 21;  // corner, size, text length, transparent flag
constexpr int kMinWidth = 120, kMinHeight = 80;
constexpr int kTitleText = 105;
constexpr std::int32_t kClickSize = 3;  // file pixels: the rectangle a double click draws
constexpr std::int64_t kDrawMask = 0, kRedrawMask = 0x11111111;

// The far edge of a side that starts at `from` and is `size` pixels long, in 64 bits: one
// beyond the 32-bit range is no rectangle of a design.
std::int32_t farEdge(CBinFileArchiver* a, std::int32_t from, std::uint32_t size) {
  // Edges are inclusive, so a side from 10 with size 5 ends at 14, and a size of 0 ends one pixel
  // before its start.
  const std::int64_t edge = static_cast<std::int64_t>(from) + static_cast<std::int64_t>(size) - 1;
  if (edge > std::numeric_limits<std::int32_t>::max()) payloadDamaged(a, "note size");
  return static_cast<std::int32_t>(edge);
}

QString titleText() { return plugin::loadModuleText(noteClass().moduleNr, kTitleText).value_or(QString()); }

// Null when there is no view. Callers test the result before they map any coordinates through it.
QWidget* viewWindow(IVeyraView* view) {
  QWidget* window = nullptr;
  if (view) VEYRA_CHECK(view->GetHwnd(&window), view);
  return window;
}

}  // namespace

// The tool's state lives on the user-interface thread (the handler's callbacks, the popup's
// buttons, the host's jobs); the lock guards what drawing and saving share with it.
CVeyraAnnNote::CVeyraAnnNote() : CAnnotationObjImpl(noteClass()) {}

CVeyraAnnNote::~CVeyraAnnNote() = default;

// Made on first use with the design's resolution at that moment. Later calls hand back the same
// polygon without setting the resolution again.
ICoordPolygon* CVeyraAnnNote::points() {
  if (!points_) {
    const vector::DesignGeometry g = designGeometry();
    VEYRA_CHECK(CoCreateInstance(CLSID_CoordPolygon, nullptr, CLSCTX_INPROC_SERVER, iid_of<ICoordPolygon>(),
                                 reinterpret_cast<void**>(points_.ReleaseAndGetAddressOf())),
                nullptr);
    VEYRA_CHECK(points_->SetRes(g.resX, g.resY), points_.Get());
  }
  return points_.Get();
}

// Corners are inclusive: (10, 20, 14, 29) gives width 5 and height 10. Reversed corners mean an
// empty note of size 0. The text, the flag and the cached picture stay as they are.
void CVeyraAnnNote::setCorners(std::int32_t left, std::int32_t bottom, std::int32_t right, std::int32_t top) {
  std::lock_guard g(lock());
  note_.left = left;
  note_.bottom = bottom;
  note_.right = right;
  note_.top = top;
  const bool empty = right < left || top < bottom;
  // The difference is taken in 64 bits because two corners far apart on either side of zero would
  // overflow a 32-bit subtraction.
  note_.width = empty ? 0 : static_cast<std::uint32_t>(static_cast<std::int64_t>(right) - left + 1);
  note_.height = empty ? 0 : static_cast<std::uint32_t>(static_cast<std::int64_t>(top) - bottom + 1);
  setObjectRect({left, bottom, right, top});
}

// Create arms the polygon handler: rectangle mode first, then the fetch that brings the user's
// drag to OnPolygonReadyImpl. Without a handler that step is skipped.
HRESULT CVeyraAnnNote::DoUI(_EUIJob u_eJob) {
  VEYRA_COM_TRY
  if (u_eJob == UIJob_Create) {
    points();
    if (IPolygonHandler* handler = polygonHandler()) {
      VEYRA_CHECK(handler->SetPolygonMode(PolyHdlMode_Rect), handler);
      VEYRA_CHECK(handler->AddVisualizeObjToRenderer(), handler);
      VEYRA_CHECK(handler->FetchPolygon(polygonSink(), kDrawMask), handler);
    }
  } else if (u_eJob == UIJob_Show) {
    popup_.Show();
  } else if (u_eJob == UIJob_Hide) {
    // Hiding the tool while a stored note is being edited counts as closing the popup without
    // accepting, so the stored note is shown again and the typed changes are dropped.
    if (editMode_ == 1 && popup_.window()) OnPopupClose();
    popup_.Hide();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVeyraAnnNote::Destroy() {
  VEYRA_COM_TRY
  popup_.DestroyWindow();
  std::lock_guard g(lock());
  picture_ = QImage();
  VEYRA_COM_CATCH(*this)
  return CAnnotationObjImpl::Destroy();
}

// A finished drag arrives here. Its points are copied into the object's own polygon before the
// sink is released, because everything after works from that copy.
void CVeyraAnnNote::OnPolygonReadyImpl(ICoordPolygon* polygon) {
  if (polygon) VEYRA_CHECK(polygon->CopyTo(points()), polygon);
  if (IPolygonHandler* handler = polygonHandler()) VEYRA_CHECK(handler->ReleaseSink(), handler);
  int count = 0;
  VEYRA_CHECK(points()->GetNrOfPoints(&count), points_.Get());
  if (count <= 0) {
    std::lock_guard g(lock());
    // Written directly, not through setCorners, which would read the corners (0, 0, 0, 0) as a
    // note of one pixel by one pixel.
    note_.left = note_.bottom = note_.right = note_.top = 0;
    note_.width = note_.height = 0;
    setObjectRect({0, 0, 0, 0});
  } else {
    const ComPtr<ICoordPair> lowerLeft = plugin::coordPair(), upperRight = plugin::coordPair();
    VEYRA_CHECK(points_->CalcBorder(lowerLeft.Get(), upperRight.Get(), PolygonBorder_Surround, 0, 0), points_.Get());
    std::int32_t l = 0, b = 0, r = 0, t = 0;
    VEYRA_CHECK(lowerLeft->GetFP(&l, &b), lowerLeft.Get());
    VEYRA_CHECK(upperRight->GetFP(&r, &t), upperRight.Get());
    // The click test that follows uses corner differences: (100, 100) to (103, 103) differs by 3
    // and may reopen a stored note, while a difference of 4 on either side is a drag for a new
    // one.
    setCorners(l, b, r, t);
    // A double click (a rectangle of a click's size) on a stored note opens that note again.
    if (const int stored = r - l <= kClickSize && t - b <= kClickSize ? storedNoteAt(l, b) : -1; stored >= 0) {
      // The return matters: going on would open the popup as for a new note, without its delete
      // button, and set the mode back to 0.
      VEYRA_CHECK(ModifyObject(static_cast<unsigned int>(stored)), static_cast<IVectorObj*>(this));
      return;
    }
  }
  openPopup(false);
  editMode_ = 0;
}

int CVeyraAnnNote::storedNoteAt(std::int32_t x, std::int32_t y) {
  const ComPtr<IVectorObjList> list = objectList();
  unsigned int count = 0;
  if (!list) return -1;
  VEYRA_CHECK(list->GetNrOfObjects(&count), list.Get());
  // The corners come in millimetres: the pairs take the design's resolution for its pixels.
  const vector::DesignGeometry g = designGeometry();
  const ComPtr<ICoordPair> a = plugin::coordPair(), b = plugin::coordPair();
  VEYRA_CHECK(a->SetRes(g.resX, g.resY), a.Get());
  VEYRA_CHECK(b->SetRes(g.resX, g.resY), b.Get());
  for (unsigned int i = 0; i < count; ++i) {
    ComPtr<IVectorObj> object;
    VEYRA_CHECK(list->GetObject(i, object.ReleaseAndGetAddressOf()), list.Get());
    CLSID kind{};
    // The list may hold other kinds of annotation. Those, and entries that cannot tell their
    // class, are passed over without ending the search.
    if (!object || FAILED(object->GetCLSID(&kind)) || kind != noteClass().clsid) continue;
    VEYRA_CHECK(object->GetObjectRect(a.Get(), b.Get()), object.Get());
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    VEYRA_CHECK(a->GetFP(&x1, &y1), a.Get());
    VEYRA_CHECK(b->GetFP(&x2, &y2), b.Get());
    // The min and max make the test independent of which corner comes back first. A stored side
    // from 10 to 14 is hit at 10 and missed at 14.
    if (x >= std::min(x1, x2) && x < std::max(x1, x2) && y >= std::min(y1, y2) && y < std::max(y1, y2))
      return static_cast<int>(i);
  }
  return -1;
}

void CVeyraAnnNote::afterPopup() {
  IPolygonHandler* handler = polygonHandler();
  // Without a host dialog or a handler there is no next note to draw, so the method ends here and
  // leaves the note's data and the edit mode as they stand.
  if (!hostDialog() || !handler) return dropPolygonHandler();
  VEYRA_CHECK(handler->ReleaseSink(), handler);
  if (points_) VEYRA_CHECK(points_->RemoveAllPoints(), points_.Get());
  editMode_ = 0;
  // Size 0 puts right and top at -1, the same empty rectangle that an aborted drag leaves. The old
  // text and picture go as well, so nothing of the last note leaks into the next.
  setNote(0, 0, 0, 0, QString(), true);
  popup_.SetText(QString());  // the next note's popup starts empty
  // Armed again last, once the points and the note are cleared, so the next rectangle starts from
  // an empty state.
  VEYRA_CHECK(handler->SetPolygonMode(PolyHdlMode_Rect), handler);
  VEYRA_CHECK(handler->FetchPolygon(polygonSink(), kDrawMask), handler);
}

void CVeyraAnnNote::openPopup(bool reopened) {
  const ComPtr<IVeyraView> view = hostView();
  QWidget* window = viewWindow(view.Get());
  // Used as it stands when there is no view or window to map through: a popup of the smallest size
  // at the screen's origin.
  QRect screen(0, 0, kMinWidth, kMinHeight);
  if (view && window) {
    // View rows count upward from the window's bottom: the top edge is the upper corner's row
    // (a reopened note's one row lower, as accept read it back).
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    VEYRA_CHECK(view->FPToSP(note_.left, note_.bottom, &x1, &y1, 0), view.Get());
    VEYRA_CHECK(view->FPToSP(note_.right, note_.top, &x2, &y2, 0), view.Get());
    // With a window 600 high and y2 at 400, the popup's top lands on window row 200, or 199 for a
    // reopened note.
    const QPoint topLeft = window->mapToGlobal(QPoint(x1, window->height() - y2 - (reopened ? 1 : 0)));
    // Both edges count, hence the + 1: columns 50 to 149 are 100 pixels. Create later widens that
    // to the minimum of 120.
    screen = QRect(topLeft, QSize(x2 - x1 + 1, y2 - y1 + 1));
  }
  // A popup that already has a window keeps its place and contents and is merely shown again.
  if (!popup_.window()) {
    popup_.SetMinSize(kMinWidth, kMinHeight);
    popup_.Create(screen, window, this, reopened);
    popup_.SetTitle(titleText());
    if (reopened) {
      popup_.SetText(note_.text);
      // Has to follow Create: the flag lives in the check box, and SetTransparent does nothing
      // while there is no window.
      popup_.SetTransparent(note_.transparent);
    }
  }
  popup_.Show();
}

// The user may have moved or resized the popup, so its present place on the view becomes the
// note's rectangle before the text is taken over.
void CVeyraAnnNote::OnPopupOk() {
  const ComPtr<IVeyraView> view = hostView();
  QWidget* window = viewWindow(view.Get());
  if (QWidget* shown = popup_.window(); shown && view && window) {
    const QRect r(window->mapFromGlobal(shown->frameGeometry().topLeft()), shown->size());
    int l = 0, b = 0, ri = 0, t = 0;
    VEYRA_CHECK(view->SPToFP(r.left(), r.bottom(), &l, &b, 0), view.Get());
    VEYRA_CHECK(view->SPToFP(r.right(), r.top(), &ri, &t, 0), view.Get());
    // Sorting the corners keeps setCorners from seeing a reversed pair, which it would store as an
    // empty note.
    setCorners(std::min(l, ri), std::min(b, t), std::max(l, ri), std::max(b, t));
  }
  {
    // The lock covers this block alone and is given up before the reports below call out.
    std::lock_guard g(lock());
    note_.text = popup_.GetText();
    note_.transparent = popup_.IsTransparent();
    picture_ = QImage();
  }
  if (editMode_ == 1)
    ReportModifyObject(editIndex_);
  else
    ReportAddObject();
  // Comes last because it can clear the note and reset the edit mode that the branch above depends
  // on.
  afterPopup();
}

// Nothing is read from the popup, so what was typed is lost. A reopened note is shown again from
// its stored entry.
void CVeyraAnnNote::OnPopupClose() {
  if (editMode_ == 1) ShowStoredObject(editIndex_);
  afterPopup();
}

void CVeyraAnnNote::OnPopupDelete() {
  // Mode 2 also keeps the Hide branch of DoUI, which reacts to mode 1, from bringing back the note
  // while it is being removed.
  editMode_ = 2;
  ReportRemoveObject(editIndex_);
  afterPopup();
}

void CVeyraAnnNote::OnPolygonAbortedImpl() {
  if (points_) VEYRA_CHECK(points_->RemoveAllPoints(), points_.Get());
  if (IPolygonHandler* handler = polygonHandler()) {
    VEYRA_CHECK(handler->ReleaseSink(), handler);
    VEYRA_CHECK(handler->SetPolygonMode(PolyHdlMode_Rect), handler);
    VEYRA_CHECK(handler->FetchPolygon(polygonSink(), kRedrawMask), handler);
  }
  // Right below left and top below bottom is how setCorners is told to store an empty rectangle
  // with size 0.
  setCorners(0, 0, -1, -1);
}

void CVeyraAnnNote::ModifyObjectImpl(unsigned int index) {
  // Mode and index are set before the popup opens, since its buttons act on them. The popup is
  // filled from note_, which must already hold the stored note's data.
  editMode_ = 1;
  editIndex_ = index;
  if (IPolygonHandler* handler = polygonHandler()) VEYRA_CHECK(handler->ReleaseSink(), handler);
  openPopup(true);
}

void CVeyraAnnNote::OnEventImpl(const _EventMSG& event) {
  if (event.uiMessage != kClosePopupEvent || !popup_.window()) return;
  // Closing comes first because it may arm the handler for a next note. Dropping the handler at
  // the end undoes that, so the order cannot be swapped.
  OnPopupClose();
  popup_.DestroyWindow();
  dropPolygonHandler();  // the tool ends: no next note
}

// Returns a copy taken under the lock, so a caller sees corners, size and text that belong
// together even if the note changes right after.
CVeyraAnnNote::Note CVeyraAnnNote::note() {
  std::lock_guard g(lock());
  return note_;
}

void CVeyraAnnNote::setNote(std::int32_t left, std::int32_t bottom, std::uint32_t width, std::uint32_t height,
                            const QString& text, bool transparent) {
  std::lock_guard g(lock());
  note_.left = left;
  note_.bottom = bottom;
  note_.width = width;
  note_.height = height;
  // Inclusive edges again: left 10 with width 5 gives right 14. The sum is done in 64 bits so that
  // adding the unsigned width does not wrap a negative left.
  note_.right = static_cast<std::int32_t>(static_cast<std::int64_t>(left) + width - 1);
  note_.top = static_cast<std::int32_t>(static_cast<std::int64_t>(bottom) + height - 1);
  note_.text = text;
  note_.transparent = transparent;
  picture_ = QImage();
  setObjectRect({note_.left, note_.bottom, note_.right, note_.top});
}

HRESULT CVeyraAnnNote::GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peUpdateMode) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_peUpdateMode);
  *u_peUpdateMode = UpdateMode_Rect;
  // The corners are optional. If either is missing, the caller still gets the update mode and a
  // success result.
  if (!u_pCorner1 || !u_pCorner2) return S_OK;
  const vector::DesignGeometry geometry = designGeometry();
  const Note n = note();
  VEYRA_CHECK(u_pCorner1->SetRes(geometry.resX, geometry.resY), u_pCorner1);
  VEYRA_CHECK(u_pCorner2->SetRes(geometry.resX, geometry.resY), u_pCorner2);
  VEYRA_CHECK(u_pCorner1->SetFP(n.left, n.bottom), u_pCorner1);
  VEYRA_CHECK(u_pCorner2->SetFP(n.right, n.top), u_pCorner2);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Text counts two bytes for each UTF-16 unit, so "abc" gives 21 + 6 = 27. A character outside the
// basic plane takes two units and so four bytes.
std::uint64_t CVeyraAnnNote::BodyBytes() { return kBodyFixedBytes + 2 * static_cast<std::uint64_t>(note_.text.size()); }

// The order of these writes is the stored format, and LoadBody reads in the same order. Right and
// top are not stored, since they follow from corner and size.
void CVeyraAnnNote::SaveBody(CBinFileArchiver* a) {
  a->SaveValue(note_.left);
  a->SaveValue(note_.bottom);
  a->SaveValue(note_.width);
  a->SaveValue(note_.height);
  const auto length = static_cast<std::int32_t>(note_.text.size());
  a->SaveValue(length);
  if (length > 0) a->SaveString_U(note_.text, static_cast<UINT>(length));
  a->SaveValue(static_cast<bool>(note_.transparent));
}

void CVeyraAnnNote::LoadBody(CBinFileArchiver* a, std::uint64_t payloadEnd) {
  // Read into a local first, so a load that throws halfway leaves the present note unchanged.
  Note n;
  a->LoadValue(n.left);
  a->LoadValue(n.bottom);
  a->LoadValue(n.width);
  a->LoadValue(n.height);
  std::int32_t length = 0;
  a->LoadValue(length);
  // A length the payload cannot hold (a negative one included) allocates nothing.
  if (length < 0) payloadDamaged(a, "note text");
  // Two bytes for each text unit plus the one flag byte behind the text: a length of 10 asks for
  // 21 bytes before anything is allocated.
  requirePayloadRoom(a, payloadEnd, static_cast<std::uint64_t>(length), 2, 1);
  if (length > 0) a->LoadString_U(n.text, static_cast<UINT>(length));
  bool transparent = false;
  a->LoadValue(transparent);
  n.transparent = transparent;
  n.right = farEdge(a, n.left, n.width);
  n.top = farEdge(a, n.bottom, n.height);
  note_ = n;
  // The next drawing makes a new picture; an open popup shows the loaded note.
  pictureW_ = pictureH_ = 0;
  picture_ = QImage();
  if (popup_.window()) {
    popup_.Show();
  } else {
    // Title and text are kept by the popup object even without a window. RenderSymbol draws from
    // them, and the next Create puts the text into its field.
    popup_.SetTitle(titleText());
    popup_.SetText(n.text);
  }
  SetVersion(noteClass().tagVersion);
}

}  // namespace veyra::annotations
