#include "app/shell/dialogs/vector_rows.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>

#include "framework/veyra_exception.h"

namespace veyra::app::shelldialogs {
namespace {

constexpr int kIndent = 14;

void checkGroupCall(HRESULT hr, IUnknown* callee) {
  if (FAILED(hr)) MakeException(hr, callee, "VectorInfoDlg", __LINE__);
}

std::vector<_SimpleGroupInfo> groupsOf(IVectorGrpList* list) {
  std::vector<_SimpleGroupInfo> groups;
  if (!list) return groups;
  unsigned int n = 0;
  checkGroupCall(list->GetNrOfGroups(&n), list);
  groups.resize(n);
  for (unsigned int k = 0; k < n; ++k) checkGroupCall(list->GetGroupInfo(k, &groups[k]), list);
  return groups;
}

VectorRowSpec groupRow(IVectorGrpList* list, unsigned int index, const _SimpleGroupInfo& info, int level, bool clip) {
  VectorRowSpec r;
  r.group = true;
  r.list = list;
  r.groupIndex = index;
  r.level = level;
  r.expanded = info.m_boIsExpanded != 0;
  r.clip = clip;
  r.start = info.m_uiStartIdx;
  r.end = info.m_uiEndIdx;
  r.name = info.m_bstrName;
  r.selected = info.m_boIsSelected != 0;
  return r;
}

VectorRowSpec objectRow(unsigned int object, int level, bool clip) {
  VectorRowSpec r;
  r.object = object;
  r.level = level;
  r.clip = clip;
  return r;
}

// The walk below one unfolded group: its objects in index order, a sub-group's row where the
// sub-group starts (its contents below it when unfolded), then on after its end.
struct RowWalk {
  std::vector<VectorRowSpec>& rows;
  unsigned int target;
  int* selectedRow;

  void add(VectorRowSpec r) { rows.push_back(std::move(r)); }
  int here() const { return int(rows.size()); }

  void contents(const _SimpleGroupInfo& g, int level) {
    ++level;
    const std::vector<_SimpleGroupInfo> subs = groupsOf(g.m_pVectorGroupList.Get());
    const std::size_t n = subs.size();
    const std::uint64_t S = n ? subs.front().m_uiStartIdx : 0, E = n ? subs.back().m_uiEndIdx : 0;
    if ((g.m_uiStartIdx == kNoIndex && g.m_uiEndIdx == kNoIndex) || g.m_uiStartIdx > g.m_uiEndIdx) return;
    for (std::uint64_t i = g.m_uiStartIdx; i <= g.m_uiEndIdx; ++i) {
      const bool clip = g.m_boClippedGroup && i == g.m_uiStartIdx;
      if (n == 0) {
        add(objectRow(unsigned(i), level, clip));
        continue;
      }
      if (i < S) {
        if (i == target) *selectedRow = here();
        add(objectRow(unsigned(i), level, clip));
      }
      for (std::size_t k = 0; k < n; ++k) {
        if (subs[k].m_uiStartIdx == i) {
          if (subs[k].m_uiStartIdx == target) *selectedRow = here();
          add(groupRow(g.m_pVectorGroupList.Get(), unsigned(k), subs[k], level, clip));
          if (subs[k].m_boIsExpanded) contents(subs[k], level);
          i = subs[k].m_uiEndIdx;
        } else if (k + 1 != n && i > subs[k].m_uiEndIdx && i < subs[k + 1].m_uiStartIdx) {
          add(objectRow(unsigned(i), level, clip));
        }
      }
      if (i > E) add(objectRow(unsigned(i), level, clip));
    }
  }
};

}  // namespace

QString objectRowName(IVectorObjList* list, unsigned int index) {
  ComPtr<IVectorObj> object;
  QString name;
  unsigned int id = 0;
  if (FAILED(list->GetObject(index, object.ReleaseAndGetAddressOf())) || !object ||
      FAILED(object->GetCommandNameAndID(&name, &id)))
    return {};
  // "Box (algorithm)" names the row "Box": the blank before the parenthesis goes too.
  const qsizetype open = name.indexOf(u'(');
  if (open >= 0) name.truncate(std::max<qsizetype>(open - 1, 0));
  return name;
}

std::vector<VectorRowSpec> vectorRows(IVectorGrpList* top, unsigned int target, int* selectedRow) {
  std::vector<VectorRowSpec> rows;
  RowWalk walk{rows, target, selectedRow};
  const std::vector<_SimpleGroupInfo> groups = groupsOf(top);
  for (unsigned int g = 0; g < groups.size(); ++g) {
    walk.add(groupRow(top, g, groups[g], 1, false));
    if (groups[g].m_boIsExpanded) walk.contents(groups[g], 1);
  }
  return rows;
}

CVectorRow::CVectorRow(VectorRowSpec spec, int position, QWidget* parent)
    : QWidget(parent),
      spec_(std::move(spec)),
      position_(position),
      tick_(new QCheckBox(this)),
      label_(new QLabel(this)) {
  setAutoFillBackground(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4 + kIndent * (spec_.level - 1), 2, 4, 2);
  row->setSpacing(4);
  if (spec_.group) {
    fold_ = new QToolButton(this);
    fold_->setAutoRaise(true);
    fold_->setFixedSize(16, 16);
    connect(fold_, &QToolButton::clicked, this, [this] {
      spec_.expanded = !spec_.expanded;
      if (spec_.list)
        checkGroupCall(spec_.list->SetExpanded(spec_.groupIndex, spec_.expanded ? 1 : 0), spec_.list.Get());
      if (onFold) onFold(*this);
    });
    row->addWidget(fold_);
  } else {
    row->addSpacing(20);
  }
  row->addWidget(tick_);
  row->addWidget(label_, 1);
  connect(tick_, &QCheckBox::clicked, this, [this] {
    if (onTick) onTick(*this);
  });
  const QString clip = spec_.clip ? QStringLiteral(" (clip)") : QString();
  if (spec_.group)
    label_->setText((spec_.name.isEmpty() ? QStringLiteral("Group %1").arg(spec_.groupIndex + 1) : spec_.name) + clip);
  else
    label_->setText((spec_.name.isEmpty() ? QStringLiteral("Object %1").arg(spec_.object) : spec_.name) + clip);
  UpdateUI();
}

void CVectorRow::GetFocusInfo(IVectorGrpList** list, unsigned int* index) const {
  *list = nullptr;
  if (spec_.group && spec_.list) {
    *list = spec_.list.Get();
    (*list)->AddRef();
  }
  *index = spec_.group ? spec_.groupIndex : spec_.object;
}

void CVectorRow::GetStartEndForGroup(unsigned int* start, unsigned int* end) const {
  *start = spec_.group ? spec_.start : kNoIndex;
  *end = spec_.group ? spec_.end : kNoIndex;
}

bool CVectorRow::ticked() const { return tick_->isChecked(); }

void CVectorRow::Select() {
  selected_ = true;
  UpdateUI();
}

void CVectorRow::Unselect() {
  selected_ = false;
  UpdateUI();
}

// A group's tick shows whether it is selected as a whole (the views write it); an object's
// keeps what the user ticked until the rows are made again.
void CVectorRow::UpdateUI() {
  if (spec_.group && spec_.list) {
    unsigned char on = 0;
    if (SUCCEEDED(spec_.list->GetSelected(spec_.groupIndex, &on))) tick_->setChecked(on != 0);
  }
  if (fold_) fold_->setArrowType(spec_.expanded ? Qt::DownArrow : Qt::RightArrow);
  setBackgroundRole(selected_ ? QPalette::Highlight : QPalette::Base);
  label_->setForegroundRole(selected_ ? QPalette::HighlightedText : QPalette::Text);
}

void CVectorRow::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && onPick) onPick(*this);
  if (e->button() == Qt::RightButton && onMenu) onMenu(*this);
  QWidget::mousePressEvent(e);
}

