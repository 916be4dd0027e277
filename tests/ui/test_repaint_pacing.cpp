// What the window paints at a display frame, on the real window (offscreen)
// with the pacer's clock substituted: an item moved within the same pixels
// paints nothing, one moved to other pixels paints; a readout's new caption
// shows at the next frame after a quiet spell, and after that at most ten
// times a second, while any other change shows at the next frame.

#include "support/automation.h"
#include "support/fake_services.h"
#include "ui/cockpit_area.h"
#include "ui/main_window.h"

#include <QCoreApplication>
#include <QTest>

namespace {

// Counts the paint events a widget gets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

constexpr qint64 kFrameNs = 16'666'667;

}  // namespace

class TestRepaintPacing : public QObject {
    Q_OBJECT

    FakeServices services;
    std::unique_ptr<MainWindow> window;
    qint64 nowNs = 1'000'000'000;

    tk::Item& record(const char* name) { return *window->cockpit().sim.f.find(QString::fromLatin1(name)); }
    // One display frame later: the pacer paints what changed, and the
    // window's paint events are delivered.
    void frame() {
        nowNs += kFrameNs;
        window->pacer().paintIfDue();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

private slots:
    void init() {
        window = std::make_unique<MainWindow>(&services);
        automation::press(window.get(), "zoom_100");
        window->pacer().setClock([this] { return nowNs; });
        window->start();
        automation::stopTimer(window.get());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        for (int i = 0; i < 10; ++i) frame();  // everything of the start drawn
    }
    void cleanup() { window.reset(); }

    void scenerySameDrawnPixelsPaintsNothing_data() {
        QTest::addColumn<double>("by");
        QTest::addColumn<bool>("paints");
        QTest::newRow("a fifth of a pixel") << 3.0 << false;
        QTest::newRow("a whole pixel") << 15.0 << true;
        QTest::newRow("ten pixels") << 150.0 << true;
    }
    void scenerySameDrawnPixelsPaintsNothing() {
        QFETCH(double, by);
        QFETCH(bool, paints);
        PaintCount client(window->cockpitArea()->widget());
        tk::Item& cloud = record("cloud1");
        QVERIFY(cloud.visible());
        cloud.setLeft(300 * 15);  // on a whole pixel
        frame();
        const int before = client.paints;
        cloud.setLeft(300 * 15 + by);
        frame();
        QCOMPARE(client.paints > before, paints);
        // A line likewise: the dashed line a fifth of a pixel lower.
        tk::Item& line = record("DesAltline");
        line.setY1(100 * 15);
        line.setY2(100 * 15);
        frame();
        const int lineBefore = client.paints;
        line.setY1(100 * 15 + by);
        line.setY2(100 * 15 + by);
        frame();
        QCOMPARE(client.paints > lineBefore, paints);
    }

    void readoutsFollowTenTimesASecond() {
        PaintCount panel(window->findChild<QWidget*>("Frame1"));
        tk::Item& speed = record("Label7");
        // After a quiet spell a new reading shows at the next frame.
        speed.setCaption("101");
        frame();
        int painted = panel.paints;
        QVERIFY(painted > 0);
        // Readings a frame apart: the next shows a tenth of a second after.
        int frames = 0;
        speed.setCaption("102");
        do {
            frame();
            ++frames;
        } while (panel.paints == painted && frames < 20);
        QCOMPARE(frames, int((RepaintPacer::kReadoutNs + kFrameNs - 1) / kFrameNs));
        QCOMPARE(speed.caption(), QString("102"));
        // A lamp switched meanwhile shows at once, readouts or not.
        speed.setCaption("103");
        painted = panel.paints;
        record("Shape13").setVisible(!record("Shape13").visible());
        frame();
        QVERIFY(panel.paints > painted);
    }
};

QTEST_MAIN(TestRepaintPacing)
#include "test_repaint_pacing.moc"
