// The image view's plug-in preview over designs of the real pattern through the real
// pipeline: a small preview window registered as the Preview class (it keeps the image it
// is drawn into and tells what it was asked), a command manager that records what the view
// hands on, the window's life, its events and the result images split at the slider.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstring>
#include <vector>

#include "app/views/image_view.h"
#include "app/views/tests/test_preview.h"
#include "app/views/view_cursors.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/screen_info.h"
#include "framework/observer_impl.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/image_view_design.h"
#include "testsupport/test_design.h"

namespace image_view_preview_test {

using namespace veyra;
using namespace veyra::views;
using veyra::views::test::registerPreview;
using veyra::views::test::TestPreview;

namespace {

// Drives the view's preview with two designs of 60 x 40, a source and a result, and checks the
// window it opens, the calls it makes and the pixels it draws. InformPreview opens, draws, stops
// and ends the window; the window's tell sends events back to the view, which either redraws the
// window's surface or calls the recording command manager with module number 7. The fixture
// installs the module manager that leads to this recorder before it creates the view. Each test
// opens the window with Init before it uses it, and TearDown ends the preview while the view still
// exists.
class RecordingCmdMgr : public ComObject<RecordingCmdMgr, IAdminCmdMgr, CQVErrorImpl> {
 public:
  ComPtr<IPattern> result;
  std::vector<std::vector<int>> sizes;  // module, width, height
  std::vector<int> terminated, modes;
  std::vector<std::vector<int>> sources;

