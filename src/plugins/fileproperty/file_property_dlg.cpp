/*
 * Builds the dialog's controls from tables, fills them from the design and hands the edited values
 * back as plain texts. Load has to run before values() can describe a design: it reads the
 * comments and the project identification, decides between free texts and database choices, then
 * loads the design information, screens, colorways and file times. Choosing a customer refills the
 * projects, and the chosen project sets project_, which values() returns beside the texts. The
 * edited texts are not written to the design here; the caller takes them from values().
 */
#include "file_property_dlg.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <algorithm>

#include "design_info_converter.h"
#include "entries_dialog.h"
#include "file_property_module.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "funclib/colour_conversion/colour_space.h"
#include "lookup_tables.h"
#include "orders_dialog.h"
#include "platform/log_hook.h"
#include "project_tables.h"
#include "ui/dialogs/help_context.h"

namespace veyra::fileproperty {
namespace {

constexpr int kShortText = 30;

// One line edit: the id becomes the object name by which edit() finds it, and the label is
// translated when it is placed.
struct EditSpec {
  int id;
  const char* label;
  bool readOnly;
};
// In the order of the dialog, two columns of label and field.
constexpr EditSpec kEdits[] = {
    {ctl::Order, "Order", false},
    {ctl::Customer, "Customer", false},
    {ctl::Design, "Design", false},
    {ctl::Date, "Date", false},
    {ctl::LastChange, "Last change", true},
    {ctl::Remarks, "Remarks", false},
    {ctl::ChartRemarks, "Chart remarks", false},
    {ctl::FreeText1, "Text 1", false},
    {ctl::FreeText2, "Text 2", false},
    {ctl::Keywords, "Keywords", false},
    {ctl::FirstOrder, "First order", true},
    {ctl::Colours, "Colours", false},
    {ctl::Screens, "Screens of the design", true},
    {ctl::Colorways, "Colorways", false},
    {ctl::DesignColorways, "Colorways of the design", true},
    {ctl::Number, "Number", false},
};
// Ties a combo box to its lookup table and to the button that opens the entries dialog for that
// table.
struct LookupSpec {
  int id;
  const char* label;
  Lookup table;
  int button;
  const char* buttonText;
};
// The order counts: loadLookups pairs these entries with the stored values by index, and both it
// and addButtons run to a fixed 4. A further entry needs those places changed too.
constexpr LookupSpec kLookups[] = {
    {ctl::Collection, "Collection", Lookup::Collection, ctl::CollectionsButton, "Collections..."},
    {ctl::PrintingProcess, "Printing process", Lookup::PrintingProcess, ctl::PrintingProcessesButton,
     "Printing processes..."},
    {ctl::DigitalPrintingProcess, "Digital printing process", Lookup::DigitalPrintingProcess,
     ctl::DigitalPrintingProcessesButton, "Digital printing processes..."},
    {ctl::DyestuffGroup, "Dyestuff group", Lookup::DyestuffGroup, ctl::DyestuffGroupsButton, "Dyestuff groups..."},
};

// The chosen entry's text in database mode; without one (a customer without projects) the
// design's own text, which the hidden free text holds.
QString chosenOr(bool databaseMode, const QComboBox* choice, const QLineEdit* own) {
  return databaseMode && choice->currentIndex() >= 0 ? choice->currentText() : own->text();
}

// A text for the reader in the system's locale, so the same time reads differently on systems with
// other settings.
QString fileTime(const QDateTime& t) { return QLocale::system().toString(t, QLocale::ShortFormat); }

// The getter is passed as a member pointer, such as &IComments::GetDate, so that each text is read
// with the same check of its result.
QString text(IComments* c, HRESULT (IComments::*get)(QString*)) {
  QString t;
  VEYRA_CHECK((c->*get)(&t), c);
  return t;
}

}  // namespace

CFilePropertyDialog::CFilePropertyDialog(CFilePropertyModule* command)
    : CVeyraCenteredPlugInDlg(command, static_cast<IVeyraCommand*>(command), kFilePropertyDlgTemplate,
                              PlugInDlgFlag_Apply),
      command_(command) {
  setWindowTitle(tr("File properties"));
  auto* grid = new QGridLayout(body());
  grid->setContentsMargins(0, 0, 0, 0);
  int row = 0, column = 0;
  // Puts a label and its control into the next free pair of columns, 0 and 1 or 2 and 3, and moves
  // to a new row after the second pair.
  auto place = [&](const char* label, QWidget* w) {
    grid->addWidget(new QLabel(tr(label), body()), row, column);
    grid->addWidget(w, row, column + 1);
    column = column == 0 ? 2 : 0;
    if (column == 0) ++row;
  };
  for (const EditSpec& e : kEdits) {
    auto* field = new QLineEdit(body());
    field->setObjectName(QString::number(e.id));
    field->setReadOnly(e.readOnly);
    // Taken before place moves on. For Customer, the second field, they are row 0 and column 3, so
    // its combo box shares the cell of the line edit; Load shows one of the two.
    const int at = row, beside = column + 1;
    place(e.label, field);
    // Database mode shows the customer and the project in the cells of the free texts.
    if (e.id != ctl::Customer && e.id != ctl::Design) continue;
    auto* choice = new QComboBox(body());
    choice->setObjectName(QString::number(e.id == ctl::Customer ? ctl::CustomerChoice : ctl::ProjectChoice));
    choice->hide();
    grid->addWidget(choice, at, beside);
  }
  for (const LookupSpec& l : kLookups) {
    auto* box = new QComboBox(body());
    box->setObjectName(QString::number(l.id));
    place(l.label, box);
  }
  for (const auto& [id, label] : {std::pair{ctl::ScreenList, "Screens"}, std::pair{ctl::ColorwayList, "Colours"}}) {
    auto* box = new QComboBox(body());
    box->setObjectName(QString::number(id));
    place(label, box);
  }
  // The limit also cuts texts set by the program: a design name of 40 characters in the comments
  // appears with 30, and values() returns those 30 when the free text is used.
  for (const int id : {ctl::Customer, ctl::Design, ctl::Order, ctl::FreeText2, ctl::FreeText1})
    edit(id)->setMaxLength(kShortText);
  // One row further than the counter, so the buttons would not overlap a last row that holds only
  // one pair.
  addButtons(grid, row + 1);
  connect(combo(ctl::CustomerChoice), &QComboBox::currentIndexChanged, this, [this] { chooseCustomer(); });
  connect(combo(ctl::ProjectChoice), &QComboBox::currentIndexChanged, this, [this] { takeProject(); });
}

void CFilePropertyDialog::addButtons(QGridLayout* grid, int row) {
  auto* buttons = new QGridLayout;
  // Three buttons to a row: position 2, the first lookup button, goes to row 0 and column 2,
  // position 5 to row 1 and column 2.
  auto make = [&](int id, const QString& text, int at, auto handler) {
    auto* b = new QPushButton(text, body());
    b->setObjectName(QString::number(id));
    buttons->addWidget(b, at / 3, at % 3);
    connect(b, &QPushButton::clicked, this, handler);
  };
  make(ctl::KeywordsButton, tr("Keywords..."), 0, [this] { chooseKeywords(); });
  make(ctl::OrdersButton, tr("Orders..."), 1, [this] { editOrders(); });
  // The index is captured by value, as the handler runs long after the loop has ended.
  for (int i = 0; i < 4; ++i) make(kLookups[i].button, tr(kLookups[i].buttonText), i + 2, [this, i] { editLookup(i); });
  grid->addLayout(buttons, row, 0, 1, 4);
}

QAbstractButton* CFilePropertyDialog::button(int id) const {
  return body()->findChild<QAbstractButton*>(QString::number(id));
}

// The field's text goes in as the initial selection and the dialog's selection replaces it. Only
// names present in the keyword table can be selected, so a keyword missing there does not come
// back into the field.
void CFilePropertyDialog::chooseKeywords() {
  VEYRA_HANDLER_TRY
  CEntriesDialog d(Lookup::Keyword, true, edit(ctl::Keywords)->text(), this);
  d.exec();
  // Also a Cancel takes over what was chosen.
  edit(ctl::Keywords)->setText(d.selection().join(QStringLiteral(", ")));
  VEYRA_HANDLER_CATCH
}

void CFilePropertyDialog::editOrders() {
  VEYRA_HANDLER_TRY
  COrdersDialog d(orders_, this);
  d.exec();
  orders_ = d.orders();
  if (!orders_.isEmpty()) edit(ctl::FirstOrder)->setText(orderDisplay(orders_.first()));
  VEYRA_HANDLER_CATCH
}

void CFilePropertyDialog::editLookup(int lookupIndex) {
  VEYRA_HANDLER_TRY
  const LookupSpec& l = kLookups[lookupIndex];
  QComboBox* box = combo(l.id);
  CEntriesDialog d(l.table, false, box->currentText(), this);
  d.exec();
  // The table may have changed even if the dialog was merely closed, so the box is refilled each
  // time. It keeps its entry by text; if that name was renamed or deleted, the box is left without
  // a choice.
  fillLookup(l.table, box);
  VEYRA_HANDLER_CATCH
}

// Gives null for a number that belongs to no line edit. The callers use the result unchecked, so
// each id they pass must have been created in the constructor with this type of control; the same
// holds for combo() and button().
QLineEdit* CFilePropertyDialog::edit(int id) const { return body()->findChild<QLineEdit*>(QString::number(id)); }

QComboBox* CFilePropertyDialog::combo(int id) const { return body()->findChild<QComboBox*>(QString::number(id)); }

void CFilePropertyDialog::Load() {
  VEYRA_HANDLER_TRY
  // A load queued before the command ended finds no design: nothing to show then.
  const ComPtr<IPattern> design = command_->design();
  if (!design) return;
  ComPtr<IComments> comments;
  VEYRA_CHECK(design->GetComments(comments.ReleaseAndGetAddressOf()), design.Get());
  VEYRA_REQUIRE_IN(comments.Get());
  edit(ctl::Design)->setText(text(comments.Get(), &IComments::GetDesign));
  edit(ctl::Date)->setText(text(comments.Get(), &IComments::GetDate));
  edit(ctl::Customer)->setText(text(comments.Get(), &IComments::GetCustomer));
  edit(ctl::Remarks)->setText(text(comments.Get(), &IComments::GetRemarks));
  edit(ctl::ChartRemarks)->setText(text(comments.Get(), &IComments::GetChartRemarks));
  edit(ctl::Order)->setText(text(comments.Get(), &IComments::GetOrder));
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design.Get());
  VEYRA_REQUIRE_IN(raw.Get());
  // Must come before the customer and project are loaded, which look up the customer by this
  // identification.
  VEYRA_CHECK(raw->GetProjectIdentification(&project_), raw.Get());
  // Decided anew at every load and kept, because values() uses it to choose between the combo
  // boxes and the free texts.
  databaseMode_ = timeRegistrationPublished() && lookupsAvailable();
  for (const int id : {ctl::Customer, ctl::Design}) edit(id)->setVisible(!databaseMode_);
  for (const int id : {ctl::CustomerChoice, ctl::ProjectChoice}) combo(id)->setVisible(databaseMode_);
  // Has its own handler, so a failure in it does not end this load.
  if (databaseMode_) loadCustomerAndProject(edit(ctl::Customer)->text());
  ComPtr<IImageModelContainer> models;
  VEYRA_CHECK(design->GetImageModelContainer(0, models.ReleaseAndGetAddressOf()), design.Get());
  unsigned short screens = 0, colorways = 0;
  // Without an image model container the count stays 0, and likewise the colorways without colour
  // information.
  if (models) VEYRA_CHECK(models->GetNrOfScreens(&screens, 0), models.Get());
  ComPtr<IColorInfo> colours;
  VEYRA_CHECK(design->GetColorInfo(colours.ReleaseAndGetAddressOf()), design.Get());
  if (colours) VEYRA_CHECK(colours->GetNumberOfColorways(&colorways), colours.Get());
  edit(ctl::Screens)->setText(QString::number(screens));
  edit(ctl::DesignColorways)->setText(QString::number(colorways));
  const bool tables = lookupsAvailable();
  button(ctl::KeywordsButton)->setEnabled(tables);
  for (const LookupSpec& l : kLookups) button(l.button)->setEnabled(tables);
  // Gets both counts because they stand in for counts that the design information lacks.
  loadDesignInfo(design.Get(), screens, colorways);
  loadScreens(design.Get(), screens);
  loadColorways(design.Get(), screens);
  // Replaces the date taken from the comments above with the file's own time.
  loadFileTimes(design.Get());
  VEYRA_HANDLER_CATCH
}

