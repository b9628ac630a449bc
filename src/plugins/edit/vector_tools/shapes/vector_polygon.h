#pragma once
// The polygon: a free list of clicked points, closed into a polygon or left open as a
// polyline. The last closed setting is remembered in the edit settings for the next one.
#include "point_tool.h"

class QCheckBox;

namespace veyra::vector_tools {

class CVectorPolygon : public CPointTool {
 public:
  CVectorPolygon();

  HRESULT OnObjectReady(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints, unsigned int u_uiCount) override;
  HRESULT SetVecObjHandlerDataIntoStream(IVecObjDataStream* u_pStream) override;
  HRESULT GetVecObjHandlerDataFromStream(IVecObjDataStream* u_pStream) override;

  bool closed();
  // A changed value is stored and handed to the handler.
  void SetClosed(bool closed);

 protected:
  dialogs::CEditPlugInDlg* makePage(double resX, double resY) override;
  void LoadToolSettings() override;
  void SaveToolSettings() override;
  void prepareHandler(IObjectHandler* handler) override;
  void aborted() override;
  void AddShapeToPath(QPainterPath& path) override;
  std::uint64_t ClassFieldBytes() override { return 1; }
  void SaveClassFields(CBinFileArchiver* a) override;
  void LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) override;

 private:
  bool closed_ = true;
};

// The polygon's page: one check box (207), closed or open.
class CPolygonDlg final : public dialogs::CEditPlugInDlg {
 public:
  static constexpr int kTemplate = 214;
  explicit CPolygonDlg(CVectorPolygon& polygon);
  void UpdateParameterFromPlugin(bool fromPlugin) override;
  QCheckBox* closedBox() const { return closed_; }

 protected:
  bool event(QEvent* e) override;

 private:
  CVectorPolygon& polygon_;
  QCheckBox* closed_;
};

}  // namespace veyra::vector_tools
