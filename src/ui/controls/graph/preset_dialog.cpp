// The graph preset dialog: the list, Load, Save, Delete and the in-place rename; the curve
// file commands are in preset_files.cpp.
#include "preset_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "framework/handler_catch.h"
#include "framework/interfaces/db_graphs.h"
#include "framework/interfaces/text_manager.h"
#include "graph_state.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "preset_dialog_p.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_message.h"

namespace veyra::controls::graph {

namespace {

// Runs the modal list of presets for one graph type, with a fresh store from graphStore() for each
// command. Row changes and clicks meet in selectionChanged(), which keeps the chosen row in
// remembered_ and its stored name in preEdit_. An in-place edit ends in a posted message that
// reaches editEnded(), where preEdit_ is the old name for the rename. load() fits a preset to the
// graph's own size and closes the dialog, while save() and remove() change the store and then
// refill the list through fillList().
constexpr int kNameLength = 20;
constexpr int kEditEnded = 1974;

// The list's in-place editor: 20 characters, its end posted to the dialog as 1974.
class NameDelegate : public QStyledItemDelegate {
 public:
  NameDelegate(QObject* dialog, QObject* parent) : QStyledItemDelegate(parent), dialog_(dialog) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(kNameLength);
    // destroyEditor() reports this row, so it is kept here; the method is const, hence the mutable
    // member.
    editing_ = index.row();
    (void)option;
    return e;
  }
  // Runs when the editor closes, whether the text was committed or dropped. Posting lets
  // editEnded() run from the dialog's own event() after the view has finished closing the editor;
  // a dropped edit leaves the item's text alone, and editEnded() then returns early.
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    QStyledItemDelegate::destroyEditor(editor, index);
    ControlMessageEvent::post(dialog_, kEditEnded, std::uintptr_t(editing_));
  }

 private:
  QObject* dialog_;
  mutable int editing_ = -1;
};

}  // namespace

ComPtr<IDBGraphs> graphStore() {
  ComPtr<IDBGraphs> store;
  const HRESULT hr = createInstance<IDBGraphs>(CLSID_DBGraphs, store.ReleaseAndGetAddressOf());
  if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return store;
}

bool askYes(int number) {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  if (!texts) return false;
  VEYRA_CHECK(texts->SetQuestionDialog(number, MB_YESNO | MB_DEFBUTTON2), texts.Get());
  // Starts as No, so only an explicit IDYES from the dialog counts as consent.
  int answer = IDNO;
  VEYRA_CHECK(texts->GetResult(&answer), texts.Get());
  return answer == IDYES;
}

void warn(int number) {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  if (texts) VEYRA_CHECK(texts->SetWarningDialog(number), texts.Get());
}

CGraphPresetDlg::CGraphPresetDlg(QWidget* control, IGraphArray* graph, int graphType, bool loadAllowed)
    : QDialog(control),
      control_(control),
      graph_(graph),
      type_(graphType),
      loadAllowed_(loadAllowed),
      name_(new QLineEdit(this)),
      list_(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("Curve presets"));
  name_->setObjectName(QStringLiteral("222"));
  name_->setMaxLength(kNameLength);
  list_->setObjectName(QStringLiteral("221"));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // No gesture opens the editor by itself; selectionChanged() does it through editItem().
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setItemDelegate(new NameDelegate(this, list_));
  list_->viewport()->installEventFilter(this);
  auto* buttons = new QVBoxLayout;
  const auto add = [&](PresetControl id, const QString& text, void (CGraphPresetDlg::*command)()) {
    auto* b = new QPushButton(text, this);
    // The number is the button's only key: commandButton() searches the children for this same
    // string.
    b->setObjectName(QString::number(int(id)));
    // Without this, Enter in the name field could press one of the command buttons, since push
    // buttons in a QDialog are auto-default.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, this,
                     [this, command] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { (this->*command)(); }); });
    buttons->addWidget(b);
    return b;
  };
  QPushButton* loadButton = add(PresetLoad, QStringLiteral("Load"), &CGraphPresetDlg::load);
  QPushButton* saveButton = add(PresetSave, QStringLiteral("Save"), &CGraphPresetDlg::save);
  add(PresetDelete, QStringLiteral("Delete"), &CGraphPresetDlg::remove);
  QPushButton* importButton = add(PresetImport, QStringLiteral("Import..."), &CGraphPresetDlg::importFile);
  QPushButton* exportButton = add(PresetExport, QStringLiteral("Export..."), &CGraphPresetDlg::exportFile);
  buttons->addStretch();
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setAutoDefault(false);
  QObject::connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(close);
  auto* left = new QVBoxLayout;
  left->addWidget(name_);
  left->addWidget(list_);
  auto* all = new QHBoxLayout(this);
  all->addLayout(left, 1);
  all->addLayout(buttons);
  if (type_ == GraphType_Spectral || type_ == GraphType_ToneCorrection) {
    importButton->hide();
    exportButton->hide();
  }
  // Import goes along with Load here; Save, Delete and Export stay available.
  if (!loadAllowed_) {
    loadButton->hide();
    importButton->hide();
  }
  // Covers keyboard moves as well as clicks. A row equal to remembered_ is left to the click
  // handler below, which alone can tell a second click.
  QObject::connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row != remembered_) selectionChanged(row, false);
  });
  QObject::connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int row = list_->row(item);
    // An edit needs a click on a row that was current before the press and is still remembered.
    // With row 1 current, a click on row 2 has pressRow_ 1 and just selects; the next click has
    // pressRow_ 2 and remembered_ 2 and opens the editor.
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { selectionChanged(row, row == pressRow_ && row == remembered_); });
  });
  resize(360, 260);
  fillList();
  saveButton->setFocus();
}

