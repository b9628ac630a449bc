// The command of two_models_command.h: it flips the lowest bit of every pixel of its models
// inside the update area, folded into the repeat as its undo blocks are.
#include <QImage>

#include "framework/interfaces/coord.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/raw_data.h"
#include "platform/plugin_entry.h"
#include "plugins/base/plugin_impl.h"
#include "plugins/base/undo_blocks.h"
#include "testsupport/test_command.h"
#include "two_models_command.h"

namespace veyra::plugintest {

// A command with a dialog: its OK runs it.
class CTwoModelsCommand final : public test::TestCommand<CTwoModelsCommand, ITwoModelsCommand> {
 public:
  HRESULT DoUI(_EUIJob job) override {
    VEYRA_COM_TRY
    DoUIBase(job);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  // The order written here (count, the named models, the hidden one) is the format that
  // LoadParameter reads back, so the two must change together. For changed {1, 2} and hidden 3 the
  // archive receives 2, 1, 2, 3.
  HRESULT UpdateParameter() override {
    VEYRA_COM_TRY
    std::lock_guard g(objectLock());
    const _CmdHandle h = ownHandle();
    Fire_SaveLong(h, static_cast<int>(changed_.size()));
    for (const int m : changed_) Fire_SaveLong(h, m);
    Fire_SaveLong(h, hidden_);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT LoadParameter() override {
    VEYRA_COM_TRY
    std::lock_guard g(objectLock());
    const _CmdHandle h = ownHandle();
    const int count = Fire_LoadLong(h);
    // The count is checked before changed_ is touched, so a bad archive value leaves the old list
    // in place and cannot drive the loop. The limit applies on loading only; a job can therefore
    // be given at most 64 named models.
    if (count < 0 || count > 64) VEYRA_THROW(CVeyraException::Unexpected);
    changed_.clear();
    for (int i = 0; i < count; ++i) changed_.push_back(Fire_LoadLong(h));
    hidden_ = Fire_LoadLong(h);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  // Run builds its blocks from the same four constants. The area announced here and the pixels
  // flipped must stay equal, or undo would store other pixels than the run changes.
  HRESULT GetUpdateRect(ICoordPair* c1, ICoordPair* c2, _EUpdateMode* mode) override {
    VEYRA_COM_TRY
    VEYRA_CHECK(c1->SetFP(kAreaX1, kAreaY1), c1);
    VEYRA_CHECK(c2->SetFP(kAreaX2, kAreaY2), c2);
    *mode = UpdateMode_Rect;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  // Hooks.
  int GetModuleNumber() override { return kTwoModelsNr; }
  QString GetJobName() override { return QStringLiteral("Two models"); }
  bool IsModelSelected(unsigned short package, unsigned short model) override {
    return package == currentPackage() && isChanged(model);
  }
  // The hidden model is answered as unchanged although Run alters it. This is what lets the host
  // test see that undo stores only what the command names.
  bool IsModelChanged(unsigned short package, unsigned short model) override {
    return package == currentPackage() && isChanged(model);
  }

  void Run(bool) override {
    const ComPtr<IPattern> design = sourceDesign();
    VEYRA_REQUIRE_IN(design.Get());
    ComPtr<IRawData> raw;
    VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design.Get());
    unsigned int width = 0, height = 0;
    VEYRA_CHECK(raw->GetWidthPixel(&width), raw.Get());
    VEYRA_CHECK(raw->GetHeightPixel(&height), raw.Get());
    ComPtr<IImageModelContainer> models;
    VEYRA_CHECK(design->GetImageModelContainer(currentPackage(), models.ReleaseAndGetAddressOf()), design.Get());
    // Works on a copy, because adding the hidden model to changed_ itself would make
    // IsModelChanged report it.
    std::vector<int> all = changed_;
    if (hidden_ >= 0) all.push_back(hidden_);
    for (const int m : all) {
      ComPtr<IImageModel> model;
      VEYRA_CHECK(models->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(m)), models.Get());
      for (const plugin::UndoBlock& b :
           plugin::undoBlocks(UpdateMode_Rect, kAreaX1, kAreaY1, kAreaX2, kAreaY2, width, height))
        flip(model.Get(), b);
    }
  }

  // ITwoModelsCommand
  void setModels(std::vector<int> changed, int hidden) override {
    std::lock_guard g(objectLock());
    changed_ = std::move(changed);
    hidden_ = hidden;
  }
  HRESULT pressOk() override { return OnDlgOk(); }

 private:
  bool isChanged(unsigned short model) {
    std::lock_guard g(objectLock());
    return std::find(changed_.begin(), changed_.end(), model) != changed_.end();
  }
  // Flips whole columns of a block, one line at a time: read, change the pixels in the buffer,
  // write back. The blocks must not overlap, since a pixel met twice would get its old value back
  // (6 becomes 7, then 6 again).
  static void flip(IImageModel* model, const plugin::UndoBlock& b) {
    for (unsigned int x = 0; x < b.width; ++x) {
      const int column = b.x + static_cast<int>(x);
      ILineData* line = nullptr;
      VEYRA_CHECK(model->ReadLines(column, 1, &line), model);
      for (unsigned int y = 0; y < b.height; ++y) {
        const auto at = static_cast<unsigned int>(b.y) + y;
        unsigned int v = 0;
        line->GetPixel(at, &v);
        line->SetPixel(at, v ^ 1u);
      }
      // Released before the check on WriteLines, which leaves by an exception on failure and would
      // otherwise skip the release.
      line->Release();
      VEYRA_CHECK(model->WriteLines(column, 1), model);
    }
  }

  std::vector<int> changed_;
  // A negative value means that there is no hidden model; Run then changes the named ones only.
  int hidden_ = -1;
};

}  // namespace veyra::plugintest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::plugintest::CTwoModelsCommand, PLUGINTEST_TWO_MODELS_CLSID,
                                        "PlugInTest.TwoModels.1", "PlugInTest.TwoModels", "Function"))
