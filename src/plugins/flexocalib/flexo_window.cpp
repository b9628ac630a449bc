// The window's building, its events and its materials.
#include "flexo_window.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "depth_graph.h"
#include "flexo_texts.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/edit_rows.h"
#include "framework/interfaces/font_manager.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/scroll_items.h"
#include "framework/interfaces/text_manager.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/controls/unit_edit/ravelby_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/fields/pic_button.h"
#include "ui/widgets/color_static_st.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::flexocalib {

namespace {

// The three compared curves in order, used for graphs 1 to 3 and for their legends alike. A
// COLORREF has red in its low byte, so 0x0000FA is red.
constexpr COLORREF kCurveColours[3] = {0xC864C8, 0x009600, 0x0000FA};
constexpr int kDefaultDepth = 750;
constexpr int kHelpContext = 1762;
constexpr double kDefaultSpeed = 10.0, kDefaultResolution = 50.0, kDefaultCircumference = 640.0;

// A negative factor stands for one that is not known and shows as question marks; 1.5 shows as
// "1.50".
QString factorText(double v) { return v < 0 ? QStringLiteral("???") : QString::asprintf("%.2f", v); }

}  // namespace

// Only builds the widgets. The store stays null until OnInitDialog, which has to run once before
// the window is used; until then the curve is the straight line from 0 to 750.
CPlintorDialog::CPlintorDialog(QWidget* parent)
    : CVeyraCenteredResizingDialog(kTemplate, parent),
      store_(nullptr),
      curve_(straightLine(kDefaultDepth)),
      fields_(ParameterFields::make(this, SpeedEdit, ResolutionField, CircumferenceField)) {
  setWindowTitle(tr("Flexo calibration"));
  setWindowIcon(QIcon(QStringLiteral(":/plintor/201.png")));
  setModal(false);
  // F1 anywhere in the window: the frame's help opens the window's topic.
  setProperty("veyraHelpContext", kHelpContext);
  build();
}

// A window destroyed while shown hides here, while its members live: QDialog's destructor would
// hide it after they are gone, and the focused field's leaving (it hands what it holds to the
// window) would reach them. Nothing is stored meanwhile.
CPlintorDialog::~CPlintorDialog() { hide(); }

QString CPlintorDialog::GetDialogProfileEntry() const { return QStringLiteral("WindowPlacement\\Flexo calibration"); }

// The object name is the control's number in decimal. connectControls and the lookup methods find
// the button by it, so the number must be unique among the window's controls.
fields::CPicButton* CPlintorDialog::addPicButton(int id, int picture, int tooltip) {
  auto* b = new fields::CPicButton(this);
  b->setObjectName(QString::number(id));
  b->SetBitmap(QPixmap(QStringLiteral(":/plintor/%1.png").arg(picture)));
  b->SetToolTip(moduleString(tooltip));
  return b;
}

QPushButton* CPlintorDialog::addButton(int id, const QString& text) {
  auto* b = new QPushButton(text, this);
  b->setObjectName(QString::number(id));
  // QDialog makes its push buttons auto-default, and Enter in an edit field would then press one
  // of them.
  b->setAutoDefault(false);
  return b;
}

void CPlintorDialog::build() {
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(buildMaterialPart());
  left->addWidget(buildCurvePart(), 1);
  layout->addLayout(left);
  layout->addWidget(buildGraphPart(), 1);
  // Last, because it looks the controls up by name and uses the members that the three parts set.
  connectControls();
}

