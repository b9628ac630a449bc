#pragma once
// The regular polygon (N equal corners) and the star (rays, inner radius in percent of the
// outer): the object handler makes their outline from these counts while the user drags; the
// tools keep the counts with the object and in the edit settings. A count from a record that
// lies outside the page's range is kept as stored and clamped when it goes to the handler.
#include "shape_tool.h"

namespace veyra::vector_tools {

struct CountRange {
  unsigned int min, max;
  unsigned int clamp(unsigned int v) const { return v < min ? min : v > max ? max : v; }
};
inline constexpr CountRange kCornerRange{3, 30}, kRayRange{3, 30}, kRatioRange{10, 90};

class CCountedShape : public CShapeTool {
 public:
  using CShapeTool::CShapeTool;
  HRESULT OnObjectReady(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints, unsigned int u_uiCount) override;
};

class CVectorNPolygon : public CCountedShape {
 public:
  CVectorNPolygon();
  HRESULT SetVecObjHandlerDataIntoStream(IVecObjDataStream* u_pStream) override;
  HRESULT GetVecObjHandlerDataFromStream(IVecObjDataStream* u_pStream) override;

  unsigned int corners();
  // Stores the count and hands it to the handler, also when it did not change.
  void SetCorners(unsigned int corners);

 protected:
  dialogs::CEditPlugInDlg* makePage(double resX, double resY) override;
  void LoadToolSettings() override;
  void SaveToolSettings() override;
  void prepareHandler(IObjectHandler* handler) override;
  std::uint64_t ClassFieldBytes() override { return 4; }
  void SaveClassFields(CBinFileArchiver* a) override;
  void LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) override;

 private:
  unsigned int corners_ = 5;
};

class CVectorStar : public CCountedShape {
 public:
  CVectorStar();
  HRESULT SetVecObjHandlerDataIntoStream(IVecObjDataStream* u_pStream) override;
  HRESULT GetVecObjHandlerDataFromStream(IVecObjDataStream* u_pStream) override;

  unsigned int rays();
  unsigned int ratioPercent();
  // A changed value is stored and both go to the handler.
  void SetRays(unsigned int rays);
  void SetRatioPercent(unsigned int percent);

 protected:
  dialogs::CEditPlugInDlg* makePage(double resX, double resY) override;
  void LoadToolSettings() override;
  void SaveToolSettings() override;
  void prepareHandler(IObjectHandler* handler) override;
  std::uint64_t ClassFieldBytes() override { return 8; }
  void SaveClassFields(CBinFileArchiver* a) override;
  void LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) override;

 private:
  void set(unsigned int& field, unsigned int value);
  unsigned int rays_ = 5, ratio_ = 50;
};

}  // namespace veyra::vector_tools
