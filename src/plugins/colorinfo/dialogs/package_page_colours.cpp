// The package page's colour edits and property jobs: a colour row's new colour (job 7, or
// straight into the design when the host keeps no undo of it), the look-up by name, the
// picture's compression (22) and colour, and the property windows' confirmations (29, 30, 31)
// and background operations (49, 50, 51).
#include <QRect>
#include <optional>

#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_set.h"
#include "framework/interfaces/color_set_colors.h"
#include "framework/interfaces/host_access.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/rollshelf_items.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/scroll_items.h"
#include "package_dialog.h"
#include "package_page_p.h"
#include "platform/class_table.h"
#include "plugins/base/host_proxies.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "plugins/colorinfo/dialogs/tool_windows.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::colorinfo {

namespace {

// Turns what the user confirms on the page into recorded jobs on the open design. The
// confirmations first read the present name, compression, opacity or colour from the design,
// compare it with what was asked for and gather the differences as bits in a flags word; the job
// is then recorded through command_ and run. The colour look-up ends in the same path as the
// screen's property window, ApplyScreenProperties. Colour edits go to the current colorway. A
// background structure's source design has to be open before job 49 runs and has its own call to
// close it.
constexpr int kColorwayLockedWarning = 34, kColourNotFound = 4846;

// A package without a container counts as a failure here, so callers use the result without
// testing it.
ComPtr<IImageModelContainer> containerOf(IPattern* design, unsigned short package) {
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(design->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(container.Get());
  return container;
}

ComPtr<IImageModelContainerHeader> headerOf(IPattern* design) {
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(header.Get());
  return header;
}

// A negative answer means that the screen has no model in the package. Test it before casting to
// unsigned short, because -1 would become 65535.
short modelPosition(IPattern* design, unsigned short screen, unsigned short package) {
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design);
  short position = -1;
  VEYRA_CHECK(screens->GetImageModelPosition(screen, package, &position), screens.Get());
  return position;
}

// The opacity of the screen's model in the package; 0xFFFF when it has no model.
unsigned short modelOpacity(IPattern* design, unsigned short screen, unsigned short package) {
  const short position = modelPosition(design, screen, package);
  if (position < 0) return 0xFFFF;
  ComPtr<IImageModel> model;
  const ComPtr<IImageModelContainer> container = containerOf(design, package);
  VEYRA_CHECK(container->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position)),
              container.Get());
  unsigned short opacity = 0xFFFF;
  // A null model leaves 0xFFFF in place, so callers see the same answer as for a screen without a
  // position.
  if (model) VEYRA_CHECK(model->GetModelOpacity(&opacity), model.Get());
  return opacity;
}

// The control is the screen number for a screen model; the picture is asked for with 0.
bool compressed(IPattern* design, unsigned short package, _EModelType type, unsigned short control) {
  char on = 0;
  VEYRA_CHECK(design->IsModelCompressed(package, type, control, &on), design);
  return on != 0;
}

}  // namespace

// A locked current colorway refuses colour edits and drops (warning 34).
bool CPackageDialog::colorwayLockedWarned() {
  if (!page::locked(reads::currentColorwayOf(reads::colorInfoOf(design_.Get()).Get()).Get())) return false;
  page::warning(kColorwayLockedWarning);
  return true;
}

// The new values come from the row, while property, name and book stay those the row already
// holds. A null colour or a negative screen is ignored, and so is a row that is not a colour row.
void CPackageDialog::OnColorModeColorChanged(short screen, const float* xyz) {
  if (!xyz || screen < 0) return;
  if (colorwayLockedWarned()) return RefreshAllScreenItemLocks();
  const ComPtr<IScrollContainerItem> row = rowOfScreen(screen);
  ComPtr<IScreenColorItem> item;
  if (!row || FAILED(queryInterface(row.Get(), item.ReleaseAndGetAddressOf())) || !item) return;
  // x, y and z are read only because GetColor hands them out together with the key; the old values
  // are not used.
  double x = 0, y = 0, z = 0;
  _ItemColorKey key;
  VEYRA_CHECK(item->GetColor(&x, &y, &z, &key), item.Get());
  const auto s = static_cast<unsigned short>(screen);
  const ComPtr<IColorInfo> info = reads::colorInfoOf(design_.Get());
  const unsigned short colorway = reads::currentColorway(info.Get());
  const ComPtr<IBaseColor> colour =
      newColour(colorway, s, ScreenColour{{xyz[0], xyz[1], xyz[2]}, key.property, key.bstrName, key.bstrBook});
  // Preset to UndoMode_All, so the recorded path is taken when no host overwrites it.
  _EUndoMode undo = UndoMode_All;
  fireFirstSink(command_.connectionPoint<IHostAccess>(), [&](IHostAccess* a) { return a->GetCurrentUndoMode(&undo); });
  if (undo == UndoMode_All) {
    command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob7(package_, s, colour.Get(), 0, colorway); });
    command_.RunRecordedJob(nullptr, CmdMode_Foreground);
    return;
  }
  // Any other undo mode writes the colour straight into the design, with no job recorded for it.
  VEYRA_CHECK(info->SetColorForColorwayNr(s, colour.Get(), colorway), info.Get());
}

