/*
 * Keeps one or two colour fields, a caption and a description in step with the design and the
 * owner. onInitItem makes the fields and fills them through SetColorA and SetColorB, so colours
 * set before it have no field to go to. From the owner, SetColorA passes a colour to field A
 * together with the name and book that the design's current colorway holds for the screen. From
 * the user, a change in field A runs through fieldAChanged, which renews the description and then
 * tells the notify window. Both ways meet in describe, whose name_ and book_ the owner can also
 * set and paintEvent draws.
 */
#include "coloring_modify_item.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

#include "framework/drag_formats.h"
#include "framework/format_values.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/single_color.h"
#include "framework/interfaces/text_manager.h"
#include "framework/out_param.h"
#include "funclib/colour_conversion/colour_space.h"
#include "item_colours.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/color_model_manager.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"

namespace veyra::items {

using controls::huemark::CSingleColorCtrl;

namespace {

constexpr int kFieldA = 102, kFieldB = 103;
constexpr unsigned long kFieldStyle = 17;  // drag source, drop target
// An implicit conversion, so it compiles only while CSingleColorCtrl derives from this interface;
// null stays null.
ICustomSingleColor* custom(CSingleColorCtrl* field) { return field; }

QString description(const float xyz[3]) { return colourValuesText(xyz); }

}  // namespace

// caption_ is a working copy that SetCaption changes, while options_ keeps the caption given at
// creation.
CColoringModifyItem::CColoringModifyItem(int height, QWidget* notify, const Options& o)
    : CItem(height, 0, notify), options_(o), caption_(o.caption) {
  setPattern(o.design);
}

// Done here rather than left to the base destructor, where virtual calls no longer reach this
// class's onReleaseAllComPointer.
CColoringModifyItem::~CColoringModifyItem() { ensureReleased(); }

HRESULT CColoringModifyItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (riid != iid_of<IColoringModifyItem>()) return E_NOINTERFACE;
  *ppv = static_cast<IColoringModifyItem*>(this);
  return S_OK;
}

CSingleColorCtrl* CColoringModifyItem::makeField(int id) {
  ISingleColor* made = nullptr;
  VEYRA_CHECK(controls::createControl(CLSID_SingleColor, this, iid_of<ISingleColor>(), reinterpret_cast<void**>(&made)),
              nullptr);
  // Valid only because CLSID_SingleColor is implemented by CSingleColorCtrl; the cast itself
  // checks nothing at run time.
  auto* field = static_cast<CSingleColorCtrl*>(made);
  field->setObjectName(QString::number(id));
  field->put_Text(QStringLiteral("Color"));
  VEYRA_CHECK(field->put_Style(kFieldStyle), custom(field));
  // Rows are made inside lists that may be on the screen already (the harmony dialog's count).
  field->show();
  return field;
}

void CColoringModifyItem::onInitItem() {
  // A second run would make a second set of fields over the first. The flag is set before any
  // work, so a failed start is not repeated either.
  if (initialised_) return;
  initialised_ = true;
  SetDragable(0);
  a_ = makeField(kFieldA);
  // fieldAChanged can throw, so it runs under the guard and nothing escapes into the field that
  // raised the signal.
  a_->colorChanged().connect(
      [this](unsigned long) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { fieldAChanged(); }); });
  const auto& c = options_.colours;
  VEYRA_CHECK(SetColorA(c[0][0], c[0][1], c[0][2]), static_cast<IColoringModifyItem*>(this));
  if (!options_.twoFields) return;
  b_ = makeField(kFieldB);
  // Field B takes the third triple, index 2. No handler is connected to it, so its changes are not
  // reported to the owner.
  VEYRA_CHECK(SetColorB(c[2][0], c[2][1], c[2][2]), static_cast<IColoringModifyItem*>(this));
}

void CColoringModifyItem::onReleaseAllComPointer() {
  // b_ is null in a row with one field, and both are null if the row was never initialised.
  for (CSingleColorCtrl* field : {a_, b_})
    if (field) custom(field)->Detach();
}

// Runs at the first paint, when the row has its height. A row 26 high gets fields 20 high: A
// covers x 3 to 42 and B 48 to 87, which leaves a gap before the text start that textX gives.
void CColoringModifyItem::placeFields() {
  placed_ = true;
  const int h = std::max(0, height() - 6);
  if (a_) a_->setGeometry(3, 3, 40, h);
  if (b_) b_->setGeometry(48, 3, 40, h);
}

