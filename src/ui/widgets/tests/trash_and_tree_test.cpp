// The trash protocol and the two-level trees: registration, drops on the trash, the removal
// of the dragged item, the selection by texts, and real drags of tree items onto the trash.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <memory>
#include <vector>

#include <QTest>
#include <QTreeWidgetItemIterator>
#include "framework/error_display_hook.h"
#include "framework/interfaces/trash_cb.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/qstring_print.h"
#include "ui/widgets/tree_ctrl_ch.h"
#include "ui/widgets/veyra_trash.h"

namespace veyra::widgets {
namespace trash_and_tree_test {
namespace {

std::vector<int> g_shown;

// Errors the controls show, written down instead.
class ShownErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    g_shown.clear();
    previous_ = setErrorRecordDisplay([](const _QVComError& r) { g_shown.push_back(r.inErrNumber); });
  }
  void TearDown() override { setErrorRecordDisplay(previous_); }

 private:
  ErrorRecordDisplay previous_ = nullptr;
};

struct FakeSource : ITrashCB {
  int removed = 0;
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    *ppv = interfaceMatches<ITrashCB>(riid) ? this : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }
  HRESULT OnRemoveItem() override { return ++removed, S_OK; }
  HRESULT OnQueryRemoveItem(int* allowed) override { return *allowed = 1, S_OK; }
};