QWidget* CPlintorDialog::buildMaterialPart() {
  auto* part = new QWidget(this);
  auto* grid = new QGridLayout(part);
  grid->setContentsMargins(0, 0, 0, 0);
  material_ = new widgets::CExtendedComboBox(part);
  material_->setObjectName(QString::number(MaterialBox));
  material_->setMinimumWidth(200);
  grid->addWidget(new QLabel(tr("Material:"), part), 0, 0);
  grid->addWidget(material_, 0, 1);
  auto* buttons = new QHBoxLayout;
  // addPicButton creates the button as a child of the window; the layout moves it into this part.
  // findChild searches all levels, so it is found either way.
  buttons->addWidget(addPicButton(AddMaterialButton, 203, str::AddMaterial));
  buttons->addWidget(addPicButton(EditMaterialButton, 205, str::EditMaterial));
  buttons->addWidget(addPicButton(RemoveMaterialButton, 204, str::RemoveMaterial));
  grid->addLayout(buttons, 0, 2);
  thickness_ = new CVeyraEdit(part);
  thickness_->setObjectName(QString::number(ThicknessEdit));
  grid->addWidget(new QLabel(tr("Thickness (mm):"), part), 1, 0);
  grid->addWidget(thickness_, 1, 1);
  const auto factorEdit = [part](int id) {
    auto* e = new QLineEdit(part);
    e->setObjectName(QString::number(id));
    e->setReadOnly(true);
    return e;
  };
  resolutionFactor_ = factorEdit(ResolutionFactor);
  speedFactor_ = factorEdit(SpeedFactor);
  circumferenceFactor_ = factorEdit(CircumferenceFactor);
  grid->addWidget(new QLabel(tr("Resolution factor:"), part), 2, 0);
  grid->addWidget(resolutionFactor_, 2, 1);
  grid->addWidget(new QLabel(tr("Speed factor:"), part), 3, 0);
  grid->addWidget(speedFactor_, 3, 1);
  grid->addWidget(new QLabel(tr("Circumference factor:"), part), 4, 0);
  grid->addWidget(circumferenceFactor_, 4, 1);
  return part;
}

QWidget* CPlintorDialog::buildCurvePart() {
  auto* part = new QWidget(this);
  auto* box = new QVBoxLayout(part);
  box->setContentsMargins(0, 0, 0, 0);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(tr("Curves:"), part));
  head->addStretch(1);
  head->addWidget(addPicButton(NewCurveButton, 203, str::NewCurve));
  head->addWidget(addPicButton(RemoveCurveButton, 204, str::RemoveCurve));
  head->addWidget(addPicButton(CompareButton, 207, str::CompareCurves));
  box->addLayout(head);
  curves_ = new QTreeWidget(part);
  curves_->setObjectName(QString::number(CurveListId));
  curves_->setRootIsDecorated(false);
  curves_->setAllColumnsShowFocus(true);
  curves_->setSelectionMode(QAbstractItemView::SingleSelection);
  curves_->setHeaderLabels(
      {moduleString(str::ColumnCircumference), moduleString(str::ColumnSpeed), moduleString(str::ColumnResolution)});
  // The header reports clicks only on clickable sections. The tree's own sorting stays off, since
  // SortCurveList puts the rows in order.
  curves_->header()->setSectionsClickable(true);
  const int widths[3] = {110, 80, 80};
  for (int c = 0; c < 3; ++c) curves_->setColumnWidth(c, widths[c]);
  box->addWidget(curves_, 1);
  auto* form = new QFormLayout;
  form->addRow(tr("Circumference:"), fields_.circumference);
  form->addRow(tr("Cut speed (m/s):"), fields_.speed);
  form->addRow(tr("Resolution X:"), fields_.resolution);
  maxDepth_ = new CVeyraEdit(part);
  maxDepth_->setObjectName(QString::number(MaxDepthEdit));
  form->addRow(tr("Maximum depth (µm):"), maxDepth_);
  sampleCount_ = new CVeyraEdit(part);
  sampleCount_->setObjectName(QString::number(SampleCountEdit));
  auto* count = new QHBoxLayout;
  count->addWidget(sampleCount_);
  count->addWidget(addButton(DistributeButton, tr("Distribute evenly")));
  form->addRow(tr("Samples:"), count);
  box->addLayout(form);
  return part;
}

