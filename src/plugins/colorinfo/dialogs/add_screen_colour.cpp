// The colorway view's screen page: the colour-book list, the colour text with its search, the
// property text, and the colour field's book colours.
#include "add_screen_colour.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "add_dialog.h"
#include "color_info_dialog.h"
#include "dialog_texts_p.h"
#include "framework/catching.h"
#include "framework/format_values.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_set.h"
#include "framework/interfaces/color_view_manager.h"
#include "framework/interfaces/kept_colour.h"
#include "framework/interfaces/single_color.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/class_table.h"
#include "plugins/colorinfo/error_numbers.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/color_model_manager.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::colorinfo {

namespace {

const QString kNoBook = QStringLiteral("---");
constexpr int kFirstPropertyText = 299, kOpaqueText = 309;
constexpr long kOpaqueProperty = 100;
constexpr unsigned int kSearchRows = 5, kSearchColumns = 5;

// A fresh colour set for one query; a failed creation throws, so callers can use the result
// without a null check.
ComPtr<IColorSet> newColorSet() {
  ComPtr<IColorSet> set;
  VEYRA_CHECK(createInstance<IColorSet>(CLSID_ColorSet, set.ReleaseAndGetAddressOf()), nullptr);
  return set;
}

}  // namespace

// Property 4 gives 299 + 4 = 303, and 100 gives 309. Values such as 10 or -1 give 0, which
// showProperty turns into an empty text.
int propertyTextNumber(long property) {
  if (property >= 0 && property <= 9) return kFirstPropertyText + int(property);
  return property == kOpaqueProperty ? kOpaqueText : 0;
}

// "Coated:Red:2" gives book "Coated" and colour "Red:2", since later colons belong to the colour.
// Without a colon neither output is written.
bool splitClipboardName(const QString& name, QString* book, QString* colour) {
  const qsizetype at = name.indexOf(u':');
  if (at < 0) return false;
  *book = name.left(at);
  *colour = name.mid(at + 1);
  return true;
}

// The values of the colour as the design will keep it (hundredths of XYZ), so that the window
// shows what the screen's row shows once the colour is stored: one rounding for both.
QString colourValuesText(const float xyz[3]) {
  const float kept[3] = {keptColourComponent(xyz[0]), keptColourComponent(xyz[1]), keptColourComponent(xyz[2])};
  float v[3] = {};
  int format = 220;
  switch (GColorModelManager::Instance()->GetColorModel()) {
    case ColorModel_RGB:
      XYZToRGB(kept, v);
      format = 221;
      break;
    case ColorModel_LCH:
      XYZToLch(kept, v);
      format = 222;
      break;
    // Any colour model other than RGB and LCh is shown as Lab, with the format number 220 set
    // above.
    default: XYZToLab(kept, v);
  }
  return formatValues(texts::single(format), {double(v[0]), double(v[1]), double(v[2])});
}

// Turns typed text into a pattern in which only the percent sign is a wildcard. Typed "Re_d*"
// becomes Re, a backslash, _d and %, so the underscore matches just itself. An empty text gives an
// empty pattern.
QString searchPattern(const QString& typed) {
  QString pattern;
  pattern.reserve(typed.size() + 4);
  for (const QChar c : typed) {
    if (c == u'*' || c == u'%') {
      pattern += u'%';
      continue;
    }
    if (c == u'_' || c == u'\\') pattern += u'\\';
    pattern += c;
  }
  return pattern;
}

CAddScreenDialogColor::CAddScreenDialogColor(CColorInfoDialog* owner, CAddDialog* dialog, QWidget* parent)
    : CAddScreenPage(owner, dialog, {kTemplate, 280, 266, 6139}, parent),
      CObserverEmbedded<CAddScreenDialogColor>(true) {
  // buildShared places the common controls first; this page's own rows follow from row 5.
  auto* grid = new QGridLayout(this);
  buildShared(grid, 0);
  books_ = new QComboBox(this);
  books_->setObjectName(QString::number(kBookList));
  colourText_ = new widgets::CVeyraEdit(this);
  colourText_->setObjectName(QString::number(kColourText));
  colourText_->EnableEmpty(true);
  property_ = new QLineEdit(this);
  property_->setObjectName(QString::number(kPropertyText));
  property_->setReadOnly(true);
  grid->addWidget(new QLabel(tr("Colour book"), this), 5, 0);
  grid->addWidget(books_, 5, 1);
  grid->addWidget(new QLabel(tr("Colour"), this), 6, 0);
  grid->addWidget(colourText_, 6, 1);
  grid->addWidget(new QLabel(texts::single(310), this), 7, 0);
  grid->addWidget(property_, 7, 1);
  grid->setRowStretch(8, 1);
  colourText_->setEnterHandler(
      [this](const QString& typed) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { SearchColour(typed); }); });
  colourText_->setEscapeHandler([this] { dialog_->reject(); });
  name_->setFocusLostHandler([this] { CheckName(); });
  // activated is emitted for the user's choice only, not for setCurrentIndex. SelectBook can
  // therefore move the list without OnBookSelected replacing the colour text by a star.
  connect(books_, &QComboBox::activated, this, [this] { OnBookSelected(); });
  // The colour field can be absent, and every use of field_ in this class allows for that.
  if (field_)
    field_->colorChanged().connect(
        [this](unsigned long) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnColourChanged(); }); });
}

