// The add dialog: its page sets, the checks of an entry and the requests it hands the window.
#include "add_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "add_screen_colour.h"
#include "add_screen_page.h"
#include "color_info_dialog.h"
#include "dialog_texts_p.h"
#include "framework/handler_catch.h"
#include "funclib/design_utils/name_checks.h"
#include "plugins/colorinfo/error_numbers.h"
#include "ui/dialogs/help_context.h"
#include "ui/widgets/veyra_edit.h"
#include "ui/widgets/x_tab_ctrl.h"

namespace veyra::colorinfo {

namespace {

constexpr int kScreenCaption = 54, kColorwayCaption = 56;
constexpr int kReservedName1 = 157, kReservedName2 = 158;

}  // namespace

// True as soon as one of the characters occurs anywhere, as in "Red/Blue". An empty name holds
// none and gives false, so the callers test for emptiness themselves.
bool ContainsForbiddenCharacter(const QString& name) {
  for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
    if (name.contains(c)) return true;
  return false;
}

// ---- the colorway page

CAddColorwayDialog::CAddColorwayDialog(CColorInfoDialog* owner, CAddDialog* dialog, QWidget* parent)
    : QWidget(parent), owner_(owner) {
  setObjectName(QString::number(kTemplate));
  auto* layout = new QVBoxLayout(this);
  edit_ = new widgets::CVeyraEdit(this);
  edit_->setObjectName(QString::number(kNameEdit));
  edit_->setMaxLength(10);
  edit_->EnableEmpty(true);
  layout->addWidget(edit_);
  layout->addStretch(1);
  edit_->setEnterHandler([dialog](const QString&) { dialog->AddAndEnd(); });
  edit_->setEscapeHandler([dialog] { dialog->reject(); });
}

// The proposal overwrites whatever the user typed. Without a design the name stays empty and the
// edit is cleared.
void CAddColorwayDialog::ProposeDefaultName() {
  ComPtr<IPattern> design;
  if (owner_) owner_->GetPattern(design.ReleaseAndGetAddressOf());
  QString name;
  if (design) CheckColorwayName(design.Get(), &name, -1);
  edit_->setText(name);
}

QString CAddColorwayDialog::name() const { return edit_->text(); }

void CAddColorwayDialog::EnableControls(bool enable) { edit_->setEnabled(enable); }

void CAddColorwayDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    // Returning without the base call leaves the key event accepted, so F1 does not travel on to
    // the dialog, whose own handler would open help a second time.
    dialogs::openHelpContext(kHelpTopic);
    return;
  }
  QWidget::keyPressEvent(e);
}

// ---- the dialog

CAddDialog::CAddDialog(CColorInfoDialog* owner, bool engravingMode, QWidget* parent)
    : QDialog(parent), owner_(owner), engraving_(engravingMode) {
  setObjectName(QString::number(kTemplate));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(texts::module(105));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  tabs_ = new widgets::CXTabCtrl(this);
  tabs_->setObjectName(QString::number(kTabs));
  layout->addWidget(tabs_, 1);
  screenPage_ = new CAddScreenDialog(owner, this, tabs_);
  colourPage_ = new CAddScreenDialogColor(owner, this, tabs_);
  colorwayPage_ = new CAddColorwayDialog(owner, this, tabs_);
  // All three pages are children of the tab control from the start, but a mode uses only one or
  // two of them. Hidden here, an unused page does not appear over the tabs when the dialog is
  // shown.
  for (QWidget* page : std::initializer_list<QWidget*>{screenPage_, colourPage_, colorwayPage_}) page->hide();
  auto* buttons = new QHBoxLayout;
  const auto button = [&](int id, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::number(id));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return would then
    // press one. Return belongs to the enter handlers of the pages' edits.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  buttons->addStretch(1);
  ok_ = button(kOk, tr("OK"));
  apply_ = button(kApply, tr("Apply"));
  close_ = button(kClose, tr("Close"));
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onOk(); }); });
  connect(apply_, &QPushButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { AddFromCurrentPage(); }); });
  connect(close_, &QPushButton::clicked, this, [this] { reject(); });
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int position) {
    // Removing, adding and selecting tabs from code also emits currentChanged. The flag keeps
    // those signals from changing currentPage_ or replacing a name; only the user's own tab
    // changes get through.
    if (!rebuilding_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onTabChanged(position); });
  });
  resize(320, 300);
}

