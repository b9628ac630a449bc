/*
 * Runs the settings dialog of the TIFF file printers on a private copy of the caller's values. The
 * constructor fills the widgets from that copy and from the lists in the print settings, the
 * browse handlers change only the edit fields, and onOk collects everything, checks the profile,
 * writes the print settings and only then replaces the copy. The caller's values therefore change
 * only after an accepted dialog. Paper and resolution rows keep the order of the print settings,
 * so a row number from the list dialog can be used directly as a combo box index.
 */
#include "file_printer_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

#include "error_numbers.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/icc.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/trevo_profile_io.h"
#include "framework/veyra_exception.h"
#include "kestrum_texts.h"
#include "paper_list_dlg.h"
#include "platform/class_table.h"
#include "printer_common.h"

namespace veyra::print {
namespace {

// Colour space signatures are four ASCII characters packed with the first in the highest byte: 'L'
// 0x4C, 'a' 0x61, 'b' 0x62 and a space 0x20 give 0x4C616220. The trailing space is part of the
// value.
constexpr int kLabSpace = 0x4C616220;  // 'Lab '
constexpr int kRgbSpace = 0x52474220;  // 'RGB '

// Returns the same pointer with its own type, so a widget can be created, named by its number and
// assigned in one expression.
template <class W>
W* dialogNamed(W* w, int id) {
  w->setObjectName(QString::number(id));
  return w;
}

// Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in a line edit
// would then press one of them. With this off, OK included, Enter in a field neither opens a
// browse dialog nor confirms.
QPushButton* dialogButton(QWidget* parent, int id, const QString& text) {
  auto* b = dialogNamed(new QPushButton(text, parent), id);
  b->setAutoDefault(false);
  return b;
}

ComPtr<ISelectionDlg> selectionDialog() {
  ComPtr<ISelectionDlg> d;
  VEYRA_CHECK(createInstance<ISelectionDlg>(CLSID_SelectionDlg, d.ReleaseAndGetAddressOf()), nullptr);
  return d;
}

}  // namespace

// Tests run from cheap to costly: an empty path passes, then the file must exist, then it is
// opened as a profile and its colour space compared with the printer kind. Both failures throw, so
// a plain return means the path may be stored.
void checkFilePrinterProfile(const QString& path, bool lab) {
  if (path.isEmpty()) return;
  if (!QFileInfo(path).isFile()) VEYRA_THROW_TEXT(err::ProfileMissing, path);
  ComPtr<IICC> icc;
  VEYRA_CHECK(CoCreateInstance(GUID::parse(kICCClassId), nullptr, CLSCTX_INPROC_SERVER, iid_of<IICC>(),
                               reinterpret_cast<void**>(icc.ReleaseAndGetAddressOf())),
              nullptr);
  // Zero matches neither signature, and own stays 0 unless the RGB test below sets it.
  int space = 0;
  char own = 0;
  // The colour space is asked for only when the profile loaded; a failure of either call makes the
  // profile unsuitable.
  bool readable = SUCCEEDED(icc->LCMSSetSrcProfileFromFile(path)) && SUCCEEDED(icc->GetColorSpace(&space));
  ComPtr<ITREVOProfileIO> io;
  // Only an RGB printer cares about own printer profiles, so for Lab the second interface is not
  // requested. If the object does not offer it, readable and own keep their values.
  if (readable && !lab && SUCCEEDED(queryInterface(icc.Get(), io.ReleaseAndGetAddressOf())))
    readable = SUCCEEDED(io->IsTREVOProfile(path, &own));
  (void)icc->ReleaseAllInterfaces();
  // The conditional covers the whole right side: Lab needs the Lab signature alone, RGB needs the
  // RGB signature and own equal to 0. An RGB profile given to the Lab printer is thus refused. The
  // verdict is thrown after the interfaces are released, so both outcomes release them.
  const bool suits = readable && (lab ? space == kLabSpace : space == kRgbSpace && !own);
  if (!suits) VEYRA_THROW_TEXT(err::ProfileUnsuitable, path);
}

// The comparison ignores case but wants exactly this ending: "a.TIF" stays as it is, "a.tiff"
// becomes "a.tiff.tif".
QString tifName(const QString& name) {
  return name.toLower().endsWith(QStringLiteral(".tif")) ? name : name + QStringLiteral(".tif");
}

// Either kind of slash counts as an ending: "out" becomes "out/", while "out\" is kept.
QString folderName(const QString& folder) {
  if (folder.isEmpty()) return folder;
  return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder : folder + u'/';
}

CFilePrinterDlg::CFilePrinterDlg(const FilePrinterValues& values, QWidget* parent)
    : CVeyraCenteredDialog(21130, parent, 0), v_(values) {
  setWindowTitle(kestrumText(21130));
  auto* grid = new QGridLayout;
  auto* kind = dialogNamed(new QLabel(this), 21228);
  grid->addWidget(kind, 0, 0, 1, 4);
  usePaperSize_ = dialogNamed(new QCheckBox(QStringLiteral("Use paper size"), this), 21226);
  papers_ = dialogNamed(new QComboBox(this), 21235);
  paperList_ = dialogButton(this, 21229, QStringLiteral("Paper sizes..."));
  resolutions_ = dialogNamed(new QComboBox(this), 21236);
  QPushButton* resolutionList = dialogButton(this, 21230, QStringLiteral("Resolutions..."));
  grid->addWidget(usePaperSize_, 1, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Paper size:"), this), 2, 0);
  grid->addWidget(papers_, 2, 1, 1, 2);
  grid->addWidget(paperList_, 2, 3);
  grid->addWidget(new QLabel(QStringLiteral("Resolution (dpi):"), this), 3, 0);
  grid->addWidget(resolutions_, 3, 1, 1, 2);
  grid->addWidget(resolutionList, 3, 3);
  auto* layoutBox = new QGroupBox(QStringLiteral("Image layout"), this);
  // Sharing the group box as parent makes the two radio buttons exclusive, so onOk needs to read
  // only the strip button.
  strip_ = dialogNamed(new QRadioButton(QStringLiteral("Strips"), layoutBox), 21224);
  tiles_ = dialogNamed(new QRadioButton(QStringLiteral("Tiles"), layoutBox), 21225);
  auto* layoutRow = new QHBoxLayout(layoutBox);
  layoutRow->addWidget(strip_);
  layoutRow->addWidget(tiles_);
  compressed_ = dialogNamed(new QCheckBox(QStringLiteral("Compressed (LZW)"), this), 21227);
  grid->addWidget(layoutBox, 4, 0, 1, 3);
  grid->addWidget(compressed_, 4, 3);
  folder_ = dialogNamed(new QLineEdit(v_.folder, this), 21222);
  fileName_ = dialogNamed(new QLineEdit(v_.fileName, this), 21015);
  profile_ = dialogNamed(new QLineEdit(v_.profile, this), 21016);
  QPushButton* browseFolder = dialogButton(this, 21223, QStringLiteral("..."));
  QPushButton* browseFile = dialogButton(this, 21019, QStringLiteral("..."));
  QPushButton* browseProfile = dialogButton(this, 21020, QStringLiteral("..."));
  // Rows 0 to 4 are taken above, so the three edit rows land in 5, 6 and 7.
  int row = 5;
  for (auto [label, edit, browse] : {std::tuple{QStringLiteral("Folder:"), folder_, browseFolder},
                                     std::tuple{QStringLiteral("File name:"), fileName_, browseFile},
                                     std::tuple{QStringLiteral("ICC profile:"), profile_, browseProfile}}) {
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(edit, row, 1, 1, 2);
    grid->addWidget(browse, row, 3);
    ++row;
  }
  auto* ok = dialogButton(this, 1, QStringLiteral("OK"));
  auto* cancel = dialogButton(this, 2, QStringLiteral("Cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // Wraps a member handler so that it runs inside handlerGuard; the returned lambda holds its own
  // copy of the member pointer, because the slot outlives this constructor.
  auto guarded = [this](void (CFilePrinterDlg::*f)()) {
    return [this, f] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { (this->*f)(); }); };
  };
  connect(ok, &QPushButton::clicked, this, guarded(&CFilePrinterDlg::onOk));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(paperList_, &QPushButton::clicked, this, guarded(&CFilePrinterDlg::onPaperList));
  connect(resolutionList, &QPushButton::clicked, this, guarded(&CFilePrinterDlg::onResolutionList));
  connect(browseFolder, &QPushButton::clicked, this, guarded(&CFilePrinterDlg::onBrowseFolder));
  connect(browseFile, &QPushButton::clicked, this, guarded(&CFilePrinterDlg::onBrowseFile));
  connect(browseProfile, &QPushButton::clicked, this, guarded(&CFilePrinterDlg::onBrowseProfile));
  connect(usePaperSize_, &QCheckBox::toggled, this, [this] { applyUsePaperSize(); });

  // The lists are read under the same guard as the handlers, since calls to the print settings can
  // fail here too.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    fillPapers(true);
    fillResolutions(true);
  });
  (v_.strip ? strip_ : tiles_)->setChecked(true);
  compressed_->setChecked(v_.compressed);
  // For the RGB printer the label stays empty.
  if (v_.lab) kind->setText(kestrumText(62611));
  usePaperSize_->setChecked(v_.usePaperSize);
  // In special preview the box still shows its value but the user cannot switch it.
  usePaperSize_->setEnabled(!v_.specialPreview);
  // Needed besides the toggled connection: setting an unchecked box to unchecked emits no signal,
  // and the paper controls would stay enabled.
  applyUsePaperSize();
}