void CColoringModifyItem::paintEvent(QPaintEvent*) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!placed_) placeFields();
    // The image is sized in device pixels while the drawing stays in logical ones: 200 by 26 at a
    // ratio of 1.5 makes 300 by 39. Without the ratio set on the next line, everything would come
    // out too small.
    QImage image(size() * devicePixelRatioF(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatioF());
    image.fill(highlighted_ ? QColor(Qt::white) : palette().color(QPalette::Button));
    QPainter p(&image);
    // Takes one pixel off right and bottom so that the border lines fall inside the row. Grey is
    // drawn after white and wins the shared corners.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(128, 128, 128));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    p.setFont(font);
    p.setPen(palette().color(QPalette::ButtonText));
    const int x = textX();
    const QRect text(x, 0, std::max(0, width() - x), height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, caption_);
    if (options_.showDescription) {
      const QString shown = book_.isEmpty() ? name_ : colorBookBaseName(book_) + QLatin1Char(':') + name_;
      // The caption is centred vertically, so half the height plus half a text line is its lower
      // edge: a height of 40 and a line of 14 give 27, with 13 pixels left for the description.
      const int below = height() / 2 + p.fontMetrics().height() / 2;
      p.drawText(QRect(x, below, text.width(), height() - below), Qt::AlignLeft | Qt::AlignTop, shown);
    }
    // The painter must let go of the image before the image is drawn to the widget.
    p.end();
    QPainter(this).drawImage(0, 0, image);
  });
}

void CColoringModifyItem::dragEnterEvent(QDragEnterEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Set before the base handler runs, so the base already finds drops refused for this drag.
    if (e->mimeData() && e->mimeData()->hasFormat(drag::mimeType(drag::kSingleColor))) SetDropable(0, onlyCopy());
  });
  CItem::dragEnterEvent(e);
}

// Names a colour of the design's colorway keeps, with empty ones in the description
// replaced by the colour's values.
void CColoringModifyItem::describe(const float xyz[3], QString name, QString book) {
  // A name without a book is replaced as well, so "Red" with no book shows the values alone. A
  // book without a name is kept and shows as the book followed by the values.
  if (name.isEmpty() || book.isEmpty()) name = description(xyz);
  name_ = name;
  book_ = book;
}

void CColoringModifyItem::fieldAChanged() {
  double x = 0, y = 0, z = 0;
  _SingleColorName names;
  VEYRA_CHECK(custom(a_)->GetColorXYZWithName(&x, &y, &z, &names), custom(a_));
  float xyz[3] = {float(x), float(y), float(z)};
  // Done before the message is sent, so an owner that answers it with SetColorName or SetColorBook
  // has the last word. update() only schedules the paint, which then shows the owner's text.
  if (options_.showDescription) describe(xyz, names.bstrColorName, names.bstrColorSetName);
  update();
  // Passes the address of the local array, so a receiver that needs the colour later must copy the
  // three floats.
  controls::ControlMessageEvent::send(notifyWindow(), kColouringModified, reinterpret_cast<std::uintptr_t>(xyz),
                                      std::intptr_t(itemId()));
}

