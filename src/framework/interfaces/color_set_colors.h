#pragma once
// The colours of a colour book by name, as a base colour asks whether its book entry still
// exists. Answered by the colour set component next to IColorSet.
#include <QString>

#include "platform/unknown.h"

enum _EColorSetType : int { ColorSetType_Book = 0, ColorSetType_Card = 1 };
enum _EColorSetSortOrder : int {
  ColorSetSortOrder_Sequence = 0,
  ColorSetSortOrder_ColorSetSequence = 1,
  ColorSetSortOrder_ColorSetColor = 2,
  ColorSetSortOrder_Color = 3
};

// One colour of a colour set. lngColorRef is the book colour a card slot stands for (the
// colour clipboard's callers hand it the colour's 0x00BBGGRR); lngID the colour's id (a search
// result's set id).
struct _structColor {
  QString bstrColorName;
  QString bstrColorSetName;
  _EColorSetType eType = ColorSetType_Book;
  long lngColorRef = 0;
  double dblX = 0, dblY = 0, dblZ = 0;
  long lngProperties = 0;
  long lngID = 0;
};

struct _ColorSetColor {
  double dbX;
  double dbY;
  double dbZ;
};

struct IColorSetColors : IUnknown {
  VEYRA_INTERFACE(IColorSetColors, IUnknown, "{0D8C2E41-7B15-4C9A-9E3F-5A1B6C7D8E21}")
  // The colours whose names match the pattern in the books whose names match the pattern
  // (see ColorSetNamePattern); *u_ppColors comes from CoTaskMemAlloc (null when the count is
  // 0) and the caller frees it.
  virtual HRESULT LoadColors(const QString& u_bstrBook, _EColorSetType u_eType, const QString& u_bstrName,
                             unsigned int* u_puiCount, _ColorSetColor** u_ppColors, _EColorSetSortOrder u_eOrder) = 0;
};

constexpr CLSID CLSID_ColorSet = GUID::parse("{6DB54BC6-5260-4C31-B8FC-32E67D5A75D6}");

// The pattern that matches exactly this name: the colour-set database takes set and colour
// names of its look-ups as patterns ('%' any run, '_' any one character, '\' escaping the
// next), so a caller that means one stored name passes it through here.
inline QString ColorSetNamePattern(const QString& name) {
  QString pattern;
  pattern.reserve(name.size() + 4);
  for (const QChar c : name) {
    if (c == u'%' || c == u'_' || c == u'\\') pattern += u'\\';
    pattern += c;
  }
  return pattern;
}