void CFilePrinterDlg::applyUsePaperSize() {
  const bool on = usePaperSize_->isChecked();
  // Disabling does not clear the choice: onOk stores the selected size even when the box is off.
  // The resolution controls do not depend on it.
  papers_->setEnabled(on);
  paperList_->setEnabled(on);
}

// With preselect the row is looked up from the dialog's values; without it the previous row number
// is kept, which is a position and not a particular paper.
void CFilePrinterDlg::fillPapers(bool preselect) {
  ComPtr<IPrintHeaderSettings> print = printHeaderSettings();
  // Must be read before clear(), which resets the current index to -1.
  const int before = papers_->currentIndex();
  papers_->clear();
  unsigned short count = 0;
  VEYRA_CHECK(print->GetNrOfPaperSizes(&count), print.Get());
  int chosen = preselect ? -1 : before;
  for (unsigned short i = 0; i < count; ++i) {
    QString name;
    double w = 0, h = 0;
    VEYRA_CHECK(print->GetPaperSizeByNr(i, &name, &w, &h), print.Get());
    // The text is rounded to two decimals, while the attached size keeps the full values that onOk
    // stores.
    papers_->addItem(name + QString::asprintf(" [ %.2lf x %.2lf mm ]", w, h), QSizeF(w, h));
    // The match is exact in both measures and the first one wins; a 210 x 297 page selects nothing
    // if the list holds only 210.5 x 297.
    if (preselect && chosen < 0 && w == v_.widthMm && h == v_.heightMm) chosen = i;
  }
  // Set explicitly even for -1, because a combo box selects its first item when one is added to an
  // empty list. If row 4 of five was chosen and one paper was removed, 4 < 4 fails and nothing is
  // selected.
  papers_->setCurrentIndex(chosen < papers_->count() ? chosen : -1);
}

