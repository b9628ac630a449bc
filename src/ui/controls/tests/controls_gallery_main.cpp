// The controls gallery: each control of the dialogs hosted as a dialog would, every event it
// fires printed on a line of its own, for the end-to-end test on a virtual display. It
// prints "shown" when its window is up, and the places the test points at ("place NAME x y",
// window coordinates). Argument: how long to stay open, in milliseconds.
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <cstdio>

#include "framework/interfaces/angle_pulldown_ctrl.h"
#include "framework/interfaces/cursor_ctrl.h"
#include "framework/interfaces/glidery_ctrl.h"
#include "framework/interfaces/graduation_ctrl.h"
#include "framework/interfaces/ravelby_ctrl.h"
#include "framework/interfaces/single_color.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "platform/com_ptr.h"
#include "screen_display_page.h"
#include "services/protectmark/protect_mark_clipboard.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/color_picker_fake.h"
#include "testsupport/test_design.h"
#include "ui/controls/angle_pulldown/angle_dial_popup.h"
#include "ui/controls/angle_pulldown/angle_pulldown_ctrl.h"
#include "ui/controls/angle_pulldown/float_field_wnd.h"
#include "ui/controls/cursor_preview/cursor_ctrl.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/graduation/graduation_ctrl.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/controls/speed_field/velmora_ctrl.h"
#include "ui/controls/unit_edit/ravelby_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/widgets/veyra_edit.h"
#include "ui/widgets/veyra_trash.h"

