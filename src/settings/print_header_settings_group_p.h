/*
 * Keeps the settings for printed headers and for printing to a file, and serves them through one
 * COM-style interface. Two X-macro tables declare the scalar values once and expand both into the
 * members of Values and into per-value default functions, while the fonts, the two lists and the
 * default printer stand outside the tables. The base class drives storage: at start-up it selects
 * the section and calls Load, or writes the defaults when no section exists. The setters written
 * out through setAndSave take the owner's lock, change the member and rewrite the whole section.
 */
#pragma once
// The print header group behind IPrintHeaderSettings ("Print Header Settings", version 362).
#include <array>
#include <vector>

#include "framework/interfaces/print_header_settings.h"
#include "settings/default_paths.h"
#include "settings/group_methods_p.h"
#include "settings/settings_group_p.h"
#include "settings/value_codec_p.h"

// X(Type, member, "Value name", sinceVersion, default), in the order of writing; the
// fonts follow the first table, the lists and the default printer the second. "Use paper
// size" starts on, as a file printer made without settings has it: off, a new user's file
// printers offered no fit to page, the only mode that prints. Stored sections keep theirs.
#define VEYRA_PRINT_HEADER_CELLS(X)          \
  X(int, leftTop, "LeftTop", 0, 1)           \
  X(int, middleTop, "MiddleTop", 0, 5)       \
  X(int, rightTop, "RightTop", 0, 7)         \
  X(int, leftMiddle, "LeftMiddle", 0, 3)     \
  X(int, middleMiddle, "MiddleMiddle", 0, 6) \
  X(int, rightMiddle, "RightMiddle", 0, 8)   \
  X(int, leftBottom, "LeftBottom", 0, 4)     \
  X(int, middleBottom, "MiddleBottom", 0, 0) \
  X(int, rightBottom, "RightBottom", 0, 9)   \
  X(int, colorLine1, "ColorLine1", 0, 0)     \
  X(int, colorLine2, "ColorLine2", 0, 0)     \
  X(int, colorLine3, "ColorLine3", 0, 0)
// The quoted names are the registry value names, so renaming one cuts off what users have already
// stored. The cells above are marked 0 and these 300: by the block rule of the groups, a section
// stored at version 250 supplies the cells and leaves these at their defaults. The default page,
// 210 by 297, is A4 in millimetres.
#define VEYRA_PRINT_HEADER_FILE_PRINTER(X)                                        \
  X(double, paperWidth, "Paper Width", 300, 210.0)                                \
  X(double, paperHeight, "Paper Height", 300, 297.0)                              \
  X(double, res, "Resolution", 300, 300.0)                                        \
  X(char, usePaperSize, "Use paper size", 300, 1)                                 \
  X(char, compress, "Use compress", 300, 1)                                       \
  X(char, stripOrientedImage, "Use strip", 300, 1)                                \
  X(QString, dir, "Directory", 300, builtInPatternDir())                          \
  X(QString, fileName, "File name", 300, QStringLiteral("PrintToTiff.tif"))       \
  X(QString, rgbProfileName, "RGB Profile name", 300, QString(QLatin1String(""))) \
  X(QString, labProfileName, "Lab Profile name", 300, QString(QLatin1String(""))) \
  X(char, showHeader, "Show header", 300, 1)                                      \
  X(char, colorInfo, "Show color info", 300, 1)                                   \
  X(char, colorName, "Show color name", 300, 1)                                   \
  X(char, printer, "Show printer", 300, 1)                                        \
  X(char, monitor, "Show monitor", 300, 1)                                        \
  X(char, meshlow, "Show open area", 300, 1)                                      \
  X(int, fontSize, "Font size", 300, 0)

namespace veyra::settings {

using FontRecord = std::array<unsigned char, kPrintHeaderFontRecordSize>;
// The default header font: Arial, 10 points at 96 dots per inch, weight 100, default
// character set, outline precision, antialiased (a LOGFONTW, little-endian).
FontRecord defaultHeaderFont();

// One entry of the paper list. Both extents are in millimetres, and an entry that is not filled in
// has zero size.
struct PaperSize {
  QString name;
  double widthMM = 0.0;
  double heightMM = 0.0;
};

// Entries taken from the registry are limited to what 16-bit entry numbers reach.
constexpr int kPrintListLimit = 65535;

// AddRef and Release go to the store's identity through CSettingsGroupOf, so a client holding this
// interface keeps the store counted, not this object by itself.
class CPrintHeaderSettings final : public CSettingsGroupOf<IPrintHeaderSettings> {
 public:
  // A new table row adds a member here and a default function in the private part, but its
  // accessor pair must still be added by hand to the list below.
  struct Values {
    VEYRA_PRINT_HEADER_CELLS(VEYRA_TABLE_MEMBER)
    VEYRA_PRINT_HEADER_FILE_PRINTER(VEYRA_TABLE_MEMBER)
  };

  // The base keeps a reference to the owner and asks it for the archiver, lock and error store on
  // later calls, so the owner must outlive the group.
  explicit CPrintHeaderSettings(SettingsOwner& owner);

  // Runs with the section already selected and version_ already set to the stored number. It is
  // not called for a missing section: the members are then written as they stand, so they must
  // hold their defaults before startUpLoad.
  void Load(CRegistryArchiver& a) override;
  // Called by saveGroup after "Version" has been written to the same section.
  void Save(CRegistryArchiver& a) override;

