#pragma once
// The PDF path object: one path of an imported PDF page, kept in the GDI+ form (point types
// and points in millimetres before the matrix) and drawn, bounded and hit like any other
// vector object. The pattern proxy configures one template through IPDFPathVectorObj and
// appends clones of it; it takes no events from the view and has no tool page.
#include "framework/interfaces/pdf_vector_obj.h"
#include "pdf_path_build.h"
#include "plugins/edit/vector_tools/shapewright_classes.h"

namespace veyra::vector_tools {

class CVectorPDFPath final : public vector::CVectorObject, public IPDFPathVectorObj {
 public:
  CVectorPDFPath() : CVectorObject(shapeClasses()[kPDFPath]) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return CVectorObject::AddRef(); }
  ULONG Release() override { return CVectorObject::Release(); }

  HRESULT SetPDFPathDataBuffer(unsigned char* u_pbyBuffer, unsigned int u_uiBufferSize, unsigned char* u_pMatrix,
                               unsigned int u_uiMatrixSize, IPDFSupportCallback* u_pPDFSupportCB) override;
  HRESULT SetGraphicState(const _SimpleGraphicStateStruct* u_pGState) override;

  // On the outline under the pen when the path has stroke models, else inside when it has
  // fill models; a path without models is not hit.
  HRESULT HitObject(double u_dbXMM, double u_dbYMM, double u_dbZoomX, double u_dbZoomY, char* u_pboHit) override;
  HRESULT SetVecObjHandlerDataIntoStream(IVecObjDataStream* u_pStream) override;
  HRESULT GetVecObjHandlerDataFromStream(IVecObjDataStream* u_pStream) override;

  // The stored fields, for the tests.
  StoredPath storedPath();
  bool pathDataValid();
  float flatness();

 protected:
  std::vector<unsigned int> EventMask() override { return {}; }
  // The stored path, while it is valid and the outline list is not empty.
  void AddShapeToPath(QPainterPath& path) override;
  std::uint64_t ClassFieldBytes() override;
  void SaveClassFields(CBinFileArchiver* a) override;
  void LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) override;

 private:
  bool pathDataValid_ = false;
  std::uint32_t nrOfPoints_ = 0;
  StoredPath path_;  // its arrays stay when a later buffer gave no points
  float flatness_ = 0.25f;
};

}  // namespace veyra::vector_tools
