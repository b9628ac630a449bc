#include "general_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include "framework/interfaces/float_field.h"
#include "framework/interfaces/single_color.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/unit_proxy.h"
#include "framework/observer_impl.h"
#include "page_helpers.h"
#include "services/database/db_compaction.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/cursor_manager.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/unitproxy/unit_proxy.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::setup {

namespace {

constexpr int kLanguageChangedInfo = 10;
constexpr unsigned long kFieldStyle = 273;  // drag source, drop target, colour focus

unsigned long colourOf(ISingleColor* field) {
  unsigned long c = 0;
  VEYRA_CHECK(field->get_color(&c), field);
  return c;
}

}  // namespace

// The page's observable part (its Apply tells the frame) and its sink of the cursor manager.
class CGeneralSetupDialog::Observing : public CObserverEmbedded<Observing> {
 public:
  explicit Observing(CGeneralSetupDialog* page) : CObserverEmbedded<Observing>(true), page_(page) {}
  HRESULT InformedAction(unsigned long, _EObserverEvent event, unsigned char*, int) override {
    const InformedActionGuard guard(*this);
    if (!guard.entered()) return S_OK;
    VEYRA_COM_TRY
    page_->followCursorManager(event);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

 private:
  CGeneralSetupDialog* page_;
};

CGeneralSetupDialog::CGeneralSetupDialog(QWidget* parent)
    : CSetupPage(parent), observing_(std::make_unique<Observing>(this)) {
  observing_->AddObserverTo(GCursorManager::Instance()->identity(), 1);
  build();
  show(false);
}

CGeneralSetupDialog::~CGeneralSetupDialog() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    for (ISingleColor* field : {lineColour_, joiningColour_, quickMaskColour_}) {
      ComPtr<ICustomSingleColor> custom;
      if (field && SUCCEEDED(queryInterface(field, &custom)) && custom) custom->Detach();
    }
    observing_->RemoveObserverFrom(GCursorManager::Instance()->identity(), 1);
  });
}

IObserverSink* CGeneralSetupDialog::GetObserverSink() const { return observing_.get(); }

