// The screen combo's drop-down window: its rows, the rows' notifications and the trash.
#include "drop_down.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>

#include "combo_messages.h"
#include "error_numbers.h"
#include "framework/catching.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/rollshelf_items.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/trash.h"
#include "framework/out_param.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "platform/sys_colors.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/items/rows/color_item.h"
#include "ui/items/rows/item.h"
#include "ui/items/rows/item_factories.h"
#include "ui/items/rows/text_item.h"

namespace veyra::controls::thistlow {

namespace {

constexpr unsigned int kRowHeight = 25;
constexpr int kListId = 104;
constexpr int kStartHeight = 110;
constexpr short kHighestLowScreen = 63;

// Failure is judged by the pointer alone and ends in an exception, so callers can use the result
// without a null check.
ComPtr<ITrash> processTrash() {
  ComPtr<ITrash> trash;
  DllGetTrash(trash.ReleaseAndGetAddressOf());
  if (!trash) VEYRA_THROW(err::TrashMissing);
  return trash;
}

}  // namespace

CDropDown::CDropDown(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), owner_(owner) {
  setWindowTitle(QStringLiteral("Popup"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  VEYRA_CHECK(
      createControl(CLSID_HarrowgateCtrl, this, iid_of<ICustomHarrowgateCtrl>(), reinterpret_cast<void**>(&list_)),
      nullptr);
  QWidget* w = nullptr;
  VEYRA_CHECK(list_->GetHWND(&w), list_);
  listWidget_ = w;
  listWidget_->setObjectName(QString::number(kListId));
  // Without an owner the window starts 100 wide.
  const int width = owner ? owner->width() : 100;
  resize(width, kStartHeight);
  listWidget_->setGeometry(0, 0, width, kStartHeight);
  // resizeEvent grows the list by the difference from lastSize_, so this has to match the size the
  // list was just given.
  lastSize_ = size();
  // The signal covers focus changes in the whole application. With this as context object, Qt
  // drops the connection when the window is destroyed.
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onFocusChanged(now); }); });
}

// The rows go while design_ is still held. bestEffort is there because an exception must not leave
// a destructor.
CDropDown::~CDropDown() {
  bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("Error: the drop-down's rows"), [&] {
    removeAllItems();
    design_.Reset();
  });
}

// Answers for ITrashCB alone and counts no reference when handing it out; the window lives and
// dies as a QWidget.
HRESULT CDropDown::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (riid != iid_of<ITrashCB>()) return E_NOINTERFACE;
  *ppv = static_cast<ITrashCB*>(this);
  return S_OK;
}

// Posted and not sent, so the row is deleted only after the trash's call has returned. The number
// is read now, because onDragEnd sets dragged_ back to -2.
HRESULT CDropDown::OnRemoveItem() {
  ControlMessageEvent::post(this, msg::RemoveEntry, static_cast<std::uint16_t>(dragged_));
  return S_OK;
}

HRESULT CDropDown::OnQueryRemoveItem(int* allowed) { return putOrPointer(allowed, 1); }

// Changes the design pointer only; rows already in the list stay as they are.
void CDropDown::setDesign(IPattern* design) { design_ = design; }

// ---- rows

int CDropDown::itemCount() const {
  // The count is asked from the list each time, so it cannot drift from the real rows. Without a
  // list it is 0.
  if (!list_) return 0;
  ComPtr<IHarrowgateCtrl> props;
  VEYRA_CHECK(queryInterface(list_, &props), list_);
  long n = 0;
  VEYRA_CHECK(props->GetNrOfItems(&n), props.Get());
  return int(n);
}

// A position outside the list gives null, so callers may pass the result of a failed search.
IScrollContainerItem* CDropDown::rowAt(int pos) const {
  IScrollContainerItem* row = nullptr;
  if (!list_ || pos < 0 || pos >= itemCount()) return nullptr;
  VEYRA_CHECK(list_->GetItem(unsigned(pos), &row), list_);
  return row;
}

// Gives -2 for no row and for a row that is no colour row, such as the picture's text row. -1 is
// kept free, as it stands for the picture elsewhere.
short CDropDown::screenOf(IScrollContainerItem* row) const {
  ComPtr<IColorItem> colour;
  if (!row || FAILED(queryInterface(row, &colour)) || !colour) return -2;
  short n = -2;
  VEYRA_CHECK(colour->GetScreenNr(&n), colour.Get());
  return n;
}

// Returns the row's position, or -1 if no row has this screen.
int CDropDown::positionOf(short screen) const {
  const int count = itemCount();
  for (int pos = firstScreenPos(); pos < count; ++pos)
    if (screenOf(rowAt(pos)) == screen) return pos;
  return -1;
}

