#pragma once
// The common part of the tools whose outline the object handler draws in one mode: the
// handler made for the view, the tool's page in the host's edit dialog, the pen of the edit
// settings, the tool's remembered settings and the handler re-armed after each object.
#include <QPointer>

#include "framework/interfaces/edit_settings.h"
#include "plugins/edit/vector_tools/shapewright_classes.h"
#include "plugins/edit/vectorbase/vector_object.h"
#include "ui/dialogs/edit_plugin_dlg.h"

namespace veyra::vector_tools {

// An object handler on the view and its end renderer, in the design's geometry, its feedback
// listed with that renderer (ReleaseAll takes it out again).
ComPtr<IObjectHandler> newObjectHandler(IVeyraView* view, const vector::DesignGeometry& g);
// The handler let go of when its tool is hidden: its feedback leaves the view's renderer, and
// the view repaints without it (the renderer's removal alone shows the last picture again).
void releaseObjectHandler(IObjectHandler* handler, IVeyraView* view);
// The edit settings' pen, opacity and algorithm on a new object.
void takeEditSettings(vector::CVectorObject& object);
// The edit settings store, or nothing without one (the tool keeps its defaults).
// A finished or rebuilt outline stays in the handler for editing, under the object's matrix.
void keepForEditing(IObjectHandler* handler, _EObjHdlMode mode, double width, const ObjectHandlerPoint* points,
                    unsigned int count, vector::CVectorObject& object);
// An angle into [0, 360); no number is 0.
double WrapAngle(double degrees);
ComPtr<IEditSettings> editSettings();

class CShapeTool : public vector::CVectorObject {
 public:
  CShapeTool(ShapeClass c, _EObjHdlMode mode);
  ~CShapeTool() override;

  HRESULT DoUI(_EUIJob u_eJob) override;
  HRESULT Destroy() override;
  HRESULT OnObjectAborted() override;

  dialogs::CEditPlugInDlg* page() const { return page_.data(); }

 protected:
  // The tool's page, made on the first creation; the tool owns it.
  virtual dialogs::CEditPlugInDlg* makePage(double resX, double resY) = 0;
  // Read when the page is made, written when it is hidden.
  virtual void LoadToolSettings() {}
  virtual void SaveToolSettings() {}
  // Between showing the handler's feedback and the first fetch.
  virtual void prepareHandler(IObjectHandler*) {}
  // After the common handling of an abort, before the next fetch.
  virtual void aborted() {}
  void attachPage(dialogs::CEditPlugInDlg* page);
  void fetchNew();
  // The finished or rebuilt outline stays in the handler for editing.
  void fetchEdit(const ObjectHandlerPoint* points, unsigned int count, const std::array<double, 6>& matrix);
  // The common handling of a finished outline, which then stays in the handler for editing.
  void readyAndKeep(const float* matrix, const ObjectHandlerPoint* points, unsigned int count);
  double strokeWidth();
  _EObjHdlMode mode() const { return mode_; }

 private:
  void createUI();
  void hideUI();

  _EObjHdlMode mode_;
  QPointer<dialogs::CEditPlugInDlg> page_;
};

}  // namespace veyra::vector_tools