// A drag of another program: nothing reaches the trash.
void dropFromOutside(QWidget* target) {
  QMimeData data;
  QDragEnterEvent enter(QPoint(4, 4), Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(target, &enter);
  EXPECT_FALSE(enter.isAccepted());
  QDropEvent drop(QPointF(4, 4), Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(target, &drop);
  EXPECT_FALSE(drop.isAccepted());
}

int droppedOn(ITrash& trash) {
  int dropped = -1;
  EXPECT_EQ(trash.DropOnTrash(&dropped), S_OK);
  return dropped;
}

using Trash = ShownErrors;

TEST_F(Trash, HoldsTheFirstSourceUntilThatOneUnregisters) {
  CVeyraTrash trash;
  FakeSource first, second;
  EXPECT_EQ(trash.RegisterSrcInterface(&first), S_OK);
  EXPECT_EQ(trash.RegisterSrcInterface(&second), S_OK);
  EXPECT_EQ(trash.UnRegisterSrcInterface(&second), S_OK);
  EXPECT_TRUE(trash.Drop());
  EXPECT_EQ(first.removed, 1);
  EXPECT_EQ(second.removed, 0);
  EXPECT_EQ(trash.UnRegisterSrcInterface(&first), S_OK);
  EXPECT_FALSE(trash.Drop());
  EXPECT_EQ(first.removed, 1);
  EXPECT_EQ(g_shown, std::vector<int>{7}) << "a drop with no source";
  EXPECT_EQ(trash.RegisterSrcInterface(nullptr), E_FAIL);
  EXPECT_EQ(trash.UnRegisterSrcInterface(nullptr), E_FAIL);
  EXPECT_EQ(g_shown, (std::vector<int>{7, 7, 7}));
  ITrash* asTrash = nullptr;
  EXPECT_EQ(queryInterface<ITrash>(&trash, &asTrash), S_OK);
  EXPECT_EQ(asTrash, static_cast<ITrash*>(&trash));
}

TEST_F(Trash, TellsADropUntilTheNextDragEnters) {
  CVeyraTrash trash;
  FakeSource source;
  trash.RegisterSrcInterface(&source);
  EXPECT_EQ(droppedOn(trash), 0);
  trash.DragEnter();  // and left again
  EXPECT_EQ(droppedOn(trash), 0);
  trash.DragEnter();
  trash.Drop();
  EXPECT_EQ(droppedOn(trash), 1);
  dropFromOutside(&trash);
  EXPECT_EQ(droppedOn(trash), 1);
  EXPECT_EQ(source.removed, 1);
  trash.DragEnter();
  EXPECT_EQ(droppedOn(trash), 0);
}

TEST_F(Trash, ASourceWindowThatIsGoneIsNeverCalled) {
  CVeyraTrash trash;
  auto tree = std::make_unique<CTreeCtrlCh>();
  trash.RegisterSrcInterface(static_cast<ITrashCB*>(tree.get()));
  tree.reset();
  EXPECT_FALSE(trash.Drop());
  EXPECT_EQ(g_shown, std::vector<int>{7});
  FakeSource next;
  trash.RegisterSrcInterface(&next);
  EXPECT_TRUE(trash.Drop());
  EXPECT_EQ(next.removed, 1) << "the place of a source that is gone is free";
}

class Entry : public TreeItemData {
 public:
  explicit Entry(QString text) : text_(std::move(text)) {}
  QString displayName() const override { return QStringLiteral("name of ") + text_; }
  QString text() const override { return text_; }

 private:
  QString text_;
};

// A: a1, a2 (a2x below it), B alone, C: c1, and a second B with a child Bb.
struct Trees {
  CTreeCtrlCh tree;
  QTreeWidgetItem *a, *a1, *a2, *a2x, *b, *c, *c1, *b2, *bb;
  Trees() {
    a = add(nullptr, "A");
    a1 = add(a, "a1");
    a2 = add(a, "a2");
    a2x = add(a2, "a2x");
    b = add(nullptr, "B");
    c = add(nullptr, "C");
    c1 = add(c, "c1");
    b2 = add(nullptr, "B");
    bb = add(b2, "Bb");
  }
  QTreeWidgetItem* add(QTreeWidgetItem* parent, const char* text) {
    return tree.addItem(parent, QLatin1String(text), std::make_unique<Entry>(QLatin1String(text)));
  }
};

TEST(TwoLevelTree, ReportsTheSelectionByItsKind) {
  Trees t;
  struct Case {
    QTreeWidgetItem* Trees::*selected;
    const char* first;
    const char* second;
    bool result;
  };
  for (const Case& c :
       {Case{&Trees::a1, "A", "a1", true}, Case{&Trees::a, "A", "", false}, Case{&Trees::b, "B", "", false},
        Case{&Trees::a2, "", "", true}, Case{&Trees::a2x, "a2", "a2x", true}, Case{nullptr, "", "", true}}) {
    if (c.selected)
      t.tree.setCurrentItem(t.*c.selected);
    else
      t.tree.CollapseAll();
    QString first = QStringLiteral("old"), second = QStringLiteral("old");
    EXPECT_EQ(t.tree.GetSelectedItemData(first, second), c.result) << c.first << "/" << c.second;
    EXPECT_EQ(first, QLatin1String(c.first));
    EXPECT_EQ(second, QLatin1String(c.second));
  }
  const QString longName(80, u'x');
  t.add(t.c, longName.toLatin1().constData());
  t.tree.SelectChildItemData(QStringLiteral("C"), longName);
  QString first, second;
  t.tree.GetSelectedItemData(first, second);
  EXPECT_EQ(second, longName) << "the whole text, however long";
}

TEST(TwoLevelTree, SelectsParentsAndChildrenByText) {
  Trees t;
  struct Case {
    const char* parent;
    const char* child;  // null: SelectParentItemData
    int result;
    QTreeWidgetItem* Trees::*selected;  // null: nothing
    bool expanded;
  };
  for (const Case& c : {Case{"B", nullptr, 1, &Trees::b, true}, Case{"Z", nullptr, 0, nullptr, false},
                        Case{"A", "a2", 1, &Trees::a2, false}, Case{"A", "zz", 1, &Trees::a, true},
                        Case{"B", "Bb", 1, &Trees::bb, false}, Case{"C", "x", 1, &Trees::c, true},
                        Case{"a1", "x", 0, nullptr, false}, Case{"A", "a2x", 1, &Trees::a, true}}) {
    t.tree.setCurrentItem(t.c1);
    t.tree.CollapseAll();
    const int result = c.child ? t.tree.SelectChildItemData(QLatin1String(c.parent), QLatin1String(c.child))
                               : t.tree.SelectParentItemData(QLatin1String(c.parent));
    const QList<QTreeWidgetItem*> selected = t.tree.selectedItems();
    EXPECT_EQ(result, c.result) << c.parent << "/" << (c.child ? c.child : "-");
    EXPECT_EQ(selected.value(0), c.selected ? t.*c.selected : nullptr) << c.parent << "/" << (c.child ? c.child : "-");
    if (c.selected) {
      EXPECT_EQ((t.*c.selected)->isExpanded(), c.expanded) << c.parent;
    }
  }
  t.a->setExpanded(true);
  t.c->setExpanded(true);
  t.tree.setCurrentItem(t.c1);
  EXPECT_EQ(t.tree.CollapseAll(), 1);
  EXPECT_TRUE(t.tree.selectedItems().isEmpty());
  EXPECT_FALSE(t.a->isExpanded() || t.c->isExpanded());
}

TEST(TreeItemPayload, KeepsTheRecordAndCutsLongTextsOnACharacter) {
  const QByteArray record = textItemPayload(QStringLiteral("Blue"));
  ASSERT_EQ(record.size(), kTextItemSize);
  EXPECT_EQ(record.left(40), QByteArray::fromHex("06") + QByteArray(39, '\0'));
  EXPECT_EQ(record.mid(40, 10), QByteArray("B\0l\0u\0e\0\0\0", 10));
  EXPECT_EQ(record.mid(50), QByteArray(kTextItemSize - 50, '\0'));
  const auto textIn = [](const QByteArray& r) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(r.constData() + 40));
  };
  EXPECT_EQ(textIn(textItemPayload(QString(300, u'x'))), QString(259, u'x'));
  const QString pairs = QString(258, u'x') + QStringLiteral("\U0001F3A8\U0001F3A8");  // a pair at 258..259
  EXPECT_EQ(textIn(textItemPayload(pairs)), QString(258, u'x'));
  EXPECT_EQ(textIn(textItemPayload(QString(257, u'x') + QStringLiteral("\U0001F3A8"))),
            QString(257, u'x') + QStringLiteral("\U0001F3A8"));
}

