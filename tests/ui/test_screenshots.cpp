// The real window on a real X server, grabbed from the screen and probed
// where its records say things are. Run through on_xvfb.sh, which starts one
// Xvfb per screen size (and scale factor); the pictures of the last run stay
// in the picture directory for people to look at.
//
// Every probe is computed from the automation surface: an item's place is its
// Left/Top/Width/Height in twips (15 to the device-independent pixel), inside
// its containers, below the menu bar, times the screen's pixel ratio. Parts
// that an upper widget covers, or that lie outside the window, are not probed.

#include "support/automation.h"
#include "support/fake_services.h"
#include "ui/artwork.h"
#include "ui/captions.h"
#include "ui/item_painter.h"
#include "ui/main_window.h"
#include "ui/x_server_pictures.h"

#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

namespace {

constexpr double kTwipsPerPixel = 15;

bool isWidgetKind(const tk::Item& item) {
    return item.kind() == tk::Kind::Frame || item.kind() == tk::Kind::Button ||
           item.kind() == tk::Kind::TextBox;
}

// Where an item lies in its container, in device-independent pixels. A line
// takes the box of its end points, widened by its width.
QRectF placeInContainer(const tk::Item& item) {
    if (item.kind() == tk::Kind::Line) {
        const double w = item.look.lineWidth;
        const QRectF ends =
            QRectF(QPointF(item.x1(), item.y1()), QPointF(item.x2(), item.y2())).normalized();
        return QRectF(ends.left() / kTwipsPerPixel - w / 2, ends.top() / kTwipsPerPixel - w / 2,
                      ends.width() / kTwipsPerPixel + w, ends.height() / kTwipsPerPixel + w);
    }
    return QRectF(item.left() / kTwipsPerPixel, item.top() / kTwipsPerPixel,
                  item.width() / kTwipsPerPixel, item.height() / kTwipsPerPixel);
}

int luminance(QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000; }

// Shrinks a region by m pixels on every side (erosion by a square).
QRegion eroded(const QRegion& region, int m) {
    QRegion out = region;
    for (int d = -m; d <= m; ++d) out &= region.translated(d, 0);
    const QRegion across = out;
    for (int d = -m; d <= m; ++d) out &= across.translated(0, d);
    return out;
}

bool hasTransparency(const QPixmap& pm) {
    const QImage image = pm.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) < 255) return true;
    return false;
}

template <class F>
void forEachPixel(const QRegion& region, F f) {
    for (const QRect& r : region)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) f(QPoint(x, y));
}

}  // namespace

class TestScreenshots : public QObject {
    Q_OBJECT

    FakeServices services;
    MainWindow* window = nullptr;
    QImage shot;          // the window as the X server shows it, device pixels
    qreal ratio = 1;      // device pixels per device-independent pixel
    QPoint clientOrigin;  // the client area's corner in the window

    MainForm& form() { return window->cockpit().sim.f; }
    QObject* named(const QString& name) { return automation::named(window, name); }
    void press(const QString& name) { automation::press(window, name); }
    void tick(int n) { automation::tick(window, n); }

    // ----------------------------------------------------------- geometry

    // The item's box in the window, device-independent pixels.
    QRectF inWindow(const tk::Item& item) {
        QRectF r = placeInContainer(item);
        for (const tk::Item* box = item.container(); box; box = box->container())
            r.translate(box->kind() == tk::Kind::Window ? QPointF(clientOrigin)
                                                        : placeInContainer(*box).topLeft());
        return r;
    }
    // Device pixels: inner rounds inwards, outer outwards.
    QRect innerDevice(const QRectF& r) {
        return QRect(QPoint(int(std::ceil(r.left() * ratio)), int(std::ceil(r.top() * ratio))),
                     QPoint(int(std::floor(r.right() * ratio)) - 1,
                            int(std::floor(r.bottom() * ratio)) - 1));
    }
    QRect outerDevice(const QRectF& r) {
        return QRect(QPoint(int(std::floor(r.left() * ratio)), int(std::floor(r.top() * ratio))),
                     QPoint(int(std::ceil(r.right() * ratio)), int(std::ceil(r.bottom() * ratio))));
    }
    QRect clientDevice() {
        const QRect client(clientOrigin, window->centralWidget()->size());
        return innerDevice(QRectF(client));
    }

