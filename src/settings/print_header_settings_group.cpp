#include "settings/print_header_settings_group_p.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/catching.h"
#include "platform/font_record.h"
#include "tagfile/error_numbers.h"

namespace veyra::settings {
namespace {

const QString kFontNames[3] = {QStringLiteral("Font1"), QStringLiteral("Font2"), QStringLiteral("Font3")};

}  // namespace

static_assert(veyra::kFontRecordSize == kPrintHeaderFontRecordSize);

FontRecord defaultHeaderFont() {
  veyra::FontRecord f;
  f.height = FontRecordHeight(100);
  f.weight = 100;
  f.charSet = 1;       // DEFAULT_CHARSET
  f.outPrecision = 8;  // OUT_OUTLINE_PRECIS
  f.quality = 4;       // ANTIALIASED_QUALITY
  SetFontRecordFace(f, QStringLiteral("Arial"));
  FontRecord r{};
  std::memcpy(r.data(), &f, r.size());
  return r;
}

CPrintHeaderSettings::CPrintHeaderSettings(SettingsOwner& owner)
    : CSettingsGroupOf(owner, QStringLiteral("Print Header Settings"), 362, "PrinterHeaderSettings"),
      fonts_{defaultHeaderFont(), defaultHeaderFont(), defaultHeaderFont()},
      resolutions_{150.0, 180.0, 300.0, 360.0, 720.0, 1440.0},
      paperSizes_{{QStringLiteral("A3"), 297.0, 420.0},
                  {QStringLiteral("A4"), 210.0, 297.0},
                  {QStringLiteral("A5"), 148.5, 210.0}} {
  VEYRA_PRINT_HEADER_CELLS(VEYRA_TABLE_INIT)
  VEYRA_PRINT_HEADER_FILE_PRINTER(VEYRA_TABLE_INIT)
}

// A stored font record of another size is not taken: the font keeps its value.
void CPrintHeaderSettings::loadFonts(CRegistryArchiver& a) {
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    veyra::tolerating(veyra::tagfile::err::RegistryLoadFailed,
                      [&] { a.LoadValueBuffer(kFontNames[i], fonts_[i].data(), kPrintHeaderFontRecordSize); });
  }
}

void CPrintHeaderSettings::loadLists(CRegistryArchiver& a) {
  int count = 0;
  a.LoadValueInt(QStringLiteral("Nr of resolutions"), count);
  if (count > 0) {
    resolutions_.resize(static_cast<std::size_t>(std::min(count, kPrintListLimit)), 0.0);
    for (std::size_t i = 0; i < resolutions_.size(); ++i)
      a.LoadValueDouble(QStringLiteral("Resolution %1 (DPI)").arg(i), resolutions_[i]);
  }
  count = 0;
  a.LoadValueInt(QStringLiteral("Nr of papersizes"), count);
  if (count > 0) {
    paperSizes_.assign(static_cast<std::size_t>(std::min(count, kPrintListLimit)),
                       PaperSize{QString(QLatin1String("")), 0.0, 0.0});
    for (std::size_t i = 0; i < paperSizes_.size(); ++i) {
      a.LoadValueString(QStringLiteral("Paper name %1").arg(i), paperSizes_[i].name);
      a.LoadValueDouble(QStringLiteral("Paper size width %1").arg(i), paperSizes_[i].widthMM);
      a.LoadValueDouble(QStringLiteral("Paper size height %1").arg(i), paperSizes_[i].heightMM);
    }
  }
  // Hand-edited entries without a size (0, negative, not a number) are passed over: a page of
  // no pixels cannot be printed.
  std::erase_if(resolutions_, [](double r) { return !(r > 0.0) || !std::isfinite(r); });
  std::erase_if(paperSizes_, [](const PaperSize& p) {
    return !(p.widthMM > 0.0) || !(p.heightMM > 0.0) || !std::isfinite(p.widthMM) || !std::isfinite(p.heightMM);
  });
}

void CPrintHeaderSettings::Load(CRegistryArchiver& a) {
  VEYRA_PRINT_HEADER_CELLS(VEYRA_TABLE_LOAD)
  loadFonts(a);
  VEYRA_PRINT_HEADER_FILE_PRINTER(VEYRA_TABLE_LOAD)
  if (version() >= 361) loadLists(a);
  if (version() >= 362) loadValue(a, QStringLiteral("Default Printer"), defaultPrinter_);
  upgradeIfOld();
}

