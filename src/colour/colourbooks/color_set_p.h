/*
 * Declares the object behind both colour-set interfaces, whose methods fall into operations on
 * whole sets, on single colours, on book files and on searches. The public methods return an
 * HRESULT and hand results back through pointers, while the private helpers do the shared work and
 * let exceptions rise to the public method that called them. Since there are no data members,
 * calls do not depend on each other through this object; what links them is the database. Sets are
 * addressed by name and type together, as a name alone need not be unique.
 */
#pragma once
// The colour-set database object: colour books and colour cards in the system database.
// It keeps nothing of the database between calls; each method works through a record set of
// its own, each write is one transaction, and observers hear of a change after its commit.
#include <QList>
#include <vector>

#include "colour_store_p.h"
#include "framework/interfaces/color_set.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::colourbooks {

// The base classes supply the COM object, error and observer parts; the class adds no state of its
// own, so a new method should open its own Store instead of expecting one from an earlier call.
class CColorSet : public ComObject<CColorSet, IColorSet, IColorSetColors, CQVErrorImpl, CObserverImpl<CColorSet>> {
 public:
  CColorSet();
  ~CColorSet() override;

  // Events sent to this object are accepted and ignored.
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  // IColorSet, in slot order.
  HRESULT LoadColors(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrColorName,
                     int* u_pintSize, QList<_structColor>* u_pColors, _EColorSetSortOrder u_eSortOrder) override;
  HRESULT AddColor(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrName, double u_dblX,
                   double u_dblY, double u_dblZ, long u_lngProperties, long u_lngRef, long* u_plngID) override;
  HRESULT InsertColor(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrNextName,
                      const QString& u_bstrName, double u_dblX, double u_dblY, double u_dblZ, long u_lngProperties,
                      long u_lngRef, long* u_plngID) override;
  HRESULT DeleteColors(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrName) override;
  HRESULT UpdateColor(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrOldName,
                      const QString& u_bstrNewName, double u_dblX, double u_dblY, double u_dblZ, long u_lngProperties,
                      long u_lngRef) override;
  HRESULT DeleteColorByID(long u_lngID) override;
  HRESULT UpdateColorByID(long u_lngID, const QString& u_bstrNewName, double u_dblX, double u_dblY, double u_dblZ,
                          long u_lngProperties, long u_lngRef) override;
  // Takes an exact name, and its write sends no event to observers.
  HRESULT SetRowsCols(const QString& u_bstrSetName, _EColorSetType u_eType, int u_intRows, int u_intCols) override;
  // Takes a name pattern and sets both outputs to 0 before looking, so no match gives 0 and 0.
  HRESULT GetRowsCols(const QString& u_bstrSetName, _EColorSetType u_eType, int* u_pintRows, int* u_pintCols) override;
  HRESULT ColorExists(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrColorName,
                      char* u_pboYes) override;
  // The set list may be null when its size is 0 or less, which searches all sets. The outputs
  // receive the number of hits and the hits themselves, where lngID is the identifier of the set
  // and not of the colour, so it must not be passed on to DeleteColorByID or UpdateColorByID.
  HRESULT SearchColors(const _structColorSet* u_pstructColorSets, int u_intSize, const QString& u_bstrColorName,
                       _EColorDifferenceType u_eColorDifferenceType, double u_dblColorDifference, double u_dblX,
                       double u_dblY, double u_dblZ, char u_booDisplayable, char u_booPrintable, char u_booDispensable,
                       int* u_pintSize, QList<_structColor>* u_pColors) override;
  HRESULT ExportColorBook(const QString& u_bstrFileName, unsigned int u_uiNrOfColorBooks,
                          const QStringList& u_pbstrExportedBooks) override;
  HRESULT ImportColorBook(const QString& u_bstrFileName, QString* u_pbstrImportedBookName) override;
  HRESULT ImportXMLColorBook(const QString& u_bstrFileName, const QString& u_pbstrBookName,
                             const QString& u_bstrNewColorBookName) override;
  HRESULT GetColorBooksFromXMLFile(const QString& u_bstrFileName, unsigned int* u_uiNrOfColorBooks,
                                   QStringList* u_pbstrImportedBookNames) override;
  HRESULT ImportColorBookAndSetName(const QString& u_bstrFileName, const QString& u_bstrBookName) override;
  // Fails with the book error when a book of that name exists; a card of the same name does not
  // stand in the way.
  HRESULT AddColorBook(const QString& u_bstrName, long u_lngProperties) override;
  HRESULT DeleteColorBook(const QString& u_bstrName) override;
  HRESULT RenameColorBook(const QString& u_bstrOldName, const QString& u_bstrNewName) override;
  // The copy is writable even when the source is read-only, because that flag is not carried over.
  HRESULT DuplicateColorBook(const QString& u_bstrName, const QString& u_bstrNewName) override;
  HRESULT ExistColorBook(const QString& u_bstrName, char* u_boStatus) override;
  HRESULT AddColorCard(const QString& u_bstrName, long u_lngProperties) override;
  HRESULT FreeColor(const QString& u_bstrColorCardName, const QString& u_bstrColorName) override;
  HRESULT IsReadOnly(const QString& u_bstrName, _EColorSetType u_eType, char* u_pbooReadOnly) override;
  // Any nonzero value sets the flag and 0 clears it; the name is a pattern, so one call can change
  // several sets.
  HRESULT SetReadOnly(const QString& u_bstrName, _EColorSetType u_eType, char u_booReadOnly) override;
  HRESULT GetColorSetList(const QString& u_bstrName, _EColorSetType u_eType, int* u_pintSize,
                          QList<_structColorSet>* u_pColorSets) override;

  // IColorSetColors.
  HRESULT LoadColors(const QString& u_bstrBook, _EColorSetType u_eType, const QString& u_bstrName,
                     unsigned int* u_puiCount, _ColorSetColor** u_ppColors, _EColorSetSortOrder u_eOrder) override;

 private:
  // To be called after the commit, so that an observer reading the database finds the change.
  void announce(_EObserverEvent event);
  // Shared by AddColorBook and AddColorCard; it throws on a name that is too long or taken and
  // leaves the event to its caller.
  void addSet(const QString& name, int type, long properties);
  // The file imports: the book, checked whole, written in one transaction, then event 119.
  void importBook(const BookImage& book);
  // Differs from the public LoadColors by its lower-case first letter: it returns the list
  // directly, and both names it takes are patterns. DuplicateColorBook builds its copy from it.
  QList<_structColor> loadColors(const QString& setPattern, _EColorSetType type, const QString& colourPattern,
                                 _EColorSetSortOrder order);
  // Warning of the XML readers, through the published text manager.
  static void warn(int number);
};

}  // namespace veyra::colourbooks
