#pragma once
// The spline: a smooth cardinal curve through clicked points, open or closed, with single
// points marked as corners (the object handler's figure points). The last closed setting is
// remembered in the edit settings.
#include "point_tool.h"

class QCheckBox;

namespace veyra::vector_tools {

class CVectorSpline : public CPointTool {
 public:
  CVectorSpline();

  HRESULT OnObjectReady(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints, unsigned int u_uiCount) override;
  HRESULT OnObjectModified(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints,
                           unsigned int u_uiCount) override;
  HRESULT SetVecObjHandlerDataIntoStream(IVecObjDataStream* u_pStream) override;
  HRESULT GetVecObjHandlerDataFromStream(IVecObjDataStream* u_pStream) override;

  bool closed();
  void SetClosed(bool closed);
  std::vector<unsigned int> corners();

 protected:
  dialogs::CEditPlugInDlg* makePage(double resX, double resY) override;
  void LoadToolSettings() override;
  void SaveToolSettings() override;
  void prepareHandler(IObjectHandler* handler) override;
  void aborted() override;
  void AddShapeToPath(QPainterPath& path) override;
  std::uint64_t ClassFieldBytes() override { return 5 + 4 * static_cast<std::uint64_t>(corners_.size()); }
  void SaveClassFields(CBinFileArchiver* a) override;
  void LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) override;

 private:
  void takeFigurePoints();

  bool closed_ = false;
  std::vector<unsigned int> corners_;
};

// The spline's page: one check box (237), closed or open.
class CSplineDlg final : public dialogs::CEditPlugInDlg {
 public:
  static constexpr int kTemplate = 219;
  explicit CSplineDlg(CVectorSpline& spline);
  void UpdateParameterFromPlugin(bool fromPlugin) override;
  QCheckBox* closedBox() const { return closed_; }

 protected:
  bool event(QEvent* e) override;

 private:
  CVectorSpline& spline_;
  QCheckBox* closed_;
};

}  // namespace veyra::vector_tools