bool CDropDown::contains(short screen) const { return positionOf(screen) >= 0; }

// Returns -1 for the picture row and also when there is no list or a call fails; -2 means that no
// screen row is at this position. Errors end in the guard and do not reach the caller.
short CDropDown::numberAt(int pos) const {
  short n = -1;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!list_) return;
    if (pos == 0 && picture_) return;
    IScrollContainerItem* row = rowAt(pos);
    n = row ? screenOf(row) : -2;
  });
  return n;
}

void CDropDown::insertRow(IScrollContainerItem* row, int pos) {
  VEYRA_CHECK(list_->AddItemAt(row, unsigned(pos), 0), list_);
  VEYRA_CHECK(row->SetDropable(0, 0), row);
}

void CDropDown::deleteRow(int pos) {
  // The row has to drop its interfaces first, because after DeleteItem it can no longer be reached
  // through the list.
  if (IScrollContainerItem* row = rowAt(pos)) VEYRA_CHECK(row->ReleaseAllComPointer(), row);
  VEYRA_CHECK(list_->DeleteItem(unsigned(pos)), list_);
}

void CDropDown::addScreen(short screen) {
  // A screen already listed is passed over in silence: no second row, and no Added message to the
  // owner.
  if (!list_ || contains(screen)) return;
  VEYRA_REQUIRE_IN(design_.Get());
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(design_->GetScreenInfo(info.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(info.Get());
  short model = -1;
  VEYRA_CHECK(info->GetImageModelPosition(static_cast<unsigned short>(screen), 0, &model), info.Get());
  IScrollContainerItem* row =
      items::CreateColorItem(kRowHeight, this, screen, model, package_, design_.Get(), 0, 0, 0, {}, {});
  int pos = itemCount();
  // Sort mode 1 puts the screen before the first row with a higher number: among 2, 5 and 9,
  // screen 7 goes before 9. The comparison is unsigned, so a row without a screen (-2) reads as
  // 65534 and counts as higher. Otherwise the row goes to the end.
  if (sortMode_ == 1) {
    for (int p = firstScreenPos(); p < itemCount(); ++p) {
      if (static_cast<std::uint16_t>(screenOf(rowAt(p))) > static_cast<std::uint16_t>(screen)) {
        pos = p;
        break;
      }
    }
  }
  insertRow(row, pos);
  last_ = screen;
  sendOwner(msg::Added, screen);
}

void CDropDown::addPicture() {
  if (!list_ || picture_) return;
  VEYRA_REQUIRE_IN(design_.Get());
  // The name is fetched before the row is created, so a failure here leaves the list untouched.
  const QString name = pictureName();
  IScrollContainerItem* row = items::CreateTextItem(kRowHeight, this, 0, package_, design_.Get(), 0);
  insertRow(row, 0);
  ComPtr<ITextItem> text;
  VEYRA_CHECK(queryInterface(row, &text), row);
  VEYRA_CHECK(text->SetText(name), text.Get());
  last_ = -1;
  picture_ = true;
  sendOwner(msg::Added, -1);
}

void CDropDown::removeScreenItems() {
  if (!list_) return;
  // Deleting from the end keeps the positions still to be visited valid. The loop stops at
  // firstScreenPos(), so what lies before it stays.
  for (int pos = itemCount() - 1; pos >= firstScreenPos(); --pos) deleteRow(pos);
}

void CDropDown::removeAllItems() {
  if (!list_) return;
  for (int pos = itemCount() - 1; pos >= 0; --pos) deleteRow(pos);
  // The picture's row went with the others. With the flag still set, addPicture would return
  // without adding it again.
  picture_ = false;
}

// Settles which entry is current. Mode 0 tries to keep screen n, and mode 2 prefers the picture;
// anything else is ignored. With the picture and screens 4 and 9 listed, mode 0 gives 9 for n = 9
// and 4 for n = 5, while mode 2 gives -1. In chosen, -1 is the picture, -2 an empty list and -3
// nothing found.
void CDropDown::confirmSelection(int mode, short n) {
  if (mode != 2 && !(mode == 0 && n >= 0)) return;
  const bool empty = itemCount() == 0;
  // Tries the numbers upward and does not take the first row, since the rows are sorted in one
  // sort mode only.
  auto lowest = [&]() -> short {
    for (short s = 0; s <= kHighestLowScreen; ++s)
      if (contains(s)) return s;
    return -3;
  };
  short chosen = -3;
  if (empty) {
    chosen = -2;
  } else if (mode == 2) {
    chosen = picture_ ? short(-1) : lowest();
  } else if (contains(n)) {
    chosen = n;
  } else {
    chosen = lowest();
    if (chosen == -3 && picture_) chosen = -1;
  }
  if (chosen == -3) return;  // a list of screens above 63 only: the selection stays
  last_ = chosen;
  // last_ changes in either case; the owner hears of it only while mark_ is negative.
  if (mark_ < 0) sendOwner(msg::Selected, chosen);
}

int CDropDown::pictureCount() const {
  // No design counts as no picture, so refresh can call this at any time.
  if (!design_) return 0;
  ComPtr<IImageModelContainer> c;
  VEYRA_CHECK(design_->GetImageModelContainer(package_, c.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(c.Get());
  unsigned short count = 0;
  VEYRA_CHECK(c->GetNrOfPictures(&count, 0), c.Get());
  return count;
}

// Needs a design: addPicture checks for one first, and refresh comes here only after
// pictureCount() found a picture.
QString CDropDown::pictureName() const {
  ComPtr<IImageModelContainer> c;
  VEYRA_CHECK(design_->GetImageModelContainer(package_, c.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(c.Get());
  QString name;
  VEYRA_CHECK(c->GetPictureName(&name), c.Get());
  return name;
}

// Brings rows up to date: -1 renews the picture's name, -2 the name and the shades of all screen
// rows, and any other number the shades of that one screen. A screen that is not listed is
// ignored.
void CDropDown::refresh(short n) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!list_) return;
    const bool havePicture = pictureCount() > 0;
    // A package that lost its picture: its row is kept and skipped, never taken for a screen.
    if (picture_ && !havePicture) picture_ = false;
    if (n == -1 || n == -2) {
      if (picture_) {
        ComPtr<ITextItem> text;
        IScrollContainerItem* row = rowAt(0);
        VEYRA_CHECK(queryInterface(row, &text), row);
        VEYRA_CHECK(text->SetText(pictureName()), text.Get());
      }
      if (n == -1) return;
      for (int pos = firstScreenPos(); pos < itemCount(); ++pos) {
        ComPtr<IColorItem> colour;
        if (SUCCEEDED(queryInterface(rowAt(pos), &colour)) && colour) VEYRA_CHECK(colour->UpdateShades(), colour.Get());
      }
      return;
    }
    const int pos = positionOf(n);
    ComPtr<IColorItem> colour;
    if (pos >= 0 && SUCCEEDED(queryInterface(rowAt(pos), &colour)) && colour)
      VEYRA_CHECK(colour->UpdateShades(), colour.Get());
  });
}

void CDropDown::removeStale() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!list_ || !design_) return;
    if (picture_ && pictureCount() == 0) picture_ = false;
    ComPtr<IImageModelContainer> c;
    VEYRA_CHECK(design_->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), design_.Get());
    VEYRA_REQUIRE_IN(c.Get());
    unsigned short screens = 0;
    VEYRA_CHECK(c->GetNrOfScreens(&screens, 0), c.Get());
    // Screens run 0 to count - 1: a number at or above the count is gone. Visited from the
    // end, so a removal moves no row not yet visited.
    for (int pos = itemCount() - 1; pos >= firstScreenPos(); --pos) {
      const short n = screenOf(rowAt(pos));
      // Goes through the window's own message, so onRemoveEntry deletes the row and tells the
      // owner too. With 3 screens and rows 0, 2, 3 and 5, first 5 and then 3 go. Rows that report
      // -2 are left alone.
      if (n >= 0 && n >= screens) ControlMessageEvent::send(this, msg::RemoveEntry, static_cast<std::uint16_t>(n));
    }
  });
}

