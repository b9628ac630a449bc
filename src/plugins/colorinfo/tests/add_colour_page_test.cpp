// The colorway view's screen page of the add dialog on a real colour-set database (an SQLite
// file, or a PostgreSQL database on a server run) with the real colour view manager: the
// colour search, the search window and its clicks, the colour text and the property text, and
// a book colour that becomes a screen.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "colour_book_window_fixture.h"
#include "fake_color_info_command.h"
#include "framework/format_values.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/observer.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/class_table.h"
#include "plugins/colorinfo/dialogs/add_dialog.h"
#include "plugins/colorinfo/dialogs/add_screen_colour.h"
#include "plugins/colorinfo/dialogs/design_reads_p.h"
#include "plugins/colorinfo/dialogs/dialog_texts_p.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "plugins/colorinfo/dialogs/property_colour_windows.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/color_model_manager.h"
#include "ui/controls/colour_blocks/tessaly_ctrl.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/widgets/veyra_edit.h"
#include "ui/widgets/x_tab_ctrl.h"

namespace veyra::colorinfo::test {
namespace {

namespace words = veyra::colorinfo::texts;

class AddColourPage : public ColourBookWindow {
 protected:
  AddColourPage() : ColourBookWindow("addcolour") {}
  void SetUp() override {
    ColourBookWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A book of 30 colours "C1" … "C30", the tenth opaque, and a small second book.
    book(QStringLiteral("Fab"), 30);
    book(QStringLiteral("Gal"), 3);
  }
  void book(const QString& name, int n) {
    ASSERT_EQ(set->AddColorBook(name, 0), S_OK);
    for (int i = 0; i < n; ++i) {
      long id = 0;
      ASSERT_EQ(set->AddColor(name, ColorSetType_Book, QStringLiteral("C%1").arg(i + 1), 10 + i, 12 + i, 15 + i,
                              i == 9 ? 100 : 0, 0, &id),
                S_OK);
    }
  }
  // The colorway view's add dialog on its colour page.
  CAddScreenDialogColor* openColourPage() {
    CColorInfoDialog* d = show(true);
    if (!d) return nullptr;
    if (d->maskListFlag()) d->findChild<QAbstractButton*>(QStringLiteral("11116"))->click();
    window = d;
    d->OnAddButton();
    drain();
    add = d->addDialog();
    return add && !add->engravingMode() ? add->colourPage() : nullptr;
  }
  static void search(CAddScreenDialogColor* page, const QString& typed) {
    page->colourText()->setText(typed);
    QTest::keyClick(page->colourText(), Qt::Key_Return);
  }
  std::array<double, 3> fieldXyz(CAddScreenDialogColor* page) const {
    std::array<double, 3> xyz{};
    page->colourField()->GetColorXYZ(&xyz[0], &xyz[1], &xyz[2]);
    return xyz;
  }

  CColorInfoDialog* window = nullptr;
  CAddDialog* add = nullptr;
};

TEST_F(AddColourPage, TheBookListEndsWithNoBookAndAllBooks) {
  CAddScreenDialogColor* page = openColourPage();
  ASSERT_TRUE(page);
  QStringList entries;
  for (int i = 0; i < page->bookList()->count(); ++i) entries << page->bookList()->itemText(i);
  EXPECT_EQ(entries,
            (QStringList{QStringLiteral("Fab"), QStringLiteral("Gal"), QStringLiteral("---"), words::single(230)}));
  EXPECT_EQ(page->bookList()->currentText(), QStringLiteral("---"));
  EXPECT_EQ(page->propertyText(), words::single(299));
}

// One hit is taken at once: the field, the colour text, the book and no window.
TEST_F(AddColourPage, OneHitSetsTheFieldWithoutABrowser) {
  CAddScreenDialogColor* page = openColourPage();
  ASSERT_TRUE(page);
  page->bookList()->setCurrentIndex(page->bookList()->findText(QStringLiteral("Fab")));
  search(page, QStringLiteral("C7"));
  EXPECT_EQ(searchWindow(), nullptr);
  EXPECT_TRUE(page->fromBook());
  EXPECT_EQ(page->colourText()->text(), QStringLiteral("C7"));
  const std::array<double, 3> xyz = fieldXyz(page);
  EXPECT_NEAR(xyz[0], 16, 1e-3);
  EXPECT_NEAR(xyz[1], 18, 1e-3);
  EXPECT_NEAR(xyz[2], 21, 1e-3);

  // OK makes it a screen that keeps the book's key.
  page->nameEdit()->setText(QStringLiteral("Seven"));
  const unsigned short screens = window->GetScreenCount(0);
  unsigned int before = 0;
  cmds->GetNrOfDoneEntries(&before);
  add->findChild<QPushButton*>(QStringLiteral("6064"))->click();
  waitForRun(before);
  ASSERT_EQ(window->GetScreenCount(0), screens + 1);
  ComPtr<IColorwayColor> colours;
  ASSERT_EQ(reads::currentColorwayOf(reads::colorInfoOf(design.Get()).Get()).As(&colours), S_OK);
  _ColorKey key;
  ASSERT_EQ(colours->GetColorKey(screens, &key), S_OK);
  EXPECT_EQ(key.bstrName, QStringLiteral("C7"));
  EXPECT_EQ(key.bstrBook, QStringLiteral("Fab"));
}

// Several hits open one 5 x 5 search window; a colour selected there comes back to the page.
TEST_F(AddColourPage, SeveralHitsOpenOneSearchWindowWhoseClicksFillTheField) {
  CAddScreenDialogColor* page = openColourPage();
  ASSERT_TRUE(page);
  page->bookList()->setCurrentIndex(page->bookList()->findText(QStringLiteral("Fab")));
  search(page, QStringLiteral("C1*"));
  swatchery::CColorViewDialog* found = searchWindow();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->colours().size(), 11) << "C1 and C10 to C19";
  short rows = 0, columns = 0;
  found->gridControl()->GetRows(&rows);
  found->gridControl()->GetColumns(&columns);
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(columns, 5);
  EXPECT_EQ(found->windowTitle().left(words::module(40026).size()), words::module(40026));
  int opaque = -1;
  for (int i = 0; i < found->colours().size(); ++i)
    if (found->colours()[i].lngProperties == 100) opaque = i;
  ASSERT_GE(opaque, 0);
  found->gridControl()->put_Sel(opaque);
  found->grid()->changeSel().fire(long(opaque));
  EXPECT_EQ(page->colourText()->text(), found->colours()[opaque].bstrColorName);
  EXPECT_EQ(page->propertyText(), words::single(309));
  EXPECT_EQ(page->bookList()->currentText(), QStringLiteral("Fab"));
  EXPECT_NEAR(fieldXyz(page)[0], found->colours()[opaque].dblX, 1e-3);

