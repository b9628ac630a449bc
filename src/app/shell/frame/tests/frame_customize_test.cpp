// The customised bars: user toolbars made and brought back with their buttons and images,
// the user image file written when an image changed, the resets of the fixed bars, the
// stored layout thrown away for another language, and stored values that cannot be used.
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include "app/shell/frame/error_numbers.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/toolbars/button_image_editor.h"
#include "app/shell/frame/toolbars/image_collections.h"
#include "app/shell/frame/workspace/workspace_layout.h"
#include "app/shell/frame/workspace/workspace_state.h"
#include "frame_fixture.h"
#include "framework/interfaces/plugin_settings.h"
#include "platform/registry.h"

namespace veyra::shell::test {
namespace {

std::vector<int> commandsOf(const QToolBar* bar) {
  std::vector<int> ids;
  for (const QAction* a : bar->actions()) ids.push_back(a->data().toInt());
  return ids;
}

QImage readImage(const QString& path) {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  return reader.read();
}

QImage pixelImage(QRgb colour) {
  QImage image(CMainFrame::kUserImageSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  image.setPixel(3, 4, colour);
  return image;
}

class FrameCustomize : public FrameFixture {
 protected:
  // The layout is the user's: every case starts and ends without one.
  void SetUp() override {
    cleanWorkspaceState();
    FrameFixture::SetUp();
  }
  void TearDown() override {
    FrameFixture::TearDown();
    cleanWorkspaceState();
  }
  std::unique_ptr<CMainFrame> another() {
    auto f = std::make_unique<CMainFrame>(
        CMainFrame::Options{.modules = modules.Get(), .commands = cmdMgr.Get(), .clock = {}});
    EXPECT_TRUE(f->create());
    return f;
  }
  QString imageFile() {
    QString path;
    settings->GetUserImageFile(&path);
    return path;
  }
  const QString key = QString::fromLatin1(kWorkspaceStateKey);
};

TEST_F(FrameCustomize, AUserToolbarComesBackWithItsButtonsAndTheImageDrawnForItsCommand) {
  QToolBar* mine = frame->CreateUserToolbar(QStringLiteral("Mine"));
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->objectName(), QStringLiteral("58800"));
  frame->placeButton(mine, cmd::FileSave, nullptr);
  frame->placeButton(mine, cmd::ZoomCombo, nullptr);
  frame->placeButton(mine, cmd::EditUndo, mine->actions().first());
  frame->setCommandImage(cmd::FileSave, pixelImage(qRgb(255, 0, 0)));
  ASSERT_EQ(frame->OnCustomizeToolbar(false), S_OK);
  frame.reset();

  frame = another();
  ASSERT_EQ(frame->userToolBars().size(), 1u);
  QToolBar* back = frame->userToolBars().front();
  EXPECT_EQ(back->windowTitle(), QStringLiteral("Mine"));
  EXPECT_EQ(commandsOf(back), (std::vector<int>{cmd::EditUndo, cmd::FileSave, cmd::ZoomCombo}));
  EXPECT_TRUE(qobject_cast<QWidgetAction*>(back->actions().at(2)));  // a zoom box of its own
  EXPECT_EQ(frame->GetComboButton(cmd::ZoomCombo)->count(), 6);
  auto* undo = qobject_cast<QToolButton*>(back->widgetForAction(back->actions().at(0)));
  ASSERT_TRUE(undo && undo->menu());
  EXPECT_EQ(frame->commandImage(cmd::FileSave).pixel(3, 4), qRgb(255, 0, 0));
  EXPECT_EQ(readImage(imageFile()).pixel(frame->userImageCount() * 16 - 16 + 3, 4), qRgb(255, 0, 0));
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
}

TEST_F(FrameCustomize, TenUserToolbarsAtMostAndADeletedOneLeavesNoState) {
  for (int i = 0; i < kMaxUserToolbars; ++i) ASSERT_TRUE(frame->CreateUserToolbar(QStringLiteral("Bar %1").arg(i)));
  EXPECT_EQ(frame->CreateUserToolbar(QStringLiteral("Eleventh")), nullptr);
  EXPECT_EQ(frame->userToolBars().back()->objectName(), QStringLiteral("58809"));
  ASSERT_EQ(frame->OnCustomizeToolbar(false), S_OK);
  QToolBar* third = frame->userToolBars().at(2);
  frame->DeleteUserToolbar(third);
  EXPECT_FALSE(Registry::currentUser().keyExists(key + QStringLiteral("\\ToolBar-58802")));
  EXPECT_EQ(frame->CreateUserToolbar(QStringLiteral("Again"))->objectName(), QStringLiteral("58802"));
}

// A damaged store: ids outside the range, twice, beyond the tenth, and unknown commands.
TEST_F(FrameCustomize, StoredBarsThatCannotBeUsedAreLeftOutWithoutFailingTheFrame) {
  Registry& hive = Registry::currentUser();
  QStringList ids = {QStringLiteral("58800"), QStringLiteral("58800"), QStringLiteral("12"), QStringLiteral("x")};
  for (int id = 58801; id <= 58812; ++id) ids << QString::number(id);
  hive.setString(key, QStringLiteral("User Toolbars"), ids.join(u','));
  hive.setString(key + QStringLiteral("\\ToolBar-58800"), QStringLiteral("Buttons"), QStringLiteral("57603,99999,abc"));
  hive.setString(key, QStringLiteral("Command Images"), QStringLiteral("57603:70,nonsense,57601:0"));
  frame = another();
  ASSERT_EQ(frame->userToolBars().size(), std::size_t(kMaxUserToolbars));
  EXPECT_EQ(frame->userToolBars().back()->objectName(), QStringLiteral("58809"));
  EXPECT_EQ(commandsOf(frame->userToolBars().front()), std::vector<int>{cmd::FileSave});
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
}

TEST_F(FrameCustomize, TheUserImageFileIsWrittenWhenAnImageChangedEvenAtTheSameCount) {
  frame->setCommandImage(cmd::FileOpen, pixelImage(qRgb(0, 0, 255)));
  ASSERT_TRUE(frame->SaveUserImages());
  const int count = frame->userImageCount();
  QFile::remove(imageFile());
  ASSERT_TRUE(frame->SaveUserImages());  // nothing changed: nothing written
  EXPECT_FALSE(QFile::exists(imageFile()));
  frame->setCommandImage(cmd::FileOpen, pixelImage(qRgb(0, 255, 0)));  // drawn over: the same count
  EXPECT_EQ(frame->userImageCount(), count);
  ASSERT_TRUE(frame->SaveUserImages());
  EXPECT_EQ(readImage(imageFile()).pixel((count - 1) * 16 + 3, 4), qRgb(0, 255, 0));

  settings->SetUserImageFile(QStringLiteral("/nonexistent/folder/UserImages.bmp"));
  frame->setCommandImage(cmd::FileOpen, pixelImage(qRgb(9, 9, 9)));
  EXPECT_EQ(frame->OnCustomizeToolbar(false), E_FAIL);
  ASSERT_EQ(shown->errors.size(), 1u);
  EXPECT_EQ(shown->errors[0].inErrNumber, err::UserImagesNotWritten);
}

TEST_F(FrameCustomize, ResetsBringTheFixedButtonsMenuButtonsAndBoxesBack) {
  QToolBar* main = frame->toolBar(kMainToolBarId);
  QToolBar* ext0 = frame->toolBar(kExtToolBar0Id);
  for (QAction* a : main->actions())
    if (a->data().toInt() == cmd::EditUndo || a->data().toInt() == cmd::ToolMenu1) main->removeAction(a);
  for (QAction* a : ext0->actions())
    if (qobject_cast<QWidgetAction*>(a)) ext0->removeAction(a);
  ASSERT_TRUE(frame->ResetToolBar(main));
  ASSERT_TRUE(frame->ResetToolBar(ext0));
  for (const MenuButton& b : kMainToolBarMenuButtons) {
    auto* button = qobject_cast<QToolButton*>(main->widgetForAction(frame->commands().action(b.command)));
    ASSERT_TRUE(button && button->menu()) << b.command;
    EXPECT_EQ(button->menu()->objectName(), QStringLiteral("menu%1").arg(b.menu));
  }
  EXPECT_EQ(commandsOf(main).size(), kMainToolBar.size());
  EXPECT_EQ(ext0->findChildren<QComboBox*>().size(), 2);
  EXPECT_EQ(frame->GetComboButton(cmd::ZoomCombo)->itemText(0), QStringLiteral("400%"));
  EXPECT_EQ(frame->GetComboButton(cmd::ZoomModeCombo)->count(), 2);
  EXPECT_FALSE(frame->ResetToolBar(frame->CreateUserToolbar(QStringLiteral("Mine"))));
}

// The texts in one language, the settings in another.
class OtherLanguage : public ShownMessages {
 public:
  HRESULT GetCurrentLanguage(unsigned short* lang, unsigned short* sub) override {
    *lang = language;
    *sub = 1;
    return S_OK;
  }
  unsigned short language = 9;
};

TEST_F(FrameCustomize, AnotherLanguageThrowsTheStoredLayoutAwayAtTheEndOrAtTheNextStart) {
  auto texts = makeComObject<OtherLanguage>();
  DllSetLexivar(texts.Get());
  ComPtr<IPlugInSettings> plugIns;
  ASSERT_EQ(queryInterface(settings.Get(), plugIns.ReleaseAndGetAddressOf()), S_OK);
  const auto storeLayout = [&] {
    frame->CreateUserToolbar(QStringLiteral("Mine"));
    ASSERT_EQ(frame->OnCustomizeToolbar(false), S_OK);
    ASSERT_EQ(plugIns->SetNrOfPlugInToolbars(2), S_OK);
  };
  const auto thrownAway = [&] {
    unsigned int toolbars = 9;
    plugIns->GetNrOfPlugInToolbars(&toolbars);
    return toolbars == 0 && loadUserToolbarIds().empty();
  };
  unsigned short lang = 0, sub = 0;
  settings->GetLanguage(&lang, &sub);
  texts->language = lang;  // the same language: the layout stays
  storeLayout();
  frame.reset();
  EXPECT_FALSE(thrownAway());

  frame = another();
  storeLayout();
  texts->language = lang + 1;  // the settings were changed during the run
  EXPECT_TRUE(frame->ResetToolbarStateOnLanguageChange());
  EXPECT_TRUE(thrownAway());
  frame.reset();

  texts->language = lang;  // changed between runs: found at the start
  frame = another();
  storeLayout();
  frame.reset();
  settings->SetLanguage(lang + 2, sub);
  frame = another();
  EXPECT_TRUE(frame->userToolBars().empty());
  EXPECT_TRUE(thrownAway());
  settings->SetLanguage(lang, sub);
  DllSetLexivar(shown.Get());
}

// The image editor of the customisation offers the images of collections 189 and 260 in
// their order; a click takes one over, to be drawn on.
TEST(ImageCollections, TheButtonImageEditorOffersTheCollectionsImagesToTakeOver) {
  const std::vector<int> expected = {32855, 57651, 57652, 57650, 32913, 32914, 32915, 35032, 32919, 32922,
                                     32921, 35021, 35003, 35025, 32856, 35060, 35061, 35064, 35068, 6956,
                                     6957,  6958,  6959,  6954,  6966,  6965,  6963,  6964,  6961,  6962};
  QImage blank(CMainFrame::kUserImageSize, QImage::Format_ARGB32);
  blank.fill(Qt::transparent);
  CButtonImageEditor editor(blank, nullptr);
  std::vector<int> offered;
  for (QToolButton* b : editor.findChildren<QToolButton*>())
    if (b->objectName().startsWith(QLatin1String("collection"))) offered.push_back(b->objectName().mid(10).toInt());
  EXPECT_EQ(offered, expected);
  std::vector<QImage> images;
  for (const CollectionImage& c : collectionImages()) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(c.collection, c.command < 10000 ? 260 : 189);
    EXPECT_EQ(c.image.size(), CMainFrame::kUserImageSize);
    EXPECT_NE(c.image, blank);  // every entry has an image of its own
    for (const QImage& other : images) EXPECT_NE(c.image, other);
    images.push_back(c.image);
  }
  auto* take = editor.findChild<QToolButton*>(QStringLiteral("collection6956"));
  ASSERT_TRUE(take);
  take->click();
  EXPECT_EQ(editor.image(), collectionImages()[19].image.convertToFormat(QImage::Format_ARGB32));
  editor.paintPixel({0, 0}, false);
  EXPECT_EQ(editor.image().pixelColor(0, 0), QColor(Qt::black));
}

}  // namespace
}  // namespace veyra::shell::test