void CDropDown::revokeListDragDrop() {
  // The flag makes a second call do nothing, so the list is not asked to revoke twice.
  if (!list_ || !listDragDrop_) return;
  VEYRA_CHECK(list_->RevokeDragDrop(), list_);
  listDragDrop_ = false;
}

// ---- messages

void CDropDown::sendOwner(int number, short value) {
  // The value travels as 16 bits: -1 goes out as 65535, and a cast back to short restores it, as
  // onMessage does with its own parameters.
  ControlMessageEvent::send(owner_.data(), number, static_cast<std::uint16_t>(value));
}

bool CDropDown::event(QEvent* e) {
  if (ControlMessageEvent::numberOf(e) >= 0 && e->type() >= QEvent::User) {
    auto& m = static_cast<ControlMessageEvent&>(*e);
    // The guard keeps exceptions out of Qt's event loop. The event counts as handled even when the
    // handler failed.
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onMessage(m); });
    return true;
  }
  return QWidget::event(e);
}

void CDropDown::onMessage(ControlMessageEvent& m) {
  using namespace items;
  const short l = static_cast<short>(m.lParam);
  switch (m.number) {
    case item_msg::DragStart: onDragStart(unsigned(m.wParam), int(m.lParam)); break;
    case item_msg::DragEnd: onDragEnd(); break;
    case color_msg::RightPress:
      // The row under the pointer becomes the selection before the menu message goes out, so the
      // owner has the right entry when the menu opens.
      if (l != last_) {
        sendOwner(msg::Selected, l);
        last_ = l;
      }
      ControlMessageEvent::send(owner_.data(), msg::RightButton, static_cast<std::uint16_t>(l), 0);
      break;
    case color_msg::FocusChanged:
      // The row's focus mark (item id, 1): the press that follows names the screen.
      break;
    case color_msg::LeftPress:
      last_ = l;
      // Both messages are posted, so they run after the row's own press handler has returned. The
      // owner's comes first, and the second one hides this window.
      ControlMessageEvent::post(owner_.data(), msg::Selected, static_cast<std::uint16_t>(l));
      ControlMessageEvent::post(this, msg::Selected);
      break;
    case text_msg::LeftPress:
      sendOwner(msg::Selected, -1);
      last_ = -1;
      closeAfterPick();
      break;
    case text_msg::RightPress: ControlMessageEvent::send(owner_.data(), msg::RightButton, 0, 0); break;
    case msg::RemoveEntry: onRemoveEntry(static_cast<short>(m.wParam)); break;
    case msg::Selected: closeAfterPick(); break;
    default: return;
  }
  // Reached only for the numbers handled above; an unknown message leaves by default and keeps its
  // result as it was.
  m.result = 1;
}