  HRESULT GetModuleIndexOfCmd(unsigned int, int*) override { return E_NOTIMPL; }
  // The copied ComPtr adds a reference and Detach passes it to the caller, who has to release it;
  // the member keeps its own.
  HRESULT GetResultPattern(IVeyraView*, int, IPattern** out) override {
    *out = ComPtr<IPattern>(result).Detach();
    return S_OK;
  }
  HRESULT SetPreviewSize(IVeyraView*, int module, int w, int h) override {
    return sizes.push_back({module, w, h}), S_OK;
  }
  HRESULT SetPreviewSource(IVeyraView*, int module, int x, int y, int w, int h) override {
    return sources.push_back({module, x, y, w, h}), S_OK;
  }
  HRESULT TerminatePreview(IVeyraView*, int module) override { return terminated.push_back(module), S_OK; }
  HRESULT SelectPreviewMode(IVeyraView*, int mode) override { return modes.push_back(mode), S_OK; }
  // QRect takes x, y, width and height: the dialog is 210 wide, and its client area starts 4 from
  // the left and 22 from the top. The dialog's own place at (100, 80) does not enter the window
  // position that the tests expect.
  QRect GetPlugInPosition(IVeyraView*, QRect* client) override {
    *client = QRect(4, 22, 200, 150);
    return QRect(100, 80, 210, 180);
  }
};

// Leads the view to the recorder: SetUp installs it as the module manager, and GetCommandMgr hands
// out the same commands object on each call, so the tests can read there what the view sent.
class FakeModules : public ComObject<FakeModules, IModuleMgr, IModuleMgrCmdRelease> {
 public:
  ComPtr<RecordingCmdMgr> commands = makeComObject<RecordingCmdMgr>();
  HRESULT GetCommandMgr(IAdminCmdMgr** out) override {
    *out = ComPtr<IAdminCmdMgr>(commands.Get()).Detach();
    return S_OK;
  }
  HRESULT ReleaseCmd(unsigned int) override { return S_OK; }
};

// The using-declarations make inherited members readable for the tests; no state or behaviour is
// added, so what runs is CImageView itself.
class PreviewView : public CImageView {
 public:
  using CImageView::m_boCustomCursor;
  using CImageView::m_dbPreviewZoom;
  using CImageView::m_hCustomCursor;
  using CImageView::m_inEventParam;
  using CImageView::m_inPreviewImage;
};

class Preview : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager is installed through a free function, not handed to the view, so it has to be
    // there before the view starts working and is taken out again in TearDown.
    DllSetModuleMgr(modules.Get());
    QString error;
    source = veyra::test::makeViewDesign(dir.filePath(QStringLiteral("src.ziz")), {60, 40, 0, DropKind_None}, &error);
    ASSERT_TRUE(source) << error.toStdString();
    result = veyra::test::makeViewDesign(dir.filePath(QStringLiteral("dst.ziz")), {60, 40, 0, DropKind_None}, &error);
    ASSERT_TRUE(result) << error.toStdString();
    modules->commands->result = result;
    view = std::make_unique<PreviewView>();
    view->setPattern(source.Get());
    view->resize(120, 80);
    view->show();
    view->OnInitialUpdate();
    ASSERT_TRUE(view->IsRenderReady());
    registerPreview(true);
  }
  // The order matters: the preview ends while its view is alive, the view goes before the designs
  // it shows, and the recorder drops its reference to the result before that design is closed and
  // destroyed. The null checks cover a SetUp that stopped at a failed assertion, which leaves the
  // view or a design unset.
  void TearDown() override {
    if (view) view->identity().InformPreview(PreviewInform_Terminate, 1, PreviewMode_None, -1);
    view.reset();
    registerPreview(false);
    modules->commands->result.Reset();
    for (IPattern* d : {source.Get(), result.Get()})
      if (d) {
        d->CloseFile(0);
        d->Destroy();
      }
    DllReleaseModuleMgr();
  }
  IVeyraView& iview() { return view->identity(); }
  RecordingCmdMgr& commands() { return *modules->commands.Get(); }
  TestPreview& window() { return *TestPreview::last; }
  // Init creates the window and DrawSrc then draws the source into it. The 7 is the module number
  // that the tests find again in the recorded calls.
  void start(_EPreviewMode mode, bool srcAndDest = true) {
    ASSERT_EQ(iview().InformPreview(PreviewInform_Init, srcAndDest ? 1 : 0, mode, 7), S_OK)
        << veyra::test::errorText(&iview()).toStdString();
    ASSERT_NE(TestPreview::last, nullptr);
    ASSERT_EQ(iview().InformPreview(PreviewInform_DrawSrc, srcAndDest ? 1 : 0, mode, 7), S_OK);
  }
  // Darkens a band of columns of the result's first screen, as a command would.
  void changeResult(unsigned int fromX, unsigned int toX) {
    // A line of the model is a column of the design: x chooses the line and y runs over its 40
    // pixels. The range is half open, so (0, 60) changes the whole width.
    const ComPtr<IImageModel> m = veyra::test::firstScreenOf(result.Get());
    for (unsigned int x = fromX; x < toX; ++x) {
      ILineData* line = nullptr;
      ASSERT_EQ(m->ReadLines(int(x), 1, &line), S_OK);
      for (unsigned int y = 0; y < 40; ++y) line->SetPixel(y, 255);
      line->Release();
      // WriteLines is given no pixels; it stores the column that ReadLines handed out, so it has
      // to come after the SetPixel loop.
      ASSERT_EQ(m->WriteLines(int(x), 1), S_OK);
    }
  }
  // Every screen of the result a pattern of its own: each separation looks different.
  void shadeEveryScreen() {
    ComPtr<IImageModelContainer> c;
    unsigned short models = 0;
    ASSERT_EQ(result->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(c->GetNrOfModels(&models), S_OK);
    for (unsigned short i = 0; i < models; ++i) {
      ComPtr<IImageModel> m;
      _EModelType kind{};
      ASSERT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), i), S_OK);
      ASSERT_EQ(m->GetModelType(&kind), S_OK);
      // The index i counts models of other kinds too. Skipping those leaves gaps in the stripe
      // widths, but no two screens get the same one.
      if (kind != ModelType_Screen) continue;
      for (unsigned int x = 0; x < 60; ++x) {
        ILineData* line = nullptr;
        ASSERT_EQ(m->ReadLines(int(x), 1, &line), S_OK);
        // Gives a checkerboard with fields i + 2 columns wide and one row high. For i = 1 and y =
        // 0, columns 0 to 2 give 0 and columns 3 to 5 give 255; the next row is the other way
        // round.
        for (unsigned int y = 0; y < 40; ++y) line->SetPixel(y, (x / (i + 2) + y) % 2 ? 255 : 0);
        line->Release();
        ASSERT_EQ(m->WriteLines(int(x), 1), S_OK);
      }
    }
  }
  // Columns [from, to) of the window at row y equal to those of `other`.
  static bool sameColumns(const QImage& a, const QImage& b, int from, int to, int y) {
    for (int x = from; x < to; ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
  }

  // Members are destroyed in reverse order, so the directory with the design files, declared
  // first, is removed after the view and the designs have let go.
  QTemporaryDir dir;
  ComPtr<FakeModules> modules = makeComObject<FakeModules>();
  ComPtr<IPattern> source, result;
  std::unique_ptr<PreviewView> view;
};