// The pages are child widgets and are deleted by the base destructor, after this body, so their
// pointers are still valid here.
CAddDialog::~CAddDialog() { ReleaseColorFields(); }

CAddScreenPage* CAddDialog::screenPageOfMode() const {
  // The two page classes are related only through their base, so one branch needs the cast to give
  // the conditional a common type.
  return engraving_ ? static_cast<CAddScreenPage*>(screenPage_) : colourPage_;
}

// Does its work only while tabsDirty_ is set, which is the case at first and after each mode
// change. The tab order matters: showEvent, onTabChanged and SetEngravingMode count on the screen
// page at 0 and the colorway page at 1.
void CAddDialog::rebuildTabs() {
  if (!tabsDirty_) return;
  rebuilding_ = true;
  tabs_->RemoveAllTabs();
  if (engraving_) {
    tabs_->AddTab(screenPage_, texts::single(kScreenCaption));
  } else {
    tabs_->AddTab(colourPage_, texts::single(kScreenCaption));
    tabs_->AddTab(colorwayPage_, texts::single(kColorwayCaption));
  }
  rebuilding_ = false;
  tabsDirty_ = false;
}

void CAddDialog::showEvent(QShowEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    rebuildTabs();
    // rebuildTabs has cleared the flag on its way out, so it is raised again for the selection
    // that follows.
    rebuilding_ = true;
    if (engraving_) {
      tabs_->SelectTab(0);
      // The engraving set has no colorway tab, so a page remembered from the colorway view is
      // replaced to match the only tab there is.
      currentPage_ = ScreenPage;
    } else if (currentPage_ == ColorwayPage) {
      tabs_->SelectTab(1);
      colorwayPage_->ProposeDefaultName();
    } else {
      tabs_->SelectTab(0);
    }
    rebuilding_ = false;
  });
  QDialog::showEvent(e);
  activateWindow();
  setFocus();
}

void CAddDialog::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { rebuildTabs(); });
}

void CAddDialog::onTabChanged(int position) {
  // With a single tab in the engraving view there is no page to switch to, and only the focus is
  // set.
  if (!engraving_) {
    if (position == 0) {
      currentPage_ = ScreenPage;
      colourPage_->Refresh();
    } else if (position == 1) {
      currentPage_ = ColorwayPage;
      colorwayPage_->ProposeDefaultName();
    }
  }
  setFocus();
}

void CAddDialog::SetEngravingMode(bool engraving) {
  if (engraving != engraving_) {
    tabsDirty_ = true;
    engraving_ = engraving;
    if (!engraving) {
      if (currentPage_ == ScreenPage) colourPage_->Refresh();
    } else {
      // currentPage_ is corrected before the tabs are rebuilt, because the selection below and
      // addScreen's caller both go by it.
      currentPage_ = ScreenPage;
      screenPage_->Refresh();
    }
    // Shown, the new set replaces the old at once (a hidden dialog rebuilds at its next show).
    if (isVisible()) {
      rebuildTabs();
      rebuilding_ = true;
      tabs_->SelectTab(currentPage_ == ColorwayPage ? 1 : 0);
      rebuilding_ = false;
    }
  }
  engraving_ = engraving;
}

void CAddDialog::RefreshCurrentPage() {
  if (engraving_)
    screenPage_->Refresh();
  else if (currentPage_ == ScreenPage)
    colourPage_->Refresh();
  else
    colorwayPage_->ProposeDefaultName();
}

void CAddDialog::EnableControls(bool enable) {
  // Close is switched together with OK and Apply, unlike in EnableOkAndApply, and of the pages
  // only the current one follows.
  for (QPushButton* b : {ok_, apply_, close_}) b->setEnabled(enable);
  if (engraving_)
    screenPage_->EnableControls(enable);
  else if (currentPage_ == ScreenPage)
    colourPage_->EnableControls(enable);
  else
    colorwayPage_->EnableControls(enable);
}

void CAddDialog::SetBlotchAllowed(bool allowed) {
  if (currentPage_ == ScreenPage) screenPageOfMode()->SetBlotchAllowed(allowed);
}

void CAddDialog::EnableOkAndApply(bool enable) {
  ok_->setEnabled(enable);
  apply_->setEnabled(enable);
}