    // The part of an item that shows: inside its containers and the client
    // area, not under a visible upper sibling (real widgets lie above every
    // lightweight item), and with `lowerToo` not over a lower sibling either,
    // so that only the item itself can have drawn there.
    QRegion shown(const tk::Item& item, bool lowerToo = false, bool outwards = false) {
        if (!item.visible()) return {};
        QRegion region(outwards ? outerDevice(inWindow(item)) : innerDevice(inWindow(item)));
        const tk::Item* child = &item;
        for (const tk::Item* box = item.container(); box; child = box, box = box->container()) {
            if (!box->visible() && box->kind() != tk::Kind::Window) return {};
            region &=
                box->kind() == tk::Kind::Window ? clientDevice() : innerDevice(inWindow(*box));
            bool above = true;
            for (const tk::Item* sibling : box->children()) {
                if (sibling == child) {
                    above = false;
                    continue;
                }
                if (!sibling->visible() || sibling->kind() == tk::Kind::Timer) continue;
                const bool covers = above || (isWidgetKind(*sibling) && !isWidgetKind(*child)) ||
                                    (lowerToo && child == &item);
                if (covers) region -= outerDevice(inWindow(*sibling)).adjusted(-1, -1, 1, 1);
            }
        }
        return region;
    }

    // Where nothing of the layout lies: only the background shows there.
    QRegion bare(const tk::Item& container) {
        QRegion region =
            container.kind() == tk::Kind::Window ? QRegion(clientDevice()) : shown(container);
        for (const tk::Item* child : container.children())
            if (child->visible() && child->kind() != tk::Kind::Timer)
                region -= outerDevice(inWindow(*child)).adjusted(-1, -1, 1, 1);
        return region;
    }

    // The pixels of a region that are not `colour`, as text for a message.
    QString strays(const QRegion& region, const std::function<bool(QRgb)>& expected) {
        int bad = 0, all = 0;
        QPoint first;
        forEachPixel(region, [&](QPoint p) {
            ++all;
            if (!expected(shot.pixel(p)) && bad++ == 0) first = p;
        });
        if (bad == 0) return QString();
        return QString("%1 of %2 pixels, the first at %3,%4 is #%5")
            .arg(bad)
            .arg(all)
            .arg(first.x())
            .arg(first.y())
            .arg(shot.pixel(first) & 0xFFFFFF, 6, 16, QChar('0'));
    }
    static std::function<bool(QRgb)> is(QRgb colour) {
        return [colour](QRgb c) { return (c & 0xFFFFFF) == (colour & 0xFFFFFF); };
    }

    // The device pixels where the painter puts an item's picture: twips
    // rounded to the nearest pixel, as every container does.
    QRect drawnDevice(const tk::Item& item) {
        auto px = [](double twips) { return std::round(twips / kTwipsPerPixel); };
        QPointF corner(px(item.left()), px(item.top()));
        const QSizeF size(px(item.left() + item.width()) - corner.x(),
                          px(item.top() + item.height()) - corner.y());
        for (const tk::Item* box = item.container(); box; box = box->container())
            corner += box->kind() == tk::Kind::Window ? QPointF(clientOrigin)
                                                      : QPointF(px(box->left()), px(box->top()));
        return QRect((corner * ratio).toPoint(), (size * ratio).toSize());
    }

    // --------------------------------------------------------- the states

    void reach(const QString& state) {
        if (state == "take-off") {
            // The manual controls live elsewhere: the take-off is set into
            // the flight state directly, as level flight 3300 m up over the
            // runway at 80 m/s, thrust balancing the drag and the wings
            // carrying the weight. Then the targets are shown, a rocket is
            // shot, and a few ticks let it fly.
            FlightState& s = window->cockpit().sim.s;
            s.planeX = 600;
            s.altitude = 3300;
            s.speedX = 80;
            s.speedY = 0;
            s.thrust = 0.01 * 80 * 80;
            s.wingAngle = std::asin(19.6 / (0.4 * 80 * 80));
            press("Command9");
            press("Command12");
            tick(6);
        } else {
            tick(1);
        }
        grab(state);
    }