// A customer and project that cannot be had are shown; the rest of the dialog still loads.
void CFilePropertyDialog::loadCustomerAndProject(const QString& customer) {
  QComboBox* customers = combo(ctl::CustomerChoice);
  // Filling the box and choosing in it would otherwise run chooseCustomer, which picks a project
  // without regard to the design's own.
  const QSignalBlocker quiet(customers);
  customers->clear();
  // This box still signals, but takeProject ignores an empty choice, so project_ is untouched.
  combo(ctl::ProjectChoice)->clear();
  VEYRA_HANDLER_TRY
  const QString project = projectIdText(project_);
  const std::optional<int> wanted = customerOfProject(project);
  if (!wanted)
    VEYRA_THROW_TEXT(
        CVeyraException::Unexpected,
        QStringLiteral("The project %1 is not in the database and no customer is the default.").arg(project));
  for (const CustomerRow& c : customersWithProjects()) customers->addItem(c.name, c.id);
  // A customer that is not among those with projects gives index -1; then nothing is chosen and
  // the design keeps its project.
  customers->setCurrentIndex(customers->findData(*wanted));
  // The customer named in the comments wins over the one found through the project. If the project
  // is not one of that customer's, fillProjects takes the first project of the named customer
  // instead.
  if (const int named = customers->findText(customer, Qt::MatchExactly | Qt::MatchCaseSensitive); named >= 0)
    customers->setCurrentIndex(named);
  fillProjects(project);
  VEYRA_HANDLER_CATCH
}

