// Writes the PDF pages the reader's tests read, with Qt's own PDF writer (fonts embedded as
// it embeds them, clipping, gradients as shadings, pictures, pages of several sizes):
//   pdf_page_maker <folder>
// text.pdf, clipped.pdf, shaded.pdf, pages.pdf (three pages), picture.pdf, pictures.pdf (pictures
// alone: scaled, turned, clipped, half transparent) and sampler.pdf (two pages: text over a
// gradient, a clipped disc, a picture over the gradient; a stroked star beside a picture), each page 200 points square
// unless said otherwise.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRadialGradient>
#include <cmath>
#include <functional>

namespace {

// ExactMatch keeps the size asked for; the default fuzzy matching may turn a size close to a
// standard paper size into that standard size.
QPageSize pointsPage(double w, double h) {
  return QPageSize(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::ExactMatch);
}

// A writer whose painter units are points.
bool write(const QString& file, const std::function<void(QPdfWriter&, QPainter&)>& draw) {
  QPdfWriter writer(file);
  // At 72 dots an inch one unit is one point. Resolution, page size and margins are set before
  // begin, so that the first page already has them; without margins, (0, 0) is the page's own top
  // left corner.
  writer.setResolution(72);
  writer.setPageSize(pointsPage(200, 200));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter p;
  if (!p.begin(&writer)) return false;
  draw(writer, p);
  return p.end();
}

QFont dejaVu(int points) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSizeF(points);
  return f;
}

void text(QPdfWriter&, QPainter& p) {
  p.fillRect(QRectF(10, 150, 40, 30), QColor(64, 64, 64));
  p.setPen(Qt::black);
  p.setFont(dejaVu(40));
  p.drawText(QPointF(15, 60), QStringLiteral("Veyra"));
  p.setFont(dejaVu(9));
  p.drawText(QPointF(15, 85), QStringLiteral("warp and weft, 1:1"));
  // With y running downwards a turn of -30 degrees is anticlockwise, so the word climbs to the
  // right from (120, 170).
  p.save();
  p.translate(120, 170);
  p.rotate(-30);
  p.setFont(dejaVu(24));
  p.drawText(QPointF(0, 0), QStringLiteral("Drop"));
  p.restore();
}

void clipped(QPdfWriter&, QPainter& p) {
  p.save();
  QPainterPath disc;
  disc.addEllipse(QPointF(70, 70), 50, 50);
  p.setClipPath(disc);
  p.fillRect(QRectF(0, 0, 200, 200), QColor(96, 96, 96));
  p.setPen(QPen(Qt::black, 8));
  p.drawLine(QPointF(0, 130), QPointF(200, 10));
  p.restore();
  p.save();
  p.setClipRect(QRectF(110, 110, 80, 80));
  QPainterPath diamond;
  diamond.moveTo(150, 95);
  diamond.lineTo(195, 150);
  diamond.lineTo(150, 205);
  diamond.lineTo(105, 150);
  diamond.closeSubpath();
  // Intersecting keeps the square from 110 to 190 in force, which cuts off the diamond's four
  // tips; the default operation would replace the square.
  p.setClipPath(diamond, Qt::IntersectClip);
  p.fillRect(QRectF(100, 100, 100, 100), Qt::black);
  p.restore();
  p.setPen(QPen(Qt::black, 2));
  p.drawRect(QRectF(20, 150, 60, 30));
}

void shaded(QPdfWriter&, QPainter& p) {
  QLinearGradient axial(QPointF(10, 0), QPointF(190, 0));
  axial.setColorAt(0, Qt::black);
  axial.setColorAt(1, Qt::white);
  p.fillRect(QRectF(10, 10, 180, 80), axial);
  // Centre and radius are those of the ellipse below, so the last colour falls exactly on its rim.
  QRadialGradient radial(QPointF(100, 145), 45);
  radial.setColorAt(0, Qt::white);
  radial.setColorAt(1, QColor(32, 32, 32));
  p.setPen(Qt::NoPen);
  p.setBrush(radial);
  p.drawEllipse(QPointF(100, 145), 45, 45);
}

