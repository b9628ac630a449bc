// One colorway's document: the colours and header texts, the page loop with the header, the
// colour blocks beside the print-out and the extra colour-block pages.
#include <QDate>
#include <QLocale>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "error_numbers.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "print_engine.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "ulvaran_texts.h"

namespace veyra::print {

namespace {

// Tenths of a point per dot per inch. At 600 dpi printColorway passes int(425.17) = 425 to
// SelectFont, so the text grows with the resolution.
constexpr double kFontTenthsPerDpi = 0.01 * 70.86167800453515;
// What a file printer's RGB page embeds when the printer's profile is not used.
const QString kFilePageProfile = QStringLiteral("sRGB.icm");

// getpwuid_r also returns 0 when the user has no entry, with found left null, so both are tested
// before USER is tried. The name points into buffer and has to be copied before the return.
QString loginName() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
    return QString::fromLocal8Bit(found->pw_name).left(256);
  return qEnvironmentVariable("USER").left(256);
}

// The array starts zeroed and gethostname is given one byte less, so a name cut at the limit still
// ends in a zero. A failure gives an empty text.
QString hostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return QString::fromLocal8Bit(name).left(15);
}

QString today() { return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat); }

bool renderingInLab() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  _ERenderingColorSpace space = RenderingColorSpace_RGB;
  return settings && SUCCEEDED(settings->GetRenderingColorSpace(&space)) && space == RenderingColorSpace_LAB;
}

}  // namespace

// Colours come first because the block layout needs their number, and the page total needs the
// layout. The surface takes its modes and drop before StartDoc, which builds the drawing context
// from them, and the font after it, since SelectFont does nothing while no document is open.
void CUlvaran::printColorway(int colorway, const Printer& pr, const PageGeometry& g, const std::vector<Tile>& tiles) {
  Document doc{pr, g, tiles, 0, {}, {}, true, 0, 0, RenderBufferType_RGB, {}, {}, {}, {}, {}, {}};
  doc.colorway = colorway;
  QString colorwayName;
  collectColours(colorway, &colorwayName);
  if (colourBlock_ && !colours_.empty())
    doc.laidOut =
        LayOutBlocks(g, pr.dpiX, pr.widthIn, pr.heightIn, headerMm_, int(colours_.size()), fontFactor_, &doc.blocks);
  doc.total = TotalPages(g, doc.laidOut, doc.blocks.GetPageCount());
  doc.progressPages = header_ && pageCount_ > 0 ? pageCount_ : doc.total;
  if (colorways_.size() != 1) doc.pageColorwayName = colorwayName;

  QString title;
  VEYRA_CHECK(design_->GetTitle(&title), design_.Get());
  const QString documentName = QStringLiteral("%1 - %2").arg(QStringLiteral("Ulvaran"), title);
  // The first colorway creates the surface and later ones reuse it. The class context also decides
  // which creation slot the surface takes.
  if (!surface_) {
    const DWORD where = pr.file ? CLSCTX_INPROC_SERVER : CLSCTX_LOCAL_SERVER;
    const HRESULT hr = CoCreateInstance(CLSID_PrintingOutOfProcess, nullptr, where, iid_of<IPrintingOutOfProcess>(),
                                        reinterpret_cast<void**>(surface_.ReleaseAndGetAddressOf()));
    if (FAILED(hr) || !surface_) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  }
  IPrintingOutOfProcess* s = surface_.Get();
  VEYRA_CHECK(s->SetFilePrinterMode(pr.file ? 1 : 0), s);
  VEYRA_CHECK(s->UseICC(pr.useICC ? 1 : 0), s);
  double ratio = 0.0;
  _EDropKind kind = DropKind_None;
  char usePaper = 0;
  if (pr.file) VEYRA_CHECK(printer_->IsUsedPaperSize(&usePaper), printer_.Get());
  // A drop goes along only where the file holds the bare print-out. The kind changes sides with
  // the ratio: a DropKind_Side design with a drop of 320 mm on a height of 640 mm gives 0.5 and
  // DropKind_Head. A height or width of 0 leaves no drop instead of a division by zero.
  if (!header_ && !colourBlock_ && pr.file && !usePaper) {
    ComPtr<IRawData> raw;
    VEYRA_CHECK(design_->GetRawData(raw.ReleaseAndGetAddressOf()), design_.Get());
    double drop = 0, height = 0, width = 0;
    _EDropKind designKind = DropKind_None;
    VEYRA_CHECK(raw->GetDropmm(&drop), raw.Get());
    VEYRA_CHECK(raw->GetDropKind(&designKind), raw.Get());
    VEYRA_CHECK(raw->GetHeightmm(&height), raw.Get());
    VEYRA_CHECK(raw->GetWidthmm(&width), raw.Get());
    if (designKind == DropKind_Side && height > 0) ratio = drop / height, kind = DropKind_Head;
    if (designKind == DropKind_Head && width > 0) ratio = drop / width, kind = DropKind_Side;
  }
  VEYRA_CHECK(s->SetDrop(ratio, kind), s);
  VEYRA_CHECK(s->StartDoc(printer_.Get(), documentName, GetPrintDocCount()), s);

  QString profile;
  char own = 0;
  VEYRA_CHECK(printer_->GetActiveICMProfilePath(&profile, &own), printer_.Get());
  // A file printer's RGB page carries the data folder's sRGB without the printer's profile: the
  // header names it ("Calibration:" alone said the page had none).
  const bool sRGBPage = !pr.useICC && pr.file && !pr.lab;
  if (sRGBPage) profile = kFilePageProfile;
  if (pr.useICC || sRGBPage) {
    const qsizetype slash = profile.lastIndexOf(QLatin1Char('/'));
    doc.calibration = QStringLiteral("%1: %2").arg(EngineText(kTextCalibration), profile.mid(slash + 1));
  } else {
    doc.calibration = QStringLiteral("%1:").arg(EngineText(kTextCalibration));
  }
  // A Lab printer takes Lab in any case. Otherwise ICC must be in use and the own flag set before
  // the registry is even asked.
  doc.type = pr.lab || (pr.useICC && own && renderingInLab()) ? RenderBufferType_LAB : RenderBufferType_RGB;
  VEYRA_CHECK(s->SelectFont(int(pr.dpiY * kFontTenthsPerDpi), fontName_), s);
  headerTexts(doc, colorwayName);
  pageLoop(doc);
  // A throw above skips this call; startJob then releases the surface, whose destructor drops the
  // open document instead of sending it.
  VEYRA_CHECK(s->EndDoc(), s);
}

