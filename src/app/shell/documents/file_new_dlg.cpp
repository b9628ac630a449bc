#include "app/shell/documents/file_new_dlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "app/shell/documents/document_messages.h"
#include "framework/interfaces/text_manager.h"
#include "framework/tail_number.h"
#include "tagfile/file_archiver.h"
#include "ui/dialogs/user_messages.h"
#include "ui/picker/colour_rules.h"

namespace veyra::app {
namespace {

QDoubleSpinBox* decimal(double value, double max) {
  auto* box = new QDoubleSpinBox;
  box->setRange(0.0, max);
  box->setDecimals(3);
  box->setValue(value);
  return box;
}

QSpinBox* pixels(unsigned int value) {
  auto* box = new QSpinBox;
  box->setRange(1, 1 << 20);
  box->setValue(int(value));
  return box;
}

constexpr unsigned int kWhite = 0xFFFFFF, kBlack = 0x000000;

QColor displayColour(unsigned int rgb) {
  return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

QString withDesignKind(QString name) {
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".ziz");
  return name;
}

// A design open now holds its file and its work files (".tmp", ".tag"); one interrupted
// keeps its last changes in the work files. A new design made there would fail or lose them.
bool heldByADesign(const QString& file) {
  return CFileArchiver::FileInUse(file) || QFileInfo::exists(file + QStringLiteral(".tmp")) ||
         QFileInfo::exists(file + QStringLiteral(".tag"));
}

// "Design", else the first of "Design1", "Design2" … whose files are all free: each new
// design of the default name gets files of its own, and no file on disk is replaced.
QString freeDesignName(const QDir& dir) {
  QString name = QStringLiteral("Design");
  for (;;) {
    const QString file = dir.filePath(withDesignKind(name));
    if (!QFileInfo::exists(file) && !heldByADesign(file)) return name;
    name = IncrementTailNumber(name);
  }
}

}  // namespace

CFileNewDlg::CFileNewDlg(QString designDir, QWidget* parent) : QDialog(parent), designDir_(std::move(designDir)) {
  const NewFileValues d;
  setWindowTitle(tr("New design"));
  auto* form = new QFormLayout(this);
  form->addRow(tr("Name"), name_ = new QLineEdit(freeDesignName(QDir(designDir_))));
  form->addRow(tr("Width (pixels)"), width_ = pixels(d.width));
  form->addRow(tr("Height (pixels)"), height_ = pixels(d.height));
  form->addRow(tr("Resolution x (pixels/mm)"), resX_ = decimal(d.resX, 1000.0));
  form->addRow(tr("Resolution y (pixels/mm)"), resY_ = decimal(d.resY, 1000.0));
  form->addRow(tr("Drop (mm)"), drop_ = decimal(d.drop, 100000.0));
  form->addRow(virtual_ = new QCheckBox(tr("Virtual models")));
  // The colour sits in the row of the kind it follows, the form keeping its size.
  auto* kindRow = new QHBoxLayout;
  kindRow->addWidget(withColor_ = new QCheckBox(tr("With colour")));
  kindRow->addStretch(1);
  kindRow->addWidget(new QLabel(tr("Colour")));
  kindRow->addWidget(colour_ = new QToolButton);
  form->addRow(kindRow);
  form->addRow(noHalftone_ = new QCheckBox(tr("No halftone")));
  form->addRow(levels256_ = new QCheckBox(tr("256 levels")));
  colour_->setObjectName(QStringLiteral("colour"));
  colour_->setIconSize(QSize(36, 10));
  colour_->setFixedHeight(withColor_->sizeHint().height());
  connect(colour_, &QToolButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(displayColour(shownColour()), this, tr("Colour of the new design"));
    if (c.isValid()) chooseColour(unsigned(c.red()) | unsigned(c.green()) << 8 | unsigned(c.blue()) << 16);
  });
  for (QCheckBox* kind : {withColor_, noHalftone_}) connect(kind, &QCheckBox::toggled, this, [this] { showColour(); });
  showColour();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A design needs a name: OK waits for one.
  connect(name_, &QLineEdit::textChanged, this,
          [buttons](const QString& t) { buttons->button(QDialogButtonBox::Ok)->setEnabled(!t.trimmed().isEmpty()); });
}

bool CFileNewDlg::makesScreen() const { return withColor_->isChecked() && !noHalftone_->isChecked(); }

unsigned int CFileNewDlg::shownColour() const { return chosen_.value_or(makesScreen() ? kBlack : kWhite); }

void CFileNewDlg::chooseColour(unsigned int rgb) {
  chosen_ = rgb & 0xFFFFFF;
  showColour();
}

void CFileNewDlg::showColour() {
  QPixmap swatch(colour_->iconSize());
  swatch.fill(displayColour(shownColour()));
  QPainter(&swatch).drawRect(swatch.rect().adjusted(0, 0, -1, -1));
  colour_->setIcon(QIcon(swatch));
}

void CFileNewDlg::accept() {
  const QString file = values().fileName;
  if (heldByADesign(file)) {
    dialogs::showWarning(msg::WarningFileInUse);
    return;
  }
  if (QFileInfo::exists(file) && dialogs::askQuestion(msg::QuestionFileExists, file, MB_YESNO) != IDYES) return;
  QDialog::accept();
}

NewFileValues CFileNewDlg::values() const {
  NewFileValues v;
  v.width = unsigned(width_->value());
  v.height = unsigned(height_->value());
  v.resX = resX_->value();
  v.resY = resY_->value();
  v.drop = drop_->value();
  const QString name = withDesignKind(name_->text().trimmed());
  v.fileName = QFileInfo(name).isAbsolute() ? name : QDir(designDir_).filePath(name);
  v.virtualModels = virtual_->isChecked();
  v.withColor = withColor_->isChecked();
  v.noHalftone = noHalftone_->isChecked();
  v.levels256 = levels256_->isChecked();
  // White and black are given as such; a chosen colour through the display's transform.
  if (chosen_)
    v.xyz = picker::packedToXyz(*chosen_);
  else if (makesScreen())
    v.xyz = {0.0f, 0.0f, 0.0f};
  return v;
}

}  // namespace veyra::app