void pages(QPdfWriter& w, QPainter& p) {
  p.fillRect(QRectF(20, 20, 160, 40), Qt::black);
  // A new size holds from the next newPage on, so it is set first; the page already begun keeps
  // its own.
  w.setPageSize(pointsPage(300, 150));
  w.newPage();
  p.fillRect(QRectF(20, 20, 260, 30), QColor(128, 128, 128));
  w.setPageSize(pointsPage(200, 100));
  w.newPage();
  p.setPen(QPen(Qt::black, 6));
  p.drawLine(QPointF(10, 50), QPointF(190, 50));
}

void picture(QPdfWriter&, QPainter& p) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::red);
  p.drawImage(QRectF(20, 20, 80, 80), image);
  p.fillRect(QRectF(120, 120, 60, 60), Qt::black);
}

QImage ramp() {
  QImage image(64, 48, QImage::Format_RGB32);
  // The largest values are 63 * 4 = 252 and 47 * 5 = 235, so no channel overflows. Red grows to
  // the right and green downwards, which makes a mirrored or turned picture show.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 4, y * 5, 128));
  return image;
}

void pictures(QPdfWriter&, QPainter& p) {
  const QImage image = ramp();
  p.drawImage(QRectF(10, 10, 120, 90), image);
  p.save();
  // The rectangle is centred on the moved origin, so the picture turns about its own middle.
  p.translate(160, 150);
  p.rotate(30);
  p.drawImage(QRectF(-30, -20, 60, 40), image);
  p.restore();
  p.save();
  QPainterPath disc;
  disc.addEllipse(QPointF(60, 160), 35, 35);
  p.setClipPath(disc);
  p.drawImage(QRectF(20, 115, 80, 80), image);
  p.restore();
  // This format carries alpha, unlike the ramp's: 128 of 255 over white paper gives about (127,
  // 191, 127).
  QImage veil(32, 32, QImage::Format_ARGB32);
  veil.fill(QColor(0, 128, 0, 128));
  p.drawImage(QRectF(140, 10, 50, 50), veil);
}

// The picture tests probe fixed points of both pages, such as (150, 150) in the disc and (100, 21)
// at the star's top, so moving a shape here means moving its probe there.
void sampler(QPdfWriter& w, QPainter& p) {
  QLinearGradient axial(QPointF(0, 0), QPointF(0, 200));
  axial.setColorAt(0, QColor(255, 230, 150));
  axial.setColorAt(1, QColor(40, 90, 160));
  p.fillRect(QRectF(0, 0, 200, 200), axial);
  p.save();
  QPainterPath disc;
  disc.addEllipse(QPointF(150, 150), 40, 40);
  p.setClipPath(disc);
  p.fillRect(QRectF(100, 100, 100, 60), QColor(200, 30, 30));
  p.restore();
  p.setPen(Qt::black);
  p.setFont(dejaVu(36));
  p.drawText(QPointF(15, 60), QStringLiteral("Veyra"));
  p.drawImage(QRectF(20, 120, 64, 48), ramp());
  w.newPage();
  p.drawImage(QRectF(130, 10, 64, 48), ramp());
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart alternate between radius 80 and 30: the first is (100, 20), the
    // second about (117.6, 75.7).
    const double r = i % 2 ? 30 : 80, a = i * 3.14159265358979 / 5;
    const QPointF q(100 + r * std::sin(a), 100 - r * std::cos(a));
    i ? star.lineTo(q) : star.moveTo(q);
  }
  star.closeSubpath();
  p.setPen(QPen(QColor(20, 110, 40), 6));
  p.setBrush(Qt::NoBrush);
  p.drawPath(star);
}

}  // namespace

int main(int argc, char** argv) {
  // The platform is chosen when the application is constructed, so this comes first; no display is
  // then needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Qt has by now taken its own options out of argc, leaving the program and the folder.
  if (argc != 2) return 2;
  const QString dir = QString::fromLocal8Bit(argv[1]) + u'/';
  const std::pair<const char*, void (*)(QPdfWriter&, QPainter&)> files[] = {
      {"text.pdf", text},       {"clipped.pdf", clipped},   {"shaded.pdf", shaded},  {"pages.pdf", pages},
      {"picture.pdf", picture}, {"pictures.pdf", pictures}, {"sampler.pdf", sampler}};
  // The first failure ends the run with 1, leaving the files already written.
  for (const auto& [name, draw] : files)
    if (!write(dir + QLatin1String(name), draw)) return 1;
  return 0;
}