CVectorRowList::CVectorRowList(QWidget* parent)
    : QScrollArea(parent), inner_(new QWidget), layout_(new QVBoxLayout(inner_)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  layout_->addStretch();
  setWidget(inner_);
  setWidgetResizable(true);
  setBackgroundRole(QPalette::Base);
}

void CVectorRowList::Clear() {
  for (CVectorRow* r : rows_) delete r;
  rows_.clear();
}

CVectorRow* CVectorRowList::row(int position) const {
  return position >= 0 && position < count() ? rows_[std::size_t(position)] : nullptr;
}

// The row's notices reach the owner after the click is over: a rebuild deletes the row.
void CVectorRowList::InsertItem(int position, VectorRowSpec spec) {
  auto* r = new CVectorRow(std::move(spec), position, inner_);
  r->onFold = [this](CVectorRow&) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (onExpanded) onExpanded();
        },
        Qt::QueuedConnection);
  };
  r->onTick = [this](CVectorRow& row) {
    unsigned int first = 0, last = 0;
    if (row.spec().group)
      row.GetStartEndForGroup(&first, &last);
    else
      first = last = row.spec().object;
    const int state = row.ticked() ? 1 : 0, at = row.position();
    QMetaObject::invokeMethod(
        this,
        [this, first, last, state, at] {
          if (onChecked) onChecked(int(first), int(last), state, at);
        },
        Qt::QueuedConnection);
  };
  r->onPick = [this](CVectorRow& row) { picked(row); };
  r->onMenu = [this](CVectorRow& row) {
    if (onRButton) onRButton(row.position());
  };
  rows_.insert(rows_.begin() + std::clamp(position, 0, count()), r);
  layout_->insertWidget(std::clamp(position, 0, count() - 1), r);
}

int CVectorRowList::GetSelection() const {
  for (const CVectorRow* r : rows_)
    if (r->IsSelected()) return r->position();
  return -1;
}

void CVectorRowList::Select(int position) {
  for (CVectorRow* r : rows_)
    if (r->IsSelected() != (r->position() == position)) r->position() == position ? r->Select() : r->Unselect();
}

void CVectorRowList::Update() { inner_->update(); }

void CVectorRowList::picked(CVectorRow& row) {
  const bool changed = !row.IsSelected();
  Select(row.position());
  if (changed && !(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) && onFocus) onFocus(row.position());
}

}  // namespace veyra::app::shelldialogs
