// The transformer takes its parameters from the first working copy and shows them in
// the host's edit dialog, with a dash array of exactly 11 entries, while its flag is set.
#include <gtest/gtest.h>

#include <vector>

#include "framework/interfaces/edit_plugin.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "plugins/edit/vector_tools/shapewright_classes.h"
#include "plugins/edit/vector_tools/transformer/take_parameters.h"

namespace veyra::vector_tools {
namespace {

// Stands in for the host's edit dialog and records what TakeParametersFrom passes to it. The test
// sets the parameters on a line object, lets a transformer take them, and compares both the
// recorded call and the transformer's own values. The dialog watches the caller's flag by
// reference, so it must be built on the same variable that is later passed to TakeParametersFrom.
// Three calls follow one another on the same objects: too many dashes, too few, and no dialog.
class RecordingDialog : public ComObject<RecordingDialog, IEditBasicDialog> {
 public:
  explicit RecordingDialog(const char& flag) : flag_(flag) {}
  HRESULT AddDialogToTab(QWidget*, int, unsigned int) override { return E_NOTIMPL; }
  HRESULT RemoveDialogFromTab(QWidget*) override { return E_NOTIMPL; }
  HRESULT SuppressHotKeys(unsigned int*, unsigned int*, unsigned short) override { return E_NOTIMPL; }
  HRESULT SetVectorObjParameter(_EVectorJoiningMode j, _EVectorLineCap s, _EVectorLineCap e, _EVectorFillMode f,
                                double w, double m, unsigned int o, _EVectorDashCap dc, float off, const float* dashes,
                                int n, _EEditAlgorithm a, char e2e) override {
    ++calls;
    // Read during the call because the flag is 0 again once TakeParametersFrom returns; a check
    // afterwards could not see the 1.
    flagDuringCall = flag_;
    // Filled by position, so the order of the values must follow the members of Shown. The dashes
    // are copied, which keeps them readable after the caller's array is gone.
    last = {j, s, e, f, w, m, o, dc, off, std::vector<float>(dashes, dashes + n), a, e2e};
    return S_OK;
  }
  HRESULT ModifyVectorObject(int, IVectorObj*) override { return E_NOTIMPL; }
  HRESULT GetAlgorithmName(QString*) override { return E_NOTIMPL; }

  int calls = 0;
  char flagDuringCall = 0;
  struct Shown {
    _EVectorJoiningMode joining{};
    _EVectorLineCap startCap{}, endCap{};
    _EVectorFillMode fill{};
    double width = 0, miter = 0;
    unsigned int opacity = 0;
    _EVectorDashCap dashCap{};
    float offset = 0;
    std::vector<float> dash;
    _EEditAlgorithm algorithm{};
    char edgeToEdge = 0;
  } last;