// Refills colours_ and screenNames_, so it has to run before the layout, headerTexts and
// drawBlocks, which read them.
void CUlvaran::collectColours(int colorway, QString* colorwayName) {
  // Only the blocks show open areas: without them none is computed.
  ColourBlockList list = CollectColourBlocks(design_.Get(), colorway, meshlow_ && colourBlock_, ManagerText(87));
  colours_ = std::move(list.entries);
  screenNames_ = std::move(list.screenNames);
  *colorwayName = std::move(list.colorwayName);
}

void CUlvaran::headerTexts(Document& doc, const QString& colorwayName) {
  doc.userHost =
      QStringLiteral("%1 %2 %3 %4").arg(EngineText(kTextUser), loginName(), EngineText(kTextComputer), hostName());
  doc.date = today();
  doc.sequence = QStringLiteral("%1 %2").arg(EngineText(kTextSequence), screenNames_);
  QString path, title;
  VEYRA_CHECK(design_->GetName(&path), design_.Get());
  VEYRA_CHECK(design_->GetTitle(&title), design_.Get());
  doc.path = QStringLiteral("%1 - [%2]").arg(path, colorwayName);
  doc.name = QStringLiteral("%1 - [%2]").arg(title, colorwayName);
}

// Page numbers start at 1 and a pageCount_ of 0 selects every page. With pages 2 and 5 chosen, 2
// gives true and 3 gives false.
bool CUlvaran::selected(int n) const {
  return pageCount_ == 0 || std::find(pages_, pages_ + pageCount_, n) != pages_ + pageCount_;
}

void CUlvaran::drawHeader(Document& doc, int n) {
  const QString page = QStringLiteral("%1/%2").arg(n).arg(doc.total);
  VEYRA_CHECK(surface_->DrawHeader(cells_.data(), fonts_.data(), int(fonts_.size()), colourBytes_.data(),
                                   int(colourBytes_.size()), logoPath_, logoOrientation_, headerMm_, page, doc.userHost,
                                   doc.date, title_, comment_, doc.calibration, doc.sequence, doc.path, doc.name),
              surface_.Get());
}