QWidget* CPlintorDialog::buildGraphPart() {
  auto* part = new QWidget(this);
  auto* box = new QVBoxLayout(part);
  box->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  depthLabel_ = new widgets::CColorStaticST(part);
  depthLabel_->setObjectName(QString::number(DepthLabel));
  depthLabel_->setText(tr("Depth (µm)"));
  top->addWidget(depthLabel_);
  top->addStretch(1);
  for (int k = 0; k < 3; ++k) {
    auto* legend = new widgets::CColorStaticST(part);
    // Relies on the three legend numbers following one another from Legend1.
    legend->setObjectName(QString::number(Legend1 + k));
    legends_.push_back(legend);
    top->addWidget(legend);
  }
  box->addLayout(top);
  graph_ = makeDepthGraph(part, GraphId);
  // The graph can be missing when its control is not installed; the rest of the window is built
  // all the same, and later uses of graph_ test for null.
  if (graph_) box->addWidget(graph_, 3);
  powerLabel_ = new widgets::CColorStaticST(part);
  powerLabel_->setObjectName(QString::number(PowerLabel));
  powerLabel_->setText(tr("Laser power (%)"));
  box->addWidget(powerLabel_, 0, Qt::AlignRight);
  if (SUCCEEDED(controls::createControl(CLSID_HarrowgateCtrl, part, iid_of<ICustomHarrowgateCtrl>(),
                                        reinterpret_cast<void**>(&samples_)))) {
    // One object is kept under several pointers: samples_ for its rows, sampleProperties_ for its
    // settings and sampleWidget_ for the widget. The static_cast matters, because the base classes
    // of one object can lie at different addresses.
    auto* list = static_cast<controls::harrowgate::CHarrowgateCtrl*>(samples_);
    list->setObjectName(QString::number(SampleListId));
    list->setMinimumHeight(150);
    sampleProperties_ = list;
    sampleWidget_ = list;
    box->addWidget(list, 2);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(addButton(SaveButton, tr("Save")));
  buttons->addStretch(1);
  buttons->addWidget(addButton(ImportXmlButton, tr("Import materials...")));
  buttons->addWidget(addButton(ExportXmlButton, tr("Export materials...")));
  buttons->addWidget(addButton(ImportGpmButton, tr("Import curve...")));
  buttons->addWidget(addButton(ExportGpmButton, tr("Export curve...")));
  box->addLayout(buttons);
  return part;
}

// Runs a command inside handlerGuard, since Qt does not support exceptions that leave a slot. The
// line goes into the report and should be that of the connecting place.
void CPlintorDialog::guarded(int line, void (CPlintorDialog::*command)()) {
  handlerGuard(kWindowSource, line, [&] { (this->*command)(); });
}

void CPlintorDialog::connectControls() {
  const std::pair<int, void (CPlintorDialog::*)()> commands[] = {
      {SaveButton, &CPlintorDialog::SaveCurve},
      {ImportXmlButton, &CPlintorDialog::ImportXml},
      {ExportXmlButton, &CPlintorDialog::ExportXml},
      {ExportGpmButton, &CPlintorDialog::ExportGpm},
      {ImportGpmButton, &CPlintorDialog::ImportGpm},
      {DistributeButton, &CPlintorDialog::DistributeEvenly},
      {AddMaterialButton, &CPlintorDialog::AddMaterial},
      {EditMaterialButton, &CPlintorDialog::EditMaterial},
      {RemoveMaterialButton, &CPlintorDialog::RemoveMaterial},
      {NewCurveButton, &CPlintorDialog::NewCurve},
      {RemoveCurveButton, &CPlintorDialog::RemoveCurve},
      {CompareButton, &CPlintorDialog::CompareCurves}};
  for (const auto& [id, command] : commands) {
    // The common base class finds the picture buttons as well as the push buttons. A command whose
    // button was not built would pass null to connect.
    QAbstractButton* b = findChild<QAbstractButton*>(QString::number(id));
    // A copy, because a lambda cannot capture a structured binding in C++17.
    const auto run = command;
    const int line = __LINE__;
    connect(b, &QAbstractButton::clicked, this, [this, run, line] { guarded(line, run); });
  }
  // activated comes only from the user's choice, not from setting the row in code. The methods
  // that move the selector for a moment, such as saveFirstIfModified, therefore do not start
  // another material change.
  connect(material_, &QComboBox::activated, this,
          [this] { guarded(__LINE__, &CPlintorDialog::MaterialSelectionChange); });
  // An item view receives its mouse events on the viewport, so a filter on the tree itself would
  // not see the clicks.
  curves_->viewport()->installEventFilter(this);
  connect(curves_->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { handlerGuard(kWindowSource, __LINE__, [&] { SortCurveList(column); }); });
  // The object name gives back the control's number, by which parameterEdited tells the four edits
  // apart. Enter, Tab and leaving the field all report, so one entry can arrive twice.
  for (CVeyraEdit* e : {maxDepth_, sampleCount_, thickness_, fields_.speed}) {
    const int id = e->objectName().toInt();
    e->setEnterHandler([this, id](const QString&) { parameterEdited(id); });
    e->setTabHandler([this, id](const QString&) {
      parameterEdited(id);
      return false;
    });
    e->setFocusLostHandler([this, id] { parameterEdited(id); });
  }
  // A typed thickness is a change at once: Save must not wait for the field to be left.
  connect(thickness_, &QLineEdit::textEdited, this, [this] {
    // QLineEdit sends textEdited for the user's edits and not for setText, so it does not fire
    // when code replaces the text that way.
    modified_ = true;
    enableSave();
  });
  const auto changed = [this] {
    modified_ = true;
    enableSave();
  };
  fields_.circumference->valueChanged().connect(changed);
  fields_.resolution->valueChanged().connect(changed);
  if (graph_) {
    graph_->graphValueChanged().connect(
        [this] { handlerGuard(kWindowSource, __LINE__, [this] { refreshSampleDepths(); }); });
    graph_->rasterGraphModeChanged().connect(
        [this] { handlerGuard(kWindowSource, __LINE__, [this] { rebuildGraph(); }); });
  }
  // The key presses of these two go through eventFilter to offerKey before the control itself sees
  // them.
  maxDepth_->installEventFilter(this);
  button(SaveButton)->installEventFilter(this);
}

// Sets ranges, colours and start values, apart from build because the store and the font manager
// are first asked for when the window is initialised. Nothing here depends on a material, so it
// also runs without a store.
void CPlintorDialog::setUpControls() {
  if (graph_) {
    // Graph 0, the edited curve, keeps its own colour; the compared ones are numbered from 1,
    // hence k + 1.
    for (short k = 0; k < 3; ++k) graph_->put_GraphColor(kCurveColours[k], short(k + 1));
  }
  depthLabel_->SetTextColor(kLabelColour);
  powerLabel_->SetTextColor(kLabelColour);
  setUpDecimalEdit(thickness_, 0, kThicknessTop, 2, 0);
  fields_.setUp({kDefaultSpeed, kDefaultCircumference, kDefaultResolution});
  setUpIntegerEdit(maxDepth_, 0, kDepthTop, kDefaultDepth);
  setUpIntegerEdit(sampleCount_, kMinSamples, kMaxSamples, kDefaultSamples);
  if (sampleProperties_) sampleProperties_->put_EnableAutoScroll(1);
  // The legends take the font manager's dialog font; without one they keep the default.
  ComPtr<IFontManager> fonts;
  DllGetFontMgr(fonts.ReleaseAndGetAddressOf());
  QFont* dialogFont = nullptr;
  if (fonts) VEYRA_CHECK(fonts->GetDialogFont(&dialogFont), fonts.Get());
  for (int k = 0; k < 3; ++k) {
    legends_[size_t(k)]->SetTextColor(kCurveColours[k]);
    // setFont copies the font, so the manager's pointer is not needed after this loop.
    if (dialogFont) legends_[size_t(k)]->setFont(*dialogFont);
    legends_[size_t(k)]->hide();
  }
}

void CPlintorDialog::OnInitDialog() {
  handlerGuard(kWindowSource, __LINE__, [this] {
    store_ = MaterialStore(publishedMaterialStore());
    setUpControls();
    // Without a store there is no material to list or load, and the fields keep the defaults just
    // set.
    if (!store_) return;
    fillMaterialSelector();
    material_->SetCurSel(0);
    // Set before the load, because MaterialSelectionChange returns to this row if loading fails.
    previousMaterial_ = 0;
    MaterialSelectionChange();
  });
}

// These lookups also check the type: a number that belongs to another kind of control gives null.
CVeyraEdit* CPlintorDialog::edit(int id) const { return findChild<CVeyraEdit*>(QString::number(id)); }
QPushButton* CPlintorDialog::button(int id) const { return findChild<QPushButton*>(QString::number(id)); }
fields::CPicButton* CPlintorDialog::picButton(int id) const {
  return findChild<fields::CPicButton*>(QString::number(id));
}
QLineEdit* CPlintorDialog::factor(int id) const { return findChild<QLineEdit*>(QString::number(id)); }

// ---- events

// The sample rows post their changes: the row's number and the new value.
bool CPlintorDialog::event(QEvent* e) {
  const int number = controls::ControlMessageEvent::numberOf(e);
  if (number == items::edit_msg::SampleValueChanged || number == items::edit_msg::PercentChanged) {
    const auto* m = static_cast<controls::ControlMessageEvent*>(e);
    const int item = int(m->wParam), value = int(m->lParam);
    handlerGuard(kWindowSource, __LINE__, [&] {
      if (number == items::edit_msg::SampleValueChanged)
        SampleDepthChanged(item, value);
      else
        SamplePositionChanged(item, value);
    });
    // The message counts as handled even if the handler failed; the base class does not know it.
    return true;
  }
  // Refreshing does not use up the event: the base class still gets the activation below.
  if (e->type() == QEvent::WindowActivate && store_)
    handlerGuard(kWindowSource, __LINE__, [this] { refreshMaterials(); });
  return CVeyraCenteredResizingDialog::event(e);
}

// Another workstation may have added or deleted materials while the window was in the
// background: the list is read again when it is activated. The shown material stays; gone
// there, it leaves the list unless the window holds changes of it (their Save asks whether
// to store it again).
void CPlintorDialog::refreshMaterials() {
  const QStringList stored = store_.materials();
  QStringList listed;
  for (int i = 0; i < material_->count(); ++i) listed << material_->itemText(i);
  // The same rule as in fillMaterialSelector: null names are skipped and neighbouring repeats
  // merged, so A, A, B becomes A, B. If the two rules differed, the comparison below would fail at
  // each activation and refill the list every time.
  QStringList distinct;
  for (const QString& name : stored)
    if (!name.isNull() && (distinct.isEmpty() || distinct.last() != name)) distinct << name;
  if (distinct == listed) return;
  // Read before the refill, which clears the selector and ends on its first row.
  const QString shown = materialName();
  fillMaterialSelector();
  if (shown.isEmpty() || material_->findText(shown) >= 0) {
    selectMaterial(shown);
  } else if (modified_) {
    // The name goes back into the list although the store no longer has it. Until it is stored
    // again the lists differ, so the next activation takes this path once more.
    material_->AddEntry(shown);
    selectMaterial(shown);
  } else {
    material_->SetCurSel(material_->count() > 0 ? 0 : -1);
    // modified_ is false on this branch, so the change of material asks no question and just loads
    // the row now selected.
    MaterialSelectionChange();
    return;
  }
  // previousMaterial_ is a row number, and the refill may have shifted the rows: a new name sorted
  // in front moves the shown material from 1 to 2. With the old number, saveFirstIfModified would
  // later save under the wrong name.
  previousMaterial_ = material_->GetCurSel();
}

// Filters the curve list's viewport, the depth edit and the Save button. A key that offerKey takes
// ends here; a mouse release is only observed and still reaches the list.
bool CPlintorDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && offerKey(static_cast<QKeyEvent*>(e))) return true;
  if (watched == curves_->viewport() && e->type() == QEvent::MouseButtonRelease) {
    const auto* m = static_cast<QMouseEvent*>(e);
    QTreeWidgetItem* item = curves_->itemAt(m->position().toPoint());
    // A click below the last row gives -1, which is passed on as well, so CurveRowClicked has to
    // accept it.
    const int row = item ? curves_->indexOfTopLevelItem(item) : -1;
    handlerGuard(kWindowSource, __LINE__, [&] { CurveRowClicked(row); });
  }
  return CVeyraCenteredResizingDialog::eventFilter(watched, e);
}

