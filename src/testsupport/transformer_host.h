#pragma once
// The view and the edit dialog a transformer under test works with: a view at zoom 1 that
// shows everything and takes every request, and a dialog that takes its page and values.
#include "platform/com_object.h"
#include "testsupport/edit_basic_dialog_stub.h"
#include "testsupport/test_view.h"

namespace veyra::vector_tools::test {

class HostView : public veyra::test::TestView {
 public:
  HRESULT GetZoom(double* x, double* y) override { return *x = *y = 1.0, S_OK; }
  char IsObjectVisible(ICoordPolygon*) override { return 1; }
  HRESULT SuppressHotKeys(unsigned int*, unsigned int*, unsigned short) override { return S_OK; }
  HRESULT SetCursorText(const QString&) override { return S_OK; }
  HRESULT ViewInvalidate() override { return S_OK; }
  HRESULT GetRenderPipeline(IRenderPipeline** p) override { return *p = nullptr, S_OK; }
  HRESULT GetHwnd(QWidget** w) override { return *w = nullptr, S_OK; }
  HRESULT FPToVP(int x, int y, int* vx, int* vy, char) override { return *vx = x, *vy = y, S_OK; }
  HRESULT ViewInvalidatePart(int, int, unsigned int, unsigned int) override { return S_OK; }
  HRESULT SelectionIsFetched(char) override { return S_OK; }
};

class PageHost : public ComObject<PageHost, veyra::test::EditBasicDialogStub> {};

}  // namespace veyra::vector_tools::test