void CGeneralSetupDialog::build() {
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto add = [&](const QString& label, QWidget* w, int column = 0) {
    grid->addWidget(new QLabel(label, this), row, column);
    grid->addWidget(w, row, column + 1);
  };
  unitMode_ = textList(this, "21007", {371, 372});
  unit_ = textList(this, "21012", {});
  decimals_ = new widgets::CVeyraEdit(this);
  decimals_->setObjectName(QStringLiteral("21006"));
  decimals_->SetEditMode(EditMode_Numeric);
  decimals_->SetCharSet(QStringLiteral("012345"));
  decimals_->setMaxLength(1);
  decimals_->SetMinRange(1);
  decimals_->SetMaxRange(5);
  angle_ = textList(this, "21182", {403, 402});
  language_ = new QComboBox(this);
  language_->setObjectName(QStringLiteral("21004"));
  cursorType_ = textList(this, "21008", {70, 71, 72, 74, 73});
  cursorColour_ = textList(this, "21009", {75, 76, 77});
  lineStyle_ = textList(this, "21011", {78, 79});
  // Text 211 is "Unknown" (a value without a name); the first joining type is "None" (33).
  joining_ = textList(this, "21010", {33, 75, 76, 77});
  lineColour_ = makeControl<ISingleColor>(CLSID_SingleColor, this, "21130");
  joiningColour_ = makeControl<ISingleColor>(CLSID_SingleColor, this, "21131");
  quickMaskColour_ = makeControl<ISingleColor>(CLSID_SingleColor, this, "21132");
  for (ISingleColor* f : {lineColour_, joiningColour_, quickMaskColour_}) {
    f->put_Style(kFieldStyle);
    f->put_EnableShadingText(0);
    dynamic_cast<QWidget*>(f)->setFixedHeight(22);
    dynamic_cast<QWidget*>(f)->setMinimumWidth(70);
  }
  importRes_ = makeControl<IFloatField>(CLSID_FloatField, this, "21094");
  importRes_->UseForRes(1);
  importRes_->SetMin(0.1);
  importRes_->SetMax(1000);
  dynamic_cast<QWidget*>(importRes_)->setFixedHeight(22);
  dynamic_cast<QWidget*>(importRes_)->setMinimumWidth(90);
  VEYRA_CHECK(controls::createControl(CLSID_UnitProxy, this, iid_of<IUnitProxy>(), reinterpret_cast<void**>(&proxy_)),
              nullptr);
  static_cast<controls::unitproxy::CUnitProxy*>(proxy_)->unitChanged().connect([this] { showUnits(); });
  auto check = [&](const char* id, const QString& text) {
    auto* c = new QCheckBox(text, this);
    c->setObjectName(QString::fromLatin1(id));
    return c;
  };
  autoSave_ = check("21074", tr("Save automatically"));
  interval_ = new widgets::CVeyraEdit(this);
  interval_->setObjectName(QStringLiteral("21075"));
  interval_->SetEditMode(EditMode_Numeric);
  interval_->setMaxLength(2);
  interval_->SetMinRange(1);
  interval_->SetMaxRange(60);
  openDest_ = check("21019", tr("Open destination files"));
  closeSrc_ = check("21020", tr("Close the source file"));
  appendName_ = check("21166", tr("Append the function name"));
  as3_00_ = check("21167", tr("Save as version 3.00"));
  add(tr("Units"), unitMode_), add(tr("Unit"), unit_, 2), ++row;
  add(tr("Decimals"), decimals_), add(tr("Angles"), angle_, 2), ++row;
  add(tr("Language"), language_), ++row;
  add(tr("Cursor"), cursorType_), add(tr("Cursor colour"), cursorColour_, 2), ++row;
  add(tr("Line colour"), dynamic_cast<QWidget*>(lineColour_)), add(tr("Line style"), lineStyle_, 2), ++row;
  add(tr("Joining"), joining_), add(tr("Joining colour"), dynamic_cast<QWidget*>(joiningColour_), 2), ++row;
  add(tr("Quick mask colour"), dynamic_cast<QWidget*>(quickMaskColour_)),
      add(tr("Import resolution"), dynamic_cast<QWidget*>(importRes_), 2), ++row;
  grid->addWidget(autoSave_, row, 0, 1, 2), add(tr("Minutes"), interval_, 2), ++row;
  grid->addWidget(openDest_, row, 0, 1, 2), grid->addWidget(closeSrc_, row, 2, 1, 2), ++row;
  grid->addWidget(appendName_, row, 0, 1, 2), grid->addWidget(as3_00_, row, 2, 1, 2), ++row;
  auto* reset = new QPushButton(tr("Reset"), this);
  reset->setObjectName(QStringLiteral("21003"));
  auto* compact = new QPushButton(tr("Compact the database"), this);
  compact->setObjectName(QStringLiteral("21084"));
  for (QPushButton* b : {reset, compact}) b->setAutoDefault(false);
  grid->addWidget(reset, row, 0), grid->addWidget(compact, row, 2, 1, 2);
  auto guarded = [this](void (CGeneralSetupDialog::*handler)()) {
    return [this, handler] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { (this->*handler)(); }); };
  };
  QObject::connect(reset, &QPushButton::clicked, this, guarded(&CGeneralSetupDialog::Reset));
  QObject::connect(compact, &QPushButton::clicked, this, guarded(&CGeneralSetupDialog::CompactDatabase));
  QObject::connect(unitMode_, &QComboBox::activated, this, guarded(&CGeneralSetupDialog::rebuildUnits));
  QObject::connect(cursorColour_, &QComboBox::activated, this, guarded(&CGeneralSetupDialog::cursorColourChosen));
  QObject::connect(lineStyle_, &QComboBox::activated, this, guarded(&CGeneralSetupDialog::lineStyleChosen));
  QObject::connect(joining_, &QComboBox::activated, this, guarded(&CGeneralSetupDialog::joiningTypeChosen));
  QObject::connect(language_, &QComboBox::activated, this, [this](int i) { languageIndex_ = i; });
  QObject::connect(autoSave_, &QCheckBox::toggled, interval_, &QWidget::setEnabled);
  QObject::connect(openDest_, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) closeSrc_->setChecked(false);
    closeSrc_->setEnabled(on);
  });
  if (const ComPtr<ITextManager> texts = textManager()) {
    unsigned short n = 0;
    VEYRA_CHECK(texts->GetNrOfAvailableLanguages(&n), texts.Get());
    for (unsigned short i = 0; i < n; ++i) {
      QString name;
      unsigned short l = 0, s = 0;
      VEYRA_CHECK(texts->GetAvailableLanguage(i, &name, &l, &s), texts.Get());
      language_->addItem(name);
    }
  }
}