TEST_F(Preview, WithoutThePreviewClassTheCommandRunsWithoutAWindow) {
  // SetUp has registered the class, so it is taken away again before Init looks for it.
  registerPreview(false);
  EXPECT_EQ(iview().InformPreview(PreviewInform_Init, 1, PreviewMode_AnyZoom, 7), E_FAIL);
  EXPECT_EQ(TestPreview::last, nullptr);
  // 11 and 12 are marks: GetPreviewSize answers S_OK without a window but must leave the caller's
  // values alone.
  int w = 11, h = 12;
  EXPECT_EQ(iview().GetPreviewSize(&w, &h), S_OK);
  EXPECT_EQ(w, 11);
  EXPECT_EQ(h, 12);
  EXPECT_EQ(iview().IsPreviewRenderPipelinePrepared(), S_FALSE);
  EXPECT_EQ(iview().InformPreview(PreviewInform_Terminate, 1, PreviewMode_None, 7), S_OK);
}

TEST_F(Preview, TheWindowLivesFromInitToTerminateBesideTheDialog) {
  // The names are registered before there is a window; the view keeps them and passes them on when
  // Init creates it.
  ASSERT_EQ(iview().RegisterPreviewModes(QStringLiteral("One#Two#"), 1), S_OK);
  start(PreviewMode_AnyZoom);
  TestPreview* shown = TestPreview::last;
  // Dialog width minus the client's left, minus the client's top.
  EXPECT_EQ(shown->x, 210 - 4);
  EXPECT_EQ(shown->y, -22);
  EXPECT_EQ(shown->w, 300);
  EXPECT_EQ(shown->modes, QStringLiteral("One#Two#"));
  EXPECT_EQ(shown->defaultMode, 1);
  EXPECT_EQ(iview().IsPreviewRenderPipelinePrepared(), S_OK);
  int w = 0, h = 0, index = -1;
  EXPECT_EQ(iview().GetPreviewSize(&w, &h), S_OK);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(iview().GetPreviewPluginIndex(&index), S_OK);
  EXPECT_EQ(index, 7);
  int x = 0, y = 0;
  unsigned int pw = 0, ph = 0;
  EXPECT_EQ(iview().GetPreviewSelection(&x, &y, &pw, &ph), S_OK);
  EXPECT_EQ(pw, 50u);
  // The window's events reach the view: it follows it until the end.
  shown->tell(ObserverEvent_ResizePreview);
  EXPECT_EQ(commands().sizes, (std::vector<std::vector<int>>{{7, 300, 300}}));
  // The extra reference keeps the window object alive past Terminate, so that its released flag
  // can be read and one more event sent from it. The Release at the end balances it.
  shown->AddRef();
  ASSERT_EQ(iview().InformPreview(PreviewInform_Terminate, 1, PreviewMode_None, 7), S_OK);
  EXPECT_TRUE(shown->released);
  EXPECT_EQ(iview().IsPreviewRenderPipelinePrepared(), S_FALSE);
  EXPECT_EQ(iview().GetPreviewPluginIndex(&index), S_OK);
  EXPECT_EQ(index, -1);
  shown->tell(ObserverEvent_ResizePreview);
  // Still the one entry from before Terminate: the view no longer listens to the window.
  EXPECT_EQ(commands().sizes.size(), 1u);
  shown->Release();
}