  // A record too short for a colour is no click.
  ComPtr<IObserving> observing;
  ASSERT_EQ(queryInterface(manager.Get(), observing.ReleaseAndGetAddressOf()), S_OK);
  unsigned char shortRecord[4] = {};
  observing->InformObservers(ObserverEvent_ColorBookColorClicked, shortRecord, 4);
  EXPECT_EQ(page->colourText()->text(), found->colours()[opaque].bstrColorName);

  search(page, QStringLiteral("C2*"));
  EXPECT_EQ(searchWindow(), found) << "one search window";
  EXPECT_EQ(found->colours().size(), 11) << "C2 and C20 to C29";
}

// "*" with "All colour books" searches every book for every name; nothing found is 4846.
TEST_F(AddColourPage, EveryBookOrNoHit) {
  CAddScreenDialogColor* page = openColourPage();
  ASSERT_TRUE(page);
  page->bookList()->setCurrentIndex(page->bookList()->findText(words::single(230)));
  search(page, QStringLiteral("*"));
  ASSERT_TRUE(searchWindow());
  EXPECT_EQ(searchWindow()->colours().size(), 33);

  const std::array<double, 3> before = fieldXyz(page);
  search(page, QStringLiteral("Nothing_like*"));
  EXPECT_EQ(texts->texts->numbers(QStringLiteral("error")), std::vector<int>{4846});
  EXPECT_EQ(fieldXyz(page), before);
  // "_" is no wildcard: "C_" finds no "C1".
  texts->texts->messages.clear();
  search(page, QStringLiteral("C_"));
  EXPECT_EQ(texts->texts->numbers(QStringLiteral("error")), std::vector<int>{4846});
}

// A colour of no book shows its values in the user's colour model.
TEST_F(AddColourPage, AColourOfNoBookShowsItsValuesInTheColourModel) {
  CAddScreenDialogColor* page = openColourPage();
  ASSERT_TRUE(page);
  GColorModelManager* models = GColorModelManager::Instance();
  const _EColorModel kept = models->GetColorModel();
  const float xyz[3] = {30.0f, 35.0f, 20.0f};
  struct Case {
    _EColorModel model;
    int text;
    void (*convert)(const float*, float*);
  };
  for (const Case& c : std::vector<Case>{
           {ColorModel_LAB, 220, &XYZToLab}, {ColorModel_RGB, 221, &XYZToRGB}, {ColorModel_LCH, 222, &XYZToLch}}) {
    models->SetColorModel(c.model);
    ASSERT_EQ(page->colourField()->SetColorXYZ(xyz[0], xyz[1], xyz[2]), S_OK);
    page->OnColourChanged();
    float v[3] = {};
    c.convert(xyz, v);
    EXPECT_EQ(page->colourText()->text(),
              formatValues(words::single(c.text), {double(v[0]), double(v[1]), double(v[2])}))
        << c.text;
    EXPECT_FALSE(page->fromBook());
    EXPECT_EQ(page->bookList()->currentText(), QStringLiteral("---"));
  }
  models->SetColorModel(kept);
}

// A package page's look-up by name in the same database: one match recolours the screen with
// job 29 carrying the colour flag alone; no match and several matches show 4846 and record
// nothing; the book typed is kept either way.
TEST_F(AddColourPage, APackagePageLooksUpAColourByName) {
  CColorInfoDialog* d = show(true);
  ASSERT_TRUE(d);
  CPackageDialog* page = d->packageDialog(0);
  ASSERT_TRUE(page);
  const unsigned short screen = 1;
  ASSERT_TRUE(page->IsScreenShown(screen));
  const auto done = [&] {
    unsigned int n = 0;
    cmds->GetNrOfDoneEntries(&n);
    return n;
  };
  texts->texts->messages.clear();
  unsigned int before = done();
  page->LookUpColor(screen, QStringLiteral("Fab"), QStringLiteral("C12"));
  waitForRun(before);
  const QByteArray head = Bytes().i32(29).u32(1).u16(0).u16(screen).bytes();
  EXPECT_EQ(archiveBytes(colorInfo->recorder().archive()).left(head.size()), head);
  ComPtr<IColorwayColor> colours;
  reads::currentColorwayOf(reads::colorInfoOf(design.Get()).Get()).As(&colours);
  float xyz[3] = {};
  colours->GetXYZColor(screen, &xyz[0], &xyz[1], &xyz[2]);
  EXPECT_FLOAT_EQ(xyz[0], 21.f);
  EXPECT_FLOAT_EQ(xyz[1], 23.f);
  EXPECT_FLOAT_EQ(xyz[2], 26.f);
  EXPECT_TRUE(texts->texts->numbers(QStringLiteral("error")).empty());
  for (const auto& [book, name] : {std::pair{QStringLiteral("Gal"), QStringLiteral("C12")},
                                   std::pair{QStringLiteral("%"), QStringLiteral("C1")}}) {
    texts->texts->messages.clear();
    before = done();
    page->LookUpColor(screen, book, name);
    drain();
    EXPECT_EQ(done(), before) << name.toStdString();
    EXPECT_EQ(texts->texts->numbers(QStringLiteral("error")), std::vector<int>{4846}) << book.toStdString();
    EXPECT_EQ(page->lastColorBookName(), book);
  }
}

// The colorway view's screen window: Enter in the colour text finds names that start with it
// ("C7" one hit, taken at once; "C1" eleven, in the search window, whose click comes back; none:
// 4846); the opaque colour's property text is 309; OK records job 29 with the colour flag and
// the book's key.
TEST_F(AddColourPage, TheScreenColourWindowFindsColoursByName) {
  CColorInfoDialog* d = show(true);
  ASSERT_TRUE(d);
  d->SetListMode(false);
  drain();
  CPackageDialog* page = d->packageDialog(0);
  ASSERT_TRUE(page);
  const unsigned short screen = 1;
  page->ShowScreenProperties(screen, false);
  drain();
  CPropDialogScreenColor* w = page->screenColourWindow();
  ASSERT_TRUE(w && w->isVisible());
  const auto find = [&](const QString& typed) {
    w->colourText()->setText(typed);
    QTest::keyClick(w->colourText(), Qt::Key_Return);
    drain();
  };
  w->bookList()->setCurrentIndex(w->bookList()->findText(QStringLiteral("Fab")));
  find(QStringLiteral("C7"));
  EXPECT_EQ(searchWindow(), nullptr);
  EXPECT_TRUE(w->hasBookColor());
  EXPECT_EQ(w->colourText()->text(), QStringLiteral("C7"));
  find(QStringLiteral("C10"));
  EXPECT_EQ(w->propertyText()->text(), words::single(309));
  find(QStringLiteral("C1"));
  swatchery::CColorViewDialog* found = searchWindow();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->colours().size(), 11);
  int twelve = -1;
  for (int i = 0; i < found->colours().size(); ++i)
    if (found->colours()[i].bstrColorName == QStringLiteral("C12")) twelve = i;
  ASSERT_GE(twelve, 0);
  found->gridControl()->put_Sel(twelve);
  found->grid()->changeSel().fire(long(twelve));
  EXPECT_EQ(w->colourText()->text(), QStringLiteral("C12"));
  EXPECT_EQ(w->bookList()->currentText(), QStringLiteral("Fab"));
  texts->texts->messages.clear();
  find(QStringLiteral("Nothing"));
  EXPECT_EQ(texts->texts->numbers(QStringLiteral("error")), std::vector<int>{4846});

  unsigned int before = 0;
  cmds->GetNrOfDoneEntries(&before);
  ASSERT_TRUE(w->Commit());
  waitForRun(before);
  const QByteArray head = Bytes().i32(29).u32(1).u16(0).u16(screen).bytes();
  EXPECT_EQ(archiveBytes(colorInfo->recorder().archive()).left(head.size()), head);
  ComPtr<IColorwayColor> colours;
  reads::currentColorwayOf(reads::colorInfoOf(design.Get()).Get()).As(&colours);
  ComPtr<IBaseColor> base;
  colours->GetColor(screen, base.ReleaseAndGetAddressOf());
  ASSERT_TRUE(base);
  _ColorKey key;
  base->GetColorKey(&key);
  EXPECT_EQ(key.bstrName, QStringLiteral("C12"));
  EXPECT_EQ(key.bstrBook, QStringLiteral("Fab"));
}

}  // namespace
}  // namespace veyra::colorinfo::test