HRESULT CColoringModifyItem::SetColorA(float x, float y, float z) {
  VEYRA_COM_TRY
  if (!a_) return S_OK;
  QString name, book;
  long property = 0;
  ComPtr<IBaseColor> base;
  // Looks up the base colour by way of the current colorway and the screen number. Without a
  // design, or when the colorway has no colour there, name and book stay empty, the property stays
  // 0 and the field gets the bare colour.
  if (IPattern* design = pattern()) {
    ComPtr<IColorInfo> info;
    VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
    unsigned short colorway = 0;
    VEYRA_CHECK(info->GetCurrentColorway(&colorway), info.Get());
    ComPtr<IColorwayHeader> header;
    VEYRA_CHECK(info->GetColorwayHeader(colorway, header.ReleaseAndGetAddressOf()), info.Get());
    ComPtr<IColorwayColor> colours;
    VEYRA_CHECK(queryInterface(header.Get(), &colours), header.Get());
    VEYRA_CHECK(colours->GetColor(options_.screen, base.ReleaseAndGetAddressOf()), colours.Get());
    if (base) {
      _ColorKey key;
      VEYRA_CHECK(base->GetColorKey(&key), base.Get());
      _EBaseColorProperties p{};
      VEYRA_CHECK(base->GetProperty(&p), base.Get());
      name = key.bstrName, book = key.bstrBook, property = long(p);
    }
  }
  VEYRA_CHECK(custom(a_)->SetColorXYZWithName(x, y, z, name, book, property), custom(a_));
  // The description is built from the base colour's own values, not from x, y and z. Without a
  // base colour the earlier description stays.
  if (options_.showDescription && base) {
    float xyz[3] = {};
    VEYRA_CHECK(base->GetXYZ(&xyz[0], &xyz[1], &xyz[2]), base.Get());
    describe(xyz, name, book);
  }
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

namespace {

HRESULT fieldXyz(CSingleColorCtrl* field, float* x, float* y, float* z) {
  // The pointers are checked before anything is written, and a failing field leaves them
  // untouched. A missing field is no error and reads as 0, 0, 0, which is what GetColorB gives in
  // a row with one field.
  if (!x || !y || !z) return E_POINTER;
  double dx = 0, dy = 0, dz = 0;
  if (field) {
    const HRESULT hr = custom(field)->GetColorXYZ(&dx, &dy, &dz);
    if (FAILED(hr)) return hr;
  }
  *x = float(dx), *y = float(dy), *z = float(dz);
  return S_OK;
}

}  // namespace

HRESULT CColoringModifyItem::GetColorA(float* x, float* y, float* z) { return fieldXyz(a_, x, y, z); }
HRESULT CColoringModifyItem::GetColorB(float* x, float* y, float* z) { return fieldXyz(b_, x, y, z); }

// The spare colour has no field: it is kept and handed back.
HRESULT CColoringModifyItem::GetColorSpare(float* x, float* y, float* z) {
  if (!x || !y || !z) return E_POINTER;
  *x = spare_[0], *y = spare_[1], *z = spare_[2];
  return S_OK;
}
HRESULT CColoringModifyItem::SetColorSpare(float x, float y, float z) {
  spare_ = {x, y, z};
  return S_OK;
}

HRESULT CColoringModifyItem::SetColorB(float x, float y, float z) {
  // A row without field B accepts the call and drops the colour. Unlike SetColorA, no name or book
  // is passed along.
  if (!b_) return S_OK;
  return custom(b_)->SetColorXYZ(x, y, z);
}

HRESULT CColoringModifyItem::SetHighlighted(int on) {
  highlighted_ = on != 0;
  update();
  return S_OK;
}
HRESULT CColoringModifyItem::GetHighlighted(int* out) { return putOrPointer(out, highlighted_); }
HRESULT CColoringModifyItem::GetScreenNr(unsigned short* out) { return putOrPointer(out, options_.screen); }
HRESULT CColoringModifyItem::SetScreenNr(unsigned short screen) {
  // The new screen counts from the next SetColorA, which looks up name and book by it.
  options_.screen = screen;
  return S_OK;
}
HRESULT CColoringModifyItem::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
  return S_OK;
}
HRESULT CColoringModifyItem::SetColorName(const QString& name) {
  // Shows only when the row was made with a description, and lasts until describe next replaces
  // it.
  name_ = name;
  update();
  return S_OK;
}
HRESULT CColoringModifyItem::GetColorName(QString* out) { return putOrPointer(out, name_); }
HRESULT CColoringModifyItem::SetColorBook(const QString& book) {
  // Kept in full for GetColorBook; only painting shortens it to its base name. An empty book makes
  // the name stand alone, without the colon.
  book_ = book;
  update();
  return S_OK;
}
HRESULT CColoringModifyItem::GetColorBook(QString* out) { return putOrPointer(out, book_); }
HRESULT CColoringModifyItem::SetColorTypePermission(int fieldA, int fieldB) {
  VEYRA_COM_TRY
  auto permit = [](CSingleColorCtrl* f, int all) {
    if (f)
      VEYRA_CHECK(f->put_ColorTypePermission(all ? SCColorTypePermission_All : SCColorTypePermission_None), custom(f));
  };
  permit(a_, fieldA);
  permit(b_, fieldB);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}
HRESULT CColoringModifyItem::EnableShadingText(int on) {
  VEYRA_COM_TRY
  for (CSingleColorCtrl* f : {a_, b_})
    if (f) VEYRA_CHECK(f->put_EnableShadingText(on ? 1 : 0), custom(f));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}
HRESULT CColoringModifyItem::SetValue(int value) {
  // Only stored for the owner to read back; nothing in the row's drawing depends on it.
  value_ = value;
  return S_OK;
}
HRESULT CColoringModifyItem::GetValue(int* out) { return putOrPointer(out, value_); }

HRESULT CColoringModifyItem::GetEnableItem(long* out) { return putOrPointer(out, itemEnabled_); }
HRESULT CColoringModifyItem::SetEnableItem(long enable) {
  // Stored before the field is asked, so GetEnableItem has an answer even without a field. Any
  // value but 0 counts as enabled.
  itemEnabled_ = enable != 0;
  if (a_) return a_->put_EnableControl(enable, enable);
  return S_OK;
}

}  // namespace veyra::items
