/*
 * Shows a FilePreview on three tabs: picture with message, sizes with kind, and comments.
 * PreviewPages::show hands each page its part. The pages keep what they last received, and the
 * details and info pages return early when nothing changed, so repeated calls with the same file
 * do not rewrite their fields.
 */
#include "ui/selection/preview_pages.h"

#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include "ui/controls/unitproxy/float_field.h"
#include "ui/fields/dimension_field.h"
#include "ui/selection/selection_texts.h"

namespace veyra::selection {

PreviewPage::PreviewPage(QWidget* parent) : QWidget(parent), text_(new QLabel(this)) {
  setObjectName(QStringLiteral("1067"));
  text_->setObjectName(QStringLiteral("1055"));
  text_->setAlignment(Qt::AlignCenter);
  text_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  // The stretch pushes the message label to the bottom of the page.
  layout->addStretch();
  layout->addWidget(text_);
  setMinimumSize(kPreviewEdge + 20, kPreviewEdge + 40);
}

void PreviewPage::showPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void PreviewPage::setText(const QString& text) {
  if (text_->text() != text) text_->setText(text);
}

// Centres the picture 10 pixels below the middle, never at a negative offset. On a page of 170 x
// 190 a picture of 150 x 150 starts at x = 10 and y = 20 + 10 = 30.
QPoint PreviewPage::pictureOffset() const {
  const QSize s = picture_.isNull() ? QSize(kPreviewEdge, kPreviewEdge) : picture_.size();
  const int x = (width() - s.width()) / 2, y = (height() - s.height()) / 2 + 10;
  return {x > 0 ? x : 0, y > 0 ? y : 0};
}

void PreviewPage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPoint at = pictureOffset();
  const QSize s = picture_.isNull() ? QSize(kPreviewEdge, kPreviewEdge) : picture_.size();
  if (picture_.isNull())
    painter.fillRect(QRect(at, s), Qt::black);
  else
    painter.drawImage(at, picture_);
  QStyleOptionFrame frame;
  frame.initFrom(this);
  // The frame lies one pixel outside the picture, so it covers none of it.
  frame.rect = QRect(at, s).adjusted(-1, -1, 1, 1);
  frame.state |= QStyle::State_Sunken;
  frame.lineWidth = 1;
  style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
}

DetailsPage::DetailsPage(QWidget* parent)
    : QWidget(parent),
      width_(new fields::CDimensionField(this)),
      height_(new fields::CDimensionField(this)),
      drop_(new fields::CDimensionField(this)),
      resX_(new controls::unitproxy::CFloatField(this)),
      resY_(new controls::unitproxy::CFloatField(this)),
      kind_text_(new QLabel(this)) {
  setObjectName(QStringLiteral("1065"));
  auto* form = new QFormLayout(this);
  // Rows and labels are paired by index, so an entry added to one array needs its partner in the
  // other and a new loop bound.
  const std::pair<QWidget*, const char*> rows[] = {{width_, "1056"}, {height_, "1057"}, {drop_, "1058"},
                                                   {resX_, "1053"},  {resY_, "1054"},   {kind_text_, "1059"}};
  const QString labels[] = {tr("Width:"),        tr("Height:"),       tr("Drop:"),
                            tr("Resolution X:"), tr("Resolution Y:"), tr("Kind:")};
  for (int i = 0; i < 6; ++i) {
    rows[i].first->setObjectName(QString::fromLatin1(rows[i].second));
    form->addRow(labels[i], rows[i].first);
  }
  // The fields only display values, so they are disabled against input.
  for (fields::CDimensionField* f : {width_, height_, drop_}) f->SetDisabled(true);
  for (controls::unitproxy::CFloatField* f : {resX_, resY_}) {
    f->SetMax(1000);
    f->UseForRes(1);
    f->SetDisabled(1);
    f->setMinimumHeight(width_->sizeHint().height());
  }
}

void DetailsPage::setValues(const DesignSizes& s, int kind) {
  // Exact comparison is enough here: it only detects the same values being passed again.
  if (s.widthMm == sizes_.widthMm && s.heightMm == sizes_.heightMm && s.dropMm == sizes_.dropMm &&
      s.resX == sizes_.resX && s.resY == sizes_.resY && kind == kind_)
    return;
  sizes_ = s;
  kind_ = kind;
  width_->SetRes(s.resX);
  width_->SetMm(s.widthMm);
  height_->SetRes(s.resY);
  height_->SetMm(s.heightMm);
  // The drop is measured along the height, so it takes the vertical resolution too.
  drop_->SetRes(s.resY);
  drop_->SetMm(s.dropMm);
  resX_->SetValue(s.resX);
  resY_->SetValue(s.resY);
  kind_text_->setText(text::kindText(kind));
}

QString DetailsPage::kindText() const { return kind_text_->text(); }

InfoPage::InfoPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("1064"));
  auto* form = new QFormLayout(this);
  // Shown in the order order, design, date, customer, remarks.
  const char* ids[] = {"1063", "1062", "1060", "1058", "1057"};
  const QString labels[] = {tr("Remarks:"), tr("Customer:"), tr("Date:"), tr("Design:"), tr("Order:")};
  for (int i = 0; i < 5; ++i) {
    fields_[i] = new QLabel(this);
    fields_[i]->setObjectName(QString::fromLatin1(ids[i]));
    fields_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fields_[i]->setWordWrap(true);
  }
  // Only the rows are added backwards; the indexes stay those of the comments, so setTexts can
  // copy straight across.
  for (int i : {4, 3, 2, 1, 0}) form->addRow(labels[i], fields_[i]);
}

// The sixth text, the chart remarks, takes part in the comparison but has no label, so the loop
// stops at five.
void InfoPage::setTexts(const std::array<QString, 6>& texts) {
  if (texts == texts_) return;
  texts_ = texts;
  for (int i = 0; i < 5; ++i) fields_[i]->setText(texts[i]);
}

// The pages are created without a parent; addTab makes them children of the tab widget, which then
// deletes them.
PreviewPages::PreviewPages(QWidget* parent)
    : QTabWidget(parent), preview_(new PreviewPage), details_(new DetailsPage), info_(new InfoPage) {
  setObjectName(QStringLiteral("1050"));
  addTab(preview_, text::of(text::PreviewTab));
  addTab(details_, text::of(text::DetailsTab));
  addTab(info_, text::of(text::InfoTab));
}

void PreviewPages::show(const FilePreview& p) {
  details_->setValues(p.sizes, p.kind);
  info_->setTexts(p.comments);
  preview_->showPicture(p.picture);
  // An empty text removes the message left by the previous file.
  preview_->setText(p.message != 0 ? text::of(p.message) : QString());
  // The reason for a refusal stands on the preview page, so that tab comes to the front. For a
  // usable file the user's current tab stays.
  if (!p.usable) setCurrentWidget(preview_);
}

// The null image makes the page paint its black square, and default sizes are all zeros.
void PreviewPages::clear() {
  preview_->showPicture({});
  details_->setValues({}, 0);
}

}  // namespace veyra::selection
