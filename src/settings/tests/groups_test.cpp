// The smaller groups: memory, plug-ins, print header, output parameters, CAM and edit.
#include <gtest/gtest.h>

#include <QDir>

#include "framework/interfaces/cam_settings.h"
#include "framework/interfaces/edit_settings.h"
#include "framework/interfaces/memory_settings.h"
#include "framework/interfaces/output_param_reg.h"
#include "framework/interfaces/plugin_settings.h"
#include "framework/interfaces/print_header_settings.h"
#include "settings/cam_settings_group_p.h"
#include "settings/default_paths.h"
#include "settings/plugin_settings_group_p.h"
#include "settings/print_header_settings_group_p.h"
#include "store_fixture.h"

namespace veyra::settings::test {
namespace groups_test {
namespace {

// The values are seeded before createStore(), because the store takes a section's values over
// while it is created; seeds written later would go unseen until another store is made.
TEST(MemorySettings, FreshStoreCreatesItsDirectoriesAndOldPowerValuesAreReset) {
  storeDword("Memory Settings", "Version", 211);
  storeString("Memory Settings", "MemIncreasePowerValue", "0.75");
  storeString("Memory Settings", "ScratchDirectory", "/var/tmp/scratch");
  storeString("Memory Settings", "ClipboardFileDirectory", "");
  const ComPtr<IMemorySettings> memory = as<IMemorySettings>(createStore());
  ASSERT_TRUE(memory);
  float power = 0;
  // The stored 0.75 is dropped because the section says version 211. The next test keeps the same
  // text at version 250, so the cut-off lies above 211 and not above 250.
  memory->GetMemIncreasePowerValue(&power);
  EXPECT_EQ(power, 0.6f);
  QString dir;
  memory->GetScratchDir(&dir);
  // The getter gives the folder with a closing slash that the stored text lacks.
  EXPECT_EQ(dir, "/var/tmp/scratch/");
  memory->GetClipboardFileDir(&dir);
  EXPECT_EQ(dir, builtInPatternDir() + "Clipboard/");  // an empty value is not the root
  EXPECT_TRUE(QDir(defaultTempDir()).exists());
  // Creating the store also saves the section back, which lifts its version from 211 to 300.
  EXPECT_EQ(storedDword("Memory Settings", "Version"), 300u);
  // A null out pointer is accepted and answered with S_OK, not with an error.
  EXPECT_EQ(memory->GetScratchDir(nullptr), S_OK);
  memory->GetDefaultLastCopyPart(&dir);
  // dir still held the clipboard folder before this call, so a null string shows that the getter
  // overwrote it. isNull() is stricter than isEmpty() and would reject "".
  EXPECT_TRUE(dir.isNull());
}

// The same 0.75 as above, under a version that is new enough for it to be kept.
TEST(MemorySettings, Version250KeepsThePowerValue) {
  storeDword("Memory Settings", "Version", 250);
  storeString("Memory Settings", "MemIncreasePowerValue", "0.75");
  const ComPtr<IMemorySettings> memory = as<IMemorySettings>(createStore());
  float power = 0;
  memory->GetMemIncreasePowerValue(&power);
  EXPECT_EQ(power, 0.75f);
}

TEST(PlugInSettings, ModuleNumbersAreStoredAsBlankEndedText) {
  const ComPtr<IPlugInSettings> plugIns = as<IPlugInSettings>(createStore());
  int ids[] = {3, 17, 120};
  ASSERT_EQ(plugIns->SetPlugInIDs(3, ids), S_OK);
  // A blank follows each number, the last one included, so three ids end in "120 ".
  EXPECT_EQ(storedString("PlugIn Settings", "PlugInIDs"), "3 17 120 ");
  EXPECT_EQ(storedDword("PlugIn Settings", "NrOfPlugIns"), 3u);
  // The array is shorter than the stored list; the count passed in limits how many ids are copied,
  // here 3 and 17.
  int two[2] = {};
  plugIns->GetPlugInIDs(2, two);
  EXPECT_EQ(two[1], 17);
  // Raising the count from 3 to 5 fills the new places with 0 and rewrites the text, so that count
  // and text stay in step.
  plugIns->SetNrOfPlugIns(5);
  EXPECT_EQ(storedString("PlugIn Settings", "PlugInIDs"), "3 17 120 0 0 ");
}

TEST(PlugInSettings, AStoredCountBeyondTheTextReadsZeros) {
  storeDword("PlugIn Settings", "Version", 100);
  // The count comes from the registry and may be absurd. It is capped at kPlugInIdLimit on
  // loading, so it does not decide the size of the list.
  storeDword("PlugIn Settings", "NrOfPlugIns", 0x7FFFFFF0);
  storeString("PlugIn Settings", "PlugInIDs", "4 x 9 ");
  const ComPtr<IPlugInSettings> plugIns = as<IPlugInSettings>(createStore());
  unsigned int n = 0;
  plugIns->GetNrOfPlugIns(&n);
  EXPECT_EQ(n, static_cast<unsigned int>(kPlugInIdLimit));
  // The array starts at -1 so that a written 0 can be told from an untouched element. The
  // unreadable "x" becomes 0 but keeps its place, which leaves 9 at index 2; index 3 lies past the
  // end of the text and reads 0 too.
  int ids[4] = {-1, -1, -1, -1};
  plugIns->GetPlugInIDs(4, ids);
  EXPECT_EQ(ids[0], 4);
  EXPECT_EQ(ids[1], 0);
  EXPECT_EQ(ids[2], 9);
  EXPECT_EQ(ids[3], 0);
}

TEST(PrintHeaderSettings, ListsAreKeptSortedAndRemovalsWaitForTheNextWrite) {
  {
    const ComPtr<IPrintHeaderSettings> print = as<IPrintHeaderSettings>(createStore());
    EXPECT_EQ(storedDword("Print Header Settings", "Nr of resolutions"), 6u);
    // The new resolution is sorted in, not put at the end: 200 lands at index 2. The value names
    // carry the index, so an insertion also changes which name each later entry is stored under.
    print->AppendRes(200.0);
    double res = 0;
    print->GetResByNr(2, &res);
    EXPECT_EQ(res, 200.0);
    EXPECT_EQ(storedString("Print Header Settings", "Resolution 2 (DPI)"), "200");
    print->AppendPaperSize("Letter", 216, 279);
    // Names sort by character code, so lower case follows upper case: "B5" is found at 3 and "a4"
    // at 5. A comparison that ignores case would put "a4" before "B5".
    print->AppendPaperSize("a4", 1, 1);
    print->AppendPaperSize("B5", 176, 250);
    QString name;
    double w, h;
    print->GetPaperSizeByNr(3, &name, &w, &h);
    EXPECT_EQ(name, "B5");
    print->GetPaperSizeByNr(5, &name, &w, &h);
    EXPECT_EQ(name, "a4");
    // Six defaults and the added one fill the indexes 0 to 6, so 7 is the first past the end. The
    // getter then sets 0, replacing the 200 left in res.
    print->GetResByNr(7, &res);
    EXPECT_EQ(res, 0.0);
    // The removal changes only the list in memory. The store is released at the end of this block
    // without saving, so the next store still loads all 7 entries.
    print->RemoveRes(0);
  }
  const ComPtr<IPrintHeaderSettings> print = as<IPrintHeaderSettings>(createStore());
  unsigned short n = 0;
  print->GetNrOfResEntries(&n);
  EXPECT_EQ(n, 7);
}

// A new user's file printers use the paper size (off, they offered no fit to page, the one
// mode that prints); a stored choice is kept.
TEST(PrintHeaderSettings, UsePaperSizeStartsOnAndAStoredChoiceIsKept) {
  {
    const ComPtr<IPrintHeaderSettings> print = as<IPrintHeaderSettings>(createStore());
    char on = 0;
    ASSERT_EQ(print->GetUsePaperSize(&on), S_OK);
    EXPECT_EQ(on, 1);
    ASSERT_EQ(print->SetUsePaperSize(0), S_OK);
  }
  // A second store has to take the choice from the registry. on starts at 1 here, so the 0 can
  // only come from the getter.
  const ComPtr<IPrintHeaderSettings> print = as<IPrintHeaderSettings>(createStore());
  char on = 1;
  ASSERT_EQ(print->GetUsePaperSize(&on), S_OK);
  EXPECT_EQ(on, 0);
}

// A negative count keeps the default list; entries without a size are passed over.
TEST(PrintHeaderSettings, HandEditedListsLoseNegativeCountsAndEntriesWithoutASize) {
  // The number of default paper sizes is asked of a store, not written down here, so a change to
  // the default list does not break the test. That store also creates the section, which the seeds
  // below then overwrite.
  unsigned short defaults = 0;
  as<IPrintHeaderSettings>(createStore())->GetNrOfPaperSizes(&defaults);
  storeDword("Print Header Settings", "Version", 362);
  storeDword("Print Header Settings", "Nr of resolutions", 3);
  storeString("Print Header Settings", "Resolution 0 (DPI)", "0");
  storeString("Print Header Settings", "Resolution 1 (DPI)", "300");
  storeString("Print Header Settings", "Resolution 2 (DPI)", "-72");
  // Read as a signed number this is -1, the negative count that must leave the default paper sizes
  // in place.
  storeDword("Print Header Settings", "Nr of papersizes", 0xFFFFFFFF);
  const ComPtr<IPrintHeaderSettings> print = as<IPrintHeaderSettings>(createStore());
  ASSERT_TRUE(print);
  unsigned short n = 9;
  print->GetNrOfResEntries(&n);
  // Of the three entries 0 and -72 are dropped, and 300 moves up from index 1 to index 0, leaving
  // no gap.
  ASSERT_EQ(n, 1);
  double res = 0;
  print->GetResByNr(0, &res);
  EXPECT_EQ(res, 300.0);
  print->GetNrOfPaperSizes(&n);
  EXPECT_EQ(n, defaults);
}

TEST(PrintHeaderSettings, FontRecordsOfAnotherSizeAreRefused) {
  storeDword("Print Header Settings", "Version", 362);
  // The leading number is the byte count. A record of 3 bytes does not have the size of a font
  // record, so the default font stands in for it and the store is still created.
  storeString("Print Header Settings", "Font2", "3,1,2,3,");
  const ComPtr<IPrintHeaderSettings> print = as<IPrintHeaderSettings>(createStore());
  ASSERT_TRUE(print);
  char record[200] = {};
  // The size must match exactly: a buffer of 200 bytes is refused although the record would fit,
  // just as 40 is refused by the setter below.
  EXPECT_EQ(print->GetFont2(record, 200), E_INVALIDARG);
  ASSERT_EQ(print->GetFont2(record, kPrintHeaderFontRecordSize), S_OK);
  const FontRecord def = defaultHeaderFont();
  EXPECT_EQ(std::memcmp(record, def.data(), def.size()), 0);
  EXPECT_EQ(static_cast<unsigned char>(record[0]), 0xF3);  // height -13 at 96 dpi
  EXPECT_EQ(record[28], 'A');
  EXPECT_EQ(print->SetFont1(record, 40), E_INVALIDARG);
  record[28] = 'B';
  ASSERT_EQ(print->SetFont1(record, kPrintHeaderFontRecordSize), S_OK);
  // The text is the count 92 followed by the bytes. The height -13 is 0xFFFFFFF3, stored low byte
  // first as 243,255,255,255.
  EXPECT_TRUE(storedString("Print Header Settings", "Font1").startsWith("92,243,255,255,255,0,"));
}

TEST(OutputParams, StoredValuesAreCutAndClampedAsTheyLoad) {
  storeDword("Engrave Output Parameter", "Version", 150);
  storeDword("Engrave Output Parameter", "Raster Correction", 3);
  // The level is cut to 16 bits, not limited to the largest value: 70000 - 65536 = 4464. The
  // correction of 3 is out of range and ends up as RasterCorr_Raster.
  storeDword("Engrave Output Parameter", "Raster Level", 70000);
  const ComPtr<IGeneralSettings> store = createStore();
  const ComPtr<IEndlessOutputParamReg> engrave = as<IEndlessOutputParamReg>(store);
  _ERasterCorr corr{};
  engrave->GetRasterCorrection(&corr);
  EXPECT_EQ(corr, RasterCorr_Raster);
  unsigned short level = 0;
  engrave->GetRasterLevel(&level);
  EXPECT_EQ(level, 4464);
  unsigned short n = 99;
  engrave->GetNrOfDefaultScreenCircum(&n);
  // A first run gets a default list of circumferences, but an existing section without a count
  // gets an empty one. The 99 shows that the getter wrote the 0.
  EXPECT_EQ(n, 0);  // version 150 without a count
  EXPECT_EQ(storedDword("Engrave Output Parameter", "Version"), 350u);
  // Setting the count to 2 makes two zero entries, so 0 and 1 are valid indexes and 2 is refused.
  // Filling only index 1 gives "0 901 ".
  engrave->SetNrOfDefaultScreenCircum(2);
  engrave->SetDefaultScreenCircumByNr(1, 901);
  int c = 0;
  EXPECT_EQ(engrave->GetDefaultScreenCircumByNr(2, &c), E_INVALIDARG);
  EXPECT_EQ(storedString("Engrave Output Parameter", "DefaultScreenCircumferences"), "0 901 ");
  engrave->SetRasterCorrection(RasterCorr_Repeat);
  engrave->GetRasterCorrection(&corr);
  EXPECT_EQ(corr, RasterCorr_Repeat);
  double circumference = 0;
  as<INoneEndlessOutputParamReg>(store)->GetCircumference(&circumference);
  EXPECT_EQ(circumference, 1207.0);
}

TEST(CAMSettings, ServiceAccessHoldsForTheDayOfTheGrant) {
  const ComPtr<ICAMSettings> cam = as<ICAMSettings>(createStore());
  char granted = 0;
  ASSERT_EQ(cam->SetGrantServiceAccess(1), S_OK);
  cam->GetGrantServiceAccess(&granted);
  EXPECT_EQ(granted, 1);
  // The grant is saved as a stamp of the day, not as a flag. Stamps of neighbouring days differ,
  // so yesterday's grant no longer matches today.
  EXPECT_EQ(static_cast<int>(storedDword("CAMDevice", "Service mode")), serviceAccessStampToday());
  EXPECT_NE(serviceAccessStamp(2024, 5, 1), serviceAccessStamp(2024, 5, 2));
  cam->SetGrantServiceAccess(0);
  cam->GetGrantServiceAccess(&granted);
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(cam->GetGrantServiceAccess(nullptr), S_OK);
  // A null folder is saved as an empty value; had the value been left out, storedString() would
  // give "<missing>".
  cam->SetTiffOutputFile(QString(), "out.tif");
  EXPECT_EQ(storedString("CAMDevice", "TiffOutputFilePath"), "");
}

TEST(EditSettings, DefaultsPairsAndSixteenBitValues) {
  storeDword("Edit Settings", "Version", 360);
  storeDword("Edit Settings", "Opacity", 100);
  const ComPtr<IEditSettings> edit = as<IEditSettings>(createStore());
  short contour = -1;
  edit->GetFillContourColor(&contour);
  // A missing colour reads as 0 here, whereas a first run stores -1 for it. Starting contour at -1
  // shows that the getter wrote to it.
  EXPECT_EQ(contour, 0);  // missing in a section of version 360
  unsigned int rays = 0, ratio = 0;
  edit->GetStarProperties(&rays, &ratio);
  EXPECT_EQ(rays, 5u);
  EXPECT_EQ(ratio, 50u);
  QString font;
  int size = 0;
  edit->GetTextParameter(&font, &size);
  EXPECT_EQ(font, "Arial");
  EXPECT_EQ(size, 180);
  ASSERT_EQ(edit->SetEmbossScale(2.5, 0.5), S_OK);
  EXPECT_EQ(storedString("Edit Settings", "Emboss scale X"), "2.5");
  EXPECT_EQ(storedString("Edit Settings", "Emboss scale Y"), "0.5");
  edit->SetFillContourColor(-1);
  // The 16-bit -1 is widened with its sign, so the DWORD is 0xFFFFFFFF and not 0xFFFF.
  EXPECT_EQ(storedDword("Edit Settings", "Fill cotour color"), 0xFFFFFFFFu);
  edit->SetEditAlgortithm(EditAlgorithm_DrawNone);
  EXPECT_EQ(storedDword("Edit Settings", "Edit algorithm"), 0xFFFFFFFFu);
  _EAirBrushMode mode{};
  edit->GetHairBrushMode(&mode);
  EXPECT_EQ(mode, AirBrushMode_DottedSingleShade);
}

}  // namespace
}  // namespace groups_test
}  // namespace veyra::settings::test
