#pragma once
// The line tool: a straight segment from (x1, y1) to (x2, y2), drawn with the object's pen,
// with its length and angle (degrees in [0, 360), east, counter-clockwise) kept beside the
// points. The user drags it through the object handler in line mode or types its values into
// the tool's page of the host's edit dialog.
#include <QPointF>
#include <QPointer>
#include <QTransform>

#include "plugins/edit/vectorbase/vector_object.h"

namespace veyra::vector_tools {

class CLineDlg;

struct LineValues {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // millimetres
  double length = 0;                      // millimetres
  double angle = 0;                       // degrees
  bool operator==(const LineValues&) const = default;
};

// Length and angle of the segment; the angle of a segment without length is 0.
void LengthAndAngle(LineValues& v);

class CVectorLine : public vector::CVectorObject {
 public:
  CVectorLine();
  ~CVectorLine() override;

  HRESULT DoUI(_EUIJob u_eJob) override;
  HRESULT Destroy() override;
  HRESULT OnObjectReady(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints, unsigned int u_uiCount) override;
  HRESULT OnObjectAborted() override;
  HRESULT SetVecObjHandlerDataIntoStream(IVecObjDataStream* u_pStream) override;
  HRESULT GetVecObjHandlerDataFromStream(IVecObjDataStream* u_pStream) override;

  LineValues values();
  // Each stores a changed value; with rebuild, the dependent values follow and the line is
  // rebuilt and announced.
  void SetX1(double mm, bool rebuild);
  void SetY1(double mm, bool rebuild);
  void SetX2(double mm, bool rebuild);
  void SetY2(double mm, bool rebuild);
  void SetLength(double mm, bool rebuild);
  // Without force the rebuild is not announced (a drag of the angle); with force an unchanged
  // angle is rebuilt and announced again.
  void SetAngle(double degrees, bool rebuild, bool force);
  // The handler's outline through its matrix: the first two points become the line's, with
  // their length and angle (90 for two equal points, as the handler's angle has it).
  void TakeOutline(const QTransform& transform, const QPointF* points, unsigned int count);
  // All six values 0, without rebuild.
  void Clear();
  // Return in a field of the page: the typed line is finished as Return in the view does.
  void FinishTyped() { finishOnReturn(); }
  CLineDlg* dialog() const;

 protected:
  // The page the line shows its values in and hands the view's events to; the line owns it.
  void attachPage(CLineDlg* page);
  std::uint64_t ClassFieldBytes() override { return 48; }
  void SaveClassFields(CBinFileArchiver* a) override;
  void LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) override;
  // F6 takes the attributes of the object under the cursor before the page sees the key.
  void HandleEvent(_EventMSG& e) override;
  void OnObserverEvent(unsigned long source, _EObserverEvent reason, const QByteArray& data) override;
  // Quiet while the attributes are picked up: the pick-up announces its change once.
  void OnChanged() override;

 private:
  enum class Field { X1, Y1, X2, Y2, Length, Angle };
  void set(Field f, double value, bool rebuild, bool force = false, bool notify = true);
  void rebuild(bool notify);
  void createUI();
  void hideUI();
  void fetchNew();
  double strokeWidth();
  void pickUpAttributes(const _EventMSG& e);
  void selectModelsInDesign();

  LineValues v_;
  QPointer<CLineDlg> dialog_;
  bool pickingUp_ = false;
};

}  // namespace veyra::vector_tools