void CFilePrinterDlg::fillResolutions(bool preselect) {
  ComPtr<IPrintHeaderSettings> print = printHeaderSettings();
  const int before = resolutions_->currentIndex();
  resolutions_->clear();
  unsigned short count = 0;
  VEYRA_CHECK(print->GetNrOfResEntries(&count), print.Get());
  int chosen = preselect ? -1 : before;
  for (unsigned short i = 0; i < count; ++i) {
    double r = 0;
    VEYRA_CHECK(print->GetResByNr(i, &r), print.Get());
    // The text drops decimals, so 299.7 shows as "299", but the item data keeps 299.7 for the
    // comparison and for onOk.
    resolutions_->addItem(QString::asprintf("%i", int(r)), r);
    if (preselect && chosen < 0 && r == v_.res) chosen = i;
  }
  resolutions_->setCurrentIndex(chosen < resolutions_->count() ? chosen : -1);
}

// The lists' choice replaces the combo box's selection whatever the list dialog's result.
void CFilePrinterDlg::onPaperList() {
  CPaperListDlg list(true, this);
  list.exec();
  // Refilled before the selection is applied, because the list dialog may have added, changed or
  // removed entries. A selection of -1 leaves the row that the refill kept.
  fillPapers(false);
  if (list.selection() >= 0) papers_->setCurrentIndex(list.selection());
}

void CFilePrinterDlg::onResolutionList() {
  CPaperListDlg list(false, this);
  list.exec();
  fillResolutions(false);
  if (list.selection() >= 0) resolutions_->setCurrentIndex(list.selection());
}