// The projects of the chosen customer; the entry of that identification, else the first one,
// becomes the design's project. Without projects the design keeps its own.
void CFilePropertyDialog::fillProjects(const QString& select) {
  QComboBox* projects = combo(ctl::ProjectChoice);
  // The signals are blocked while the box is filled, so a half-filled list never sets project_;
  // the call of takeProject at the end does it once.
  const QSignalBlocker quiet(projects);
  projects->clear();
  const QVariant customer = combo(ctl::CustomerChoice)->currentData();
  // No customer is chosen: the list stays empty and project_ as it is.
  if (!customer.isValid()) return;
  for (const ProjectRow& p : projectsOf(customer.toInt())) projects->addItem(p.name, p.id);
  const int chosen = projects->findData(select, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
  projects->setCurrentIndex(chosen >= 0 ? chosen : (projects->count() > 0 ? 0 : -1));
  takeProject();
}

// Runs on a user's choice and at the end of fillProjects. An identification that cannot be
// converted is reported and leaves project_ at its former value.
void CFilePropertyDialog::takeProject() {
  VEYRA_HANDLER_TRY
  const QComboBox* projects = combo(ctl::ProjectChoice);
  if (projects->currentIndex() < 0) return;
  const QString id = projects->currentData().toString();
  const std::optional<GUID> project = projectIdOf(id);
  if (!project)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected,
                     QStringLiteral("The project %1 has the identification \"%2\", which is none.")
                         .arg(projects->currentText(), id));
  project_ = *project;
  VEYRA_HANDLER_CATCH
}