int CGeneralSetupDialog::GetLanguageIndex(unsigned short language, unsigned short subLanguage) {
  const ComPtr<ITextManager> texts = textManager();
  if (!texts) return -1;
  unsigned short n = 0;
  VEYRA_CHECK(texts->GetNrOfAvailableLanguages(&n), texts.Get());
  for (unsigned short i = 0; i < n; ++i) {
    QString name;
    unsigned short l = 0, s = 0;
    VEYRA_CHECK(texts->GetAvailableLanguage(i, &name, &l, &s), texts.Get());
    if (l == language && s == subLanguage) return i;
  }
  return -1;
}

QComboBox* CGeneralSetupDialog::list(int id) const { return findChild<QComboBox*>(QString::number(id)); }
QCheckBox* CGeneralSetupDialog::check(int id) const { return findChild<QCheckBox*>(QString::number(id)); }

ISingleColor* CGeneralSetupDialog::colourField(int id) const {
  return id == 21130 ? lineColour_ : id == 21131 ? joiningColour_ : id == 21132 ? quickMaskColour_ : nullptr;
}

// The length unit list: pixel, then mm or inch by the unit mode shown; the index stays.
void CGeneralSetupDialog::rebuildUnits() {
  const int index = unit_->currentIndex();
  unit_->clear();
  unit_->addItem(singleText(51));
  unit_->addItem(singleText(unitMode_->currentIndex() == 1 ? 53 : 52));
  unit_->setCurrentIndex(index);
}

void CGeneralSetupDialog::showUnits() {
  short mode = 0, unit = 0;
  VEYRA_CHECK(proxy_->GetUnitMode(&mode), proxy_);
  VEYRA_CHECK(proxy_->GetLengthUnit(&unit), proxy_);
  selectValue(unitMode_, mode);
  rebuildUnits();
  unit_->setCurrentIndex(unit != 0 ? 1 : 0);
}