TEST_F(Preview, TheWindowsEventsGoToTheCommandManager) {
  start(PreviewMode_AnyZoom);
  TestPreview& p = window();
  // Indexes 0 to 3 mean the zooms 0.25, 0.5, 1 and 2. The cases build on each other: the second 3
  // sends nothing because the first has already set 2.0, and -1 keeps the 0.5 of the case before
  // it.
  struct Zoom {
    int index;
    double zoom;
    bool sent;
  };
  // The current zoom (1.0) again sends nothing; a negative index is no zoom.
  for (const Zoom z : {Zoom{2, 1.0, false}, Zoom{3, 2.0, true}, Zoom{3, 2.0, false}, Zoom{0, 0.25, true},
                       Zoom{1, 0.5, true}, Zoom{-1, 0.5, false}}) {
    const std::size_t before = commands().sizes.size();
    p.tell(ObserverEvent_PreviewZoomChanged, z.index);
    EXPECT_EQ(view->m_dbPreviewZoom, z.zoom) << z.index;
    EXPECT_EQ(commands().sizes.size(), before + (z.sent ? 1 : 0)) << z.index;
  }
  p.tell(ObserverEvent_HidePreview);
  EXPECT_EQ(commands().terminated, (std::vector<int>{7}));
  // A change of display takes the same way as hiding the window, so the module number is recorded
  // a second time.
  view->OnDisplayChange();
  EXPECT_EQ(commands().terminated, (std::vector<int>{7, 7}));
  p.tell(ObserverEvent_PreviewDisplayModeChanged, 2);
  // In this preview mode the choice goes on to the command manager; with
  // PreviewMode_AnyZoomMoreDest the view switches the image itself.
  EXPECT_EQ(commands().modes, (std::vector<int>{2}));
  p.tell(ObserverEvent_StartPreviewPartSelect);
  EXPECT_FALSE(view->m_boCustomCursor);  // posted, as a message
  // Each of the three part events needs its own run of the event loop before its effect on the
  // view can be checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(view->m_boCustomCursor);
  EXPECT_EQ(view->m_inEventParam, 1);
  p.tell(ObserverEvent_StartPreviewPartSet);
  QCoreApplication::processEvents();
  EXPECT_FALSE(view->m_hCustomCursor.pixmap().isNull());
  EXPECT_EQ(view->m_hCustomCursor.hotSpot(), resourceCursorHotspot(10017));
  p.tell(ObserverEvent_PreviewPartSelected);
  QCoreApplication::processEvents();
  EXPECT_FALSE(view->m_boCustomCursor);
  EXPECT_EQ(view->m_inEventParam, 0);
  // Module, x, y, width and height. The single entry shows that the two start events sent no
  // source; the rectangle goes out once the part is selected.
  EXPECT_EQ(commands().sources, (std::vector<std::vector<int>>{{7, 3, 4, 50, 60}}));
}