// Escape and Enter stay in the window.
void CPlintorDialog::keyPressEvent(QKeyEvent* e) {
  // QDialog would answer Escape with reject, hiding the window without the question about unsaved
  // changes, and Enter by pressing a default button.
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    return;
  }
  CVeyraCenteredResizingDialog::keyPressEvent(e);
}

// Replaces QDialog's handling, which would go through reject. The event is accepted after the
// guard, so the window closes whether or not CloseWindow succeeded.
void CPlintorDialog::closeEvent(QCloseEvent* e) {
  handlerGuard(kWindowSource, __LINE__, [this] { CloseWindow(); });
  e->accept();
}

void CPlintorDialog::CloseWindow() {
  if (modified_) {
    if (ask(msg::SaveChangesFirst, MB_YESNO) == IDYES) {
      SaveCurve();
    } else {
      // The window is only hidden and keeps its contents, so refused changes have to be replaced
      // by the stored values now, or they would be back at the next showing.
      modified_ = false;
      endComparison();
      previousMaterial_ = material_->GetCurSel();
      loadMaterialProperties();
      // Asks for the curve that was current, where a change of material passes -1.
      fillCurveList(true, curveOfCurrentRecord());
      updateEnableStates();
    }
  }
  hide();
}

// ---- materials

QString CPlintorDialog::materialName() const {
  // With no row selected the name is empty; the other methods take that as having no material.
  return material_->GetCurSel() < 0 ? QString() : material_->currentText();
}

