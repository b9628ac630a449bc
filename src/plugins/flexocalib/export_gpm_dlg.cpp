/*
 * Shows the interpolated curve for three editable parameters and writes it to a file on OK. Every
 * change of a field goes through recomputeWhenChanged, which calls compute only when a value
 * differs from used_. compute asks the store for the maximum depth and the curve, keeps the curve
 * in values_ and draws it. write saves exactly these held values, so file and graph agree without
 * another query.
 */
#include "export_gpm_dlg.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "depth_graph.h"
#include "flexo_texts.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/text_manager.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "gpm_file.h"
#include "modal_steps.h"
#include "platform/memory.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/controls/unit_edit/ravelby_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/widgets/color_static_st.h"
#include "ui/widgets/veyra_edit.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::flexocalib {

namespace {

constexpr const char* kExportSource = "ExportGPMDlg";
// The graph's maximum in µm while only zeros are shown and no curve gives one.
constexpr int kZerosTop = 1000;

}  // namespace

CExportGPMDlg::CExportGPMDlg(const QString& material, double speed, double circumference, double resolution,
                             QWidget* parent)
    : CVeyraCenteredResizingDialog(kTemplate, parent),
      material_(material),
      used_{speed, circumference, resolution},
      fields_(ParameterFields::make(this, 244, 245, 246)) {
  setWindowTitle(moduleString(str::GpmExportTitle));
  // build ends with the first computation, so a store that refuses it is reported here and the
  // dialog still exists, with OK disabled.
  handlerGuard(kExportSource, __LINE__, [this] { build(); });
}

CExportGPMDlg::~CExportGPMDlg() = default;

QString CExportGPMDlg::GetDialogProfileEntry() const { return QStringLiteral("WindowPlacement\\Export GPM"); }

void CExportGPMDlg::build() {
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow(tr("Cut speed (m/s):"), fields_.speed);
  form->addRow(tr("Circumference:"), fields_.circumference);
  form->addRow(tr("Resolution X:"), fields_.resolution);
  layout->addLayout(form);
  auto* depth = new widgets::CColorStaticST(this);
  depth->setObjectName(QStringLiteral("220"));
  depth->setText(tr("Depth (µm)"));
  depth->SetTextColor(kLabelColour);
  layout->addWidget(depth);
  graph_ = makeDepthGraph(this, 248);
  if (graph_) {
    graph_->put_EnableControl(0);
    layout->addWidget(graph_, 1);
  }
  auto* power = new widgets::CColorStaticST(this);
  power->setObjectName(QStringLiteral("219"));
  power->setText(tr("Laser power (%)"));
  power->SetTextColor(kLabelColour);
  layout->addWidget(power, 0, Qt::AlignRight);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // The start values go in before the handlers are connected, so setting them starts no
  // computation; the call at the end of build makes the first.
  fields_.setUp(used_);
  fields_.speed->setEnterHandler([this](const QString&) { recomputeWhenChanged(); });
  fields_.speed->setTabHandler([this](const QString&) {
    recomputeWhenChanged();
    return false;
  });
  fields_.speed->setFocusLostHandler([this] { recomputeWhenChanged(); });
  fields_.resolution->valueChanged().connect([this] { recomputeWhenChanged(); });
  fields_.circumference->valueChanged().connect([this] { recomputeWhenChanged(); });
  compute();
}

void CExportGPMDlg::recomputeWhenChanged() {
  handlerGuard(kExportSource, __LINE__, [this] {
    const CurveParameters p = fields_.values();
    // Enter, Tab and leaving the field all arrive here, often for one and the same entry; the
    // comparison keeps the repeats from querying the store again.
    if (p.speed != used_.speed || p.circumference != used_.circumference || p.resolution != used_.resolution) compute();
  });
}

void CExportGPMDlg::compute() {
  const widgets::WaitCursor wait;
  // OK follows the held curve also when the computation fails.
  const ScopeExit enableOk([this] {
    if (ok_) ok_->setEnabled(!values_.empty());
  });
  // Taken over before the queries, so parameters whose computation failed are not tried again
  // until one of them changes.
  used_ = fields_.values();
  ++computations_;
  const MaterialStore store(publishedMaterialStore());
  if (store) {
    const int material = store.materialId(material_);
    double maxDepth = 0;
    VEYRA_CHECK(store.get()->GetInterpolatedMaxDepthforMaterial(material_, used_.speed, kTolerance, used_.circumference,
                                                                kTolerance, used_.resolution, kTolerance, &maxDepth),
                store.get());
    unsigned short* values = nullptr;
    unsigned n = 0;
    const HRESULT hr = store.get()->GetInterpolatedCurveOfMaterial(
        material, used_.speed, kTolerance, used_.circumference, kTolerance, used_.resolution, kTolerance, &values, &n);
    std::vector<unsigned short> fresh;
    if (values) fresh.assign(values, values + n);
    // The values are already copied, and the store's block is freed before hr is checked, because
    // a failing check leaves the function.
    CoTaskMemFree(values);
    VEYRA_CHECK(hr, store.get());
    if (!fresh.empty()) {
      // The held count is 16 bits wide, as the graph takes it.
      if (fresh.size() > 0x7FFF) fresh.resize(0x7FFF);
      values_ = std::move(fresh);
      // The store's depth times 1000 is the graph's top in µm: 0.75 becomes 750.
      showCurve(graph_, values_.data(), int(values_.size()), int(maxDepth * 1000));
    } else if (!values_.empty()) {
      // No curve for these parameters: the held one keeps its length and turns to zeros, so OK
      // stays enabled. If nothing was ever held, values_ stays empty and OK greyed.
      std::fill(values_.begin(), values_.end(), 0);
      showCurve(graph_, values_.data(), int(values_.size()), kZerosTop);
    }
  }
}

bool CExportGPMDlg::write() {
  if (values_.empty()) return false;
  const QString file = chooseFile({false, QStringLiteral("GPM"), moduleString(str::GpmExportFilter),
                                   moduleString(str::GpmExportTitle), kSaveFlags});
  // A file choice that was given up closes the dialog too, with nothing written.
  if (file.isEmpty()) return true;
  // No is the preselected button and also the answer without a text manager; it leads back to the
  // open dialog.
  if (QFile::exists(file) && ask(msg::OverwriteFile, MB_YESNO | MB_DEFBUTTON2) == IDNO) return false;
  const widgets::WaitCursor wait;
  writeGpmFile(file, values_.data(), int(values_.size()));
  return true;
}

void CExportGPMDlg::accept() {
  // Stays false when write fails inside the guard, so the dialog remains open for another attempt.
  bool close = false;
  handlerGuard(kExportSource, __LINE__, [&] { close = write(); });
  if (close) QDialog::accept();
}

}  // namespace veyra::flexocalib
