// The screen colour window of the colorway view: name, compression and a colour from the
// colour books (found by name, clicked in the search window, dropped or typed on the field).
// OK and Apply hand it to the page with the screen's own opacity (job 29).
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "add_screen_colour.h"
#include "add_screen_page.h"
#include "dialog_texts_p.h"
#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_set.h"
#include "framework/interfaces/color_view_manager.h"
#include "framework/interfaces/single_color.h"
#include "funclib/design_utils/model_queries_opacity.h"
#include "package_dialog.h"
#include "package_page_p.h"
#include "platform/class_table.h"
#include "property_colour_windows.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::colorinfo {

namespace {

constexpr int kNothingFound = 4846;
constexpr int kAllBooksText = 230, kSearchTitle = 40026;
constexpr unsigned long kStartColour = 0x646464;
constexpr unsigned int kSearchRows = 5, kSearchColumns = 5;
// The entry of the book list that stands for a colour without a book. Commit looks for this text
// as well, so both uses have to stay the same.
const QString kNoBook = QStringLiteral("---");

}  // namespace

// A clipboard colour's name "book:colour" splits only at a single colon; any other name keeps
// no book and is the colour's name whole.
bool splitClipboardColourName(const QString& name, QString* book, QString* colour) {
  // "Coated:Red" gives the book "Coated" and the colour "Red". "Red" and "a:b:c" both give "---"
  // and the whole name. The name must not be the same string as either output, since it is read
  // again after the first one is written.
  if (name.count(u':') != 1) {
    *book = kNoBook;
    *colour = name;
    return false;
  }
  // A colon at the very start is allowed: ":Red" gives an empty book, which OnColorChanged treats
  // as a colour known by its values.
  const qsizetype at = name.indexOf(u':');
  *book = name.left(at);
  *colour = name.mid(at + 1);
  return true;
}

// Enter searches names starting with the text unless it holds a "*" itself.
QString screenColourSearchPattern(const QString& typed) {
  // "Red" becomes "Red*" and an empty text becomes "*", while "*red" stays as typed. searchPattern
  // then turns the result into the form the search takes.
  return searchPattern(typed.contains(u'*') ? typed : typed + u'*');
}

CPropDialogScreenColor::CPropDialogScreenColor(CPackageDialog* page)
    : CPropertyWindow(kTemplate, kScreenHelp, page), CObserverEmbedded<CPropDialogScreenColor>(true) {
  setWindowTitle(tr("Screen properties"));
  auto* grid = new QGridLayout(this);
  nameLabel_ = new QLabel(tr("Name"), this);
  nameLabel_->setObjectName(QString::number(kNameLabelId));
  name_ = nameEdit(kNameEdit, 20);
  books_ = new QComboBox(this);
  books_->setObjectName(QString::number(kBookList));
  colourText_ = nameEdit(kColourText, 0);
  property_ = new QLineEdit(this);
  property_->setObjectName(QString::number(kPropertyText));
  property_->setReadOnly(true);
  field_ = colourField(kColourField);
  // The field is null if its control could not be made. The rest of the window works without it,
  // so each use is guarded.
  if (field_) {
    field_->put_color(kStartColour);
    field_->put_PictureMode(SCPictureMode_None);
  }
  compress_ = checkBox(kCompressBox, tr("Compressed"));
  grid->addWidget(nameLabel_, 0, 0);
  grid->addWidget(name_, 0, 1);
  grid->addWidget(new QLabel(tr("Colour book"), this), 1, 0);
  grid->addWidget(books_, 1, 1);
  grid->addWidget(new QLabel(tr("Colour"), this), 2, 0);
  grid->addWidget(colourText_, 2, 1);
  grid->addWidget(new QLabel(texts::single(310), this), 3, 0);
  grid->addWidget(property_, 3, 1);
  if (field_) grid->addWidget(field_, 4, 1);
  grid->addWidget(compress_, 5, 1);
  grid->addLayout(buttonRow(&ok_, kOk, &apply_, &cancel_), 6, 0, 1, 2);
  connect(ok_, &QPushButton::clicked, this, [this] {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      if (!Commit()) return;
      EndColorEdit();
      hide();
    });
  });
  connect(apply_, &QPushButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { Commit(); }); });
  // activated is sent for the user's choice and not for setCurrentIndex(), so SelectBook does not
  // wipe the colour text. With the cursor before the "*", typing "Red" gives "Red*", ready for
  // Enter.
  connect(books_, &QComboBox::activated, this, [this] {
    colourText_->setText(QStringLiteral("*"));
    colourText_->setFocus();
    colourText_->setCursorPosition(0);
  });
  colourText_->setEnterHandler(
      [this](const QString& typed) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { SearchColor(typed); }); });
  if (field_)
    field_->colorChanged().connect(
        [this](unsigned long) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnColorChanged(); }); });
  colourText_->setFocus();
  // Observing starts with the window's life. If the manager is not to be had yet, SearchColor
  // tries again before it opens a view.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { observeViewManager(true); });
}

