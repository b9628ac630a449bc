// A function command for the end-to-end tests of undo and redo: from its menu entry it asks
// in a small dialog, and OK adds a quarter of the range to every shade of the first screen of
// the current package (around at the top) on a worker thread, so that four runs give four
// different designs. Its undo data is the base's (the whole repeat of that screen).
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/interfaces/coord.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/raw_data.h"
#include "platform/plugin_entry.h"
#include "plugins/base/plugin_impl.h"

namespace veyra::viewtest {

inline constexpr int kShiftShadesNr = 4214;

class CShiftShadesCommand final : public CPlugInImpl {
 public:
  CShiftShadesCommand() : CPlugInImpl({301, 101, 102, 103, 104}) {}

  HRESULT IsPackageAllowed(unsigned short, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  HRESULT IsThisPatternAllowed(IPattern*, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  HRESULT DoUI(_EUIJob job) override {
    VEYRA_COM_TRY
    DoUIBase(job);
    if (job == UIJob_Create) createDialog();
    if (QWidget* d = dialog()) {
      // A created dialog shows at once, as a modeless one made visible does.
      if (job == UIJob_Create || job == UIJob_Show) d->show();
      if (job == UIJob_Hide) d->hide();
    }
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT OnDlgCancel() override {
    VEYRA_COM_TRY
    Fire_OnCancel();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT IsThreadsafe(char* on) override {
    *on = 1;
    return S_OK;
  }
  HRESULT UpdateParameter() override { return S_OK; }
  HRESULT LoadParameter() override { return S_OK; }
  HRESULT GetUpdateRect(ICoordPair* c1, ICoordPair* c2, _EUpdateMode* mode) override {
    VEYRA_COM_TRY
    VEYRA_CHECK(c1->SetFP(0, 0), c1);
    VEYRA_CHECK(c2->SetFP(0, 0), c2);
    *mode = UpdateMode_All;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  int GetModuleNumber() override { return kShiftShadesNr; }
  QString GetJobName() override { return QStringLiteral("Shift shades"); }
  bool IsModelSelected(unsigned short package, unsigned short model) override {
    return package == currentPackage() && model == 0;
  }
  bool IsModelChanged(unsigned short package, unsigned short model) override { return IsModelSelected(package, model); }
  void ReleaseRunResources() override { ReleasePattern(); }

  void Run(bool) override {
    const ComPtr<IPattern> design = sourceDesign();
    VEYRA_REQUIRE_IN(design.Get());
    ComPtr<IImageModelContainer> models;
    VEYRA_CHECK(design->GetImageModelContainer(currentPackage(), models.ReleaseAndGetAddressOf()), design.Get());
    ComPtr<IImageModel> model;
    VEYRA_CHECK(models->GetImageModel(model.ReleaseAndGetAddressOf(), 0), models.Get());
    unsigned int width = 0, height = 0;
    VEYRA_CHECK(models->GetShapeWidth(&width), models.Get());
    VEYRA_CHECK(models->GetShapeHeight(&height), models.Get());
    for (unsigned int x = 0; x < width; ++x) {
      ILineData* line = nullptr;
      VEYRA_CHECK(model->ReadLines(int(x), 1, &line), model.Get());
      for (unsigned int y = 0; y < height; ++y) {
        unsigned int v = 0;
        line->GetPixel(y, &v);
        line->SetPixel(y, (v + 64) & 0xFF);
      }
      line->Release();
      VEYRA_CHECK(model->WriteLines(int(x), 1), model.Get());
    }
  }

 private:
  // OK starts the job and closes the dialog, as a dialog without Apply does.
  void createDialog() {
    if (dialog()) return;
    auto* d = new QDialog;
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("Shift shades"));
    auto* layout = new QVBoxLayout(d);
    layout->addWidget(new QLabel(QStringLiteral("Shift the shades of the first screen?"), d));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
    layout->addWidget(buttons);
    const ComPtr<CShiftShadesCommand> self(this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, d, [self, d] {
      self->OnDlgOk();
      self->OnDlgCancel();
      d->close();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, d, [self, d] {
      self->OnDlgCancel();
      d->close();
    });
    setDialog(d);
  }
  unsigned short currentPackage() {
    const ComPtr<IPattern> design = sourceDesign();
    unsigned short package = 0;
    if (design) VEYRA_CHECK(design->GetCurrentPackage(&package), design.Get());
    return package;
  }
};

}  // namespace veyra::viewtest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::viewtest::CShiftShadesCommand, "{8E4C1A77-2F3B-4D96-A0E5-71B9C3D24F18}",
                                        "ViewTest.ShiftShades.1", "ViewTest.ShiftShades", "Function"))