void CFilePrinterDlg::onBrowseFolder() {
  QString path;
  long ok = 0;
  ComPtr<ISelectionDlg> d = selectionDialog();
  VEYRA_CHECK(d->ShowFolderSBEx(folder_->text(), kestrumText(62509), 6, &path, &ok), d.Get());
  if (ok == 1) folder_->setText(folderName(path));
}

void CFilePrinterDlg::onBrowseFile() {
  QString path = inFolder(folder_->text(), fileName_->text());
  QString ext = QStringLiteral(".tif"), filter = kestrumText(62607), title = kestrumText(62608);
  long ok = 0;
  ComPtr<ISelectionDlg> d = selectionDialog();
  VEYRA_CHECK(d->ShowSimpleFileSB(0, &path, &ext, &filter, &title, 0x22400, nullptr, &ok), d.Get());
  if (ok != 1) return;
  // Keeps what follows the last slash of either kind: in "C:/out/a.tif" cut is 6 and the name
  // starts at 7. Without a slash cut is -1 and the whole text remains.
  const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  fileName_->setText(path.mid(cut + 1));
}

void CFilePrinterDlg::onBrowseProfile() {
  ComPtr<IGeneralSettings> s = generalSettings();
  QString dataDir, path;
  VEYRA_CHECK(s->GetDataDir(&dataDir), s.Get());
  long ok = 0;
  ComPtr<ISelectionDlg> d = selectionDialog();
  VEYRA_CHECK(d->ShowFileSBEx(1, 0, dataDir, QStringLiteral("icm"), kestrumText(62609), kestrumText(62610), 0x22404,
                              &ok, &path, nullptr, nullptr),
              d.Get());
  if (ok != 1) return;
  // Checked before the field changes, so a refused profile leaves the earlier path in place. onOk
  // checks again because the field can also be typed into.
  checkFilePrinterProfile(path, v_.lab);
  profile_->setText(path);
}

// The profile is checked before anything is stored: a refused profile leaves the settings
// as they were.
void CFilePrinterDlg::onOk() {
  // Work on a copy: v_ keeps the last accepted values until everything below has succeeded.
  FilePrinterValues v = v_;
  // Without a selected row the page becomes 210 x 297 mm, and the resolution below 300.
  const QSizeF paper = papers_->currentIndex() >= 0 ? papers_->currentData().toSizeF() : QSizeF(210.0, 297.0);
  v.widthMm = paper.width();
  v.heightMm = paper.height();
  v.res = resolutions_->currentIndex() >= 0 ? resolutions_->currentData().toDouble() : 300.0;
  v.usePaperSize = usePaperSize_->isChecked();
  v.strip = strip_->isChecked();
  v.compressed = compressed_->isChecked();
  v.folder = folderName(folder_->text());
  v.fileName = tifName(fileName_->text());
  v.profile = profile_->text();
  // The completed folder and name are shown before the profile check, so they stay visible if the
  // dialog remains open.
  folder_->setText(v.folder);
  fileName_->setText(v.fileName);
  checkFilePrinterProfile(v.profile, v.lab);
  ComPtr<IPrintHeaderSettings> print = printHeaderSettings();
  VEYRA_CHECK(print->SetPaperWidth(v.widthMm), print.Get());
  VEYRA_CHECK(print->SetPaperHeight(v.heightMm), print.Get());
  VEYRA_CHECK(print->SetRes(v.res), print.Get());
  VEYRA_CHECK(print->SetUsePaperSize(v.usePaperSize ? 1 : 0), print.Get());
  VEYRA_CHECK(print->SetCompress(v.compressed ? 1 : 0), print.Get());
  VEYRA_CHECK(print->SetStripOrientedImage(v.strip ? 1 : 0), print.Get());
  VEYRA_CHECK(print->SetDir(v.folder), print.Get());
  VEYRA_CHECK(print->SetFileName(v.fileName), print.Get());
  // Each printer kind has its own profile setting; the other kind's is left alone.
  if (v.lab)
    VEYRA_CHECK(print->SetLabProfileName(v.profile), print.Get());
  else
    VEYRA_CHECK(print->SetRGBProfileName(v.profile), print.Get());
  v_ = v;
  accept();
}

bool runFilePrinterDialog(FilePrinterValues* values) {
  CFilePrinterDlg dialog(*values);
  // values() is read only after acceptance, so a cancelled dialog leaves the caller's struct
  // untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  *values = dialog.values();
  return true;
}

}  // namespace veyra::print