CGraphPresetDlg::~CGraphPresetDlg() = default;

QPushButton* CGraphPresetDlg::commandButton(PresetControl id) const {
  return findChild<QPushButton*>(QString::number(int(id)));
}

bool CGraphPresetDlg::eventFilter(QObject* watched, QEvent* e) {
  // The filter sees the press before the list does, so currentRow() is still the row from before
  // this click.
  if (watched == list_->viewport() && e->type() == QEvent::MouseButtonPress) pressRow_ = list_->currentRow();
  return QDialog::eventFilter(watched, e);
}

bool CGraphPresetDlg::event(QEvent* e) {
  if (ControlMessageEvent::numberOf(e) == kEditEnded) {
    const int row = int(static_cast<ControlMessageEvent*>(e)->wParam);
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { editEnded(row); });
    return true;
  }
  return QDialog::event(e);
}

void CGraphPresetDlg::fillList() {
  QStringList names;
  const ComPtr<IDBGraphs> store = graphStore();
  VEYRA_CHECK(store->GetGraphNames(short(type_), &names), store.Get());
  // Keeps clear() and setCurrentRow() from running selectionChanged(), which would overwrite the
  // name field in the middle of the refill.
  const QSignalBlocker quiet(list_);
  list_->clear();
  list_->addItems(names);
  // List items are not editable by default, and editItem() would open no editor without this flag.
  for (int i = 0; i < list_->count(); ++i) list_->item(i)->setFlags(list_->item(i)->flags() | Qt::ItemIsEditable);
  if (names.isEmpty()) return;
  const QString typed = name_->text();
  int row = -1;
  if (!typed.isEmpty()) {
    // The first entry after entry 0 that begins with the text, entry 0 last.
    for (int k = 1; k <= names.size() && row < 0; ++k)
      if (names[k % names.size()].startsWith(typed, Qt::CaseInsensitive)) row = k % names.size();
  } else if (remembered_ >= 0 && remembered_ < names.size()) {
    // On opening, the name field is empty and remembered_ is 0, so the first preset is selected
    // and its name filled in.
    row = remembered_;
    name_->setText(names[row]);
  }
  if (row >= 0) list_->setCurrentRow(row);
}

void CGraphPresetDlg::selectionChanged(int row, bool secondClick) {
  if (row < 0 || row >= list_->count()) return;
  if (secondClick) {
    list_->editItem(list_->item(row));
  } else {
    remembered_ = row;
  }
  // Taken from the item while it still shows the stored name: editItem() only opens the editor,
  // and the text changes later, on commit. editEnded() and putBack() both depend on this copy.
  preEdit_ = list_->item(remembered_ >= 0 ? remembered_ : row)->text();
  name_->setText(preEdit_);
}

void CGraphPresetDlg::putBack(int row) {
  const QSignalBlocker quiet(list_);
  if (QListWidgetItem* item = list_->item(row)) item->setText(preEdit_);
}

