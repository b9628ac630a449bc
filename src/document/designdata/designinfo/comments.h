/*
 * Declares the object that holds a design's texts, reachable through property-style calls, and
 * that also acts as its own tag in the file. The texts live in plain strings shared by the
 * accessors and the save and load code. A reference to the pattern lets each real change raise the
 * design's modified flag. Which of the two layouts is used follows from the main id, except for
 * the 3.00 save, which takes the wide one directly.
 */
#pragma once
// The descriptive texts of a design and their tag in the design file.
#include <QString>

#include "document/models/tag_object_frame.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/pattern.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

namespace veyra::designdata {

class CComments : public ComObject<CComments, IComments, CQVErrorImpl, CTagObjectFrame<CComments>> {
 public:
  static constexpr short kMainID = 16984;
  static constexpr short kSubID = 20;
  // Version written by this code. Loading compares the stored version with 100 and 101 to see
  // which trailing fields exist, so a new field needs a higher number and a matching test in the
  // load.
  static constexpr short kVersion = 102;

  CComments();

  // The accessors pass their own line number on, so that the shared helper can hand it to the
  // error guard.
  HRESULT SetOrder(const QString& s) override { return setText(order_, s, __LINE__); }
  HRESULT GetOrder(QString* out) override { return getText(order_, out, __LINE__); }
  HRESULT SetCustomer(const QString& s) override { return setText(customer_, s, __LINE__); }
  HRESULT GetCustomer(QString* out) override { return getText(customer_, out, __LINE__); }
  HRESULT SetDate(const QString& s) override { return setText(date_, s, __LINE__); }
  HRESULT GetDate(QString* out) override { return getText(date_, out, __LINE__); }
  HRESULT SetDesign(const QString& s) override { return setText(design_, s, __LINE__); }
  HRESULT GetDesign(QString* out) override { return getText(design_, out, __LINE__); }
  HRESULT SetChartRemarks(const QString& s) override { return setText(chartRemarks_, s, __LINE__); }
  HRESULT GetChartRemarks(QString* out) override { return getText(chartRemarks_, out, __LINE__); }
  HRESULT SetRemarks(const QString& s) override { return setText(remarks_, s, __LINE__); }
  HRESULT GetRemarks(QString* out) override { return getText(remarks_, out, __LINE__); }
  HRESULT SetXMPDesignInfo(const QString& s) override { return setText(xmp_, s, __LINE__); }
  HRESULT GetXMPDesignInfo(QString* out) override { return getText(xmp_, out, __LINE__); }
  HRESULT CopyTo(IComments* dest) override;
  HRESULT SetPattern(IPattern* p) override;
  // GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** out) override;
  HRESULT Destroy() override;
  HRESULT IsErrStringConversion(char* out) override;

  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override { saveWide(a); }
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetSavedBytes_3_00() override { return wideBytes(); }

 private:
  // The layout is a property of the main id, not a separate member, so it changes whenever the id
  // does.
  bool wideForm() const { return GetMainID() & kLength64Flag; }
  std::uint64_t wideBytes() const;
  HRESULT setText(QString& field, const QString& s, int line);
  HRESULT getText(const QString& field, QString* out, int line);
  void saveWide(CBinFileArchiver* a);
  void saveNarrow(CBinFileArchiver* a);
  void loadWide(CBinFileArchiver* a);
  void loadNarrow(CBinFileArchiver* a);

  // A null string means the text was never set or loaded; the getters turn it into an empty one.
  QString order_, customer_, date_, design_, chartRemarks_, remarks_, xmp_;
  // Null until SetPattern and again after Destroy.
  ComPtr<IPattern> pattern_;
  // 1 when a text of the last narrow save or load failed to convert, otherwise 0. SaveAsTagObj and
  // LoadAsTagObj reset it before they start.
  char conversionError_ = 0;
};

// Remarks read from a file get a carriage return before every bare line feed.
QString withCarriageReturns(const QString& s);

}  // namespace veyra::designdata