// The manager must not go on calling a window that is gone, so the observer is taken out here.
// bestEffort is used because an exception leaving a destructor would end the program.
CPropDialogScreenColor::~CPropDialogScreenColor() {
  EndColorEdit();
  bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The screen colour window leaves the colour views"),
             [&] { observeViewManager(false); });
}

void CPropDialogScreenColor::observeViewManager(bool on) {
  // Makes repeated calls harmless, so each add is matched by one remove. When no manager is found
  // observing_ keeps its value, and a later call can try again.
  if (observing_ == on) return;
  ComPtr<IColorViewManager> manager;
  DllGetColorViewManager(manager.ReleaseAndGetAddressOf());
  if (!manager) return;
  if (on)
    AddObserverTo(manager.Get(), 1);
  else
    RemoveObserverFrom(manager.Get(), 1);
  observing_ = on;
}

void CPropDialogScreenColor::SetScreen(const ScreenProperties& p) {
  p_ = p;
  hasBookColor_ = !p_.bookName.isEmpty();
  // A book colour is shown by its name, any other by its values as text. The same string is what
  // Commit later hands over as the colour's name if a book is chosen.
  colourTextValue_ = hasBookColor_ ? p_.colourName : colourValuesText(p_.xyz);
  const bool open = !p_.colorwayLocked;
  if (field_ && !open) field_->put_ColorFocus(0);
  colourText_->setEnabled(open);
  books_->setEnabled(open);
  if (field_) field_->put_EnableControl(open ? 1 : 0, open ? 0 : 1);
  compress_->setEnabled(!p_.blotch && !p_.isVirtual);
  if (p_.blotch || p_.currentIsBlotch) {
    opacity_ = 100;
  } else {
    // Starts at 100, which stands if GetScreenOpacity writes nothing. The window has no opacity
    // control, so this value goes back to the page unchanged with Commit.
    unsigned short value = 100;
    GetScreenOpacity(design().Get(), package(), static_cast<unsigned short>(p_.screen), &value);
    opacity_ = value;
  }
}

void CPropDialogScreenColor::ShowScreen() {
  const bool named = !p_.bookName.isEmpty();
  if (field_)
    VEYRA_CHECK(field_->SetColorXYZWithName(p_.xyz[0], p_.xyz[1], p_.xyz[2], named ? colourTextValue_ : QString(),
                                            p_.bookName, named ? p_.property : 0),
                customOf(field_));
  const bool nameOn = !p_.blotch && !p_.currentIsBlotch;
  name_->setText(p_.name);
  // A locked colorway disables the name field but leaves its label enabled. The blotch disables
  // both.
  name_->setEnabled(nameOn && !p_.colorwayLocked);
  nameLabel_->setEnabled(nameOn);
  colourText_->setText(colourTextValue_);
  showProperty(p_.property);
  compress_->setChecked(p_.compressed);
  compress_->setEnabled(!p_.blotch && !p_.isVirtual);
  // SelectBook finds only entries already in the list, so the list must have been filled before
  // this.
  SelectBook(hasBookColor_ ? p_.bookName : kNoBook);
  const bool open = !p_.colorwayLocked;
  colourText_->setEnabled(open);
  books_->setEnabled(open);
  if (field_) field_->put_EnableControl(open ? 1 : 0, open ? 0 : 1);
}