  VEYRA_SETTING_GETSET(LeftTop, leftTop)
  VEYRA_SETTING_GETSET(MiddleTop, middleTop)
  VEYRA_SETTING_GETSET(RightTop, rightTop)
  VEYRA_SETTING_GETSET(LeftMiddle, leftMiddle)
  VEYRA_SETTING_GETSET(MiddleMiddle, middleMiddle)
  VEYRA_SETTING_GETSET(RightMiddle, rightMiddle)
  VEYRA_SETTING_GETSET(LeftBottom, leftBottom)
  VEYRA_SETTING_GETSET(MiddleBottom, middleBottom)
  VEYRA_SETTING_GETSET(RightBottom, rightBottom)
  VEYRA_SETTING_GETSET(ColorLine1, colorLine1)
  VEYRA_SETTING_GETSET(ColorLine2, colorLine2)
  VEYRA_SETTING_GETSET(ColorLine3, colorLine3)
  HRESULT SetFont1(char* f, int n) override { return setFont(__LINE__, fonts_[0], f, n); }
  // Font n lives in fonts_[n - 1], so font 3 is fonts_[2]. The caller's buffer and size are handed
  // on as given to one shared pair of helpers.
  HRESULT GetFont1(char* f, int n) override { return getFont(__LINE__, fonts_[0], f, n); }
  HRESULT SetFont2(char* f, int n) override { return setFont(__LINE__, fonts_[1], f, n); }
  HRESULT GetFont2(char* f, int n) override { return getFont(__LINE__, fonts_[1], f, n); }
  HRESULT SetFont3(char* f, int n) override { return setFont(__LINE__, fonts_[2], f, n); }
  HRESULT GetFont3(char* f, int n) override { return getFont(__LINE__, fonts_[2], f, n); }
  VEYRA_SETTING_GETSET(UsePaperSize, usePaperSize)
  VEYRA_SETTING_GETSET(PaperWidth, paperWidth)
  VEYRA_SETTING_GETSET(PaperHeight, paperHeight)
  VEYRA_SETTING_GETSET(Res, res)
  VEYRA_SETTING_GETSET(StripOrientedImage, stripOrientedImage)
  VEYRA_SETTING_GETSET(Compress, compress)
  VEYRA_SETTING_GETSET(Dir, dir)
  VEYRA_SETTING_GETSET(FileName, fileName)
  VEYRA_SETTING_GETSET(RGBProfileName, rgbProfileName)
  VEYRA_SETTING_GETSET(ShowHeader, showHeader)
  VEYRA_SETTING_GETSET(ColorInfo, colorInfo)
  VEYRA_SETTING_GETSET(ColorName, colorName)
  VEYRA_SETTING_GETSET(Printer, printer)
  VEYRA_SETTING_GETSET(Monitor, monitor)
  VEYRA_SETTING_GETSET(Meshlow, meshlow)
  VEYRA_SETTING_GETSET(FontSize, fontSize)
  VEYRA_SETTING_GETSET(LabProfileName, labProfileName)
  HRESULT GetNrOfResEntries(unsigned short* u_pusNrOfEntries) override;
  // Counts and entry numbers are 16 bits wide in the interface. A list of 65535 can still be
  // reported, but 65536 would wrap to 0, which is why kPrintListLimit stops where it does.
  HRESULT GetResByNr(unsigned short u_usNr, double* u_pdbResDPI) override;
  HRESULT SetResByNr(unsigned short u_usNr, double u_dbResDPI) override;
  HRESULT AppendRes(double u_dbRes) override;
  HRESULT RemoveRes(unsigned short u_usNr) override;
  HRESULT GetNrOfPaperSizes(unsigned short* u_pusNrOfPaperSizes) override;
  HRESULT GetPaperSizeByNr(unsigned short u_usNr, QString* u_pbstrName, double* u_pdbWidthMM,
                           double* u_pdbHeightMM) override;
  HRESULT SetPaperSizeByNr(unsigned short u_usNr, const QString& u_bstrName, double u_dbWidthMM,
                           double u_dbHeightMM) override;
  HRESULT AppendPaperSize(const QString& u_bstrName, double u_dbWidthMM, double u_dbHeightMM) override;
  HRESULT RemovePaperSize(unsigned short u_usNr) override;
  // A null out-pointer yields E_POINTER from copyOut.
  HRESULT GetDefaultPrinter(QString* out) override { return getMember(__LINE__, out, defaultPrinter_); }
  HRESULT SetDefaultPrinter(const QString& v) override { return setAndSave(__LINE__, defaultPrinter_, v); }

 private:
  VEYRA_PRINT_HEADER_CELLS(VEYRA_TABLE_DEFAULT_FN)
  VEYRA_PRINT_HEADER_FILE_PRINTER(VEYRA_TABLE_DEFAULT_FN)
  HRESULT setFont(int line, FontRecord& font, const char* data, int size);
  HRESULT getFont(int line, const FontRecord& font, char* data, int size);
  void loadFonts(CRegistryArchiver& a);
  void loadLists(CRegistryArchiver& a);
  void saveLists(CRegistryArchiver& a);

  Values v_;
  // Raw bytes with no initialiser here; they need their contents before startUpLoad, which may
  // write them out at once.
  std::array<FontRecord, 3> fonts_;
  std::vector<double> resolutions_;
  std::vector<PaperSize> paperSizes_;
  // Not a table row, so its default stands here and its accessors are written out above.
  QString defaultPrinter_ = QString(QLatin1String(""));
};

}  // namespace veyra::settings