TEST(TreeItemData, DeletesBranchesAndEverything) {
  Trees t;
  t.tree.DeleteBranchData(t.a);
  EXPECT_NE(CTreeCtrlCh::itemData(t.a), nullptr) << "not the item's own";
  EXPECT_EQ(CTreeCtrlCh::itemData(t.a1), nullptr);
  EXPECT_EQ(CTreeCtrlCh::itemData(t.a2x), nullptr);
  EXPECT_NE(CTreeCtrlCh::itemData(t.c1), nullptr);
  t.tree.CleanItemData();
  for (QTreeWidgetItem* item : {t.a, t.b, t.c, t.c1, t.b2, t.bb}) EXPECT_EQ(CTreeCtrlCh::itemData(item), nullptr);
  EXPECT_EQ(t.tree.topLevelItemCount(), 4) << "the items stay";
}

// The tree as the trash meets it during a drag of the item with that text.
class DraggingTree : public CTreeCtrlCh {
 public:
  using CTreeCtrlCh::setDragText;
};

TEST(TreeOnTrash, RemovesTheFirstItemOfTheDraggedTextButNoneThreeLevelsDeep) {
  QWidget dialog;
  auto* tree = new DraggingTree;
  tree->setParent(&dialog);
  auto add = [tree](QTreeWidgetItem* parent, const char* text, const char* name) {
    struct Named : Entry {
      Named(const char* text, const char* name) : Entry(QLatin1String(text)), name_(QLatin1String(name)) {}
      QString displayName() const override { return name_; }
      QString name_;
    };
    return tree->addItem(parent, QLatin1String(text), std::make_unique<Named>(text, name));
  };
  QTreeWidgetItem* navy = add(nullptr, "Navy", "navy");
  add(add(add(navy, "Sky", "sky"), "Deep", "deep"), "Deeper", "deeper");
  add(nullptr, "Green", "green 1");
  add(nullptr, "Green", "green 2");
  add(navy, "Green", "green 3");
  int told = 0;
  tree->setItemRemovedHandler([&] { ++told; });
  const auto names = [tree] {
    QStringList out;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) out << CTreeCtrlCh::itemData(*it)->displayName();
    return out.join(u' ');
  };
  struct Case {
    const char* dragged;
    int told;
    const char* left;
  };
  // Walking the first top-level item's children comes before the next top-level item.
  for (const Case c :
       {Case{"Deep", 0, "navy sky deep deeper green 3 green 1 green 2"},
        Case{"Green", 1, "navy sky deep deeper green 1 green 2"}, Case{"Green", 2, "navy sky deep deeper green 2"},
        Case{"Green", 3, "navy sky deep deeper"}, Case{"Sky", 4, "navy"}, Case{"Nothing", 4, "navy"}}) {
    tree->setDragText(QLatin1String(c.dragged));
    EXPECT_EQ(tree->OnRemoveItem(), S_OK);
    EXPECT_EQ(told, c.told) << c.dragged;
    EXPECT_EQ(names(), QLatin1String(c.left)) << c.dragged;
  }
  int allowed = 0;
  EXPECT_EQ(tree->OnQueryRemoveItem(&allowed), S_OK);
  EXPECT_EQ(allowed, 1);
}

TEST(TreeOnTrash, AnItemRemovedWithoutADialogIsToldToNobody) {
  DraggingTree tree;
  tree.addItem(nullptr, QStringLiteral("Red"), std::make_unique<Entry>(QStringLiteral("Red")));
  int told = 0;
  tree.setItemRemovedHandler([&] { ++told; });
  tree.setDragText(QStringLiteral("Red"));
  tree.OnRemoveItem();
  EXPECT_EQ(tree.topLevelItemCount(), 0);
  EXPECT_EQ(told, 0);
}

using TreeDrag = ShownErrors;

TEST_F(TreeDrag, WithoutAPublishedTrashShowsError7) {
  QWidget window;
  auto* tree = new CTreeCtrlCh(&window);
  tree->resize(200, 150);
  QTreeWidgetItem* item = tree->addItem(nullptr, QStringLiteral("Red"), std::make_unique<Entry>(QStringLiteral("Red")));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  DllReleaseTrash();
  const QPoint at = tree->visualItemRect(item).center();
  QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
  QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(20, 4)),
                   tree->viewport()->mapToGlobal(QPointF(at + QPoint(20, 4))), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(tree->viewport(), &move);
  EXPECT_EQ(g_shown, std::vector<int>{7});
  EXPECT_EQ(tree->topLevelItemCount(), 1);
  QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace
}  // namespace trash_and_tree_test
}  // namespace veyra::widgets
