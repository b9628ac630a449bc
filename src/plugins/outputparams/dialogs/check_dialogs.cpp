/*
 * Shows check results and warnings as read-only text, and a material's depth curve in a locked
 * graph. For the checks, splitChecks cuts a list into entries, selectedChecks joins those the mask
 * picks, and CCheckResultDialog keeps both resulting texts and displays them. The curve dialog
 * copies its values first, then creates the graph through the control registry and configures it;
 * a failing call there is reported through MakeException. The child widgets have no owner until a
 * layout installed on the dialog adopts them.
 */
#include "plugins/outputparams/dialogs/check_dialogs.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/interfaces/font_manager.h"
#include "framework/interfaces/graph_area.h"
#include "framework/veyra_exception.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/widgets/color_static_st.h"

namespace veyra::outputparams {
namespace {

constexpr int kCheckTemplate = 310, kCurveTemplate = 202;
// The width of the mask. Shifting a 64-bit value by 64 or more is undefined, so selectedChecks
// stops at this many entries.
constexpr int kBits = 64;
constexpr COLORREF kLabelColour = 0xFF0000;  // blue: red is the low byte

QPlainTextEdit* checkText(const char* id, const QString& text) {
  auto* edit = new QPlainTextEdit(text);
  edit->setObjectName(QLatin1String(id));
  edit->setReadOnly(true);
  return edit;
}

QDialogButtonBox* okCancel(QDialog* d) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return buttons;
}

// graph may be null, as it is when creating the control itself failed.
void check(HRESULT hr, IGraphArray* graph) {
  if (FAILED(hr)) MakeException(hr, graph, VEYRA_SOURCE_FILE, __LINE__);
}

}  // namespace

QStringList splitChecks(const QString& list) {
  QStringList entries;
  if (list.isEmpty()) return entries;
  // Starting at index 1 means a leading '#' does not separate: "#a#b" finds the one at index 2 and
  // gives "#a" and "b", while "#a" alone finds none and gives "a".
  qsizetype separator = list.indexOf(u'#', 1);
  if (separator < 0) {
    entries << QString(list).remove(u'#');
    return entries;
  }
  qsizetype start = 0;
  // For "a#b##c" the separators at 1, 3 and 4 give "a", "b" and an empty entry, and the rest "c"
  // is added after the loop. In "a#" start ends up equal to the size, so nothing follows "a".
  for (; separator >= 0; separator = list.indexOf(u'#', start)) {
    entries << list.mid(start, separator - start);
    start = separator + 1;
  }
  if (start < list.size()) entries << list.mid(start);
  return entries;
}

// Bit i stands for entry i, counted with the empty entries; dropping those would shift the bits of
// all later ones. Mask 5 on "a#b#c" picks entries 0 and 2 and gives "ac".
QString selectedChecks(const QString& list, std::uint64_t mask) {
  if (mask == 0) return {};
  const QStringList entries = splitChecks(list);
  QString text;
  for (qsizetype i = 0; i < entries.size() && i < kBits; ++i)
    if (mask >> i & 1u) text += entries[i];
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return text;
}

CCheckResultDialog::CCheckResultDialog(const QString& firstList, std::uint64_t firstMask, const QString& secondList,
                                       std::uint64_t secondMask, QWidget* parent)
    : CVeyraCenteredDialog(kCheckTemplate, parent),
      first_(selectedChecks(firstList, firstMask)),
      second_(selectedChecks(secondList, secondMask)) {
  setWindowTitle(tr("Check results"));
  auto* layout = new QVBoxLayout(this);
  // The edits show line ends as the platform does: the texts' "\r\n" as plain line feeds.
  layout->addWidget(checkText("313", QString(first_).remove(u'\r')));
  layout->addWidget(checkText("314", QString(second_).remove(u'\r')));
  layout->addWidget(okCancel(this));
}

CWarningListDlg::CWarningListDlg(const QStringList& lines, QWidget* parent)
    : CVeyraCenteredResizingDialog(kTemplate, parent), text_(checkText("219", lines.join(u'\n'))) {
  setWindowTitle(tr("Warnings"));
  ComPtr<IFontManager> fonts;
  DllGetFontMgr(fonts.ReleaseAndGetAddressOf());
  QFont* font = nullptr;
  // The font is a nicety: without a manager or a font the box keeps its default. setFont copies
  // it, and the pointer is not freed here.
  if (fonts && SUCCEEDED(fonts->GetDialogFont(&font)) && font) text_->setFont(*font);
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok);
  ok->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
  connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_, 1);
  layout->addWidget(ok);
}

// A null pointer or a count of zero or less gives an empty curve instead of a read through values.
CMaterialCurveDialog::CMaterialCurveDialog(short points, const unsigned short* values, short maximum, QWidget* parent)
    : CVeyraCenteredResizingDialog(kCurveTemplate, parent),
      values_(values && points > 0 ? std::vector<unsigned short>(values, values + points)
                                   : std::vector<unsigned short>()),
      maximum_(maximum) {
  setWindowTitle(tr("Depth curve of the material"));
  auto* layout = new QVBoxLayout(this);
  for (const char* id : {"220", "219"}) {
    auto* label = new widgets::CColorStaticST;
    label->setObjectName(QLatin1String(id));
    label->setText(QLatin1String(id) == QLatin1String("220") ? tr("Depth (µm)") : tr("Grey value (%)"));
    label->SetTextColor(kLabelColour);
    layout->addWidget(label);
  }
  IGraphArray* array = nullptr;
  check(controls::createControl(CLSID_GraphArea, this, iid_of<IGraphArray>(), reinterpret_cast<void**>(&array)),
        nullptr);
  // This downcast holds only as long as the registry creates a CGraphArea for CLSID_GraphArea.
  graph_ = static_cast<controls::graph::CGraphArea*>(array);
  graph_->setObjectName(QStringLiteral("276"));
  graph_->setMinimumSize(320, 240);
  // Both labels are already in the layout, so index 1 puts the graph between the depth label above
  // and the grey value label below.
  layout->insertWidget(1, graph_, 1);
  layout->addWidget(okCancel(this));
  check(graph_->put_GraphType(GraphType_FlexoDepth), array);
  check(graph_->HideEditFields(1), array);
  check(graph_->ShowPercentX(1), array);
  check(graph_->put_ShowUnitsInPercent(0), array);
  check(graph_->LockSplineHorzEdit(1), array);
  check(graph_->LockFirstLastSplinePoint(1), array);
  check(graph_->EnableSplinePointAdd(0), array);
  check(graph_->EnableSplinePointDelete(0), array);
  // The size came from a short, so the cast back loses nothing. values_ is a member, so the array
  // passed here outlives this constructor.
  check(graph_->SetGraphArray(short(values_.size()), maximum_, values_.data(), 0), array);
  check(graph_->put_EnableControl(0), array);
}

// graph_ needs no delete: the layout made it a child of the dialog, and Qt deletes children with
// their parent.
CMaterialCurveDialog::~CMaterialCurveDialog() = default;

}  // namespace veyra::outputparams