void CFilePropertyDialog::chooseCustomer() {
  VEYRA_HANDLER_TRY
  fillProjects(QString());
  VEYRA_HANDLER_CATCH
}

void CFilePropertyDialog::loadDesignInfo(IPattern* design, int screens, int colorways) {
  ComPtr<IComments> comments;
  VEYRA_CHECK(design->GetComments(comments.ReleaseAndGetAddressOf()), design);
  const QString xml = text(comments.Get(), &IComments::GetXMPDesignInfo);
  const ComPtr<CDesignInfoConverter> converter = makeComObject<CDesignInfoConverter>();
  DesignInfoValues info;
  if (FAILED(converter->XmlToProperties(xml, &info))) {
    // Another program's design information: the rest of the dialog still loads.
    _QVComError record;
    converter->GetAllInfo(&record);
    QString path;
    design->GetName(&path);
    VEYRA_LOG(LogLevel::Warning,
              QStringLiteral("The design information of %1 is left out: %2").arg(path, record.bstrLangIndependant));
  }
  edit(ctl::FreeText1)->setText(info.freeText1);
  edit(ctl::FreeText2)->setText(info.freeText2);
  // A stored count of 0 counts as not given: with 6 screens in the design the field then shows 6,
  // while a stored 4 is shown as 4. The colorways follow the same rule.
  edit(ctl::Colours)->setText(QString::number(info.colourCount ? info.colourCount : screens));
  edit(ctl::Colorways)->setText(QString::number(info.colorwayCount ? info.colorwayCount : colorways));
  edit(ctl::Number)->setText(QString::number(info.number));
  QStringList keywords = info.keywords;
  // Empty entries would leave gaps in the joined text: "red", an empty one and "blue" become "red,
  // blue".
  keywords.removeAll(QString());
  edit(ctl::Keywords)->setText(keywords.join(QStringLiteral(", ")));
  orders_ = info.orders;
  orders_.removeAll(QString());
  edit(ctl::FirstOrder)->setText(orders_.isEmpty() ? QString() : orders_.first());
  loadLookups(info);
}

