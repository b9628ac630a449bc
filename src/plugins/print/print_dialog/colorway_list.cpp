/*
 * Lists a design's colorways with their thumbnails and lets the user tick any number of them. Fill
 * adds one row per colorway in index order, so a row number is the colorway number, and
 * SetSelection and GetSelection both rest on that. The dialog fills the list, marks the earlier
 * choice and from then on ties its OK button to the number of selected rows.
 */
#include "colorway_list.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/overview.h"
#include "framework/veyra_exception.h"
#include "marrowin_texts.h"
#include "platform/memory.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::print {

namespace {

constexpr int kThumb = 60;
constexpr int kItemHeight = 66;

// The thumbnail is stored bottom row first.
QPixmap thumbnail(IOverview* overview, IPattern* design, unsigned short colorway) {
  unsigned int* pixels = nullptr;
  // Any failure gives a null pixmap, which leaves the row with its name alone. On success the
  // pixel block belongs to the caller and is freed below.
  if (!overview || FAILED(overview->GetColorwayOverview(design, colorway, kThumb, &pixels)) || !pixels) return {};
  QImage image(kThumb, kThumb, QImage::Format_RGB32);
  for (int y = 0; y < kThumb; ++y)
    std::memcpy(image.scanLine(kThumb - 1 - y), pixels + std::size_t(y) * kThumb, kThumb * 4);
  CoTaskMemFree(pixels);
  return QPixmap::fromImage(image);
}

}  // namespace

CColorwayListBox::CColorwayListBox(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("10017"));
  // In this mode a plain click toggles one row and leaves the others as they are.
  setSelectionMode(QAbstractItemView::MultiSelection);
  setIconSize(QSize(kThumb, kThumb));
  setUniformItemSizes(true);
}

// The design must not be null. Filling again drops the old rows and with them the selection.
void CColorwayListBox::Fill(IPattern* design) {
  const widgets::WaitCursor wait;
  clear();
  design_ = design;
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(info.Get());
  unsigned short count = 0;
  VEYRA_CHECK(info->GetNumberOfColorways(&count), info.Get());
  // The overview is optional, so its result is ignored: without one the list shows names only.
  ComPtr<IOverview> overview;
  (void)design->GetOverview(overview.ReleaseAndGetAddressOf());
  for (unsigned short i = 0; i < count; ++i) {
    ComPtr<IColorwayHeader> header;
    VEYRA_CHECK(info->GetColorwayHeader(i, header.ReleaseAndGetAddressOf()), info.Get());
    QString name;
    // A colorway without a header still gets a row, with an empty name, so that the later rows
    // keep their numbers.
    if (header) VEYRA_CHECK(header->GetName(&name), header.Get());
    auto* item = new QListWidgetItem(thumbnail(overview.Get(), design, i), name, this);
    item->setSizeHint(QSize(0, kItemHeight));
    item->setData(Qt::UserRole, int(i));
  }
}

// Replaces the selection and passes over numbers the design does not have: {1, 7} with three
// colorways selects row 1 only.
void CColorwayListBox::SetSelection(const std::vector<int>& colorways) {
  clearSelection();
  for (const int c : colorways)
    if (c >= 0 && c < count()) item(c)->setSelected(true);
}

// The result is in ascending order, whatever order the rows were picked in.
std::vector<int> CColorwayListBox::GetSelection() const {
  std::vector<int> out;
  for (int i = 0; i < count(); ++i)
    if (item(i)->isSelected()) out.push_back(i);
  return out;
}

CColorwaySelectionDlg::CColorwaySelectionDlg(IPattern* design, const std::vector<int>& chosen, QWidget* parent)
    : CVeyraCenteredResizingDialog(10000, parent), list_(new CColorwayListBox(this)) {
  setWindowTitle(DialogText(kDlgColorwaySelection));
  auto* box = new QVBoxLayout(this);
  box->addWidget(list_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setObjectName(QStringLiteral("1"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
  box->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  list_->Fill(design);
  list_->SetSelection(chosen);
  // The selection signal is connected only after this, so the button's first state is set by hand.
  ok_->setEnabled(list_->SelectionCount() > 0);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { ok_->setEnabled(list_->SelectionCount() > 0); });
  resize(320, 400);
}

}  // namespace veyra::print