void CGeneralSetupDialog::show(bool defaults) {
  const ComPtr<IGeneralSettings> s = settingsStore();
  GCursorManager* cursor = GCursorManager::Instance();
  if (defaults) {
    _EUnitMode mode{};
    _ELengthUnit unit{};
    int comma = 0;
    VEYRA_CHECK(s->GetDefaultUnitMode(&mode), s.Get());
    VEYRA_CHECK(s->GetDefaultUnit(&unit), s.Get());
    VEYRA_CHECK(s->GetDefaultAfterComma(&comma), s.Get());
    selectValue(unitMode_, mode);
    rebuildUnits();
    unit_->setCurrentIndex(unit != 0 ? 1 : 0);
    decimals_->SetValue(comma);
  } else {
    showUnits();
    short digits = 0;
    VEYRA_CHECK(proxy_->GetFractalDigits(&digits), proxy_);
    decimals_->SetValue(digits);
  }
  _EAngleMode angle{};
  VEYRA_CHECK(defaults ? s->GetDefaultAngleMode(&angle) : s->GetAngleMode(&angle), s.Get());
  selectValue(angle_, angle);
  _ECursorType type = cursor->GetCursorType();
  _ECursorColor colour = cursor->GetCursorColor();
  _ELineStyle style = cursor->GetLineStyle();
  if (defaults) {
    VEYRA_CHECK(s->GetDefaultCursorType(&type), s.Get());
    VEYRA_CHECK(s->GetDefaultCursorColor(&colour), s.Get());
    VEYRA_CHECK(s->GetDefaultLineStyle(&style), s.Get());
  } else {
    VEYRA_CHECK(lineColour_->put_color(cursor->GetLineColor()), lineColour_);
  }
  selectValue(cursorType_, type);
  selectValue(cursorColour_, colour);
  selectValue(lineStyle_, style);
  dynamic_cast<QWidget*>(lineColour_)->setEnabled(colour == CursorColor_Color);
  lineColour_->put_EnableControl(colour == CursorColor_Color, 1);
  unsigned short l = 0, sub = 0;
  VEYRA_CHECK(defaults ? s->GetDefaultLanguage(&l, &sub) : s->GetLanguage(&l, &sub), s.Get());
  languageIndex_ = GetLanguageIndex(l, sub);
  language_->setCurrentIndex(languageIndex_);
  char autoSave = 0, openDest = 0, closeSrc = 0, append = 0, v300 = 0;
  unsigned int interval = 0;
  double res = 0;
  VEYRA_CHECK(defaults ? s->GetDefaultAutoSaveStatus(&autoSave, &interval) : s->GetAutoSaveStatus(&autoSave, &interval),
              s.Get());
  VEYRA_CHECK(defaults ? s->GetDefaultOpenDestFilesAuto(&openDest) : s->GetOpenDestFilesAuto(&openDest), s.Get());
  VEYRA_CHECK(defaults ? s->GetDefaultCloseSrcFileAuto(&closeSrc) : s->GetCloseSrcFileAuto(&closeSrc), s.Get());
  VEYRA_CHECK(defaults ? s->GetDefaultAppendFunctionName(&append) : s->GetAppendFunctionName(&append), s.Get());
  VEYRA_CHECK(defaults ? s->GetDefault3_00Flag(&v300) : s->Get3_00Flag(&v300), s.Get());
  VEYRA_CHECK(defaults ? s->GetDefaultImportRes(&res) : s->GetImportRes(&res), s.Get());
  autoSave_->setChecked(autoSave);
  interval_->SetValue(static_cast<int>(std::min(interval, 60u)));
  interval_->setEnabled(autoSave);
  openDest_->setChecked(openDest);
  closeSrc_->setChecked(openDest && closeSrc);
  appendName_->setChecked(append);
  as3_00_->setChecked(v300);
  VEYRA_CHECK(importRes_->SetValue(res), importRes_);
  // Shown and written back unchanged, but not changed on this page.
  for (QCheckBox* c : {openDest_, closeSrc_, autoSave_}) c->setEnabled(false);
  _EJoiningStatus joining{};
  VEYRA_CHECK(s->GetJoiningType(&joining), s.Get());
  selectValue(joining_, joining);
  RereadJoiningColor();
  dynamic_cast<QWidget*>(joiningColour_)->setEnabled(joining == JoiningStatus_Color);
  unsigned long quick = 0;
  VEYRA_CHECK(s->GetQuickMaskColor(&quick), s.Get());
  VEYRA_CHECK(quickMaskColour_->put_color(quick), quickMaskColour_);
}

void CGeneralSetupDialog::RereadJoiningColor() {
  const ComPtr<IGeneralSettings> s = settingsStore();
  unsigned long c = 0;
  VEYRA_CHECK(s->GetJoiningColor(&c), s.Get());
  VEYRA_CHECK(joiningColour_->put_color(c), joiningColour_);
}

void CGeneralSetupDialog::cursorColourChosen() {
  // White cursors and stippled lines are never chosen together.
  if (cursorColour_->currentIndex() == CursorColor_White && lineStyle_->currentIndex() == LineStyle_Stippled)
    lineStyle_->setCurrentIndex(LineStyle_Normal);
  const bool own = cursorColour_->currentIndex() == CursorColor_Color;
  dynamic_cast<QWidget*>(lineColour_)->setEnabled(own);
  lineColour_->put_EnableControl(own, 1);
}

void CGeneralSetupDialog::lineStyleChosen() {
  if (cursorColour_->currentIndex() == CursorColor_White && lineStyle_->currentIndex() == LineStyle_Stippled) {
    cursorColour_->setCurrentIndex(CursorColor_Black);
    dynamic_cast<QWidget*>(lineColour_)->setEnabled(false);
    lineColour_->put_EnableControl(0, 1);
  }
}

void CGeneralSetupDialog::joiningTypeChosen() {
  const ComPtr<IGeneralSettings> s = settingsStore();
  VEYRA_CHECK(s->SetJoiningType(static_cast<_EJoiningStatus>(joining_->currentIndex())), s.Get());
  dynamic_cast<QWidget*>(joiningColour_)->setEnabled(joining_->currentIndex() == JoiningStatus_Color);
}

void CGeneralSetupDialog::followCursorManager(int event) {
  GCursorManager* cursor = GCursorManager::Instance();
  if (event == ObserverEvent_CursorTypeChanged) selectValue(cursorType_, cursor->GetCursorType());
  if (event == ObserverEvent_CursorColorChanged) {
    selectValue(cursorColour_, cursor->GetCursorColor());
    dynamic_cast<QWidget*>(lineColour_)->setEnabled(cursor->GetCursorColor() == CursorColor_Color);
  }
  if (event == ObserverEvent_LineStyleChanged) selectValue(lineStyle_, cursor->GetLineStyle());
}