void CPlintorDialog::fillMaterialSelector() {
  material_->clear();
  QString last;
  for (const QString& name : store_.materials()) {
    // The count test lets a first name through even if it is empty: it would otherwise equal the
    // still empty last and be dropped. Only neighbours are compared, so repeats must stand
    // together.
    if (name.isNull() || (material_->count() > 0 && name == last)) continue;
    material_->AddEntry(name);
    last = name;
  }
  // Ends on the first row, or on none in an empty list; a caller that wants another row selects it
  // afterwards.
  material_->SetCurSel(material_->count() > 0 ? 0 : -1);
}

void CPlintorDialog::selectMaterial(const QString& name) {
  // findText gives -1 for an unknown name, which becomes row 0. The comparison is exact, including
  // upper and lower case.
  material_->SetCurSel(std::max(0, material_->findText(name)));
}

// Runs when the selector already stands on the new choice while the fields still hold the old
// material. The answer No drops the changes by clearing the flag.
void CPlintorDialog::saveFirstIfModified() {
  if (!modified_) return;
  if (ask(msg::SaveChangesFirst, MB_YESNO) == IDYES) {
    const int chosen = material_->GetCurSel();
    // Saving works on the selected material, so the selector goes back for its duration: with row
    // 0 shown and row 2 chosen it moves to 0, saves, and returns to 2.
    material_->SetCurSel(previousMaterial_);
    SaveCurve();
    material_->SetCurSel(chosen);
  }
  modified_ = false;
}