void CGraphPresetDlg::editEnded(int row) {
  // Forgetting the row makes the next click on it a plain selection again, not a second click that
  // would reopen the editor.
  remembered_ = -1;
  QListWidgetItem* item = list_->item(row);
  if (!item) return;
  const QString now = item->text();
  // The item already shows the new text by now, so each refusal below has to go through putBack()
  // to make the list agree with the store.
  if (now == preEdit_) return;
  if (!askYes(kQuestionRename)) return putBack(row);
  if (now.isEmpty()) {
    warn(kWarningNoName);
    return putBack(row);
  }
  const WaitCursor wait;
  const ComPtr<IDBGraphs> store = graphStore();
  if (const HRESULT hr = store->RenameGraph(short(type_), preEdit_, now); FAILED(hr)) {
    // A refused rename (a name taken, too long) leaves the stored name shown.
    putBack(row);
    MakeException(hr, store.Get(), VEYRA_SOURCE_FILE, __LINE__);
  }
  preEdit_ = now;
}

void CGraphPresetDlg::load() {
  QListWidgetItem* item = list_->currentItem();
  if (!item) return;
  const WaitCursor wait;
  const ComPtr<IDBGraphs> store = graphStore();
  int M = 0, N = 0;
  int* raw = nullptr;
  VEYRA_CHECK(store->ReadGraph(short(type_), item->text(), &M, &N, &raw), store.Get());
  const TaskBlock<int> v(raw);
  short S = 0, G = 0;
  // Asks for the graph's number of values and its maximum only; the preset is then fitted to
  // these, not the graph to the preset.
  VEYRA_CHECK(graph_->GetGraphArray(&S, &G, nullptr, 0), graph_);
  std::vector<unsigned short> values(std::size_t(std::max<short>(S, 0)));
  for (int i = 0; i < S; ++i) {
    // With equal count and maximum the values are copied exactly, with no arithmetic on them.
    if (S == N && G == M) {
      values[std::size_t(i)] = static_cast<unsigned short>(v.get()[i]);
    } else {
      // Picks the source value by proportion, capped at the last one. For 256 stored values and
      // 1024 in the graph, i = 511 gives 127.75, so j = 127. A stored 128 of maximum 255 then
      // becomes 2055 for a graph maximum of 4095.
      const int j = std::min(int((double(i) * N + 0.5) / S), N - 1);
      values[std::size_t(i)] = static_cast<unsigned short>(int((double(v.get()[j]) * G + 0.5) / M));
    }
  }
  VEYRA_CHECK(graph_->SetGraphArray(S, G, values.data(), 0), graph_);
  // Sent after SetGraphArray(), so the new curve is already in place when the control hears of it.
  ControlMessageEvent::send(control_, kValueChangedRequest);
  VEYRA_CHECK(graph_->SetCurveChange(), graph_);
  result_ = item->text();
  accept();
}

void CGraphPresetDlg::save() {
  const QString name = name_->text();
  if (name.isEmpty()) return warn(kWarningNoName);
  const ComPtr<IDBGraphs> store = graphStore();
  QStringList names;
  VEYRA_CHECK(store->GetGraphNames(short(type_), &names), store.Get());
  // The store replaces a preset of the same name in the write itself, so a failed write keeps
  // the old one.
  if (names.contains(name) && !askYes(kQuestionReplace)) return;
  {
    // The wait cursor starts only after the question has been answered, and the block ends it
    // before the refill.
    const WaitCursor wait;
    short S = 0, G = 0;
    unsigned short* raw = nullptr;
    VEYRA_CHECK(graph_->GetGraphArray(&S, &G, &raw, 0), graph_);
    const TaskBlock<unsigned short> v(raw);
    const std::vector<int> wide(v.get(), v.get() + S);
    // The store takes the maximum first and the count second, the reverse of GetGraphArray(), and
    // wants ints, hence the widened copy.
    VEYRA_CHECK(store->WriteGraph(short(type_), name, G, S, wide.data()), store.Get());
  }
  fillList();
}

void CGraphPresetDlg::remove() {
  QListWidgetItem* item = list_->currentItem();
  if (!item || list_->count() == 0) return;
  if (!askYes(kQuestionDelete)) return;
  const WaitCursor wait;
  const ComPtr<IDBGraphs> store = graphStore();
  VEYRA_CHECK(store->DeleteGraph(short(type_), item->text()), store.Get());
  const int row = list_->currentRow();
  if (row >= remembered_ && row > 0) --remembered_;
  // The refill deletes the list's items, so `item` must not be used after this call.
  fillList();
}

}  // namespace veyra::controls::graph