void CGeneralSetupDialog::Reset() { show(true); }
void CGeneralSetupDialog::Cancel() { show(false); }

void CGeneralSetupDialog::Apply() {
  const ComPtr<IGeneralSettings> s = settingsStore();
  VEYRA_CHECK(proxy_->SetUnitMode(static_cast<short>(std::max(unitMode_->currentIndex(), 0))), proxy_);
  short mode = 0;
  VEYRA_CHECK(proxy_->GetUnitMode(&mode), proxy_);
  VEYRA_CHECK(proxy_->SetLengthUnit(unit_->currentIndex() <= 0 ? 0 : mode == UnitMode_Inch ? 2 : 1), proxy_);
  showUnits();
  VEYRA_CHECK(proxy_->SetFractalDigits(static_cast<short>(decimals_->GetValue())), proxy_);
  const unsigned long line = colourOf(lineColour_), joining = colourOf(joiningColour_),
                      quick = colourOf(quickMaskColour_);
  GCursorManager* cursor = GCursorManager::Instance();
  cursor->SetCursorType(static_cast<_ECursorType>(std::max(cursorType_->currentIndex(), 0)));
  cursor->SetCursorColor(static_cast<_ECursorColor>(std::max(cursorColour_->currentIndex(), 0)), line);
  cursor->SetLineStyle(static_cast<_ELineStyle>(std::max(lineStyle_->currentIndex(), 0)));
  const WaitCursor wait;
  // A stored language that is not installed shows no selection: then no language is stored.
  if (languageIndex_ >= 0) {
    const ComPtr<ITextManager> texts = textManager();
    QString name;
    unsigned short l = 0, sub = 0, storedL = 0, storedSub = 0;
    if (texts)
      VEYRA_CHECK(texts->GetAvailableLanguage(static_cast<unsigned short>(languageIndex_), &name, &l, &sub),
                  texts.Get());
    VEYRA_CHECK(s->GetLanguage(&storedL, &storedSub), s.Get());
    if (texts && (l != storedL || sub != storedSub)) {
      texts->SetInfoDialog(kLanguageChangedInfo);
    }
    VEYRA_CHECK(s->SetAngleMode(static_cast<_EAngleMode>(std::max(angle_->currentIndex(), 0))), s.Get());
    VEYRA_CHECK(s->SetAutoSaveStatus(autoSave_->isChecked(), static_cast<unsigned int>(interval_->GetValue())),
                s.Get());
    if (texts) VEYRA_CHECK(s->SetLanguage(l, sub), s.Get());
  } else {
    VEYRA_CHECK(s->SetAngleMode(static_cast<_EAngleMode>(std::max(angle_->currentIndex(), 0))), s.Get());
    VEYRA_CHECK(s->SetAutoSaveStatus(autoSave_->isChecked(), static_cast<unsigned int>(interval_->GetValue())),
                s.Get());
  }
  VEYRA_CHECK(s->SetOpenDestFilesAuto(openDest_->isChecked()), s.Get());
  VEYRA_CHECK(s->SetCloseSrcFileAuto(closeSrc_->isChecked()), s.Get());
  double res = 0;
  VEYRA_CHECK(importRes_->GetValue(&res), importRes_);
  VEYRA_CHECK(s->SetImportRes(res), s.Get());
  VEYRA_CHECK(s->SetAppendFunctionName(appendName_->isChecked()), s.Get());
  VEYRA_CHECK(s->SetJoiningType(static_cast<_EJoiningStatus>(std::max(joining_->currentIndex(), 0))), s.Get());
  VEYRA_CHECK(s->SetJoiningColor(joining), s.Get());
  VEYRA_CHECK(s->SetQuickMaskColor(quick), s.Get());
  VEYRA_CHECK(s->Set3_00Flag(as3_00_->isChecked()), s.Get());
  observing_->InformObservers(ObserverEvent_RegistrySettingsChanged, nullptr, 0);
}

void CGeneralSetupDialog::CompactDatabase() {
  const WaitCursor wait;
  sysdb::CompactSystemDatabase();
}

}  // namespace veyra::setup
