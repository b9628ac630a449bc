/*
 * Builds a window of three displays that share one freshly built test design, and passes each of
 * their events as a line of text to the callback given to the constructor. The design has to exist
 * before the displays, because makeDisplay() hands it to each of them. tellPlaces() works out its
 * points from the displays' current layout instead of fixed numbers, so they follow a change of
 * geometry. On the way out, drag and drop is revoked on the displays first and the design is
 * destroyed after that.
 */
#include "screen_display_page.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/tintwell_ctl.h"
#include "testsupport/test_design.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/screen_display/mark_color_wnd.h"
#include "ui/controls/screen_display/tintwell_ctl.h"
#include "ui/controls/slider/glidery_ctrl.h"

namespace veyra::controls::gallery {

namespace {

using tintwell::CTintwellCtl;

CTintwellCtl* makeDisplay(QWidget* page, const QString& n, QRect where, int shades, IPattern* design,
                          const std::function<void(const QString&)>& say) {
  ITintwellCtl* t = nullptr;
  if (FAILED(createControl(CLSID_TintwellCtl, page, iid_of<ITintwellCtl>(), reinterpret_cast<void**>(&t)))) {
    say(QStringLiteral("missing %1").arg(n));
    return nullptr;
  }
  auto* d = static_cast<CTintwellCtl*>(t);
  d->setGeometry(where);
  std::vector<unsigned int> colours;
  for (int i = 0; i < shades; ++i) {
    // With 20 shades, i * 200 / 20 takes off 10 a step, so v runs from 255 down to 255 - 190 = 65.
    // The first colour is 0xFFBF28, since 255 * 3 / 4 = 191. With 0 shades the loop does not run,
    // so nothing is divided by 0.
    const unsigned v = 255u - unsigned(i * 200 / shades);
    colours.push_back(v << 16 | (v * 3 / 4) << 8 | 40u);
  }
  d->SetColorArray(static_cast<short>(shades), colours.data());
  d->SetPattern(design);
  // Holds its own copies of say and n, and each handler copies it in turn, so no handler depends
  // on this call's reference parameters after it returns.
  auto line = [say, n](const QString& what) { say(n + QLatin1Char(' ') + what); };
  d->protectChanged().connect([=](long on, short) { line(QStringLiteral("protect %1").arg(on)); });
  d->markChanged().connect([=](long on, short) { line(QStringLiteral("mark %1").arg(on)); });
  d->protectAreaChanged().connect([=](short) { line(QStringLiteral("protect area")); });
  d->markAreaChanged().connect([=](short) { line(QStringLiteral("mark area")); });
  d->compressionChanged().connect([=](long v, short) { line(QStringLiteral("compress %1").arg(v)); });
  d->markColorChanged().connect(
      [=](long c, long s, short) { line(QStringLiteral("mark colour %1 %2").arg(c, 0, 16).arg(s)); });
  d->markColorOpacityChanged().connect([=](long o, short) { line(QStringLiteral("opacity %1").arg(o)); });
  d->lButtonClicked().connect([=](unsigned long c, short) { line(QStringLiteral("click %1").arg(c, 0, 16)); });
  d->lButtonUp().connect([=](long u, short) { line(QStringLiteral("up %1").arg(u)); });
  return d;
}

}  // namespace

ScreenDisplayPage::ScreenDisplayPage(std::function<void(const QString&)> say) : say_(std::move(say)) {
  setWindowTitle(QStringLiteral("Screen displays"));
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(11);
  f.setStyleStrategy(QFont::NoAntialias);  // the same pixels on every host
  setFont(f);
  resize(420, 390);
  veyra::test::prepareDesignProcess();
  // In the run's private home, which the script removes: the gallery ends by a signal, so no
  // destructor of its own runs.
  static QTemporaryDir dir(QDir::homePath() + QStringLiteral("/gallery-XXXXXX"));
  veyra::test::DesignSpec spec;
  spec.minimal = true;
  design_ = veyra::test::buildDesign(dir.filePath(QStringLiteral("gallery.vey")), spec);
  a_ = makeDisplay(this, QStringLiteral("screen.a"), {10, 10, 400, 160}, 20, design_.Get(), say_);
  b_ = makeDisplay(this, QStringLiteral("screen.b"), {10, 180, 400, 160}, 20, design_.Get(), say_);
  n_ = makeDisplay(this, QStringLiteral("screen.n"), {10, 350, 400, 30}, 20, design_.Get(), say_);
  for (QWidget* w : {a_, b_}) static_cast<CTintwellCtl*>(w)->put_Special(1);
  static_cast<CTintwellCtl*>(a_)->put_ScreenName(QStringLiteral("Cyan"));
  static_cast<CTintwellCtl*>(b_)->put_ScreenName(QStringLiteral("Magenta"));
}

ScreenDisplayPage::~ScreenDisplayPage() {
  // The displays are children of the page and are deleted by QWidget's destructor, which runs
  // after this body, so the pointers can still be used here. Null marks a display that could not
  // be made.
  for (QWidget* w : {a_, b_, n_})
    if (w) static_cast<CTintwellCtl*>(w)->RevokeDragDrop();
  if (design_) design_->Destroy();
}

void ScreenDisplayPage::tellPlaces() const {
  auto place = [&](const QString& what, QPoint p) {
    say_(QStringLiteral("place %1 %2 %3").arg(what).arg(p.x()).arg(p.y()));
  };
  // n_ is left out: places are printed for the two special displays alone.
  for (auto [name, w] : {std::pair{"screen.a", a_}, std::pair{"screen.b", b_}}) {
    const auto* d = static_cast<const CTintwellCtl*>(w);
    const QPoint o = d->pos();
    const auto& l = d->layout();
    const QString n = QString::fromLatin1(name);
    auto mid = [&](const Rect& r) { return o + QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
    place(n + ".bar", mid(l.bar));
    place(n + ".protectleft", o + QPoint(l.protectRow.left + 20, (l.protectRow.top + l.protectRow.bottom) / 2));
    place(n + ".protectright", o + QPoint(l.protectRow.left + 150, (l.protectRow.top + l.protectRow.bottom) / 2));
    place(n + ".protectstrip", mid(l.dragStrip(l.protectRow)) + QPoint(4, 0));
    place(n + ".markstrip", mid(l.dropStrip(l.markRow)));
    place(n + ".clipstrip", mid(l.dropStrip(l.clipboardRow)));
    place(n + ".invert", mid(l.invertButton));
    // Without a mark colour window no thumb place is printed. With one, the positions of display,
    // window and slider are added up, because each pos() is relative to its own parent. Going 4
    // pixels up from the bottom edge puts the point on the thumb.
    if (const auto* wnd = d->markColourWindow()) {
      const QWidget* s = wnd->slider();
      const auto* slider = static_cast<const slider::CGlideryCtrl*>(s);
      const auto& sl = slider->lastLayout();
      place(n + ".thumb",
            o + wnd->pos() + s->pos() + QPoint((sl.mainThumb.left + sl.mainThumb.right) / 2, sl.mainThumb.bottom - 4));
    }
  }
}

}  // namespace veyra::controls::gallery
