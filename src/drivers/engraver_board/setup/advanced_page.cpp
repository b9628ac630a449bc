#include "drivers/engraver_board/setup/advanced_page.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/setup/password_dialog.h"

namespace engraver_board::setup {
namespace {

QString id(int n) { return QString::number(n); }

template <typename B>
B* named(const QString& text, int n, QWidget* parent) {
  auto* b = new B(text, parent);
  b->setObjectName(id(n));
  return b;
}

// Radios that show each bit as read, so two may be ticked; a click ticks one alone.
void exclusiveOnClick(const std::vector<QRadioButton*>& radios) {
  for (QRadioButton* r : radios) {
    r->setAutoExclusive(false);
    QObject::connect(r, &QRadioButton::clicked, r, [radios, r] {
      for (QRadioButton* other : radios) other->setChecked(other == r);
    });
  }
}

const int kSwitchIds[kSwitchCount] = {228, 201, 232, 523, 208, 512, 229, 230};
const char* const kSwitchTexts[kSwitchCount] = {"Enable: Trimmode",    "Enable: Interrupts",   "Enable: Fast Write",
                                                "Enable: Burst Write", "Enable: DMA",          "Enable: Memory test",
                                                "Is plotter",          "Invert: fast <-> slow"};
const int kInvertX[4] = {240, 241, 242, 243}, kDisableX[4] = {244, 245, 246, 247};
const int kInvertZ[4] = {211, 216, 214, 218}, kDisableZ[4] = {220, 224, 222, 226};
const char* const kAxisTexts[4] = {"Sensor left", "Switch left", "Sensor right", "Switch right"};

}  // namespace

const std::vector<AdvancedPage::Bit>& AdvancedPage::bits() {
  static const std::vector<Bit> table = [] {
    std::vector<Bit> t = {
        {238, &BoardSettings::deviceMask, 1u << 0},         {204, &BoardSettings::deviceMask, 1u << 4},
        {205, &BoardSettings::deviceMask, 1u << 5},         {206, &BoardSettings::deviceMask, 1u << 6},
        {234, &BoardSettings::deviceMask, 1u << 1},         {236, &BoardSettings::deviceMask, 1u << 2},
        {235, &BoardSettings::deviceMask, 1u << 3},         {207, &BoardSettings::deviceMask, 1u << 7},
        {500, &BoardSettings::deviceMask, 1u << 8},         {457, &BoardSettings::channelControlType, 1u << 0},
        {458, &BoardSettings::channelControlType, 1u << 3}, {460, &BoardSettings::channelControlType, 1u << 1},
    };
    for (int i = 0; i < 4; ++i) {
      t.push_back({kInvertX[i], &BoardSettings::invertMask, 1u << i});
      t.push_back({kDisableX[i], &BoardSettings::disableMask, 1u << i});
      t.push_back({kInvertZ[i], &BoardSettings::invertMask, 1u << (i + 4)});
      t.push_back({kDisableZ[i], &BoardSettings::disableMask, 1u << (i + 4)});
    }
    return t;
  }();
  return table;
}

bool AdvancedPage::create() {
  if (!keyOpen_ && !readBoardSettings(card_, &settings_)) {
    showError(QStringLiteral("Error: Cannot open Registrykey for certain device"));
    return false;
  }
  keyOpen_ = true;
  return true;
}

QAbstractButton* AdvancedPage::button(int n) const {
  return page_ ? page_->findChild<QAbstractButton*>(id(n)) : nullptr;
}

QWidget* AdvancedPage::axisPage(QWidget* parent, const char* name, const int (&invert)[4], const int (&disable)[4],
                                int shift) {
  auto* page = new QWidget(parent);
  page->setObjectName(QString::fromLatin1(name));
  auto* layout = new QHBoxLayout(page);
  for (auto [title, ids, mask] :
       {std::tuple{"Invert", invert, settings_.invertMask}, std::tuple{"Disable", disable, settings_.disableMask}}) {
    auto* group = new QGroupBox(QString::fromLatin1(title), page);
    auto* column = new QVBoxLayout(group);
    for (int i = 0; i < 4; ++i) {
      auto* box = named<QCheckBox>(QString::fromLatin1(kAxisTexts[i]), ids[i], group);
      box->setChecked(mask & (1u << (i + shift)));
      column->addWidget(box);
    }
    layout->addWidget(group);
  }
  return page;
}

QWidget* AdvancedPage::build(QWidget* parent) {
  auto* page = new QWidget(parent);
  page->setObjectName(id(112));
  page_ = page;
  auto* grid = new QGridLayout(page);

  auto* mask = new QGroupBox(QStringLiteral("Devicemask"), page);
  auto* maskGrid = new QGridLayout(mask);
  auto* ttlio = named<QRadioButton>(QStringLiteral("TTLIO"), 239, mask);
  auto* csi = named<QRadioButton>(QStringLiteral("CSI"), 238, mask);
  exclusiveOnClick({ttlio, csi});
  ttlio->setEnabled(false);
  csi->setEnabled(false);
  csi->setChecked(settings_.deviceMask & 1u);
  ttlio->setChecked(!(settings_.deviceMask & 1u));
  maskGrid->addWidget(ttlio, 0, 0);
  maskGrid->addWidget(csi, 0, 1);
  std::vector<QRadioButton*> units;
  int row = 1;
  for (auto [text, n] : {std::pair{"None", 212}, {"EPU", 204}, {"MBU", 205}, {"CSE", 206}}) {
    auto* r = named<QRadioButton>(QString::fromLatin1(text), n, mask);
    units.push_back(r);
    maskGrid->addWidget(r, row++, 0);
  }
  exclusiveOnClick(units);
  units[0]->setChecked(!(settings_.deviceMask & 0x70u));
  row = 1;
  for (auto [text, n] : {std::pair{"IPG", 234}, {"DCA", 236}, {"IOD", 235}, {"UCB", 207}, {"COM", 500}})
    maskGrid->addWidget(named<QCheckBox>(QString::fromLatin1(text), n, mask), row++, 1);
  grid->addWidget(mask, 0, 0, 2, 1);

  auto* soft = new QGroupBox(QStringLiteral("Softswitches"), page);
  auto* softColumn = new QVBoxLayout(soft);
  for (int s : {Switch_FastWrite, Switch_BurstWrite, Switch_Interrupt, Switch_MemoryTest, Switch_TrimMode, Switch_DMA,
                Switch_IsPlotter, Switch_InvertFastSlow}) {
    auto* box = named<QCheckBox>(QString::fromLatin1(kSwitchTexts[s]), kSwitchIds[s], soft);
    box->setChecked(settings_.switches[s] != 0);
    softColumn->addWidget(box);
  }
  grid->addWidget(soft, 0, 1);

  auto* sensors = new QGroupBox(QStringLiteral("Sensors && switches"), page);
  auto* tabs = new QTabWidget(sensors);
  tabs->setObjectName(id(227));
  tabs->addTab(axisPage(tabs, "106", kInvertX, kDisableX, 0), QStringLiteral("Axis X"));
  tabs->addTab(axisPage(tabs, "113", kInvertZ, kDisableZ, 4), QStringLiteral("Axis Z"));
  tabs->setCurrentIndex(0);
  (new QVBoxLayout(sensors))->addWidget(tabs);
  grid->addWidget(sensors, 1, 1);

  auto* nios = new QGroupBox(QStringLiteral("NIOS SREC File"), page);
  auto* niosRow = new QHBoxLayout(nios);
  auto* path = new QLineEdit(settings_.niosPath, nios);
  path->setObjectName(id(505));
  path->setReadOnly(true);
  auto* load = named<QPushButton>(QStringLiteral("&Load"), 503, nios);
  QObject::connect(load, &QPushButton::clicked, path, [this, path] {
    QFileDialog dialog(path->window(), QString(), settings_.niosPath, QStringLiteral("S-Record-File (*.srec)"));
    dialog.setDefaultSuffix(QStringLiteral("srec"));
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    settings_.niosPath = dialog.selectedFiles().first().left(1023);
    path->setText(settings_.niosPath);
  });
  niosRow->addWidget(path);
  niosRow->addWidget(load);
  grid->addWidget(nios, 2, 0, 1, 2);

  auto* channel = new QGroupBox(QStringLiteral("Channel- status/control"), page);
  auto* channelRow = new QHBoxLayout(channel);
  for (auto [text, n] : {std::pair{"IOD", 457}, {"UCB", 458}, {"Serial", 460}})
    channelRow->addWidget(named<QCheckBox>(QString::fromLatin1(text), n, channel));
  channelRow->addWidget(new QLabel(QStringLiteral("COM"), channel));
  auto* port = new QLineEdit(QString::number(settings_.channelControlPort), channel);
  port->setObjectName(id(501));
  channelRow->addWidget(port);
  grid->addWidget(channel, 3, 0, 1, 2);

  for (const Bit& b : bits())
    if (QAbstractButton* box = button(b.id); box && b.id != 238) box->setChecked(settings_.*b.mask & b.bit);
  return page;
}

void AdvancedPage::destroying() {
  if (!page_) return;
  for (const Bit& b : bits()) {
    QAbstractButton* box = button(b.id);
    if (!box || b.id == 238) continue;  // the interface radios are shown, never edited
    if (box->isChecked())
      settings_.*b.mask |= b.bit;
    else
      settings_.*b.mask &= ~b.bit;
  }
  for (int s = 0; s < kSwitchCount; ++s) settings_.switches[s] = button(kSwitchIds[s])->isChecked() ? 1 : 0;
  bool ok = false;
  const uint port = page_->findChild<QLineEdit*>(id(501))->text().trimmed().toUInt(&ok);
  settings_.channelControlPort = ok ? port : 0;
}

void AdvancedPage::release() {
  if (keyOpen_ && applied_) {
    if (!code_.configured()) {
      showError(QStringLiteral("Error: Settings will not be saved. ") + ServiceAccessCode::notConfiguredText());
    } else if (!code_.accepts(PasswordDialog::ask())) {
      showError(QStringLiteral("Error: Invalid password. Settings will not be saved"));
    } else if (writeBoardSettings(card_, settings_)) {
      restartBoard();
    } else {
      showError(QStringLiteral("Error: Cannot open Registrykey for certain device"));
    }
  }
  keyOpen_ = false;
}

void AdvancedPage::restartBoard() {
  BoardElement element;
  uint32_t status = 0;
  switch (findCard(card_, &element, &status)) {
    case CardProblem::NoList: showError(QStringLiteral("Error: SetupDiGetClassDevs() returned with error")); return;
    case CardProblem::NoElement:
      showError(QStringLiteral("Error: SetupDiEnumDeviceInterfaces() returned with error"));
      return;
    case CardProblem::NotUsable:
      showError(QStringLiteral("Error: SetupDiGetDeviceInterfaceDetail() returned with error"));
      return;
    case CardProblem::None: break;
  }
  if (!VORNDRV_Restart(card_)) showError(QStringLiteral("Error: SetupDiChangeState() returned with error"));
}

}  // namespace engraver_board::setup
