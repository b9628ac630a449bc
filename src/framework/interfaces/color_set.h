/*
 * Declares the contract for keeping named colours in books and cards, searching them and moving
 * them to and from files. A set is addressed by its name together with its _EColorSetType, and a
 * single colour either by set and name or by a numeric id. Results come back through
 * out-parameters, while the HRESULT reports how the call went. The file calls deal in whole books,
 * the colour calls in single entries of a set.
 */
#pragma once
// The colour-set database: colour books (reference colours in order) and colour cards (grids
// of slots standing for book colours) in the system database, with their exchange files.
// Arguments called "pattern" are patterns of the database ('%' any run of characters, '_'
// any one character, ASCII case folded); a caller that means one name passes
// ColorSetNamePattern(name). Every other name is compared exactly.
#include <QList>
#include <QString>
#include <QStringList>

#include "framework/interfaces/color_set_colors.h"

// Selects the difference measure for SearchColors, which takes the tolerance as a separate number.
// dE and CMC are different metrics, so one tolerance admits different colours under each and has
// to be chosen together with the type.
enum _EColorDifferenceType : int {
  ColorDifferenceType_None = 0,
  ColorDifferenceType_dE = 1,
  ColorDifferenceType_CMC = 2,
  ColorDifferenceType_dE_Best = 3,
  ColorDifferenceType_CMC_Best = 4
};

// A default-made entry is a book without property bits. Test lngProperties with a mask, not by
// equality: a value of 3 is still read-only, since 3 & kColorSetReadOnly is 1.
struct _structColorSet {
  QString bstrColorSetName;
  _EColorSetType eType = ColorSetType_Book;
  long lngProperties = 0;
};

// Bit 0 of a set's properties: read-only.
constexpr long kColorSetReadOnly = 1;

struct IColorSet : IUnknown {
  VEYRA_INTERFACE(IColorSet, IUnknown, "{174D3583-3A1A-4E4B-BD25-01A2D340579D}")
  virtual HRESULT LoadColors(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrColorName,
                             int* u_pintSize, QList<_structColor>* u_pColors, _EColorSetSortOrder u_eSortOrder) = 0;
  // The id handed back in *u_plngID is what DeleteColorByID and UpdateColorByID take, which spares
  // the caller another look-up by set and name.
  virtual HRESULT AddColor(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrName,
                           double u_dblX, double u_dblY, double u_dblZ, long u_lngProperties, long u_lngRef,
                           long* u_plngID) = 0;
  // Differs from AddColor by u_bstrNextName, the neighbour that fixes the new colour's place in
  // the order of the set.
  virtual HRESULT InsertColor(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrNextName,
                              const QString& u_bstrName, double u_dblX, double u_dblY, double u_dblZ,
                              long u_lngProperties, long u_lngRef, long* u_plngID) = 0;
  virtual HRESULT DeleteColors(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrName) = 0;
  // Takes the whole record and has no mark for "unchanged": a caller that only renames must pass
  // the present X, Y, Z, properties and reference again.
  virtual HRESULT UpdateColor(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrOldName,
                              const QString& u_bstrNewName, double u_dblX, double u_dblY, double u_dblZ,
                              long u_lngProperties, long u_lngRef) = 0;
  virtual HRESULT DeleteColorByID(long u_lngID) = 0;
  virtual HRESULT UpdateColorByID(long u_lngID, const QString& u_bstrNewName, double u_dblX, double u_dblY,
                                  double u_dblZ, long u_lngProperties, long u_lngRef) = 0;
  virtual HRESULT SetRowsCols(const QString& u_bstrSetName, _EColorSetType u_eType, int u_intRows, int u_intCols) = 0;
  virtual HRESULT GetRowsCols(const QString& u_bstrSetName, _EColorSetType u_eType, int* u_pintRows,
                              int* u_pintCols) = 0;
  virtual HRESULT ColorExists(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrColorName,
                              char* u_pboYes) = 0;
  // u_intSize is the element count of the raw array u_pstructColorSets, and *u_pintSize that of
  // the result. In a result lngID is the set's id, so it must not go to DeleteColorByID or
  // UpdateColorByID.
  virtual HRESULT SearchColors(const _structColorSet* u_pstructColorSets, int u_intSize, const QString& u_bstrColorName,
                               _EColorDifferenceType u_eColorDifferenceType, double u_dblColorDifference, double u_dblX,
                               double u_dblY, double u_dblZ, char u_booDisplayable, char u_booPrintable,
                               char u_booDispensable, int* u_pintSize, QList<_structColor>* u_pColors) = 0;
  virtual HRESULT ExportColorBook(const QString& u_bstrFileName, unsigned int u_uiNrOfColorBooks,
                                  const QStringList& u_pbstrExportedBooks) = 0;
  virtual HRESULT ImportColorBook(const QString& u_bstrFileName, QString* u_pbstrImportedBookName) = 0;
  // Both book names are inputs despite the prefix of the first: it picks a book in the file, as
  // listed by GetColorBooksFromXMLFile, and the second is the name for the new book.
  virtual HRESULT ImportXMLColorBook(const QString& u_bstrFileName, const QString& u_pbstrBookName,
                                     const QString& u_bstrNewColorBookName) = 0;
  virtual HRESULT GetColorBooksFromXMLFile(const QString& u_bstrFileName, unsigned int* u_uiNrOfColorBooks,
                                           QStringList* u_pbstrImportedBookNames) = 0;
  // The caller supplies the book's name here, whereas ImportColorBook reports the name through its
  // out-parameter.
  virtual HRESULT ImportColorBookAndSetName(const QString& u_bstrFileName, const QString& u_bstrBookName) = 0;
  virtual HRESULT AddColorBook(const QString& u_bstrName, long u_lngProperties) = 0;
  virtual HRESULT DeleteColorBook(const QString& u_bstrName) = 0;
  virtual HRESULT RenameColorBook(const QString& u_bstrOldName, const QString& u_bstrNewName) = 0;
  virtual HRESULT DuplicateColorBook(const QString& u_bstrName, const QString& u_bstrNewName) = 0;
  virtual HRESULT ExistColorBook(const QString& u_bstrName, char* u_boStatus) = 0;
  virtual HRESULT AddColorCard(const QString& u_bstrName, long u_lngProperties) = 0;
  virtual HRESULT FreeColor(const QString& u_bstrColorCardName, const QString& u_bstrColorName) = 0;
  virtual HRESULT IsReadOnly(const QString& u_bstrName, _EColorSetType u_eType, char* u_pbooReadOnly) = 0;
  virtual HRESULT SetReadOnly(const QString& u_bstrName, _EColorSetType u_eType, char u_booReadOnly) = 0;
  virtual HRESULT GetColorSetList(const QString& u_bstrName, _EColorSetType u_eType, int* u_pintSize,
                                  QList<_structColorSet>* u_pColorSets) = 0;
};