    void grab(const QString& state) {
        // The dotted focus frame is not part of what is probed.
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        const QPixmap pm = grabWhole(window);
        shot = pm.toImage().convertToFormat(QImage::Format_RGB32);
        ratio = pm.devicePixelRatio();
        clientOrigin = window->centralWidget()->geometry().topLeft();
        QCOMPARE(shot.size(), (QSizeF(window->size()) * ratio).toSize());

        QScreen* screen = window->screen();
        const QSize size = screen->size() * screen->devicePixelRatio();
        const QString name = QString("%1x%2%3-%4.png")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(ratio > 1 ? QString("@%1x").arg(ratio) : QString())
                                 .arg(state);
        QVERIFY(keepPicture(shot, name));
    }

    void states() {
        QTest::addColumn<QString>("state");
        QTest::newRow("start-up") << "start-up";
        QTest::newRow("take-off") << "take-off";
    }

private slots:
    void initTestCase() {
        // The set-up installs Xvfb: without an X server the set-up is
        // broken, and that is a failure, never a pass.
        if (QGuiApplication::platformName() != "xcb")
            QFAIL("the screenshots need an X server: run this through tests/ui/on_xvfb.sh");
        QApplication::setStyle("Fusion");  // as the program does
    }

    void init() {
        window = new MainWindow(&services);
        // Every item is probed at 1:1, where a twip is a fifteenth of a pixel;
        // the docked screenshots look at the cockpit through the zoom.
        press("zoom_100");
        window->start();
        // The test ticks by hand: no tick of the timer's own runs while the
        // window comes up.
        qobject_cast<QTimer*>(named("Timer1"))->stop();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup() {
        delete window;
        window = nullptr;
    }

    void windowFillsTheScreen() {
        reach("start-up");
        QCOMPARE(window->geometry(), window->screen()->availableGeometry());
        // The client area starts right below the menu bar.
        QCOMPARE(clientOrigin, QPoint(0, window->menuBar()->height()));
    }

    void backgroundWhereNothingIs_data() { states(); }
    void backgroundWhereNothingIs() {
        QFETCH(QString, state);
        reach(state);
        const QRegion sky = eroded(bare(form().main), 1);
        QVERIFY(!sky.isEmpty());
        const QString wrong = strays(sky, is(0xFFFFFF));
        QVERIFY2(wrong.isEmpty(), qPrintable("not the window's white: " + wrong));
    }

    void runwayIsBlackWhereItsRecordSays_data() { states(); }
    void runwayIsBlackWhereItsRecordSays() {
        QFETCH(QString, state);
        reach(state);
        const tk::Item& runway = form().runway;
        // Both states keep the runway above the panel.
        const QRegion inside = eroded(shown(runway), int(ratio));
        QVERIFY(!inside.isEmpty());
        const QString wrong = strays(inside, is(0x000000));
        QVERIFY2(wrong.isEmpty(), qPrintable("not black inside the runway: " + wrong));
        // Right below it the sky shows again: the bar is no taller than its record.
        QRectF below = inWindow(runway);
        below.setTop(below.bottom() + 1);
        below.setHeight(3);
        const QRegion sky = QRegion(innerDevice(below)) & bare(form().main);
        // (Unless the panel lies there, as on a short screen after take-off.)
        const QString dark = strays(sky, is(0xFFFFFF));
        QVERIFY2(dark.isEmpty(), qPrintable("not white below the runway: " + dark));
    }

    void lampsShowTheirState_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("grey");
        QTest::addColumn<QString>("red");
        for (const char* state : {"start-up", "take-off"}) {
            const struct {
                const char* name;
                const char* grey;
                const char* red;
            } lamps[] = {
                {"autopilot", "Shape5", "Shape6"},
                {"target planes", "Shape7", "Shape8"},
                {"lock", "Shape10", "Shape11"},
                {"brakes", "Shape13", "Shape12"},
            };
            for (const auto& lamp : lamps)
                QTest::addRow("%s: %s", state, lamp.name) << state << lamp.grey << lamp.red;
        }
    }
    void lampsShowTheirState() {
        QFETCH(QString, state);
        QFETCH(QString, grey);
        QFETCH(QString, red);
        reach(state);
        // The grey circle lies above the red one: grey while it shows.
        const bool greyShown = named(grey)->property("Visible").toBool();
        QVERIFY(greyShown || named(red)->property("Visible").toBool());
        const tk::Item& lamp = *form().find(greyShown ? grey : red);
        const QRgb colour = greyShown ? 0xC0C0C0 : 0xFF0000;
        const QPoint centre = (inWindow(lamp).center() * ratio).toPoint();
        const QRegion middle(QRect(centre - QPoint(1, 1), QSize(3, 3)));
        QCOMPARE(middle & shown(lamp), middle);
        const QString wrong = strays(middle, is(colour));
        QVERIFY2(wrong.isEmpty(), qPrintable(lamp.name() + " in the middle: " + wrong));
    }