CAddScreenDialogColor::~CAddScreenDialogColor() {
  // Only a page that opened a search window has registered itself. It must be taken off the
  // manager's list before it is gone, or a later click would reach a destroyed object.
  if (!observingManager_) return;
  ComPtr<IColorViewManager> manager;
  DllGetColorViewManager(manager.ReleaseAndGetAddressOf());
  if (manager)
    bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The add page leaves the colour views"),
               [&] { RemoveObserverFrom(manager.Get(), 1); });
}

void CAddScreenDialogColor::showEvent(QShowEvent* e) {
  CAddScreenPage::showEvent(e);
  if (!owner_) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    showColourField();
    // The book list is read again at each show, so books added or removed since the last one are
    // reflected.
    FillBookList();
    blotch_->setChecked(false);
    blotch_->setEnabled(blotchAllowed_);
    name_->setEnabled(true);
    halftone_->setEnabled(true);
  });
}

void fillColourBookList(QComboBox* books) {
  const ComPtr<IColorSet> set = newColorSet();
  int count = 0;
  QList<_structColorSet> sets;
  // The query runs before the list is cleared, so when it throws the old entries remain.
  VEYRA_CHECK(set->GetColorSetList(QStringLiteral("%"), ColorSetType_Book, &count, &sets), set.Get());
  books->clear();
  for (const _structColorSet& s : sets) books->addItem(s.bstrColorSetName);
  books->addItem(kNoBook);
  books->addItem(texts::single(CAddScreenDialogColor::kAllBooksText));
}

void CAddScreenDialogColor::FillBookList() {
  fillColourBookList(books_);
  // After a refill the selection has to be restored: a book colour brings back its own book and
  // property, any other colour selects "---" and property 0, which has a text of its own (299).
  if (fromBook_ && field_) {
    double x = 0, y = 0, z = 0;
    _SingleColorName names;
    VEYRA_CHECK(field_->GetColorXYZWithName(&x, &y, &z, &names), customOf(field_));
    showProperty(names.lngProperties);
    SelectBook(names.bstrColorSetName);
  } else {
    showProperty(0);
    SelectBook(kNoBook);
  }
}

// Selects the first entry with exactly this name. When there is none, the selection stays where it
// was.
void CAddScreenDialogColor::SelectBook(const QString& name) {
  for (int i = 0; i < books_->count(); ++i)
    if (books_->itemText(i) == name) {
      books_->setCurrentIndex(i);
      return;
    }
}

void CAddScreenDialogColor::showProperty(long property) {
  const int number = propertyTextNumber(property);
  property_->setText(number ? texts::single(number) : QString());
}

QString CAddScreenDialogColor::propertyText() const { return property_->text(); }

// A secondary package offers its existing screens by name, so the list is filled before a name is
// proposed; in the main package the control is switched after the proposal.
void CAddScreenDialogColor::Refresh() {
  if (secondaryPackage()) {
    showNameControl(true);
    FillExistingScreens();
    ProposeDefaultName();
  } else {
    ProposeDefaultName();
    showNameControl(false);
  }
  RefreshColourText();
  blotch_->setEnabled(blotchAllowed_);
  blotch_->setChecked(false);
  virtual_->setEnabled(true);
}

void CAddScreenDialogColor::EnableControls(bool enable) { CAddScreenPage::EnableControls(enable); }

void CAddScreenDialogColor::CheckName() {
  // This only ever enables the buttons. For a name the main package already has nothing is sent,
  // and the check in addScreen refuses it when the entry is handed over.
  if (!owner_ || !isMainScreenName(name_->text())) tellOkAndApply(true);
}

void CAddScreenDialogColor::RefreshColourText() {
  // For a free colour the text is computed anew from the field. For a book colour the stored name
  // is kept, so fromBook_ and colourTextValue_ must be set before this is called.
  if (!fromBook_ && field_) {
    double x = 0, y = 0, z = 0;
    VEYRA_CHECK(field_->GetColorXYZ(&x, &y, &z), customOf(field_));
    const float xyz[3] = {float(x), float(y), float(z)};
    colourTextValue_ = colourValuesText(xyz);
  }
  colourText_->setText(colourTextValue_);
}

