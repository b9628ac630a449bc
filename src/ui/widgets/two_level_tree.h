#pragma once
// A tree of two levels, parents and their children, found and reported by their texts.
#include <QString>
#include <QTreeWidget>

namespace veyra::widgets {

class C2DTreeCtrl : public QTreeWidget {
 public:
  // What is selected (GetItemState).
  enum ItemState : int { Child = 0, ParentWithChildren = 1, ParentAlone = 2, Other = -1 };

  explicit C2DTreeCtrl(QWidget* parent = nullptr);

  // A child: its parent's text and its own, true. A parent: its text and an empty second,
  // false. Anything else (a deeper item, no selection): both empty, true.
  bool GetSelectedItemData(QString& first, QString& second) const;
  // Selects and expands the first top-level item of that text; 0 and no selection for none.
  int SelectParentItemData(const QString& text);
  // Selects the first child of that text of the first top-level item of that text that has
  // children, else that parent, expanded; 0 and no selection when there is no such parent.
  int SelectChildItemData(const QString& parent, const QString& child);
  int CollapseAll();
  QString GetParentText() const { return parentText_; }
  QString GetChildText() const { return childText_; }

 protected:
  ItemState GetItemState() const;
  QTreeWidgetItem* selectedItem() const;
  // The first top-level item of that text (with children when asked).
  QTreeWidgetItem* topLevelNamed(const QString& text, bool withChildren) const;
  void selectNothing();

  QString parentText_;
  QString childText_;
};

}  // namespace veyra::widgets
