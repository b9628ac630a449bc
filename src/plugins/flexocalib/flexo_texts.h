#pragma once
// The messages of the flexo calibration window through the published text manager, and the
// window's own strings (captions, tooltips, column heads, file filters). Without a text
// manager nothing is shown and every question answers No, so nothing is overwritten unasked.
#include <QString>

namespace veyra::flexocalib {

namespace msg {
inline constexpr int OverwriteFile = 21;      // question
inline constexpr int OverwriteCurve = 50;     // question, No the default
inline constexpr int SaveChangesFirst = 51;   // question
inline constexpr int ChangedElsewhere = 90;   // question (ours, "%s": the material), shared by the stores' windows
inline constexpr int DeletedElsewhere = 91;   // question (ours, "%s": the material), shared likewise
inline constexpr int NameInUse = 56;          // information
inline constexpr int EmptyMaterialName = 78;  // warning
inline constexpr int MaterialExists = 4372;   // error
// Single texts: titles, and texts that take a name.
inline constexpr int TitleError = 63;
inline constexpr int TitleWarning = 64;
inline constexpr int TitleQuestion = 66;
inline constexpr int FileDoesNotExist = 162;
inline constexpr int ReplaceMaterial = 476;
inline constexpr int CurveNotRising = 485;
inline constexpr int FileNotReadable = 486;
}  // namespace msg

// The window's own strings.
namespace str {
inline constexpr int AddMaterial = 105;
inline constexpr int EditMaterial = 106;
inline constexpr int RemoveMaterial = 107;
inline constexpr int RemoveMaterialQuestion = 108;
inline constexpr int NewCurve = 109;
inline constexpr int RemoveCurve = 111;
inline constexpr int CompareCurves = 112;
inline constexpr int NoOtherCurves = 113;
inline constexpr int RemoveCurveQuestion = 114;
inline constexpr int ColumnCircumference = 115;
inline constexpr int ColumnSpeed = 116;
inline constexpr int ColumnResolution = 117;
inline constexpr int XmlFilter = 119;
inline constexpr int XmlExportTitle = 120;
inline constexpr int XmlImportTitle = 121;
inline constexpr int GpmExportTitle = 122;
inline constexpr int GpmExportFilter = 123;
inline constexpr int GpmImportTitle = 124;
inline constexpr int GpmImportFilter = 125;
}  // namespace str

QString moduleString(int id);

void tellInfo(int number);
void tellWarning(int number);
void tellError(int number);
// Question `number` with its buttons; the answer (IDYES, IDNO), IDNO without a text manager.
int ask(int number, unsigned int buttons);
// A message box of single text `title` and single text `text` (its "%s" filled with name when
// given, at most 1024 characters); the answer, IDNO or IDCANCEL without a text manager.
int askCustom(int title, const QString& text, unsigned int type);
QString singleText(int number);
// A single text with the name in its "%s", cut at 1024 characters.
QString singleTextWith(int number, const QString& name);

}  // namespace veyra::flexocalib