void CAddScreenDialogColor::takeBookColour(const _structColor& c) {
  if (field_)
    VEYRA_CHECK(
        field_->SetColorXYZWithName(c.dblX, c.dblY, c.dblZ, c.bstrColorName, c.bstrColorSetName, c.lngProperties),
        customOf(field_));
  // Set before the refresh, which would otherwise replace the colour's name by its numeric values.
  fromBook_ = true;
  colourTextValue_ = c.bstrColorName;
  RefreshColourText();
}

void CAddScreenDialogColor::SearchColour(const QString& typed) {
  const QString pattern = searchPattern(typed);
  const bool allBooks = books_->currentText() == texts::single(kAllBooksText);
  // The all-books entry becomes the pattern "%", which matches every book name. A single book's
  // name goes through ColorSetNamePattern before it is used as a pattern.
  const QString book = allBooks ? QStringLiteral("%") : ColorSetNamePattern(books_->currentText());
  const ComPtr<IColorSet> set = newColorSet();
  int count = 0;
  QList<_structColor> colours;
  VEYRA_CHECK(set->LoadColors(book, ColorSetType_Book, pattern, &count, &colours, ColorSetSortOrder_Sequence),
              set.Get());
  if (colours.isEmpty()) {
    texts::showError(err::NoColourFound);
    return;
  }
  if (colours.size() == 1) {
    takeBookColour(colours.front());
    return;
  }
  ComPtr<IColorViewManager> manager;
  DllGetColorViewManager(manager.ReleaseAndGetAddressOf());
  if (!manager) VEYRA_THROW(CVeyraException::NullPointer);
  // The page registers before the window opens, so that no click in it can be missed.
  observeViewManager();
  VEYRA_CHECK(manager->OpenColorView(texts::module(kSearchTitle), colours, kSearchRows, kSearchColumns, 1),
              manager.Get());
}

void CAddScreenDialogColor::observeViewManager() {
  // The flag keeps repeated searches from registering the page twice, which would deliver each
  // click twice. It is set only after AddObserverTo returns, so a failed attempt is made again at
  // the next search.
  if (observingManager_) return;
  ComPtr<IColorViewManager> manager;
  DllGetColorViewManager(manager.ReleaseAndGetAddressOf());
  if (!manager) return;
  AddObserverTo(manager.Get(), 1);
  observingManager_ = true;
}

HRESULT CAddScreenDialogColor::InformedAction(unsigned long, _EObserverEvent event, unsigned char* data, int size) {
  // The data is read as a _structColor further down, so an event that is of another kind, without
  // data or too short is passed over with S_OK. The same goes for one that arrives while another
  // is still being handled.
  if (event != ObserverEvent_ColorBookColorClicked || inEvent_ || !data || size < int(sizeof(_structColor)))
    return S_OK;
  inEvent_ = true;
  // Resets inEvent_ on every way out, including an exception; a flag left set would make the page
  // deaf to all later clicks.
  struct Clear {
    bool& b;
    ~Clear() { b = false; }
  } clear{inEvent_};
  VEYRA_COM_TRY
  const _structColor c = *reinterpret_cast<const _structColor*>(data);
  takeBookColour(c);
  SelectBook(c.bstrColorSetName);
  showProperty(c.lngProperties);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CAddScreenDialogColor::OnColourChanged() {
  // The default type leads to the else branch, so without a field the page shows property 0 and no
  // book.
  _ESCColorType type = SCColorType_ColorValue;
  if (field_) VEYRA_CHECK(field_->get_ColorType(&type), customOf(field_));
  if (type == SCColorType_ColorSetValue && field_) {
    double x = 0, y = 0, z = 0;
    _SingleColorName names;
    VEYRA_CHECK(field_->GetColorXYZWithName(&x, &y, &z, &names), customOf(field_));
    QString book = names.bstrColorSetName, colour = names.bstrColorName;
    // Colours from the clipboard carry book and colour in one name: "Coated:Red" selects the book
    // Coated and shows Red. A name without a colon is shown whole under "---", but still counts as
    // a book colour, so the name appears and not the values.
    if (book == QLatin1String("Clipboard") && !splitClipboardName(names.bstrColorName, &book, &colour)) {
      colour = names.bstrColorName;
      book = kNoBook;
    }
    colourTextValue_ = colour;
    showProperty(names.lngProperties);
    SelectBook(book);
    fromBook_ = true;
  } else {
    showProperty(0);
    SelectBook(kNoBook);
    fromBook_ = false;
  }
  RefreshColourText();
}

void CAddScreenDialogColor::OnBookSelected() {
  // Return now lists the whole book. The cursor is put before the star, so typing "Re" makes
  // "Re*", which searches for the names that begin with Re.
  colourText_->setText(QStringLiteral("*"));
  colourText_->setFocus();
  colourText_->setCursorPosition(0);
}

// A tick changes nothing on this page. The dialog reads the blotch state when the entry is handed
// over and then leaves the name out.
void CAddScreenDialogColor::blotchTicked(bool) {}

}  // namespace veyra::colorinfo