    void radarAreaAndBlips_data() { states(); }
    void radarAreaAndBlips() {
        QFETCH(QString, state);
        reach(state);
        MainForm& f = form();
        // The green area with its grey hatching, wherever no blip lies.
        const QRegion area = eroded(shown(f.Shape9), int(2 * ratio));
        int green = 0, all = 0;
        forEachPixel(area, [&](QPoint p) {
            ++all;
            green += (shot.pixel(p) & 0xFFFFFF) == 0xC0FFC0;
        });
        const QString wrong = strays(
            area, [](QRgb c) { return (c & 0xFFFFFF) == 0xC0FFC0 || (c & 0xFFFFFF) == 0xC0C0C0; });
        QVERIFY2(wrong.isEmpty(), qPrintable("neither green nor hatching: " + wrong));
        QVERIFY2(green > all / 2, qPrintable(QString("%1 of %2 green").arg(green).arg(all)));

        // Each blip that shows has its fill colour in its middle.
        int blips = 0;
        for (const tk::Item* blip :
             {&f.Tplanerad[0], &f.Tplanerad[1], &f.Tplanerad[2], &f.rocket_rad}) {
            const QPoint centre = (inWindow(*blip).center() * ratio).toPoint();
            const QRegion middle(QRect(centre - QPoint(1, 1), QSize(3, 3)));
            if ((middle & shown(*blip)) != middle) continue;
            ++blips;
            const QString off = strays(middle, is(blip->look.fillColor));
            QVERIFY2(off.isEmpty(), qPrintable(blip->name() + " in the middle: " + off));
        }
        QVERIFY(blips >= (state == "take-off" ? 2 : 1));

        // The runway blip: a dark bar along its box.
        const tk::Item& runway = f.runway_rad;
        // One pixel high: its box rounded outwards, less a few pixels at the ends.
        const QRect bar = shown(runway, false, true)
                              .boundingRect()
                              .adjusted(int(3 * ratio), 0, -int(3 * ratio), 0);
        int columns = 0, dark = 0;
        for (int x = bar.left(); x <= bar.right(); ++x) {
            ++columns;
            bool any = false;
            for (int y = bar.top(); y <= bar.bottom(); ++y)
                any = any || luminance(shot.pixel(x, y)) < 80;
            dark += any;
        }
        QVERIFY(columns > 0);
        QCOMPARE(dark, columns);
    }