void CFilePropertyDialog::loadLookups(const DesignInfoValues& info) {
  // In the order of kLookups, whose index selects the value below.
  const QString* values[] = {&info.collection, &info.printingProcess, &info.digitalPrintingProcess,
                             &info.dyestuffGroup};
  for (int i = 0; i < 4; ++i) {
    QComboBox* box = combo(kLookups[i].id);
    // Filled before the stored value is selected, because selectLookup searches the box to see
    // whether the table already has the name.
    fillLookup(kLookups[i].table, box);
    selectLookup(kLookups[i].table, box, *values[i]);
  }
}

// Reloads the names and keeps the current entry by its text, as its index may have shifted. With
// no entry before, the first name is chosen; with an entry that is gone, none is.
void CFilePropertyDialog::fillLookup(Lookup table, QComboBox* box) {
  const QString kept = box->currentIndex() >= 0 ? box->currentText() : QString();
  box->clear();
  if (lookupsAvailable()) box->addItems(lookupNames(table));
  if (!kept.isEmpty())
    box->setCurrentIndex(box->findText(kept, Qt::MatchExactly | Qt::MatchCaseSensitive));
  else
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

void CFilePropertyDialog::selectLookup(Lookup table, QComboBox* box, const QString& value) {
  // A design without a stored value leaves the box on the entry fillLookup chose.
  if (value.isEmpty()) return;
  if (box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
    if (lookupsAvailable()) {
      // Loading a design can thus write to the database: a stored name the table lacks is added to
      // it. The box is then read again to find the name in its place.
      addLookupName(table, value);
      fillLookup(table, box);
    }
    // The stored value is kept also without the database (or when the column cut it).
    if (box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) box->addItem(value);
  }
  box->setCurrentIndex(box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void CFilePropertyDialog::loadScreens(IPattern* design, int screens) {
  QComboBox* box = combo(ctl::ScreenList);
  box->clear();
  ComPtr<IScreenInfo> info;
  ComPtr<IColorInfo> colours;
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), design);
  VEYRA_CHECK(design->GetColorInfo(colours.ReleaseAndGetAddressOf()), design);
  if (colours) VEYRA_CHECK(colours->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), colours.Get());
  // Without either of these the list stays empty, which is no error.
  if (!info || !header) return;
  unsigned short held = 0;
  VEYRA_CHECK(header->GetNrOfScreens(0, &held), header.Get());
  // The ground and the container's screens, but never one the screen information does not hold.
  const int last = std::min(screens, int(held) - 1);
  // With 6 screens in the container and 5 held, last is 4 and the list shows 0 to 4; with 8 held
  // it is 6, giving seven entries. With none held, last is -1 and the loop does not run.
  for (int s = 0; s <= last; ++s) {
    QString name, customer, production;
    VEYRA_CHECK(info->GetName(static_cast<unsigned short>(s), &name), info.Get());
    VEYRA_CHECK(info->GetProductionName(static_cast<unsigned short>(s), &customer, &production), info.Get());
    // The number is padded to two places, giving entries such as " 3 - name, customer:production".
    box->addItem(QString::asprintf("%2d - ", s) + name + QStringLiteral(", ") + customer + QStringLiteral(":") +
                 production);
  }
  box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

// Lists each colorway as a ">>> " heading followed by its indented colours. With 2 colorways and 3
// screens that is at most 2 * (1 + 4) = 10 entries, the ground being counted as screen 0.
void CFilePropertyDialog::loadColorways(IPattern* design, int screens) {
  QComboBox* box = combo(ctl::ColorwayList);
  box->clear();
  ComPtr<IColorInfo> colours;
  VEYRA_CHECK(design->GetColorInfo(colours.ReleaseAndGetAddressOf()), design);
  if (!colours) return;
  unsigned short count = 0, current = 0;
  VEYRA_CHECK(colours->GetNumberOfColorways(&count), colours.Get());
  // Remembered so that the design's current colorway can be set again after the loop.
  VEYRA_CHECK(colours->GetCurrentColorway(&current), colours.Get());
  for (unsigned short c = 0; c < count; ++c) {
    ComPtr<IColorwayHeader> header;
    VEYRA_CHECK(colours->GetColorwayHeader(c, header.ReleaseAndGetAddressOf()), colours.Get());
    QString name;
    if (header) VEYRA_CHECK(header->GetName(&name), header.Get());
    box->addItem(QStringLiteral(">>> ") + name);
    ComPtr<IColorwayColor> record;
    // A colorway without a header or colour record keeps its heading and lists no colours.
    if (!header || FAILED(header.As(record.ReleaseAndGetAddressOf()))) continue;
    for (int s = 0; s <= screens; ++s) {
      _ColorKey key;
      float xyz[3] = {}, lab[3] = {};
      // The first screen without a colour key ends this colorway's list; the next colorway still
      // follows.
      if (FAILED(record->GetColorKey(static_cast<unsigned short>(s), &key))) break;
      // A colour is named by book and name only if both are there; otherwise its XYZ values are
      // converted and shown as Lab.
      if (!key.bstrName.isEmpty() && !key.bstrBook.isEmpty()) {
        box->addItem(QStringLiteral("    ") + key.bstrBook + QStringLiteral(":") + key.bstrName);
        continue;
      }
      VEYRA_CHECK(record->GetXYZColor(static_cast<unsigned short>(s), &xyz[0], &xyz[1], &xyz[2]), record.Get());
      XYZToLab(xyz, lab);
      box->addItem(QStringLiteral("    ") + QString::asprintf("L: %.2f, a: %.2f, b: %.2f", lab[0], lab[1], lab[2]));
    }
  }
  box->setCurrentIndex(box->count() > 0 ? 0 : -1);
  if (count > 0) VEYRA_CHECK(colours->SetCurrentColorway(current, 0), colours.Get());
}

void CFilePropertyDialog::loadFileTimes(IPattern* design) {
  QString path;
  VEYRA_CHECK(design->GetName(&path), design);
  const QFileInfo file(path);
  const QDateTime now = QDateTime::currentDateTime();
  // Not every file system records a creation time, so the last change stands in for it.
  const QDateTime born = file.birthTime().isValid() ? file.birthTime() : file.lastModified();
  // A design whose path names no existing file gets the current time in both fields.
  edit(ctl::Date)->setText(fileTime(file.exists() ? born : now));
  edit(ctl::LastChange)->setText(fileTime(file.exists() ? file.lastModified() : now));
}

// Reads the controls as they are now. The counts and the number are returned as typed, without
// conversion, and a lookup box without a choice gives an empty text.
FilePropertyValues CFilePropertyDialog::values() const {
  FilePropertyValues v;
  v.order = edit(ctl::Order)->text(), v.date = edit(ctl::Date)->text();
  v.customer = chosenOr(databaseMode_, combo(ctl::CustomerChoice), edit(ctl::Customer));
  v.design = chosenOr(databaseMode_, combo(ctl::ProjectChoice), edit(ctl::Design));
  v.chartRemarks = edit(ctl::ChartRemarks)->text();
  // project_ is the identification read by Load, or that of the project last taken over in
  // database mode.
  v.remarks = edit(ctl::Remarks)->text(), v.project = project_;
  v.freeText1 = edit(ctl::FreeText1)->text(), v.freeText2 = edit(ctl::FreeText2)->text();
  v.keywords = edit(ctl::Keywords)->text(), v.colours = edit(ctl::Colours)->text();
  v.colorways = edit(ctl::Colorways)->text(), v.number = edit(ctl::Number)->text();
  v.collection = combo(ctl::Collection)->currentText(), v.printingProcess = combo(ctl::PrintingProcess)->currentText();
  v.digitalPrintingProcess = combo(ctl::DigitalPrintingProcess)->currentText();
  v.dyestuffGroup = combo(ctl::DyestuffGroup)->currentText();
  v.orders = orders_;
  return v;
}

bool CFilePropertyDialog::event(QEvent* e) {
  // The help key is tried first; an event it does not handle goes on to the base class.
  return dialogs::handleHelpKey(e, kFilePropertyHelpContext) || CVeyraCenteredPlugInDlg::event(e);
}

}  // namespace veyra::fileproperty