 private:
  // A reference, not a copy: the variable has to outlive the dialog, and later changes to it are
  // seen here.
  const char& flag_;
};

std::vector<float> dashesOf(IVectorObj* v, float* offset) {
  float* d = nullptr;
  int n = 0;
  EXPECT_EQ(v->GetDashPattern(offset, &d, &n), S_OK);
  // Copied before the array is freed, since the caller owns what GetDashPattern returns. With a
  // count of 0 the result is an empty vector.
  std::vector<float> out(d, d + n);
  CoTaskMemFree(d);
  return out;
}

// Flattens the colours into one vector so that two strokes compare with a single ==. Models {1,
// 3}, types {1, 2} and values {0xFF0000, 0x80} give 1, 1, 0xFF0000, 3, 2, 0x80. The three arrays
// belong to the caller and are freed here.
std::vector<unsigned int> strokeOf(IVectorObj* v) {
  unsigned short n = 0;
  unsigned short* models = nullptr;
  unsigned int *types = nullptr, *values = nullptr;
  EXPECT_EQ(v->GetStrokeColor(&n, &models, &types, &values), S_OK);
  std::vector<unsigned int> out;
  for (unsigned short i = 0; i < n; ++i) {
    out.push_back(models[i]);
    out.push_back(types[i]);
    out.push_back(values[i]);
  }
  CoTaskMemFree(models);
  CoTaskMemFree(types);
  CoTaskMemFree(values);
  return out;
}

TEST(TransformerParameters, TheFirstCopySuppliesThemAndTheDialogSeesElevenDashes) {
  vector::CVectorObject* tool = newShape(kTransformer);
  // The source is of another class than the tool, so the parameters have to pass between different
  // shapes.
  vector::CVectorObject* copy = newShape(kLine);
  unsigned short models[] = {1, 3};
  unsigned int types[] = {1, 2}, colours[] = {0xFF0000u, 0x80u};
  ASSERT_EQ(copy->SetStrokeColor(2, models, types, colours), S_OK);
  ASSERT_EQ(copy->SetFillColor(1, models, types, colours), S_OK);
  ASSERT_EQ(copy->SetVectorJoiningMode(VectorJoiningMode_Round), S_OK);
  ASSERT_EQ(copy->SetVectorLineCap(VectorLineCap_Round, VectorLineCap_Square), S_OK);
  ASSERT_EQ(copy->SetVectorStrokeWidth(2.5), S_OK);
  ASSERT_EQ(copy->SetVectorMiterLimit(7.0), S_OK);
  ASSERT_EQ(copy->SetVectorDashCap(VectorDashCap_Round), S_OK);
  // Two entries more than the 11 the dialog takes, so the values 12 and 13 must be cut off.
  const float dashes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  ASSERT_EQ(copy->SetDashPattern(0.5f, dashes, 13), S_OK);
  // IVectorObj has a SetOpacity as well; the cast settles which interface's method is called.
  ASSERT_EQ(static_cast<IEditPlugIn*>(copy)->SetOpacity(60), S_OK);
  ASSERT_EQ(static_cast<IEditPlugIn*>(copy)->SetAlgorithm(EditAlgorithm_Rubber), S_OK);

  // Declared before the dialog, which keeps a reference to it, and so destroyed after it.
  char taking = 0;
  ComPtr<RecordingDialog> dialog(new RecordingDialog(taking));
  TakeParametersFrom(copy, tool, dialog.Get(), taking);
  EXPECT_EQ(taking, 0);
  ASSERT_EQ(dialog->calls, 1);
  EXPECT_EQ(dialog->flagDuringCall, 1);
  EXPECT_EQ(dialog->last.dash, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(dialog->last.offset, 0.5f);
  EXPECT_EQ(dialog->last.joining, VectorJoiningMode_Round);
  EXPECT_EQ(dialog->last.startCap, VectorLineCap_Round);
  EXPECT_EQ(dialog->last.endCap, VectorLineCap_Square);
  EXPECT_EQ(dialog->last.width, 2.5);
  EXPECT_EQ(dialog->last.miter, 7.0);
  EXPECT_EQ(dialog->last.opacity, 60u);
  EXPECT_EQ(dialog->last.dashCap, VectorDashCap_Round);
  EXPECT_EQ(dialog->last.algorithm, EditAlgorithm_Rubber);
  EXPECT_EQ(dialog->last.edgeToEdge, 0);
  // The tool holds them now.
  EXPECT_EQ(strokeOf(tool), strokeOf(copy));
  float offset = 0;
  // The tool holds the shortened pattern too, so the cut to 11 applies to more than the dialog's
  // view.
  EXPECT_EQ(dashesOf(tool, &offset), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(offset, 0.5f);
  double width = 0;
  tool->GetVectorStrokeWidth(&width);
  EXPECT_EQ(width, 2.5);
  unsigned int opacity = 0;
  static_cast<IEditPlugIn*>(tool)->GetOpacity(&opacity);
  EXPECT_EQ(opacity, 60u);

  // Fewer dashes are padded with 0; with edge to edge the touch-fit screens come along.
  const float two[] = {4, 2};
  // Two dashes leave nine places to fill. The tool still holds 3 to 11 in those places from the
  // first call, so values left standing would show.
  ASSERT_EQ(copy->SetDashPattern(0.0f, two, 2), S_OK);
  // Switched on before the second call, because the touch-fit screens checked below are expected
  // only with it.
  ASSERT_EQ(static_cast<IEditPlugIn*>(copy)->SetEdgeToEdge(1), S_OK);
  ASSERT_EQ(copy->SetTouchFitScreen(3, 4), S_OK);
  TakeParametersFrom(copy, tool, dialog.Get(), taking);
  EXPECT_EQ(dialog->last.dash, (std::vector<float>{4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(dialog->last.edgeToEdge, 1);
  short fillScreen = 0, strokeScreen = 0;
  ASSERT_EQ(tool->GetTouchFitScreen(&fillScreen, &strokeScreen), S_OK);
  EXPECT_EQ(fillScreen, 3);
  EXPECT_EQ(strokeScreen, 4);
  // Without a dialog only the tool takes them.
  TakeParametersFrom(copy, tool, nullptr, taking);
  // Still 2, one for each earlier call: a null dialog is accepted and the recorder is not reached.
  EXPECT_EQ(dialog->calls, 2);
  tool->FinalDestroy();
  copy->FinalDestroy();
}

}  // namespace
}  // namespace veyra::vector_tools
