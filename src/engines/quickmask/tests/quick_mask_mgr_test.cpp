// The quick mask manager of a real design: without a quick mask, an empty one, two blobs and
// their bounding box, the toggle through the design's event, masks removed before it and
// itself, and a content change that overtakes a scan.
#include <gtest/gtest.h>

#include <QStringList>
#include <chrono>
#include <thread>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/quick_mask_mgr.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/tag_object.h"
#include "framework/observer_events.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace quick_mask_mgr_test {

namespace {

using veyra::test::errorText;

struct Corner {
  int x = 0, y = 0;
  double resX = 0, resY = 0;
};

class QuickMaskOnDesign : public testing::Test {
 protected:
  void SetUp() override {
    const QString dir = veyra::test::freshDir(QStringLiteral("quick_mask"));
    design = veyra::test::buildDesign(dir + QStringLiteral("/quick.ziz"), veyra::test::DesignSpec{});
    ASSERT_EQ(design->GetColorInfo(colorInfo.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(design->GetQuickMaskMgr(mgr.ReleaseAndGetAddressOf()), S_OK) << errorText(design.Get()).toStdString();
    c1 = createInstance<ICoordPair>(CLSID_CoordPair);
    c2 = createInstance<ICoordPair>(CLSID_CoordPair);
    ASSERT_TRUE(c1 && c2);
  }
  void TearDown() override {
    mgr.Reset();
    container.Reset();
    colorInfo.Reset();
    if (design) design->Destroy();
  }

  _EQuickMaskStatus status() {
    _EQuickMaskStatus s = QuickMaskStatus_None;
    EXPECT_EQ(mgr->GetQuickMaskStatus(&s), S_OK);
    return s;
  }
  bool masked() {
    char on = 9;
    EXPECT_EQ(mgr->IsQuickMasked(&on), S_OK);
    return on == 1;
  }
  _EUpdateMode rect() {
    _EUpdateMode mode = UpdateMode_None;
    EXPECT_EQ(mgr->GetUpdateRect(c1.Get(), c2.Get(), &mode), S_OK) << errorText(mgr.Get()).toStdString();
    return mode;
  }
  static Corner cornerOf(ICoordPair* c) {
    Corner k;
    c->GetFP(&k.x, &k.y);
    c->GetRes(&k.resX, &k.resY);
    return k;
  }
  ComPtr<IImageModel> quickMask() {
    ComPtr<IImageModel> m;
    EXPECT_EQ(mgr->GetQuickMaskModel(m.ReleaseAndGetAddressOf()), S_OK);
    return m;
  }
  void addQuickMask() {
    ASSERT_EQ(colorInfo->AddMask(ModelType_QuickMask, 0, -1, 0), S_OK) << errorText(colorInfo.Get()).toStdString();
    ASSERT_TRUE(quickMask());
  }
  // Ink in columns x0 .. x1, rows y0 .. y1 of the quick mask.
  void paint(int x0, int x1, int y0, int y1) {
    ComPtr<IImageModel> m = quickMask();
    for (int x = x0; x <= x1; ++x) {
      ILineData* line = nullptr;
      ASSERT_EQ(m->ReadLines(x, 1, &line), S_OK);
      for (int y = y0; y <= y1; ++y) line->SetPixel(static_cast<unsigned>(y), 0xFF);
      line->Release();
      ASSERT_EQ(m->WriteLines(x, 1), S_OK);
    }
  }
  void inform(_EObserverEvent event) {
    ComPtr<IObserving> observing = design.As<IObserving>();
    ASSERT_EQ(observing->InformObservers(event, nullptr, 0), S_OK);
  }
  unsigned short containerQuickMaskNr() {
    ComPtr<IImageModel> m;
    short nr = -1;
    EXPECT_EQ(container->GetQuickMask(m.ReleaseAndGetAddressOf(), &nr), S_OK);
    return static_cast<unsigned short>(nr);
  }
  // The quick mask's number in the design's mask list.
  short quickMaskNr() {
    ComPtr<IMaskInfoHeader> header;
    EXPECT_EQ(design->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), S_OK);
    short nr = -1;
    EXPECT_EQ(header->GetMaskNrFromPosition(containerQuickMaskNr(), 0, &nr), S_OK);
    return nr;
  }
  unsigned short managerModelNr() {
    unsigned short nr = 0;
    EXPECT_EQ(mgr->GetQuickMaskModelNr(&nr), S_OK);
    return nr;
  }

  ComPtr<IPattern> design;
  ComPtr<IColorInfo> colorInfo;
  ComPtr<IImageModelContainer> container;
  ComPtr<IQuickMaskMgr> mgr;
  ComPtr<ICoordPair> c1, c2;
};

TEST_F(QuickMaskOnDesign, FollowsTheQuickMaskFromNoneToTwoBlobsTheToggleAndItsRemoval) {
  // No quick mask: off, the whole design to update, a toggle does nothing.
  EXPECT_EQ(status(), QuickMaskStatus_Off);
  EXPECT_EQ(rect(), UpdateMode_All);
  EXPECT_EQ(mgr->SetQuickMaskToggleStatus(SelectStatus_On, 1), S_OK);
  EXPECT_FALSE(masked());
  EXPECT_FALSE(quickMask());
  EXPECT_EQ(managerModelNr(), 0xFFFF);

  addQuickMask();
  EXPECT_NE(status(), QuickMaskStatus_None);
  EXPECT_EQ(managerModelNr(), containerQuickMaskNr());
  // Empty: nothing to update, the corners untouched.
  c1->SetFP(7, 7);
  EXPECT_EQ(rect(), UpdateMode_None);
  EXPECT_EQ(cornerOf(c1.Get()).x, 7);

  // Two blobs: their inclusive bounding box, at the design's resolution.
  paint(3, 5, 4, 6);
  paint(20, 21, 10, 12);
  EXPECT_EQ(rect(), UpdateMode_None);  // kept until the content changes
  inform(ObserverEvent_MaskContentChanged);
  ASSERT_EQ(rect(), UpdateMode_Rect);
  ComPtr<IRawData> raw;
  ASSERT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  double resX = 0, resY = 0;
  raw->GetResX(&resX);
  raw->GetResY(&resY);
  const Corner a = cornerOf(c1.Get()), b = cornerOf(c2.Get());
  EXPECT_EQ(a.x, 3);
  EXPECT_EQ(a.y, 4);
  EXPECT_EQ(b.x, 21);
  EXPECT_EQ(b.y, 12);
  EXPECT_DOUBLE_EQ(a.resX, resX);
  EXPECT_DOUBLE_EQ(b.resY, resY);
  inform(ObserverEvent_MaskContentEmpty);
  EXPECT_EQ(rect(), UpdateMode_None);

  // The toggle reaches the manager through the design's event.
  ASSERT_EQ(mgr->SetQuickMaskToggleStatus(SelectStatus_On, 1), S_OK) << errorText(mgr.Get()).toStdString();
  EXPECT_TRUE(masked());
  EXPECT_EQ(status(), QuickMaskStatus_On);
  ASSERT_EQ(mgr->SetQuickMaskToggleStatus(SelectStatus_Off, 1), S_OK);
  EXPECT_FALSE(masked());

  // The design's own masks lie before the quick mask: removing one moves the quick mask's
  // number, and the toggle still finds it.
  const short before = quickMaskNr();
  ASSERT_GT(before, 0);
  ASSERT_EQ(colorInfo->RemoveMask(0), S_OK) << errorText(colorInfo.Get()).toStdString();
  ASSERT_EQ(quickMaskNr(), before - 1);
  EXPECT_EQ(managerModelNr(), containerQuickMaskNr());
  ASSERT_EQ(mgr->SetQuickMaskToggleStatus(SelectStatus_Off, 1), S_OK);
  EXPECT_FALSE(masked());
  ASSERT_EQ(mgr->SetQuickMaskToggleStatus(SelectStatus_On, 1), S_OK);
  EXPECT_TRUE(masked());

  // Removing the quick mask itself.
  ASSERT_EQ(colorInfo->RemoveMask(static_cast<unsigned short>(quickMaskNr())), S_OK);
  EXPECT_EQ(status(), QuickMaskStatus_None);
  EXPECT_FALSE(quickMask());
  EXPECT_EQ(rect(), UpdateMode_All);
}

TEST_F(QuickMaskOnDesign, AContentChangeDuringAScanIsNotLost) {
  addQuickMask();
  paint(30, 30, 5, 5);
  inform(ObserverEvent_MaskContentChanged);
  ASSERT_EQ(rect(), UpdateMode_Rect);
  inform(ObserverEvent_MaskContentChanged);
  // A painting worker holds column 40, so the next scan waits there.
  ComPtr<IImageModel> m = quickMask();
  ILineData* held = nullptr;
  ASSERT_EQ(m->ReadLines(40, 1, &held), S_OK);
  _EUpdateMode scanned = UpdateMode_None;
  ComPtr<ICoordPair> d1 = createInstance<ICoordPair>(CLSID_CoordPair), d2 = createInstance<ICoordPair>(CLSID_CoordPair);
  std::thread scan([&] { mgr->GetUpdateRect(d1.Get(), d2.Get(), &scanned); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The worker paints a column the scan has passed, tells the design and lets go.
  paint(2, 2, 1, 1);
  inform(ObserverEvent_MaskContentChanged);
  held->Release();
  ASSERT_EQ(m->DiscardLines(40, 1), S_OK);
  scan.join();
  EXPECT_EQ(scanned, UpdateMode_Rect);
  ASSERT_EQ(rect(), UpdateMode_Rect);
  EXPECT_EQ(cornerOf(c1.Get()).x, 2);
  EXPECT_EQ(cornerOf(c1.Get()).y, 1);
  EXPECT_EQ(cornerOf(c2.Get()).x, 30);
}

// An undo loads the colour information anew, and with it a new mask information. The manager
// toggles the new one and holds none that would outlive its colour information.
TEST_F(QuickMaskOnDesign, AReloadedColourInformationIsTheOneTheToggleReaches) {
  QStringList held;
  const auto previous = veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& text) {
    if (text.contains(QStringLiteral("outstanding reference"))) held << text;
  });
  addQuickMask();
  ASSERT_EQ(mgr->SetQuickMaskToggleStatus(SelectStatus_Off, 1), S_OK);
  {
    // As the undo storage keeps and restores it.
    ComPtr<ITagObject> tag = colorInfo.As<ITagObject>();
    CBinFileArchiver a;
    a.Open(veyra::test::freshDir(QStringLiteral("quick_mask_undo")) + QStringLiteral("/record"), FileService_File64,
           CFile::modeCreate | CFile::modeReadWrite);
    ASSERT_EQ(tag->SaveTagObj_COM(&a, VersionToSave_Current), S_OK) << errorText(tag.Get()).toStdString();
    a.Seek(0, CFile::begin);
    ASSERT_EQ(tag->LoadTagObj_COM(&a), S_OK) << errorText(tag.Get()).toStdString();
    a.Close();
  }
  inform(ObserverEvent_ColorInfoLoaded);
  ASSERT_EQ(mgr->SetQuickMaskToggleStatus(SelectStatus_On, 1), S_OK) << errorText(mgr.Get()).toStdString();
  EXPECT_TRUE(masked());
  ComPtr<IMaskInfo> masks;
  ASSERT_EQ(design->GetMaskInfo(masks.ReleaseAndGetAddressOf()), S_OK);
  _ESelectStatus toggle = SelectStatus_Off;
  ASSERT_EQ(masks->GetToggleStatusForMask(static_cast<unsigned short>(quickMaskNr()), &toggle), S_OK);
  EXPECT_EQ(toggle, SelectStatus_On);
  masks.Reset();
  TearDown();
  design.Reset();
  veyra::setPlatformLogHandler(previous);
  EXPECT_TRUE(held.isEmpty()) << held.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

}  // namespace quick_mask_mgr_test