void CPackageDialog::OnColorModeLookUpColor(short screen, const QRect* rect) {
  // The context is set before the tests, so it names this screen even when the look-up goes no
  // further.
  contextKind_ = 0;
  contextScreen_ = screen;
  if (screen < 0 || !design_) return;
  const ScreenColour now = GetScreenColor(reads::currentColorway(reads::colorInfoOf(design_.Get()).Get()),
                                          static_cast<unsigned short>(screen));
  // The last book and the present colour name are the proposals. A cancelled window gives no value
  // and changes nothing.
  const std::optional<BookColourName> chosen =
      AskBookColourName(lastColorBookName_, now.name, rect ? *rect : QRect(), this);
  if (!chosen) return;
  const widgets::WaitCursor wait;
  LookUpColor(static_cast<unsigned short>(screen), chosen->book, chosen->colour);
}

// Several matches take no colour: the look-up is then answered as finding none.
void CPackageDialog::LookUpColor(unsigned short screen, const QString& book, const QString& name) {
  // Remembered before the search, so a book whose look-up fails is still proposed next time.
  lastColorBookName_ = book;
  ComPtr<IColorSet> set;
  VEYRA_CHECK(createInstance<IColorSet>(CLSID_ColorSet, set.ReleaseAndGetAddressOf()), nullptr);
  int count = 0;
  QList<_structColor> found;
  VEYRA_CHECK(set->LoadColors(book, ColorSetType_Book, name, &count, &found, ColorSetSortOrder_Sequence), set.Get());
  // The length of the list decides, not count; an empty list gets the same error as several
  // matches.
  if (found.size() != 1) return page::error(kColourNotFound);
  const _structColor& c = found.front();
  const float xyz[3] = {float(c.dblX), float(c.dblY), float(c.dblZ)};
  // The blotch is the last screen of package 0 when the page has a blotch item: with 6 screens it
  // is number 5. It is not asked for compression or opacity and gets fixed values instead.
  const bool blotch = package_ == 0 && hasBlotchItem_ && screen + 1 == nrOfScreens_;
  const unsigned short opacity = blotch ? 100 : modelOpacity(design_.Get(), screen, package_);
  const bool compress = !blotch && compressed(design_.Get(), package_, ModelType_Screen, screen);
  // Name and compression are handed back as they stand, so bits 16 and 256 stay clear in
  // ApplyScreenProperties and a look-up does not count as a change of either.
  ApplyScreenProperties(screen, xyz, GetScreenDisplayName(screen), c.bstrColorSetName, c.bstrColorName,
                        int(c.lngProperties), compress, opacity);
}

void CPackageDialog::OnPictureCompressionToggled(bool compress) {
  // In any other dialog mode no job is recorded; the picture row is only refreshed.
  if (dialogMode_ != 0) return RefreshPictureItem();
  short position = 0;
  VEYRA_CHECK(containerOf(design_.Get(), package_)->GetPicturePosition(&position), design_.Get());
  command_.recordJob(
      [&](CColorInfoJobRecorder& r) { r.RecordJob22(package_, compress, static_cast<unsigned short>(position)); });
  runJob();
}

// ---- the property windows' confirmations

void CPackageDialog::ApplyScreenProperties(unsigned short screen, const float xyz[3], const QString& name,
                                           const QString& book, const QString& colourName, int property, bool compress,
                                           unsigned short opacity) {
  // Works by comparison: bit 1 stands for the colour, 16 for the name, 256 for the compression and
  // 4096 for the opacity. A new colour together with a new opacity gives 4097. Without a bit no
  // job is recorded.
  const ComPtr<IColorInfo> info = reads::colorInfoOf(design_.Get());
  const unsigned short colorway = reads::currentColorway(info.Get());
  const ScreenColour old = GetScreenColor(colorway, screen);
  const ComPtr<IBaseColor> colour =
      newColour(colorway, screen, ScreenColour{{xyz[0], xyz[1], xyz[2]}, property, colourName, book});
  unsigned int flags = 0;
  // The three values are compared exactly, and they alone decide: another property, book or colour
  // name with equal values does not raise the bit.
  if (old.xyz[0] != xyz[0] || old.xyz[1] != xyz[1] || old.xyz[2] != xyz[2]) flags |= 1;
  if (GetScreenDisplayName(screen) != name) flags |= 16;
  const bool blotch = package_ == 0 && hasBlotchItem_ && screen + 1 == nrOfScreens_;
  const ComPtr<IImageModelContainerHeader> header = headerOf(design_.Get());
  // Stays negative when no package holds a background structure, which the test for screen 0 below
  // relies on.
  short structure = -1;
  VEYRA_CHECK(header->GetPackageNrForBkgStructure(&structure), header.Get());
  const bool contextBlotch = hasBlotchItem_ && contextScreen_ + 1 == nrOfScreens_;
  bool keep = compress;
  // In these cases the job carries no compression and bit 256 stays clear, whatever was asked: for
  // the blotch, for screen 0 without a background structure, and for another screen while the
  // context is on the last screen of a page with a blotch item.
  if (blotch || (screen == 0 && structure < 0) || (screen != 0 && contextBlotch)) {
    keep = false;
  } else if (compressed(design_.Get(), package_, ModelType_Screen, screen == 0 ? 0 : screen) != compress) {
    flags |= 256;
  }
  // 0xFFFF means that there is no opacity to compare with, and then bit 4096 is never raised.
  unsigned short current = 0xFFFF;
  if (screen == 0) {
    // Screen 0 takes its opacity from the background structure. A failure is tolerated here and
    // only drops the comparison.
    if (FAILED(header->GetBkgStructureOpacity(&current))) current = 0xFFFF;
  } else if (!blotch) {
    current = modelOpacity(design_.Get(), screen, package_);
  }
  if (current != 0xFFFF && !blotch && current != opacity) flags |= 4096;
  if (flags) {
    // The blotch has no model position; its -1 reaches the job as 65535.
    const short position = blotch ? -1 : modelPosition(design_.Get(), screen, package_);
    command_.recordJob([&](CColorInfoJobRecorder& r) {
      r.RecordJob29(flags, package_, screen, colour.Get(), name, keep, static_cast<unsigned short>(position), blotch,
                    colorway, opacity);
    });
    runJob();
  }
  // Done even without a job, so the rows are brought up to date after every confirmation.
  RefreshAllScreenItemLocks();
}