namespace {

using veyra::controls::slider::CGlideryCtrl;

// Flushes after each line, because stdout into a pipe is buffered in blocks and a waiting reader
// would otherwise get the lines late or only at the end.
void say(const QString& line) {
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

// The window that owns the controls. slider() and colourField() create one as a child, connect its
// events to say() and return null after a "missing" line when creation fails; main() checks for
// that before it uses them.
class Gallery : public QWidget {
 public:
  Gallery() {
    setWindowTitle(QStringLiteral("Controls gallery"));
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels instead of points doesn't depend on the screen's resolution setting. Child
    // controls inherit this font, so texts they measure with it stay the same too.
    f.setPixelSize(11);
    f.setStyleStrategy(QFont::NoAntialias);  // the same pixels on every host
    setFont(f);
    resize(460, 330);
  }
  CGlideryCtrl* slider(const char* name, QRect where) {
    IGlideryCtrl* s = nullptr;
    if (FAILED(veyra::controls::createControl(CLSID_GlideryCtrl, this, iid_of<IGlideryCtrl>(),
                                              reinterpret_cast<void**>(&s)))) {
      say(QStringLiteral("missing %1").arg(name));
      return nullptr;
    }
    // The interface pointer is turned into the class behind it to reach the events and the
    // geometry. This relies on the registry creating a CGlideryCtrl for this class id.
    auto* c = static_cast<CGlideryCtrl*>(s);
    c->setGeometry(where);
    // The handlers run long after this call has returned, so they capture their own copy of the
    // name.
    const QString n = QString::fromLatin1(name);
    c->valueChanged().connect([n](int v) { say(QStringLiteral("%1 value %2").arg(n).arg(v)); });
    c->subValueChanged().connect([n](int v) { say(QStringLiteral("%1 sub %2").arg(n).arg(v)); });
    c->lButtonUp().connect([n](int v) { say(QStringLiteral("%1 up %2").arg(n).arg(v)); });
    c->focusChanged().connect([n](int v) { say(QStringLiteral("%1 focus %2").arg(n).arg(v)); });
    c->mouseLeave().connect([n] { say(QStringLiteral("%1 leave").arg(n)); });
    return c;
  }
  // A colour field that tells its events; the trash and the picker are the gallery's.
  veyra::controls::huemark::CSingleColorCtrl* colourField(const char* name, QRect where) {
    ISingleColor* s = nullptr;
    if (FAILED(veyra::controls::createControl(CLSID_SingleColor, this, iid_of<ISingleColor>(),
                                              reinterpret_cast<void**>(&s)))) {
      say(QStringLiteral("missing %1").arg(name));
      return nullptr;
    }
    auto* c = static_cast<veyra::controls::huemark::CSingleColorCtrl*>(s);
    c->setGeometry(where);
    const QString n = QString::fromLatin1(name);
    // Six hexadecimal digits with leading zeros: 0x00336699 prints as 336699 and 0xff as 0000ff,
    // so the columns a reader compares always have the same form.
    auto hex = [](unsigned long v) { return QStringLiteral("%1").arg(v, 6, 16, QLatin1Char('0')); };
    c->lButtonClicked().connect([=](unsigned long v) { say(QStringLiteral("%1 lclick %2").arg(n, hex(v))); });
    c->rButtonClicked().connect([=](unsigned long v) { say(QStringLiteral("%1 rclick %2").arg(n, hex(v))); });
    c->colorChanged().connect([=](unsigned long v) { say(QStringLiteral("%1 changed %2").arg(n, hex(v))); });
    c->colorDeleted().connect([=] { say(QStringLiteral("%1 deleted").arg(n)); });
    c->focusChanged().connect([=](long v) { say(QStringLiteral("%1 focus %2").arg(n).arg(v)); });
    c->colorFocusChanged().connect([=](long v) { say(QStringLiteral("%1 colourfocus %2").arg(n).arg(v)); });
    c->dragEntered().connect([=](const QMimeData*) { say(QStringLiteral("%1 dragenter").arg(n)); });
    // The menu is a plain Qt object with its own signal, so this one goes through
    // QObject::connect. The connection ends with the menu.
    QObject::connect(c->contextMenu(), &QMenu::aboutToShow, [n] { say(QStringLiteral("%1 menu shown").arg(n)); });
    return c;
  }
  // Turns points of the slider's own layout into window coordinates by adding its position, which
  // is enough because the slider is a direct child of the window. A track from 20 to 300 in a
  // slider placed at 10 gives an x of 170. The places have to be taken once the window is up, so
  // main() calls this from its timer.
  void tellPlaces(const char* name, CGlideryCtrl* c) {
    const auto& l = c->lastLayout();
    const QPoint o = c->pos();
    auto place = [&](const QString& what, int x, int y) {
      say(QStringLiteral("place %1.%2 %3 %4").arg(name, what).arg(o.x() + x).arg(o.y() + y));
    };
    place("track", (l.track.left + l.track.right) / 2, (l.track.top + l.track.bottom) / 2);
    place("trackleft", l.track.left, l.track.bottom - 2);
    place("thumb", (l.mainThumb.left + l.mainThumb.right) / 2, l.mainThumb.bottom - 6);
    place("leftdesc", l.leftDesc.left + 3, l.leftDesc.top + 3);
    place("rightedit", (l.rightEdit.left + l.rightEdit.right) / 2, (l.rightEdit.top + l.rightEdit.bottom) / 2);
  }

 protected:
  // A wheel event gets here only when the control under the pointer ignored it, as the speed field
  // does. The line proves that it was passed on, and accepting it ends its way.
  void wheelEvent(QWheelEvent* e) override {
    say(QStringLiteral("wheel reached the window"));
    e->accept();
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  CCM_Initialize();  // the colour fields' display colours, on sRGB without a settings store
  // A steady caret, so a screenshot is the same whenever it is taken.
  QApplication::setCursorFlashTime(0);
  // The controls created below are children of this window and are destroyed with it, so main()
  // keeps plain pointers to them and never deletes one.
  Gallery gallery;
  CGlideryCtrl* single = gallery.slider("single", QRect(10, 10, 314, 40));
  CGlideryCtrl* range = gallery.slider("range", QRect(10, 70, 380, 44));
  CGlideryCtrl* vertical = gallery.slider("vertical", QRect(400, 10, 50, 200));
  IFloatField* f = nullptr;
  if (FAILED(veyra::controls::createControl(CLSID_FloatField, &gallery, iid_of<IFloatField>(),
                                            reinterpret_cast<void**>(&f)))) {
    say(QStringLiteral("missing float"));
    return 1;
  }
  auto* floatField = static_cast<veyra::controls::unitproxy::CFloatField*>(f);
  floatField->setGeometry(QRect(10, 130, 120, 24));
  floatField->SetMax(500);
  floatField->SetValue(12.5);
  // Connected after the start value is set, so the output holds no line for the 12.5 above. The
  // event carries no value, which is why the handler asks the control for it.
  floatField->valueChanged().connect([floatField] {
    double v = 0;
    floatField->GetValue(&v);
    say(QStringLiteral("float value %1").arg(v));
  });
  IVelmoraCtrl* v = nullptr;
  if (FAILED(veyra::controls::createControl(CLSID_VelmoraCtrl, &gallery, iid_of<IVelmoraCtrl>(),
                                            reinterpret_cast<void**>(&v)))) {
    say(QStringLiteral("missing speed"));
    return 1;
  }
  auto* speed = static_cast<veyra::controls::speed_field::CVelmoraCtrl*>(v);
  speed->setGeometry(QRect(10, 170, 260, 26));
  speed->put_Label(QStringLiteral("Speed"));
  // A fixed width keeps the edit and the unit at the same place whatever number is shown, so the
  // places printed below still hold after a new speed is typed.
  speed->put_TextWidth(80);
  speed->put_BorderVisible(true);
  // Has to come before the speed: a new field has a range from 0 to 0, and 2.5 would be clamped to
  // 0.
  speed->put_MaxMps(20);
  speed->put_Mps(2.5);
  // Fires for a speed the user enters, not for put_Mps(), and after the field has stored it, so
  // get_Mps() gives the clamped number.
  speed->speedCommitted().connect([speed] {
    double mps = 0;
    speed->get_Mps(&mps);
    say(QStringLiteral("speed committed %1").arg(mps));
  });
  IGraduationCtrl* g = nullptr;
  ICursorCtrl* preview = nullptr;
  if (FAILED(veyra::controls::createControl(CLSID_GraduationCtrl, &gallery, iid_of<IGraduationCtrl>(),
                                            reinterpret_cast<void**>(&g))) ||
      FAILED(veyra::controls::createControl(CLSID_CursorCtrl, &gallery, iid_of<ICursorCtrl>(),
                                            reinterpret_cast<void**>(&preview)))) {
    say(QStringLiteral("missing graduation or preview"));
    return 1;
  }
  auto* graduation = static_cast<veyra::controls::graduation::CGraduationCtrl*>(g);
  graduation->setGeometry(QRect(10, 210, 222, 50));
  graduation->borderChanged().connect([](int p) { say(QStringLiteral("graduation border %1").arg(p)); });
  graduation->centerChanged().connect([](int p) { say(QStringLiteral("graduation centre %1").arg(p)); });
  auto* previewWidget = static_cast<veyra::controls::cursor_preview::CCursorCtrl*>(preview);
  previewWidget->setGeometry(QRect(250, 210, 100, 60));
  preview->SetCursor(200, 100, 40, SoftType_SoftCurve, 0, 255, BodyType_Ellipse);
  IRavelbyCtrl* r = nullptr;
  if (FAILED(veyra::controls::createControl(CLSID_RavelbyCtrl, &gallery, iid_of<IRavelbyCtrl>(),
                                            reinterpret_cast<void**>(&r)))) {
    say(QStringLiteral("missing unit edit"));
    return 1;
  }
  auto* length = static_cast<veyra::controls::unit_edit::CRavelbyCtrl*>(r);
  length->setGeometry(QRect(355, 225, 100, 22));
  r->put_Numeric(1);
  r->put_ReadOnly(0);
  r->SetFP(500);
  r->AppendMenuItemFP(1000);
  r->AppendMenuItemFP(2000);
  // The interface pointer is captured as it is; the control behind it lives as long as the window.
  length->valueChanged().connect([r] {
    long fp = 0;
    r->GetFP(&fp);
    say(QStringLiteral("length value %1").arg(fp));
  });
  QObject::connect(length->menu(), &QMenu::aboutToShow, [] { say(QStringLiteral("length menu shown")); });
  IAnglePulldownCtrl* a = nullptr;
  if (FAILED(veyra::controls::createControl(CLSID_AnglePulldownCtrl, &gallery, iid_of<IAnglePulldownCtrl>(),
                                            reinterpret_cast<void**>(&a)))) {
    say(QStringLiteral("missing angle"));
    return 1;
  }
  auto* angle = static_cast<veyra::controls::angle_pulldown::CAnglePulldownCtrl*>(a);
  angle->setGeometry(QRect(150, 130, 100, 22));
  angle->popup()->setWindowTitle(QStringLiteral("Angle dial"));  // for the test to find it
  a->SetAngle(45);
  // Four separate events with four different words, so the output shows the order in which a
  // press, the changes and the release arrive.
  angle->buttonPressed().connect([] { say(QStringLiteral("angle pressed")); });
  angle->buttonReleased().connect([] { say(QStringLiteral("angle released")); });
  angle->angleChange().connect([](double d) { say(QStringLiteral("angle change %1").arg(d)); });
  angle->angleChanged().connect([](double d) { say(QStringLiteral("angle changed %1").arg(d)); });
  // Two colour fields and the trash, with a picker that takes its target as the real one.
  veyra::widgets::CVeyraTrash trash(&gallery);
  // The trash is a local object with the window as its parent. Being declared after the window, it
  // is destroyed first and takes itself off the window's list of children, so the window doesn't
  // delete it a second time.
  trash.setGeometry(QRect(260, 285, 32, 32));
  DllSetTrash(&trash);
  const ComPtr<veyra::test::FakeColorPicker> picker = makeComObject<veyra::test::FakeColorPicker>();
  // Passes a bare pointer; the ComPtr above keeps the picker alive until main() ends, which is
  // after DllReleaseColorPicker().
  DllSetColorPicker(picker.Get());
  auto* colourA = gallery.colourField("colour.a", QRect(10, 290, 104, 24));
  auto* colourB = gallery.colourField("colour.b", QRect(130, 290, 104, 24));
  // The fields are used right below, so a failed creation ends the program here with the same code
  // as the other missing controls.
  if (!colourA || !colourB) return 1;
  for (auto* c : {colourA, colourB}) c->put_Style(SCStyle_Default | SCStyle_BGColor);
  colourA->put_color(0x00336699);
  colourA->put_Text(QStringLiteral("Rust"));
  colourB->put_color(0x00C0E0A0);
  // The screen displays share the process's protect-mark clipboard, which tells them through
  // the observer service: the service comes first.
  veyra::test::prepareDesignProcess();
  const auto protectMarks = makeComObject<veyra::protectmark::CProtectMarkClipboard>();
  DllSetProtectMarkClipboard(protectMarks.Get());
  // A window of its own beside the gallery, which reports through the same say(). Declared after
  // the clipboard, it is destroyed before it.
  veyra::controls::gallery::ScreenDisplayPage screens(&say);
  // The sliders were created first but are checked only here, just before their first use; their
  // "missing" lines are already printed by then.
  if (!single || !range || !vertical) return 1;
  single->SetDescriptionText(QStringLiteral("soft"), QStringLiteral("hard"), 40, 40);
  single->put_Value(30);
  range->put_DoubleSlider(true);
  range->put_SliderType(SliderType_Range);
  range->put_SliderStyle(SliderStyle_3D);
  range->put_TypeOfValueText(SliderShowValueStyle_InEditfield);
  range->put_Value(60);
  range->put_SubValue(20);
  vertical->put_VSlider(true);
  vertical->put_SliderStyle(SliderStyle_3D);
  vertical->put_Value(50);
  gallery.show();
  // The gallery is shown first because frameGeometry() can include the window's frame only once
  // the window exists on the screen. The second window then stands to the right of it without
  // covering the places to be clicked.
  screens.move(gallery.frameGeometry().right() + 10, 0);
  screens.show();
  // The graduation places its sliders once it is shown.
  graduation->SetBorderPercent(40);
  graduation->SetCenterPercent(80);
  // Waits for the first paints, since the speed field gives its edit and unit label their geometry
  // only in paintEvent(); read earlier, these places would be wrong. Capturing by reference works
  // because main() stays inside exec() while the timer can fire.
  QTimer::singleShot(300, &gallery, [&] {
    gallery.tellPlaces("single", single);
    gallery.tellPlaces("range", range);
    gallery.tellPlaces("vertical", vertical);
    // The float field is a direct child of the window, so its geometry is already in window
    // coordinates; the parts inside other controls need their control's position added.
    const QPoint field = floatField->geometry().center();
    say(QStringLiteral("place float.edit %1 %2").arg(field.x()).arg(field.y()));
    const QPoint edit = speed->edit()->geometry().center() + speed->pos();
    // The unit label stretches to the end of the field while its text stands at the left, so the
    // point is taken near the corner. With two border rings and a label of width n, x is 10 + 2 +
    // n + 5 + 80 + 5 + 8, or 110 + n.
    const QPoint unit = speed->unitLabel()->geometry().topLeft() + speed->pos() + QPoint(8, 8);
    say(QStringLiteral("place speed.edit %1 %2").arg(edit.x()).arg(edit.y()));
    say(QStringLiteral("place speed.unit %1 %2").arg(unit.x()).arg(unit.y()));
    const QPoint o = graduation->pos();
    say(QStringLiteral("place graduation.border %1 %2").arg(o.x() + graduation->borderPosition() + 11).arg(o.y() + 7));
    say(QStringLiteral("place graduation.centre %1 %2").arg(o.x() + graduation->centerPosition() + 11).arg(o.y() + 42));
    say(QStringLiteral("place graduation.ramp %1 %2").arg(o.x() + 100).arg(o.y() + 25));
    const QPoint middle = previewWidget->geometry().center();
    const QPoint lengthEdit = length->edit()->geometry().center() + length->pos();
    const QPoint arrow = length->buttonRect().center() + length->pos();
    say(QStringLiteral("place length.edit %1 %2").arg(lengthEdit.x()).arg(lengthEdit.y()));
    say(QStringLiteral("place length.arrow %1 %2").arg(arrow.x()).arg(arrow.y()));
    say(QStringLiteral("place preview.middle %1 %2").arg(middle.x()).arg(middle.y()));
    const veyra::controls::Rect b = angle->buttonRect();
    // This Rect has plain edges and no centre of its own, unlike the QRect of the unit edit's
    // button, so the middle is worked out by hand.
    const QPoint angleArrow = angle->pos() + QPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    const QPoint angleEdit = angle->pos() + angle->fieldWindow()->geometry().center();
    say(QStringLiteral("place angle.arrow %1 %2").arg(angleArrow.x()).arg(angleArrow.y()));
    say(QStringLiteral("place angle.edit %1 %2").arg(angleEdit.x()).arg(angleEdit.y()));
    // QRect::right() is the last pixel inside, so + 1 gives the edge itself: at x 150 and a width
    // of 100 that is 250.
    say(QStringLiteral("place angle.topright %1 %2").arg(angle->geometry().right() + 1).arg(angle->y()));
    for (auto [name, c] : {std::pair{"colour.a", colourA}, std::pair{"colour.b", colourB}}) {
      const QPoint m = c->geometry().center();
      // The point lies 20 pixels left of the centre: colour.a spans 10 to 113, its centre is 61
      // and the printed x is 41.
      say(QStringLiteral("place %1.middle %2 %3").arg(QLatin1String(name)).arg(m.x() - 20).arg(m.y()));
    }
    const QPoint t = trash.geometry().center();
    say(QStringLiteral("place trash.middle %1 %2").arg(t.x()).arg(t.y()));
    screens.tellPlaces();
    // Printed after all places, so a test that waits for this line has already received every
    // coordinate.
    say(QStringLiteral("shown"));
  });
  // Without an argument the gallery stays open for a minute. Text that is no number gives 0 and
  // quits almost at once, and a time under the 300 milliseconds above ends the run before the
  // places are printed.
  QTimer::singleShot(argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 60000, &app, &QApplication::quit);
  const int result = app.exec();
  // The three pointers handed over above are taken back while the picker, the trash and the
  // clipboard still exist; they are locals and are destroyed when main() returns.
  DllReleaseColorPicker();
  DllReleaseTrash();
  DllReleaseProtectMarkClipboard();
  return result;
}
