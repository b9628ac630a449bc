#pragma once
// The vector editing host's dialog for fakes: it takes every page, hot-key list and parameter
// set, and answers E_NOTIMPL to a modification and to the algorithm's name.
#include "framework/interfaces/edit_basic_dialog.h"
#include "platform/com_object.h"

namespace veyra::test {

class EditBasicDialogStub : public IEditBasicDialog {
 public:
  using com_interfaces = veyra::Interfaces<IEditBasicDialog>;
  HRESULT AddDialogToTab(QWidget*, int, unsigned int) override { return S_OK; }
  HRESULT RemoveDialogFromTab(QWidget*) override { return S_OK; }
  HRESULT SuppressHotKeys(unsigned int*, unsigned int*, unsigned short) override { return S_OK; }
  HRESULT SetVectorObjParameter(_EVectorJoiningMode, _EVectorLineCap, _EVectorLineCap, _EVectorFillMode, double, double,
                                unsigned int, _EVectorDashCap, float, const float*, int, _EEditAlgorithm,
                                char) override {
    return S_OK;
  }
  HRESULT ModifyVectorObject(int, IVectorObj*) override { return E_NOTIMPL; }
  HRESULT GetAlgorithmName(QString*) override { return E_NOTIMPL; }
};

}  // namespace veyra::test