    void panelAndButtonCaptions_data() { states(); }
    void panelAndButtonCaptions() {
        QFETCH(QString, state);
        reach(state);
        MainForm& f = form();
        // The panel's face wherever none of its items lies, from its Top on.
        const QRegion face = eroded(bare(f.Frame1), int(3 * ratio));
        QVERIFY(!face.isEmpty());
        QVERIFY(face.boundingRect().top() <= inWindow(f.Frame1).top() * ratio + 4 * ratio);
        const QString wrong = strays(face, is(tk::kButtonFace));
        QVERIFY2(wrong.isEmpty(), qPrintable("not the panel's face: " + wrong));

        // Every button's caption is drawn inside it, where its font puts it.
        int captions = 0;
        for (tk::Item* button : f.all()) {
            if (button->kind() != tk::Kind::Button || button->caption().isEmpty()) continue;
            const QRegion inside = shown(*button) & innerDevice(inWindow(*button))
                                                        .adjusted(int(2 * ratio), int(2 * ratio),
                                                                  -int(2 * ratio), -int(2 * ratio));
            if (inside.isEmpty()) continue;
            ++captions;
            QRect ink;
            forEachPixel(inside, [&](QPoint p) {
                if (luminance(shot.pixel(p)) < 150) ink |= QRect(p, QSize(1, 1));
            });
            QVERIFY2(!ink.isEmpty(), qPrintable(button->name() + " shows no caption"));
            const QRectF box = inWindow(*button).adjusted(2, 1, -2, -1);
            const QRectF text =
                QFontMetricsF(fontOf(button->look.font))
                    .boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                                  button->caption());
            const QRect where = outerDevice(text.adjusted(-2, -2, 2, 2));
            QVERIFY2(where.contains(ink),
                     qPrintable(QString("%1: ink %2,%3 %4x%5 outside %6,%7 %8x%9")
                                    .arg(button->name())
                                    .arg(ink.x())
                                    .arg(ink.y())
                                    .arg(ink.width())
                                    .arg(ink.height())
                                    .arg(where.x())
                                    .arg(where.y())
                                    .arg(where.width())
                                    .arg(where.height())));
            QVERIFY2(ink.width() >= 0.6 * text.width() * ratio,
                     qPrintable(QString("%1: ink %2 wide for text %3 wide")
                                    .arg(button->name())
                                    .arg(ink.width())
                                    .arg(text.width() * ratio)));
        }
        QVERIFY(captions >= 10);
    }

    void picturesAtTheirPlaces_data() { states(); }
    void picturesAtTheirPlaces() {
        QFETCH(QString, state);
        reach(state);
        MainForm& f = form();
        Artwork artwork;
        // Not the window's white, nor the cloud's palest puffs.
        auto ink = [](QRgb c) { return qRed(c) < 240 || qGreen(c) < 240 || qBlue(c) < 240; };
        QStringList checked;
        for (const tk::Item* image : f.main.children()) {
            if (image->kind() != tk::Kind::Image) continue;
            const QRect drawn = drawnDevice(*image);
            if (drawn.isEmpty()) continue;
            const QPixmap& pm = artwork.pixmap(image->look.picture, drawn.size());
            // Where the picture alone can have drawn: a picture with a
            // transparent background shows what lies below it.
            const QRegion own = shown(*image, /*lowerToo=*/hasTransparency(pm));
            if (own.isEmpty()) continue;
            QImage expected(drawn.size(), QImage::Format_RGB32);
            expected.fill(Qt::white);
            {
                QPainter painter(&expected);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawPixmap(QRectF(expected.rect()), pm, QRectF(pm.rect()));
            }
            int both = 0, either = 0;
            forEachPixel(own, [&](QPoint p) {
                const QPoint q = p - drawn.topLeft();
                const bool want = expected.rect().contains(q) && ink(expected.pixel(q));
                const bool got = ink(shot.pixel(p));
                both += want && got;
                either += want || got;
            });
            if (either < 20) continue;  // too little of it shows to judge
            checked << image->name();
            QVERIFY2(both >= 0.95 * either,
                     qPrintable(QString("%1: %2 of %3 inked pixels agree with its picture")
                                    .arg(image->name())
                                    .arg(both)
                                    .arg(either)));
        }
        QVERIFY2(checked.contains("cloud1"), qPrintable(checked.join(' ')));
        QVERIFY2(checked.contains("plane(0)"), qPrintable(checked.join(' ')));
        QVERIFY2(checked.filter("tree(").size() >= 3, qPrintable(checked.join(' ')));
        if (state == "take-off")
            QVERIFY2(checked.contains("Rocket(0)"), qPrintable(checked.join(' ')));
    }

    void nothingDrawnOverTheMenuBar_data() { states(); }
    void nothingDrawnOverTheMenuBar() {
        QFETCH(QString, state);
        reach(state);
        QMenuBar* bar = window->menuBar();
        const QImage own = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect onScreen((QPointF(bar->pos()) * ratio).toPoint(), own.size());
        QCOMPARE(shot.copy(onScreen), own);
    }
};

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