// The lists are sorted before they are written, and stay sorted.
void CPrintHeaderSettings::saveLists(CRegistryArchiver& a) {
  std::sort(resolutions_.begin(), resolutions_.end());
  a.SaveValueInt(QStringLiteral("Nr of resolutions"), static_cast<int>(resolutions_.size()));
  for (std::size_t i = 0; i < resolutions_.size(); ++i)
    a.SaveValueDouble(QStringLiteral("Resolution %1 (DPI)").arg(i), resolutions_[i]);
  std::stable_sort(paperSizes_.begin(), paperSizes_.end(),
                   [](const PaperSize& l, const PaperSize& r) { return l.name < r.name; });
  a.SaveValueInt(QStringLiteral("Nr of papersizes"), static_cast<int>(paperSizes_.size()));
  for (std::size_t i = 0; i < paperSizes_.size(); ++i) {
    a.SaveValueString(QStringLiteral("Paper name %1").arg(i), paperSizes_[i].name);
    a.SaveValueDouble(QStringLiteral("Paper size width %1").arg(i), paperSizes_[i].widthMM);
    a.SaveValueDouble(QStringLiteral("Paper size height %1").arg(i), paperSizes_[i].heightMM);
  }
}

void CPrintHeaderSettings::Save(CRegistryArchiver& a) {
  VEYRA_PRINT_HEADER_CELLS(VEYRA_TABLE_SAVE)
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    a.SaveValueBuffer(kFontNames[i], fonts_[i].data(), kPrintHeaderFontRecordSize);
  VEYRA_PRINT_HEADER_FILE_PRINTER(VEYRA_TABLE_SAVE)
  saveLists(a);
  saveValue(a, QStringLiteral("Default Printer"), defaultPrinter_);
}

HRESULT CPrintHeaderSettings::setFont(int line, FontRecord& font, const char* data, int size) {
  return guarded(line, [&]() -> HRESULT {
    if (size != kPrintHeaderFontRecordSize) return E_INVALIDARG;
    if (!data) return E_POINTER;
    std::memcpy(font.data(), data, font.size());
    saveGroup();
    return S_OK;
  });
}

HRESULT CPrintHeaderSettings::getFont(int line, const FontRecord& font, char* data, int size) {
  return guarded(line, [&]() -> HRESULT {
    if (size != kPrintHeaderFontRecordSize) return E_INVALIDARG;
    if (!data) return E_POINTER;
    std::memcpy(data, font.data(), font.size());
    return S_OK;
  });
}

HRESULT CPrintHeaderSettings::GetNrOfResEntries(unsigned short* out) {
  return guarded(__LINE__, [&] { return copyOut(out, static_cast<unsigned short>(resolutions_.size())); });
}

HRESULT CPrintHeaderSettings::GetResByNr(unsigned short nr, double* out) {
  return guarded(__LINE__, [&] { return copyOut(out, nr < resolutions_.size() ? resolutions_[nr] : 0.0); });
}

HRESULT CPrintHeaderSettings::SetResByNr(unsigned short nr, double value) {
  return guarded(__LINE__, [&] {
    if (nr >= resolutions_.size()) return;
    resolutions_[nr] = value;
    saveGroup();
  });
}

HRESULT CPrintHeaderSettings::AppendRes(double value) {
  return guarded(__LINE__, [&]() -> HRESULT {
    if (resolutions_.size() >= static_cast<std::size_t>(kPrintListLimit)) return E_INVALIDARG;
    resolutions_.push_back(value);
    saveGroup();
    return S_OK;
  });
}

HRESULT CPrintHeaderSettings::RemoveRes(unsigned short nr) {
  return guarded(__LINE__, [&] {
    if (nr < resolutions_.size()) resolutions_.erase(resolutions_.begin() + nr);
  });
}

HRESULT CPrintHeaderSettings::GetNrOfPaperSizes(unsigned short* out) {
  return guarded(__LINE__, [&] { return copyOut(out, static_cast<unsigned short>(paperSizes_.size())); });
}

HRESULT CPrintHeaderSettings::GetPaperSizeByNr(unsigned short nr, QString* name, double* w, double* h) {
  return guarded(__LINE__, [&]() -> HRESULT {
    if (!name || !w || !h) return E_POINTER;
    const PaperSize entry = nr < paperSizes_.size() ? paperSizes_[nr] : PaperSize{};
    *name = entry.name;
    *w = entry.widthMM;
    *h = entry.heightMM;
    return S_OK;
  });
}

HRESULT CPrintHeaderSettings::SetPaperSizeByNr(unsigned short nr, const QString& name, double w, double h) {
  return guarded(__LINE__, [&] {
    if (nr >= paperSizes_.size()) return;
    paperSizes_[nr] = PaperSize{name, w, h};
    saveGroup();
  });
}

HRESULT CPrintHeaderSettings::AppendPaperSize(const QString& name, double w, double h) {
  return guarded(__LINE__, [&]() -> HRESULT {
    if (paperSizes_.size() >= static_cast<std::size_t>(kPrintListLimit)) return E_INVALIDARG;
    paperSizes_.push_back(PaperSize{name, w, h});
    saveGroup();
    return S_OK;
  });
}

HRESULT CPrintHeaderSettings::RemovePaperSize(unsigned short nr) {
  return guarded(__LINE__, [&] {
    if (nr < paperSizes_.size()) paperSizes_.erase(paperSizes_.begin() + nr);
  });
}

}  // namespace veyra::settings
