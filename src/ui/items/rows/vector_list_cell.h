#pragma once
// The vector list cell (CVectorList2DItem): one entry of a design's vector object list in the
// vector information, a group of the group tree or one object. On one line it draws a fold
// triangle (groups), indented by the nesting level, the entry's name, the clip mark and a
// selection sphere at the right. A click on the triangle folds or unfolds the group, a click
// on the sphere selects or deselects the object or the group's objects; the cell tells its
// owner window by the messages below.
#include <QPoint>
#include <QPointer>
#include <QPolygon>
#include <QRect>
#include <QWidget>
#include <array>

#include "cell_item.h"
#include "framework/interfaces/cell_items.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_grp_list.h"
#include "framework/interfaces/vector_obj_list.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_message.h"

namespace veyra::items {

// The messages to the owner window (ControlMessageEvent numbers).
namespace vector_cell_msg {
inline constexpr int Expanded = 1609;       // posted: a group cell wrote its new fold state
inline constexpr int SelectObjects = 1610;  // posted as VectorCellSelection
inline constexpr int ListSelection = 1611;  // sent: wParam the cell number, the list's selection changed
}  // namespace vector_cell_msg

// 1610: the sphere of cell `cell` was clicked; objects start to end (an object cell gives its
// object twice, a group without objects 0xFFFFFFFF twice) are to be selected or deselected.
class VectorCellSelection : public controls::ControlMessageEvent {
 public:
  VectorCellSelection(unsigned int start, unsigned int end, unsigned int cell, bool select)
      : ControlMessageEvent(vector_cell_msg::SelectObjects, start, cell),
        start(start),
        end(end),
        cell(cell),
        select(select) {}
  const unsigned int start, end, cell;
  const bool select;
};

// Where a cell of w × h at nesting level `level` draws and takes its clicks. Rectangles are
// the Windows kind (right and bottom outside).
struct VectorCellGeometry {
  int unit = 0;                       // h / 2 - 9, the triangle's size
  std::array<QPoint, 3> collapsed{};  // pointing right
  std::array<QPoint, 3> expanded{};   // pointing down
  int nameX = 0;
  int radius = 5;
  QRect gradient, sphere;  // x, y, width, height
  controls::Rect triangleHit, sphereHit;
};
// smallSphere: a group cell whose group is not selected as a whole (radius 3).
VectorCellGeometry vectorCellGeometry(int w, int h, int level, bool smallSphere);

// An object's name in the list: its command name up to the character before the first
// opening parenthesis ("Box (3)" is "Box"); empty when the parenthesis comes first.
QString vectorCellObjectName(const QString& commandName);

inline constexpr unsigned int kNoVectorIndex = 0xFFFFFFFF;

class CVectorList2DItem : public C2DItem, public IVectorList2DItem {
 public:
  // A group cell: groups holds the group at groupIndex, index is its nesting level. An object
  // cell: groupIndex 0xFFFFFFFF, index the object.
  CVectorList2DItem(IPattern* design, IVectorObjList* objects, IVectorGrpList* groups, unsigned int groupIndex,
                    QWidget* owner, unsigned int index, unsigned int cellNumber, bool selected, bool group,
                    bool expanded, bool clipMark);
  ~CVectorList2DItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return C2DItem::QueryInterface(riid, ppv); }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }

  // I2DItem
  HRESULT DrawItem(QPainter* dc, short w, short h) override;
  HRESULT Select() override;
  HRESULT Unselect() override;
  HRESULT OnDrop(const QMimeData* data, const QObject* source, char* valid) override;
  HRESULT OnAcceptDrop(const QString& format, IPattern* design, char* answer) override;
  HRESULT UpdateUI() override;
  HRESULT KillItem() override;
  HRESULT ReleaseAllInterfaces() override;
  HRESULT InitDragDropData(QMimeData** data) override;
  HRESULT IsSelectedAndDrawStdSelection(char* out) override;
  HRESULT CtrlSelect(char select, const QPoint& at) override;
  HRESULT SelectFromLButtonDown(const QPoint& at) override;

  // IVectorList2DItem
  HRESULT SetIndex(unsigned int index) override;
  HRESULT GetIndex(unsigned int* index) override;
  HRESULT SetSelected(char selected) override;
  HRESULT GetSelected(char* selected) override;
  HRESULT SetExpanded(char expanded) override;
  HRESULT GetExpanded(char* expanded) override;
  HRESULT GetStartEndForGroup(unsigned int* start, unsigned int* end) override;
  HRESULT GetFocusInfo(IVectorGrpList** list, unsigned int* index) override;

  const QString& name() const { return name_; }
  int level() const { return level_; }
  unsigned int cellNumber() const { return cellNumber_; }
  bool isGroup() const { return group_; }

 protected:
  void* ownInterface(REFIID riid) override;

 private:
  void readGroup();
  void readObject(bool withName);
  HRESULT selectionStep(const QPoint* at);
  void clickTest(QPoint at);
  void tellListSelection();
  void drawTriangle(QPainter& p, const VectorCellGeometry& g) const;
  void drawSphere(QPainter& p, const VectorCellGeometry& g) const;

  ComPtr<IPattern> design_;
  ComPtr<IVectorObjList> objects_;
  ComPtr<IVectorGrpList> groups_;
  unsigned int groupIndex_;
  unsigned int index_;
  unsigned int cellNumber_;
  bool objectSelected_;
  bool group_;
  bool expanded_;
  bool clipMark_;
  QPointer<QWidget> owner_;
  QString name_;
  int level_ = 0;
  unsigned char groupSelection_ = 0;
};

}  // namespace veyra::items