// The window never takes the focus, so hiding it after a pick loses none: the owner is told
// as a focus loss would tell it, and its next button press opens the window again.
void CDropDown::closeAfterPick() {
  // Already hidden, the window tells the owner nothing, so one pick does not bring two FocusLost
  // messages.
  if (!isVisible()) return;
  hide();
  ControlMessageEvent::post(owner_.data(), msg::FocusLost);
}

void CDropDown::onRemoveEntry(short n) {
  // -2 is what dragged_ holds when no drag is running, so a removal posted with it does nothing.
  if (n == -2 || !list_) return;
  if (n == -1) {
    if (!picture_) return;
    deleteRow(0);
    picture_ = false;
    sendOwner(msg::RemoveEntry, -1);
    return;
  }
  const int pos = positionOf(n);
  if (pos < 0) return;
  // The owner is told after the row is gone and only if there was one, so it can count on the list
  // already being up to date.
  deleteRow(pos);
  sendOwner(msg::RemoveEntry, n);
}

void CDropDown::onDragStart(unsigned itemId, int kind) {
  if (kind == drag::ItemKind_Color)
    dragged_ = numberAt(int(itemId) - 1);
  else if (kind == drag::ItemKind_Text)
    dragged_ = -1;
  else
    return;
  // From here until onDragEnd the trash can call OnRemoveItem on this window. Other kinds of item
  // returned above and are not registered.
  VEYRA_CHECK(processTrash()->RegisterSrcInterface(static_cast<ITrashCB*>(this)), nullptr);
}

void CDropDown::onDragEnd() {
  dragged_ = -2;
  VEYRA_CHECK(processTrash()->UnRegisterSrcInterface(static_cast<ITrashCB*>(this)), nullptr);
}

// The combo's own window taking the focus is no loss: its press took it, and on X11 the
// window's activation may hand it over only after the drop-down opened.
bool CDropDown::lostFocus(QWidget* now) const {
  // A null widget means that no widget of this program has the focus, which is not taken as a
  // loss. Widgets inside the window, such as the list, do not count either.
  return now && now != this && now != owner_.data() && !isAncestorOf(now) && isVisible();
}

void CDropDown::onFocusChanged(QWidget* now) {
  if (!lostFocus(now)) return;
  ControlMessageEvent::post(owner_.data(), msg::FocusLost);
  hide();
}

// ---- window

void CDropDown::paintEvent(QPaintEvent*) {
  QPainter p(this);
  fillRect(p, Rect{0, 0, width(), height()}, GetSysColor(COLOR_BTNFACE));
}

void CDropDown::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (listWidget_ && lastSize_.width() != 0) {
    const QRect g = listWidget_->geometry();
    // The list changes by as much as the window did: from 110 to 150 high, it gains 40. Its own
    // offset and margins stay as they were.
    listWidget_->setGeometry(g.left(), g.top(), g.width() + e->size().width() - lastSize_.width(),
                             g.height() + e->size().height() - lastSize_.height());
  }
  lastSize_ = e->size();
}

void CDropDown::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The list needs its own show(): hideEvent hides it explicitly, and Qt does not bring such a
  // child back with its parent.
  if (listWidget_) listWidget_->show();
}

void CDropDown::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  if (listWidget_) listWidget_->hide();
}

}  // namespace veyra::controls::thistlow