TEST_F(Preview, TheResultLeftOfTheSliderAndTheSourceRightOfIt) {
  start(PreviewMode_AnyZoom);
  TestPreview& p = window();
  // At -1 no result is drawn, so this copy shows the source alone and serves as the reference for
  // the right side.
  p.tell(ObserverEvent_UpdatePreviewSlider, -1);
  const QImage before = p.surface.copy();
  // Both designs were made with the same arguments; without this change the two sides could not be
  // told apart.
  changeResult(0, 60);
  p.tell(ObserverEvent_UpdatePreview);
  // The first update of a never-set slider puts it at 100.
  EXPECT_EQ(p.slider, 100);
  EXPECT_EQ(p.sliderEnabled, 1);
  // The window is 300 wide, so at 300 all of it lies left of the slider and the copy becomes the
  // reference for the result.
  p.slider = 300;
  p.tell(ObserverEvent_UpdatePreviewSlider, 300);
  const QImage after = p.surface.copy();
  const int row = 300 - 20;  // inside the design (its 40 rows from the bottom)
  // If both references were equal in this row, the comparisons below would hold whichever image
  // was drawn.
  ASSERT_FALSE(sameColumns(before, after, 0, 60, row)) << "the result shows no change";
  // 50 -> 80: the result over 0-79, the source over 82-299; back to 60: the source over
  // 60-299, the result over 0-59. The pipeline closes a result block with its separator:
  // black, white, black about the block's right edge.
  auto separatorAt = [&](int x) {
    return p.surface.pixel(x - 1, row) == qRgb(0, 0, 0) && p.surface.pixel(x, row) == qRgb(255, 255, 255) &&
           p.surface.pixel(x + 1, row) == qRgb(0, 0, 0);
  };
  p.slider = 50;
  p.tell(ObserverEvent_UpdatePreviewSlider, 50);
  // The fill shows what the next slider event really draws: a column it leaves out stays magenta
  // and fails the comparison.
  p.surface.fill(Qt::magenta);
  p.slider = 80;
  p.tell(ObserverEvent_UpdatePreviewSlider, 80);
  // The separator takes columns 79, 80 and 81, so the result is compared over 0 to 78 and the
  // source from 82 on. With the slider at 60 it takes 59 to 61.
  EXPECT_TRUE(sameColumns(p.surface, after, 0, 79, row));
  EXPECT_TRUE(separatorAt(80));
  EXPECT_TRUE(sameColumns(p.surface, before, 82, 300, row));
  p.surface.fill(Qt::magenta);
  p.slider = 60;
  p.tell(ObserverEvent_UpdatePreviewSlider, 60);
  EXPECT_TRUE(sameColumns(p.surface, after, 0, 59, row));
  EXPECT_TRUE(separatorAt(60));
  EXPECT_TRUE(sameColumns(p.surface, before, 62, 300, row));
}

TEST_F(Preview, AnUpdateWithoutARunningPreviewChangesNothing) {
  start(PreviewMode_AnyZoom);
  // Stop leaves the window open but ends the running preview. An update after it must not do what
  // the first one otherwise does, which is to put the slider at 100 and enable it.
  ASSERT_EQ(iview().InformPreview(PreviewInform_Stop, 1, PreviewMode_AnyZoom, 7), S_OK);
  window().tell(ObserverEvent_UpdatePreview);
  EXPECT_EQ(window().slider, -1);
  EXPECT_EQ(window().sliderEnabled, -1);
}