// Loads the selected material after the changes of the previous one are settled. The question has
// to come first, because loading overwrites the thickness and the curve that would be saved.
void CPlintorDialog::MaterialSelectionChange() {
  saveFirstIfModified();
  endComparison();
  // A load that fails leaves the selector on the material the window shows: a Save would
  // store its thickness and curve under the chosen one.
  const int shown = previousMaterial_;
  // Remembered before loadMaterialProperties overwrites the field, since a failure while filling
  // the curve list must bring the old thickness back too.
  const double shownThickness = thickness_->GetValueDb();
  bool loaded = false;
  // Runs on every way out, an exception included, and does nothing once loaded is set.
  const auto keepShown = qScopeGuard([&] {
    if (loaded) return;
    material_->SetCurSel(shown);
    previousMaterial_ = shown;
    thickness_->SetValueDb(shownThickness);
  });
  previousMaterial_ = material_->GetCurSel();
  loadMaterialProperties();
  fillCurveList(true, -1);
  // Set before the enable states: by now thickness and curves belong to the new material, and a
  // failure further on must not move the selector back.
  loaded = true;
  updateEnableStates();
}

void CPlintorDialog::loadMaterialProperties() {
  const QString name = materialName();
  // With no material selected, the thickness and the factors stay as they are.
  if (name.isEmpty()) return;
  thickness_->SetValueDb(store_.thickness(name));
  showAxisRelations(store_.materialId(name));
}

void CPlintorDialog::showAxisRelations(int material) {
  double speed = 0, circumference = 0, resolution = 0;
  // Checked before the first text is set, so a failed query leaves all three old factors standing.
  VEYRA_CHECK(store_.get()->GetInterpolationAxisRelations(material, &speed, &circumference, &resolution), store_.get());
  resolutionFactor_->setText(factorText(resolution));
  speedFactor_->setText(factorText(speed));
  circumferenceFactor_->setText(circumference < 0 ? factorText(circumference) : factorText(circumference * 10));
}