void CPropDialogScreenColor::showEvent(QShowEvent* e) {
  CPropertyWindow::showEvent(e);
  if (busy_) return;
  busy_ = true;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    closed_ = false;
    if (field_) {
      VEYRA_CHECK(field_->SetPattern(design().Get()), customOf(field_));
      field_->put_Style(kFieldStyle);
    }
    // The list comes first, because ShowScreen selects the book in it. The colour focus waits
    // until ShowScreen has enabled the field.
    FillBookList();
    ShowScreen();
    if (field_ && !p_.colorwayLocked) field_->put_ColorFocus(1);
  });
  busy_ = false;
}

void CPropDialogScreenColor::EnableButtons(bool on) {
  ok_->setEnabled(on);
  apply_->setEnabled(on);
  cancel_->setEnabled(on);
}

// No opacity has to be restored, because this window does not preview one on the design.
void CPropDialogScreenColor::OnCancel() {
  closed_ = true;
  EndColorEdit();
  hide();
}

void CPropDialogScreenColor::FillBookList() {
  fillColourBookList(books_);
  if (hasBookColor_ && field_) {
    double x = 0, y = 0, z = 0;
    _SingleColorName names;
    VEYRA_CHECK(field_->GetColorXYZWithName(&x, &y, &z, &names), customOf(field_));
    // The book the field itself reports goes before the stored one, which serves when the field's
    // colour carries no book.
    SelectBook(names.bstrColorSetName.isEmpty() ? p_.bookName : names.bstrColorSetName);
  } else {
    SelectBook(kNoBook);
  }
}

// Takes an exact match only. When the name is not in the list the selection stays as it was and
// false is returned, which OnColorChanged uses to tell that the book is unknown.
bool CPropDialogScreenColor::SelectBook(const QString& name) {
  const int at = books_->findText(name, Qt::MatchExactly);
  if (at < 0) return false;
  books_->setCurrentIndex(at);
  return true;
}

void CPropDialogScreenColor::showProperty(int property) {
  // A number of 0 means that the property has no text, and the line is left blank.
  const int number = propertyTextNumber(property);
  property_->setText(number ? texts::single(number) : QString());
}

// Takes over a colour found in a book: field, flag, text, property and book list have to agree,
// because Commit reads them separately. Should the field report the change while it is being set,
// the lines after it have the last word.
void CPropDialogScreenColor::takeColour(const _structColor& c) {
  if (field_)
    VEYRA_CHECK(
        field_->SetColorXYZWithName(c.dblX, c.dblY, c.dblZ, c.bstrColorName, c.bstrColorSetName, c.lngProperties),
        customOf(field_));
  hasBookColor_ = true;
  colourTextValue_ = c.bstrColorName;
  colourText_->setText(colourTextValue_);
  p_.property = int(c.lngProperties);
  showProperty(p_.property);
  SelectBook(c.bstrColorSetName);
}

void CPropDialogScreenColor::SearchColor(const QString& typed) {
  const QString pattern = screenColourSearchPattern(typed);
  const bool allBooks = books_->currentText() == texts::single(kAllBooksText);
  // "%" stands for every book. A single book's name goes through ColorSetNamePattern first.
  const QString book = allBooks ? QStringLiteral("%") : ColorSetNamePattern(books_->currentText());
  ComPtr<IColorSet> set;
  VEYRA_CHECK(createInstance<IColorSet>(CLSID_ColorSet, set.ReleaseAndGetAddressOf()), nullptr);
  int count = 0;
  QList<_structColor> found;
  VEYRA_CHECK(set->LoadColors(book, ColorSetType_Book, pattern, &count, &found, ColorSetSortOrder_Sequence), set.Get());
  if (found.isEmpty()) return page::error(kNothingFound);
  // A single hit is taken at once. Several open the search window, and the user's click there
  // comes back through InformedAction.
  if (found.size() == 1) return takeColour(found.front());
  ComPtr<IColorViewManager> manager;
  DllGetColorViewManager(manager.ReleaseAndGetAddressOf());
  if (!manager) VEYRA_THROW(CVeyraException::NullPointer);
  // Must come before the view opens, or a click in it would not reach this window. It does nothing
  // if the constructor already succeeded.
  observeViewManager(true);
  VEYRA_CHECK(manager->OpenColorView(texts::module(kSearchTitle), found, kSearchRows, kSearchColumns, 1),
              manager.Get());
}

