/*
 * Builds the window in code, gives widgets numeric ids as object names, and leaves the editing
 * controls disabled after construction. A reference-counted preview object reads the printer
 * values back from the window through a guarded pointer, so either may go first. The process
 * library, where it is built in, supplies the tree and its buttons and sees the window as its
 * host. The window holds references to pipeline, design and callback until ReleaseAll, which the
 * destructor also runs.
 */
#include "plugins/outputparams/grellow/simulation_parameter_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/handler_catch.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::outputparams {
namespace {

// The values being edited, for the view's preview; the defaults once the window is gone.
class CSimulationPreview : public ComObject<CSimulationPreview, IRasterSimulationPreprocessor, CQVErrorImpl> {
 public:
  explicit CSimulationPreview(CSimulationParameterDialog* dialog) : dialog_(dialog) {}
  // Null out pointers are skipped, so a caller can ask for one value alone. The values are read at
  // the moment of the call, not stored in this object.
  HRESULT GetPrinterDriverName(QString* name, double* resolution, int* spotSizeFactor) override {
    VEYRA_COM_TRY
    const SimulationProcessValues v = dialog_ ? dialog_->CurrentValues() : SimulationProcessValues{};
    if (name) *name = v.printer;
    if (resolution) *resolution = v.resolution;
    if (spotSizeFactor) *spotSizeFactor = v.spotSizeFactor;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT GetRasterSimulationParameter(char* status, double* angle, double* size, _ERasterMode* mode, double* level,
                                       int* low, int* high) override {
    VEYRA_COM_TRY
    if (status) *status = 0;
    if (angle) *angle = 0;
    if (size) *size = 0;
    if (mode) *mode = RasterMode_CrossLine;
    if (level) *level = 0;
    if (low) *low = 0;
    if (high) *high = 0;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT GetSimRasterGraph(int* size, unsigned short** graph) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(size);
    // Both pointers are required here, unlike in the other getters, and both are checked before
    // either is written. An empty graph is size 0 with a null pointer, which leaves the caller
    // nothing to free.
    VEYRA_REQUIRE_OUT(graph);
    *size = 0;
    *graph = nullptr;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT GetContourSimulationParameter(char* status, double* widening) override {
    VEYRA_COM_TRY
    if (status) *status = 0;
    if (widening) *widening = 0;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

 private:
  // Qt clears this pointer when the dialog is destroyed, which matters because a holder of a COM
  // reference can keep this object alive longer than the window.
  QPointer<CSimulationParameterDialog> dialog_;
};

// Returns the widget with its own type, so that a call can be nested in addWidget or assigned
// straight to a typed member.
template <class W>
W* named(W* w, int id) {
  w->setObjectName(QString::number(id));
  return w;
}

}  // namespace

CSimulationParameterDialog::CSimulationParameterDialog(QWidget* parent)
    : CVeyraCenteredResizingDialog(kTemplate, parent) {
  setObjectName(QString::number(kTemplate));
  setWindowFlags(Qt::Tool);
  setWindowTitle(tr("Simulation parameters"));
  // Must come before the two steps below: enableEditing dereferences the widgets made here, and
  // the preview reaches them through CurrentValues.
  build();
  preview_ = makeComObject<CSimulationPreview>(this);
  enableEditing(false);
}

CSimulationParameterDialog::~CSimulationParameterDialog() { ReleaseAll(); }

// The outer grid has two columns: printer values, names and tabs stacked in rows 0 to 2 on the
// left, the library beside them across the same three rows, and the buttons in row 3 across both.
// Widgets are children of the window, so Qt deletes them with it.
void CSimulationParameterDialog::build() {
  auto* layout = new QGridLayout(this);
  auto* top = new QGridLayout;
  printers_ = named(new QComboBox(this), Printer);
  resolutions_ = named(new QComboBox(this), Resolution);
  spots_ = named(new QComboBox(this), SpotSize);
  unit_ = named(new QLabel(this), Unit);
  highResolution_ = named(new QLabel(this), HighResolution);
  top->addWidget(named(new QLabel(tr("Printer:"), this), 342), 0, 0);
  top->addWidget(printers_, 0, 1, 1, 3);
  top->addWidget(named(new QLabel(tr("Resolution:"), this), 316), 1, 0);
  top->addWidget(resolutions_, 1, 1);
  top->addWidget(named(new QLabel(tr("dpi"), this), 317), 1, 2);
  top->addWidget(highResolution_, 1, 3);
  top->addWidget(named(new QLabel(tr("Spot size:"), this), 326), 2, 0);
  top->addWidget(spots_, 2, 1);
  top->addWidget(unit_, 2, 2);
  top->setColumnStretch(3, 1);
  layout->addLayout(top, 0, 0);

  auto* names = new QGridLayout;
  status_ = named(new QLabel(this), Status);
  // The fixed size keeps the column's width while the label is still empty.
  status_->setFixedSize(16, 16);
  differences_ = named(new QLabel(this), Differences);
  differences_->hide();
  customerName_ = named(new QLabel(QStringLiteral("----------"), this), Customer);
  simulationName_ = named(new QLabel(QStringLiteral("----------"), this), Simulation);
  names->addWidget(status_, 0, 0, 2, 1);
  names->addWidget(new QLabel(tr("Customer:"), this), 0, 1);
  names->addWidget(customerName_, 0, 2);
  names->addWidget(new QLabel(tr("Simulation:"), this), 1, 1);
  names->addWidget(simulationName_, 1, 2);
  names->addWidget(differences_, 0, 3, 2, 1);
  names->setColumnStretch(2, 1);
  layout->addLayout(names, 1, 0);

  tabs_ = named(new QTabWidget(this), Tabs);
  tabs_->addTab(new QWidget(tabs_), tr("Raster simulation"));
  tabs_->addTab(new QWidget(tabs_), tr("Contour simulation"));
  layout->addWidget(tabs_, 2, 0);

  // The stored processes: the library's tree where it is built, an empty greyed one until then.
#ifdef VEYRA_SIMULATION_PROCESSES
  library_ = makeSimulationProcessLibrary(*this, this);
#endif
  // Both branches set tree_, so the layout code below is the same with and without a library.
  if (library_) {
    tree_ = library_->tree();
  } else {
    auto* placeholder = named(new QTreeWidget(this), Tree);
    placeholder->setHeaderHidden(true);
    placeholder->setEnabled(false);
    tree_ = placeholder;
  }
  auto* library = new QVBoxLayout;
  library->addWidget(tree_, 1);
  // A library may have no button row; a null result simply leaves the tree alone in its column.
  if (QWidget* b = library_ ? library_->buttons() : nullptr) library->addWidget(b);
  layout->addLayout(library, 0, 1, 3, 1);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 1);

  auto* buttons = new QHBoxLayout;
  apply_ = named(new QPushButton(tr("Apply"), this), Apply);
  applyAll_ = named(new QPushButton(tr("Apply to all"), this), ApplyAll);
  save_ = named(new QPushButton(tr("Save"), this), Save);
  close_ = named(new QPushButton(tr("Close"), this), Close);
  buttons->addWidget(save_);
  buttons->addStretch(1);
  for (QPushButton* b : {apply_, applyAll_, close_}) buttons->addWidget(b);
  layout->addLayout(buttons, 3, 0, 1, 2);
  // Hides the window instead of destroying it, so its contents and references stay. The guard is
  // there because an exception must not escape from a slot into Qt's event handling.
  connect(close_, &QPushButton::clicked, this,
          [this] { handlerGuard("SimulationParameterDialog", __LINE__, [&] { hide(); }); });
}

// Searches by the decimal text of the id, so Printer is looked up as "12003". The result is null
// for an id no widget carries.
QWidget* CSimulationParameterDialog::control(int id) const { return findChild<QWidget*>(QString::number(id)); }

// Close is left out on purpose of this list, so the window can be dismissed while editing is off;
// the library's tree and buttons are not touched either.
void CSimulationParameterDialog::enableEditing(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{printers_, resolutions_, spots_, tabs_, apply_, applyAll_, save_})
    w->setEnabled(on);
}

void CSimulationParameterDialog::SetPattern(IPattern* design) { design_ = design; }

void CSimulationParameterDialog::SetScreenNr(short screen) { screen_ = screen; }

void CSimulationParameterDialog::SetRenderPipeline(IRenderPipeline* pipeline) {
  // The outgoing pipeline has to be told before its reference is replaced, or it would go on using
  // a preprocessor this window no longer manages. A null argument therefore just detaches.
  if (pipeline_) (void)pipeline_->SetRasterSimulationPreprocessor(nullptr);
  pipeline_ = pipeline;
}

void CSimulationParameterDialog::SetLockState(bool) {}

void CSimulationParameterDialog::RebuildProcessTree() {
  if (library_) library_->RebuildProcessTree();
}

void CSimulationParameterDialog::ReleaseAll() {
  // Detach first, then drop the reference. A second call, such as the destructor's after an
  // explicit release, finds a null pipeline and does nothing more.
  if (pipeline_) (void)pipeline_->SetRasterSimulationPreprocessor(nullptr);
  pipeline_ = nullptr;
  design_ = nullptr;
  callback_ = nullptr;
}

// The pointer is borrowed: the window keeps its own reference, and a caller that outlives the
// window needs to take another.
IRasterSimulationPreprocessor* CSimulationParameterDialog::preprocessor() const { return preview_.Get(); }

SimulationProcessValues CSimulationParameterDialog::CurrentValues() const {
  SimulationProcessValues v;
  v.printer = printers_->currentText();
  // Entries count from 1: the first one, index 0, gives factor 1 and the third gives 3. With
  // nothing selected the index is -1 and the factor 0.
  v.spotSizeFactor = spots_->currentIndex() + 1;
  v.values.eSimRasterMode = RasterMode_CrossLine;
  return v;
}

bool CSimulationParameterDialog::IsModified() const { return modified_; }

void CSimulationParameterDialog::ClearModified() { modified_ = false; }

void CSimulationParameterDialog::SetLoadedNames(const QString& customer, const QString& simulation) {
  customer_ = customer;
  simulation_ = simulation;
}

void CSimulationParameterDialog::ShowProcessValues(const QString& customer, const QString& simulation,
                                                   const SimulationProcessValues&) {
  SetLoadedNames(customer, simulation);
}

void CSimulationParameterDialog::CheckAgainstProcessQuietly() {}

}  // namespace veyra::outputparams