void CAddDialog::ReleaseColorFields() {
  for (CAddScreenPage* page : {static_cast<CAddScreenPage*>(screenPage_), static_cast<CAddScreenPage*>(colourPage_)})
    if (page) page->ReleaseColorField();
}

// Both branches answer true only when a request reached the owner; OK uses that to decide whether
// the dialog may end.
bool CAddDialog::AddFromCurrentPage() { return currentPage_ == ColorwayPage ? addColorway() : addScreen(); }

bool CAddDialog::addScreen() {
  CAddScreenPage* page = screenPageOfMode();
  CColorInfoDialog::AddScreenRequest request;
  request.isVirtual = page->virtualFlag();
  // Outside the main package (index 0) the name is handed over unchecked and blotch keeps its
  // default. The name rules below apply to package 0 alone.
  if (owner_->GetCurrentPackageIndex() != 0) {
    request.screenName = page->screenName();
  } else {
    request.blotch = page->blotchState();
    // A blotch goes without a name, so the name checks are skipped and screenName stays empty.
    if (!request.blotch) {
      const QString name = page->screenName();
      int refused = 0;
      if (name.isEmpty() || name == texts::single(kReservedName1) || name == texts::single(kReservedName2))
        refused = err::ScreenNameNotValid;
      // The first refusal wins: once refused is set, neither this loop nor the character check can
      // replace it. A name that is both taken and badly formed is therefore reported as in use.
      for (unsigned short i = 0; !refused && i < owner_->GetScreenCount(0); ++i)
        if (owner_->GetScreenName(i) == name) refused = err::NameInUse;
      if (!refused && ContainsForbiddenCharacter(name)) refused = err::ScreenNameNotValid;
      if (refused) {
        // The typed name stays, selected, to be mended rather than typed again.
        texts::showError(refused);
        page->nameEdit()->setFocus();
        page->nameEdit()->selectAll();
        return false;
      }
      request.screenName = name;
    }
  }
  page->colour(request.xyz);
  request.halftoneMode = page->halftoneMode();
  long property = 0;
  page->colourKey(&request.colorName, &request.bookName, &property);
  request.property = int(property);
  owner_->RecordAddScreen(request);
  // Refresh resets the page for the next add, so it has to follow the last read of the page's
  // name, colour and blotch state.
  page->Refresh();
  return true;
}

bool CAddDialog::addColorway() {
  const QString name = colorwayPage_->name();
  // Same order of checks as for a screen: empty, already used, forbidden character. There are no
  // reserved names here.
  int refused = name.isEmpty() ? err::ColorwayNameNotValid : 0;
  for (unsigned short i = 0; !refused && i < owner_->GetColorwayCount(); ++i)
    if (owner_->GetColorwayName(i) == name) refused = err::ColorwayNameInUse;
  if (!refused && ContainsForbiddenCharacter(name)) refused = err::ColorwayNameNotValid;
  if (refused) {
    texts::showError(refused);
    // Unlike a refused screen name, a refused colorway name is not kept; the next proposal
    // replaces it.
    colorwayPage_->ProposeDefaultName();
    return false;
  }
  // The typed name was copied into name above, so overwriting the edit here does not alter what is
  // recorded next.
  colorwayPage_->ProposeDefaultName();
  owner_->RecordAddColorway(name, owner_->GetCurrentColorwayNr());
  return true;
}

void CAddDialog::onOk() {
  if (!AddFromCurrentPage()) return;
  ReleaseColorFields();
  done(Accepted);
}

void CAddDialog::AddAndEnd() {
  bool added = true;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { added = AddFromCurrentPage(); });
  // A refused screen name keeps the dialog open with the name, as OK does.
  if (!added && currentPage_ != ColorwayPage) return;
  done(Accepted);
}

// QDialog calls this for Escape and for the title bar's close button, and the Close button and the
// edits' escape handlers call it too, so all of these release the colour fields.
void CAddDialog::reject() {
  ReleaseColorFields();
  done(Rejected);
}

void CAddDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    // The topic follows the page, and both kinds of screen page share one.
    dialogs::openHelpContext(currentPage_ == ColorwayPage ? CAddColorwayDialog::kHelpTopic
                                                          : CAddScreenPage::kHelpTopic);
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace veyra::colorinfo