// Whenever the window holds a change: of a material without curves only its thickness
// can change, and Save stores that.
void CPlintorDialog::enableSave() {
  button(SaveButton)->setEnabled(modified_ && !materialName().isEmpty() && !readOnlyMaterial());
}

// Derives what can be used from the material and its number of curves. Without curves only the
// material itself, a new curve and the curve import are open; one curve opens editing, comparing
// and the curve export, and a second one opens removal.
void CPlintorDialog::updateEnableStates() {
  button(ExportXmlButton)->setEnabled(sampleCount() > 1);
  picButton(AddMaterialButton)->setEnabled(true);
  // A missing store or material counts as read-only, which also keeps the query below from running
  // without them.
  const bool readOnly = readOnlyMaterial() || !store_ || materialName().isEmpty();
  int n = 0;
  // Not asked for a read-only material: n stays 0, and everything that depends on curves is off.
  if (!readOnly) n = int(store_.curvesOf(store_.materialId(materialName())).size());
  const bool curves = n > 0;
  picButton(EditMaterialButton)->setEnabled(!readOnly);
  picButton(RemoveMaterialButton)->setEnabled(!readOnly);
  thickness_->setEnabled(!readOnly);
  button(ExportGpmButton)->setEnabled(curves);
  button(ImportGpmButton)->setEnabled(!readOnly);
  picButton(NewCurveButton)->setEnabled(!readOnly);
  // The last curve of a material cannot be removed.
  picButton(RemoveCurveButton)->setEnabled(n > 1);
  for (QWidget* w : std::initializer_list<QWidget*>{picButton(CompareButton), fields_.speed, maxDepth_, sampleCount_,
                                                    button(DistributeButton), depthLabel_, powerLabel_, curves_})
    w->setEnabled(curves);
  // This field takes the opposite sense of its neighbour: 1 disables it.
  fields_.resolution->SetDisabled(curves ? 0 : 1);
  fields_.circumference->SetEnableControl(curves ? 1 : 0);
  if (graph_) graph_->put_EnableControl(curves ? 1 : 0);
  if (sampleProperties_) sampleProperties_->SetEnableControl(curves ? 1 : 0);
  // The rows are switched one by one in addition to the list around them; a row that cannot be
  // fetched is passed over.
  for (int i = 0; i < sampleCount(); ++i) {
    IScrollContainerItem* item = nullptr;
    if (SUCCEEDED(samples_->GetItem(unsigned(i), &item)) && item) item->SetEnableItem(curves ? 1 : 0);
  }
  enableSave();
}

// Decides whether a finished entry is a change. Each case compares it with the value it started
// from and returns early when they are equal, so merely passing through a field does not enable
// Save. An early return leaves a modified_ that is already set as it is.
void CPlintorDialog::parameterEdited(int id) {
  handlerGuard(kWindowSource, __LINE__, [&] {
    const bool rowSelected = selectedRow() >= 0;
    const CurveRecord r = currentRecord();
    switch (id) {
      case MaxDepthEdit:
        // The record's depth is a thousandth of the field's µm: 0.75 matches an entry of 750.
        if (!rowSelected || maxDepth_->GetValue() == int(r.maxDepth * 1000)) return;
        modified_ = true;
        applyMaxDepth();
        break;
      case SampleCountEdit:
        // Compared with the last applied count, not with the record, because adding or removing
        // samples changes the window before anything is saved.
        if (curveOfCurrentRecord() < 0 || sampleCount_->GetValue() == lastSamples_) return;
        modified_ = true;
        addOrRemoveSamples();
        break;
      case ThicknessEdit:
        // The id is looked up first: a material the store no longer has offers no thickness to
        // compare with, so any entry counts as a change.
        if (materialName().isEmpty() || (store_.materialIdOrNone(materialName()) >= 0 &&
                                         thickness_->GetValueDb() == store_.thickness(materialName())))
          return;
        modified_ = true;
        break;
      // The cut speed, the only one of the four edits left. It is just marked here and stays in
      // its field; nothing is recomputed.
      default:
        if (!rowSelected || fields_.speed->GetValueDb() == r.speed) return;
        modified_ = true;
        break;
    }
    enableSave();
  });
}

}  // namespace veyra::flexocalib
