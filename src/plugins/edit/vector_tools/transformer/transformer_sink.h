#pragma once
// The transformer's IVectorObjectHandlerSink: a small object of its own, so that the handler's
// reference does not keep the tool alive; the tool detaches it before it goes.
#include "framework/interfaces/vector_object_handler.h"
#include "platform/com_object.h"

namespace veyra::vector_tools {

class CVectorTransformer;

class CTransformerSink : public ComObject<CTransformerSink, IVectorObjectHandlerSink> {
 public:
  explicit CTransformerSink(CVectorTransformer* tool) : tool_(tool) {}
  void detach() { tool_ = nullptr; }

  HRESULT OnObjectsModified() override;
  HRESULT OnObjectsDeleted() override;
  HRESULT OnSelectionReady(double u_dbStartX, double u_dbStartY, double u_dbWidth, double u_dbHeight) override;

 private:
  CVectorTransformer* tool_;
};

}  // namespace veyra::vector_tools