// One counter numbers tiles and extra block pages, and unselected pages advance it too, so a page
// keeps its number whatever is selected. With 2 columns, 2 rows and 4 filled block pages that are
// not laid out, tiles take 1 and 2, blocks 3 and 4, tiles 5 and 6, blocks 7 and 8.
void CUlvaran::pageLoop(Document& doc) {
  IPrintingOutOfProcess* s = surface_.Get();
  int n = 1;
  const int count = int(doc.tiles.size());
  for (int p = 0; p < count; ++p) {
    const bool on = selected(n);
    if (on) VEYRA_CHECK(s->StartPage(doc.total == 1 ? 0 : n, doc.pageColorwayName), s);
    if (header_ && on) drawHeader(doc, n);
    if (on) renderTile(doc, doc.tiles[std::size_t(p)], n);
    // Must come before EndPage, where a file printer saves the page.
    blocksBeside(doc, p, on);
    ++n;
    if (on) VEYRA_CHECK(s->EndPage(), s);
    if ((p + 1) % doc.g.nCols == 0) extraBlockPages(doc, p / doc.g.nCols, &n);
  }
}

void CUlvaran::drawBlocks(Document& doc, int blockPage) {
  // Positions are in millimetres: 25.4 at 600 dpi is pixel 600. An entry whose colour index lies
  // outside colours_ is passed over.
  for (const ColourBlockPos& b : doc.blocks[blockPage]) {
    if (b.colour < 0 || b.colour >= int(colours_.size())) continue;
    const ColourEntry& e = colours_[std::size_t(b.colour)];
    // A block at the print-out's edge stays off it whatever the millimetres' last bit.
    const int x = int(doc.printer.dpiX * b.x / 25.4 + 1e-6), y = int(doc.printer.dpiY * b.y / 25.4 + 1e-6);
    VEYRA_CHECK(
        surface_->DrawColorBlock(x, y, e.xyz, e.book, e.name, e.screen, e.openArea, fontFactor_, monitorGamut_ ? 1 : 0,
                                 printerGamut_ ? 1 : 0, colourName_ ? 1 : 0, doc.printer.dpiX, doc.printer.dpiY, 1.0),
        surface_.Get());
  }
}

// Only a laid-out block page stands beside a tile, the last of its row: the layout placed it in
// the room that tile leaves. Other block pages are pages of their own and would cover the
// print-out.
void CUlvaran::blocksBeside(Document& doc, int p, bool selectedPage) {
  if (!colourBlock_ || !selectedPage || !doc.laidOut || (p + 1) % doc.g.nCols != 0) return;
  // The tile's row is also its block page: tile 5 in 3 columns ends row 1 and takes block page 1.
  const int bp = p / doc.g.nCols;
  if (bp < doc.g.nRows && bp < doc.blocks.GetPageCount()) drawBlocks(doc, bp);
}

void CUlvaran::extraBlockPages(Document& doc, int row, int* n) {
  const int b = doc.blocks.GetPageCount();
  if (!colourBlock_ || b == 0) return;
  const int rows = doc.g.nRows;
  // Block pages are dealt out over the rows in steps of nRows. With 5 laid-out pages on 2 rows
  // perRow is 3; pages 0 and 1 stand beside tiles, so row 0 adds pages 2 and 4 and row 1 adds page
  // 3.
  const int perRow = (b + rows - 1) / rows;
  const int extra = doc.laidOut ? perRow - 1 : perRow;
  const int start = doc.laidOut ? row + rows : row;
  IPrintingOutOfProcess* s = surface_.Get();
  for (int k = 0; k < extra; ++k) {
    const int page = start + k * rows;
    // An empty page takes no number, otherwise the numbers would run past the total.
    if (doc.blocks.GetBlockCount(page) == 0) continue;
    const bool on = selected(*n);
    if (on) {
      VEYRA_CHECK(s->StartPage(*n, doc.pageColorwayName), s);
      // Read again for the block page, so a job running past midnight shows the new date; tiles
      // printed afterwards carry it as well.
      doc.date = today();
      if (header_) drawHeader(doc, *n);
      drawBlocks(doc, page);
    }
    ++*n;
    if (on) VEYRA_CHECK(s->EndPage(), s);
  }
}

}  // namespace veyra::print