// The bits differ from those of job 29: 1 is the name and 16 the compression. With neither
// changed, the method ends without a job.
void CPackageDialog::ApplyPictureProperties(const QString& name, bool compress) {
  const ComPtr<IImageModelContainer> container = containerOf(design_.Get(), package_);
  QString current;
  VEYRA_CHECK(container->GetPictureName(&current), container.Get());
  unsigned int flags = current != name ? 1 : 0;
  if (compressed(design_.Get(), package_, ModelType_Picture, 0) != compress) flags |= 16;
  if (!flags) return;
  short position = 0;
  VEYRA_CHECK(container->GetPicturePosition(&position), container.Get());
  command_.recordJob([&](CColorInfoJobRecorder& r) {
    r.RecordJob30(flags, package_, name, compress, static_cast<unsigned short>(position));
  });
  runJob();
}

// Recorded even when nothing changed (flags 0).
void CPackageDialog::ApplyPackageProperties(const QString& name, bool background) {
  const ComPtr<IImageModelContainerHeader> header = headerOf(design_.Get());
  QString current;
  VEYRA_CHECK(header->GetPackageName(package_, &current), header.Get());
  char flag = 0;
  VEYRA_CHECK(header->GetBackgroundFlag(package_, &flag), header.Get());
  // The stored name may carry characters after a null character, so it is cut there before
  // comparing. Without one indexOf gives -1, and left(-1) returns the whole string.
  unsigned int flags = current.left(current.indexOf(QChar(0))) != name ? 1 : 0;
  if ((flag != 0) != background) flags |= 16;
  command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob31(flags, package_, name, background); });
  runJob();
}

// Job 49 reads its source as the command's file 1, so OpenBackgroundSourceDesign has to come
// first.
void CPackageDialog::AddBackgroundStructure(short screen, bool useCompression, unsigned short opacity) {
  command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob49(screen, useCompression, opacity); });
  runJob();
  SyncToolWindows(false);
}

void CPackageDialog::RemoveBackgroundStructure() {
  command_.recordJob([](CColorInfoJobRecorder& r) { r.RecordJob50(); });
  runJob();
  RefreshAllScreenItemLocks();
}

void CPackageDialog::SetBackgroundStructureLoaded(bool loaded) {
  command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob51(loaded); });
  runJob();
  RefreshAllScreenItemLocks();
}

// The source is the command's file 1, where job 49's run finds it (the command's own design is
// file 0, which the host refuses as an additional one).
ComPtr<IPattern> CPackageDialog::OpenBackgroundSourceDesign(const QString& path) {
  ComPtr<IPattern> opened;
  // The command's own id with file number 1; CloseBackgroundSourceDesign builds the same handle to
  // name the same file.
  _CmdHandle fileOne{command_.ownHandle().uiCmdID, 1};
  fireFirstSink(command_.connectionPoint<IHostAccess>(), [&](IHostAccess* a) {
    return a->OpenAdditionalSrcPattern(&fileOne, path, opened.ReleaseAndGetAddressOf());
  });
  // Still null when no host took the call; that is a failure, so callers receive an open design.
  VEYRA_REQUIRE_IN(opened.Get());
  VEYRA_CHECK(opened->SetReopenFileMode(ReopenFileMode_ReopenDenied), opened.Get());
  return opened;
}

void CPackageDialog::CloseBackgroundSourceDesign() {
  _CmdHandle fileOne{command_.ownHandle().uiCmdID, 1};
  fireFirstSink(command_.connectionPoint<IHostAccess>(),
                [&](IHostAccess* a) { return a->CloseAdditionalSrcPattern(&fileOne); });
}

}  // namespace veyra::colorinfo