// Called by the colour view manager. Other events, a nested call, missing data and data shorter
// than a _structColor are answered with S_OK and ignored, and the size test has to come before the
// cast.
HRESULT CPropDialogScreenColor::InformedAction(unsigned long, _EObserverEvent event, unsigned char* data, int size) {
  if (event != ObserverEvent_ColorBookColorClicked || inEvent_ || !data || size < int(sizeof(_structColor)))
    return S_OK;
  inEvent_ = true;
  // Clears inEvent_ on each way out, an exception included. Otherwise one failure would make the
  // window deaf to later clicks.
  struct Clear {
    bool& b;
    ~Clear() { b = false; }
  } clear{inEvent_};
  VEYRA_COM_TRY
  const _structColor c = *reinterpret_cast<const _structColor*>(data);
  if (field_) VEYRA_CHECK(field_->SetColorXYZ(c.dblX, c.dblY, c.dblZ), customOf(field_));
  // Text, flag and book are set after the field, so they hold even if the field reports the change
  // at once and OnColorChanged runs in between.
  colourTextValue_ = c.bstrColorName;
  colourText_->setText(colourTextValue_);
  hasBookColor_ = true;
  SelectBook(c.bstrColorSetName);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CPropDialogScreenColor::OnColorChanged() {
  // The starting value sends a window without a field down the branch for plain values.
  _ESCColorType type = SCColorType_ColorValue;
  if (field_) VEYRA_CHECK(field_->get_ColorType(&type), customOf(field_));
  double x = 0, y = 0, z = 0;
  if (type == SCColorType_ColorSetValue && field_) {
    _SingleColorName names;
    VEYRA_CHECK(field_->GetColorXYZWithName(&x, &y, &z, &names), customOf(field_));
    p_.property = int(names.lngProperties);
    QString book = names.bstrColorSetName, colour = names.bstrColorName;
    // For a clipboard colour the real book is part of the name. "Coated:Red" selects "Coated" if
    // the list has it.
    if (book == QLatin1String("Clipboard")) splitClipboardColourName(names.bstrColorName, &book, &colour);
    const float xyz[3] = {float(x), float(y), float(z)};
    colourTextValue_ = book.isEmpty() ? colourValuesText(xyz) : colour;
    // A book missing from the list does not count: the flag goes off and "---" is selected, so
    // Commit sends the colour without a book.
    hasBookColor_ = !book.isEmpty() && SelectBook(book);
    if (!hasBookColor_) SelectBook(kNoBook);
  } else {
    if (field_) VEYRA_CHECK(field_->GetColorXYZ(&x, &y, &z), customOf(field_));
    const float xyz[3] = {float(x), float(y), float(z)};
    p_.property = 0;
    colourTextValue_ = colourValuesText(xyz);
    SelectBook(kNoBook);
    hasBookColor_ = false;
  }
  colourText_->setText(colourTextValue_);
  showProperty(p_.property);
}

// The field supplies the numbers, while book, name and property come from the window's own state.
// A refused name returns false before the page is called.
bool CPropDialogScreenColor::Commit() {
  const ComPtr<IPattern> d = design();
  if (field_) {
    double x = 0, y = 0, z = 0;
    VEYRA_CHECK(field_->GetColorXYZ(&x, &y, &z), customOf(field_));
    p_.xyz[0] = float(x), p_.xyz[1] = float(y), p_.xyz[2] = float(z);
  }
  p_.compressed = compress_->isChecked();
  if (!takeScreenName(name_, p_.name)) return false;
  QString book, colourName;
  int property = 0;
  // Both tests are needed. A clipboard name without a single colon yields the book "---", and if
  // the list has that entry the flag is set although no book is chosen.
  if (hasBookColor_ && !books_->currentText().contains(kNoBook)) {
    book = books_->currentText();
    // The name of the colour taken, not a search text typed since that found nothing.
    colourName = colourTextValue_;
    property = p_.property;
  }
  // Shows the property that is really handed over, which is 0 for a colour without a book.
  showProperty(property);
  page_->ApplyScreenProperties(static_cast<unsigned short>(p_.screen), p_.xyz, p_.name, book, colourName, property,
                               p_.compressed, static_cast<unsigned short>(opacity_));
  closed_ = true;
  return true;
}

}  // namespace veyra::colorinfo
