// The colour search: by set and colour name patterns, by colour difference under a threshold,
// or the single nearest colour.
#include <cmath>

#include "color_set_p.h"
#include "funclib/colour_conversion/colour_space.h"

namespace veyra::colourbooks {

namespace {

// Finds colours by letting the database narrow the rows by name and measuring the colour
// difference here, row by row. SearchColors has selectionOf build the condition and its bound
// values, converts the target to Lab once, and then converts each candidate the same way before
// differenceOf compares the two. Depending on the difference type, it keeps each row, each row
// under the threshold, or the single nearest one. Nothing is written, so no transaction is opened.
void labOf(double x, double y, double z, float* lab) {
  const float xyz[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  XYZToLab(xyz, lab);
}

// CMC is not symmetrical, so the target stays the first argument; swapping the two could change
// which colours pass. Other types use the straight distance in Lab: differences of 3, 4 and 0 give
// 5.
double differenceOf(_EColorDifferenceType type, const float* target, const float* row) {
  if (type == ColorDifferenceType_CMC || type == ColorDifferenceType_CMC_Best) return DeltaCMC(target, row, 1.0, 1.0);
  const double dL = static_cast<double>(target[0]) - row[0];
  const double da = static_cast<double>(target[1]) - row[1];
  const double db = static_cast<double>(target[2]) - row[2];
  return std::sqrt(dL * dL + da * da + db * db);
}

// The WHERE clause of the selection and its bound values.
QString selectionOf(Store& store, const _structColorSet* sets, int count, const QString& colourPattern,
                    QVariantList* values) {
  QStringList terms;
  if (count > 0) {
    QStringList either;
    // Placeholders are filled by position, so type and pattern are appended in the order in which
    // the term names them.
    for (int i = 0; i < count; ++i) {
      either << QStringLiteral("(s.colorset_type = ? AND %1)").arg(store.like("s.colorset_name"));
      *values << static_cast<int>(sets[i].eType) << sets[i].bstrColorSetName;
    }
    // AND binds tighter than OR, so without the outer brackets the colour name would restrict the
    // last set alone. Two sets and a colour pattern give five bound values.
    terms << QLatin1Char('(') + either.join(QLatin1String(" OR ")) + QLatin1Char(')');
  }
  if (!colourPattern.isEmpty()) {
    terms << store.like("c.color_name");
    *values << colourPattern;
  }
  // With neither sets nor a colour pattern there is no WHERE at all, and every sequenced colour is
  // a candidate.
  return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QLatin1String(" AND "));
}

_structColor resultOf(RecordSet& rs) {
  _structColor c;
  c.bstrColorName = textOr(rs.field("color_name"));
  c.bstrColorSetName = textOr(rs.field("colorset_name"));
  c.eType = static_cast<_EColorSetType>(longOr0(rs.field("colorset_type")));
  c.lngColorRef = longOr0(rs.field("color_ref"));
  c.dblX = doubleOr0(rs.field("color_x"));
  c.dblY = doubleOr0(rs.field("color_y"));
  c.dblZ = doubleOr0(rs.field("color_z"));
  c.lngProperties = longOr0(rs.field("color_properties"));
  c.lngID = longOr0(rs.field("colorset_id"));  // the set's identifier, as the search has always reported it
  return c;
}

}  // namespace

// The three flags have never narrowed the result.
HRESULT CColorSet::SearchColors(const _structColorSet* u_pstructColorSets, int u_intSize,
                                const QString& u_bstrColorName, _EColorDifferenceType u_eColorDifferenceType,
                                double u_dblColorDifference, double u_dblX, double u_dblY, double u_dblZ, char, char,
                                char, int* u_pintSize, QList<_structColor>* u_pColors) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pintSize);
  VEYRA_REQUIRE_OUT(u_pColors);
  if (u_intSize > 0) VEYRA_REQUIRE_IN(u_pstructColorSets);
  Store store;
  RecordSet& rs = store.rs();
  QVariantList values;
  const QString where = selectionOf(store, u_pstructColorSets, u_intSize, u_bstrColorName, &values);
  // The inner join on colorsequences leaves out a colour that has no sequence row in its set.
  rs.open(QStringLiteral("SELECT c.color_name, c.color_ref, c.color_x, c.color_y, c.color_z, c.color_properties, "
                         "s.colorset_id, s.colorset_name, s.colorset_type FROM colors c "
                         "JOIN colorsets s ON c.color_set = s.colorset_id "
                         "JOIN colorsequences q ON q.colorsequence_set = s.colorset_id AND "
                         "q.colorsequence_color = c.color_id") +
              where,
          values, true);
  const _EColorDifferenceType type = u_eColorDifferenceType;
  // A type outside this range skips the measuring, and each selected row is returned whatever the
  // threshold.
  const bool measured = type >= ColorDifferenceType_dE && type <= ColorDifferenceType_CMC_Best;
  const bool best = type == ColorDifferenceType_dE_Best || type == ColorDifferenceType_CMC_Best;
  float target[3] = {0, 0, 0};
  if (measured) labOf(u_dblX, u_dblY, u_dblZ, target);
  QList<_structColor> found;
  // In the nearest modes a hit also has to lie below this start value, even under a larger
  // threshold.
  double nearest = 1000.0;
  for (; !rs.isEOF(); rs.moveNext()) {
    if (measured) {
      float lab[3];
      labOf(doubleOr0(rs.field("color_x")), doubleOr0(rs.field("color_y")), doubleOr0(rs.field("color_z")), lab);
      const double d = differenceOf(type, target, lab);
      if (best) {
        // The threshold itself still counts here, while the plain modes below exclude it. With a
        // threshold of 5 and distances 6, 4, 4, 2, the first row fails, the second is kept, the
        // third is skipped as a tie and the fourth replaces the second. The negated test also
        // skips a distance that is not a number.
        if (!(d < nearest && d <= u_dblColorDifference)) continue;
        nearest = d;
        found.clear();
      } else if (!(d < u_dblColorDifference)) {
        continue;
      }
    }
    found.append(resultOf(rs));
  }
  rs.close();
  *u_pintSize = static_cast<int>(found.size());
  *u_pColors = std::move(found);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::colourbooks