// A result of four screens in its colorway sequence: five display names, four images, and
// its toggle statuses as before.
TEST_F(Preview, EverySeparationOfTheResultIsAnImageOfItsOwn) {
  ComPtr<IColorInfo> info;
  ASSERT_EQ(result->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  for (const unsigned int rgb : {0xC02020u}) {
    ComPtr<IBaseColor> colour;
    ASSERT_EQ(createInstance<IBaseColor>(CLSID_BaseColor, colour.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(colour->SetRGBColor(rgb), S_OK);
    ASSERT_EQ(info->AddScreenAndForceCompressMode(HalftoneMode_256, colour.Get(), 0, 0, 1, 0, -1, 1, 0,
                                                  CompressMode_Compressed, CMYKProperty_None, 0),
              S_OK);
  }
  // Comes after the new screen is added, so that this one gets its own stripes too and the images
  // compared below differ.
  shadeEveryScreen();
  unsigned short colorway = 0;
  ComPtr<IColorwayHeader> header;
  ASSERT_EQ(info->GetCurrentColorway(&colorway), S_OK);
  ASSERT_EQ(info->GetColorwayHeader(colorway, header.ReleaseAndGetAddressOf()), S_OK);
  unsigned short count = 0;
  unsigned short* sequence = nullptr;
  ASSERT_EQ(header->GetSequence(0, &count, &sequence, 0), S_OK);
  std::vector<unsigned short> screens(sequence, sequence + count);
  // GetSequence hands over an array that the caller frees, so the numbers are copied into the
  // vector first.
  CoTaskMemFree(sequence);
  ASSERT_EQ(screens.size(), 4u);
  ComPtr<IColorwayColor> colours;
  ASSERT_EQ(queryInterface(header.Get(), colours.ReleaseAndGetAddressOf()), S_OK);
  // Collects six values, the statuses of screens 0 to 4 and then the picture's, with -1 where none
  // is found, so that two states can be compared as a whole.
  auto toggles = [&] {
    std::vector<int> t;
    for (unsigned short s = 0; s < 5; ++s) {
      _ESelectStatus status = SelectStatus_Off;
      char found = 0;
      colours->GetToggleStatusForScreen(s, 0, &status, &found);
      t.push_back(found ? int(status) : -1);
    }
    _ESelectStatus picture = SelectStatus_Off;
    char found = 0;
    info->GetToggleStatusForPicture(0, &picture, &found);
    t.push_back(found ? int(picture) : -1);
    return t;
  };
  const std::vector<int> togglesBefore = toggles();
  // A '#' in a screen's name would shift the names after it.
  ComPtr<IScreenInfoHeader> screenHeader;
  ComPtr<IScreenInfo> names;
  ASSERT_EQ(result->GetScreenInfoHeader(screenHeader.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(queryInterface(screenHeader.Get(), names.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(names->SetName(screens[2], QStringLiteral("Red #2")), S_OK);

  start(PreviewMode_AnyZoomMoreDest);
  TestPreview& p = window();
  p.tell(ObserverEvent_UpdatePreview);
  const QStringList shownNames = p.modes.split(u'#');
  // The text ends with a '#', so five names split into six parts, the last one empty.
  ASSERT_EQ(shownNames.size(), 6);  // five names, each with its '#'
  // The '#' became a space, which makes two in a row. The third screen of the sequence stands at
  // index 3 because one name comes before those of the four screens.
  EXPECT_EQ(shownNames[3], QStringLiteral("Red  2"));
  EXPECT_TRUE(shownNames.last().isEmpty());
  EXPECT_EQ(toggles(), togglesBefore);
  // Each display mode shows its own image left of the slider.
  p.slider = 300;
  std::vector<QImage> shown;
  for (int mode = 0; mode < 4; ++mode) {
    p.tell(ObserverEvent_PreviewDisplayModeChanged, mode);
    // Display modes count from 0 and images from 1, so mode 3 shows image 4.
    EXPECT_EQ(view->m_inPreviewImage, mode + 1);
    shown.push_back(p.surface.copy());
  }
  for (int i = 1; i < 4; ++i) EXPECT_NE(shown[i], shown[i - 1]) << "image " << i + 1;
  EXPECT_TRUE(commands().modes.empty());
  // A rendering that fails half way leaves the toggle statuses as they were, too.
  p.sizesLeft = 2;
  p.tell(ObserverEvent_UpdatePreview);
  // The count has gone from 2 to 0, so the update did begin to render before it failed; otherwise
  // unchanged statuses would prove nothing.
  EXPECT_EQ(p.sizesLeft, 0);
  EXPECT_EQ(toggles(), togglesBefore);
}

}  // namespace

}  // namespace image_view_preview_test
