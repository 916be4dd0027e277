// The scope draws only what changed: a chart repaints once for new points
// or a new window and not at all for the same ones, the breakdown repaints
// only values and bars that changed as shown, and nothing is drawn while
// the scope's window is minimised. Paints are counted, never timed.

#include "support/fake_services.h"
#include "ui/main_window.h"
#include "ui/scope/breakdown_view.h"
#include "ui/scope/scope_window.h"
#include "ui/scope/strip_chart.h"

#include <QPaintEvent>
#include <QTest>
#include <QTimer>

#include <array>

namespace {

// Counts the paint events a widget gets, and keeps the region of the last.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;
    QRegion last;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            last = static_cast<QPaintEvent*>(event)->region();
        }
        return QObject::eventFilter(watched, event);
    }
};

// Lets every posted update and paint happen.
void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

telemetry::StripSeries ramp(double top, bool desired) {
    telemetry::StripSeries s;
    for (int i = 0; i <= 100; ++i) s.envelope.append(QPointF(i * 0.3, top * i / 100));
    if (desired) s.desired = {{{0, top / 2}, {30, top / 2}}};
    s.lo = 0;
    s.hi = top;
    return s;
}

BreakdownText sample(double term, const QString& value) {
    BreakdownText text;
    text.title = "Autopilot in charge";
    text.context = "Desired speed 300 km/h, altitude 1 km";
    using Kind = BreakdownRow::Kind;
    text.rows = {{Kind::Heading, "Thrust law", {}, 0},
                 {Kind::Term, "0.5 × speed error", value, term},
                 {Kind::Term, "1.2 × vertical-speed error", "+1.00", 1.0},
                 {Kind::Sum, "sum", "+2.00", 2.0},
                 {Kind::Result, "= command", "68.48", 0}};
    return text;
}

void tick(QObject* main, int n) {
    for (int i = 0; i < n; ++i) QVERIFY(QMetaObject::invokeMethod(main, "Timer1_Timer"));
}

// The window on the screen with its timer stopped (ticks come only from the
// test) and the scope open beside it.
struct WindowWithScope {
    FakeServices services;
    MainWindow window{&services};

    bool open() {
        window.start();
        if (!QTest::qWaitForWindowExposed(&window)) return false;
        window.findChild<QTimer*>("Timer1")->stop();
        if (!QMetaObject::invokeMethod(&window, "scope_m_Click") || !window.scope()) return false;
        return QTest::qWaitForWindowExposed(window.scope());
    }
};

}  // namespace

class TestScopeRedraws : public QObject {
    Q_OBJECT

private slots:
    // One repaint for whatever changed, however many series and axes it
    // touched; none for what shows already.
    void chartRepaintsOnceOnlyForChanges_data() {
        QTest::addColumn<double>("top");
        QTest::addColumn<bool>("desired");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("repaints");
        QTest::newRow("the same points and window") << 10.0 << true << 30.0 << 0;
        QTest::newRow("the points moved") << 11.0 << true << 30.0 << 1;
        QTest::newRow("the desired value went") << 10.0 << false << 30.0 << 1;
        QTest::newRow("the window slid") << 10.0 << true << 31.0 << 1;
        QTest::newRow("all of it") << 20.0 << false << 40.0 << 1;
    }
    void chartRepaintsOnceOnlyForChanges() {
        QFETCH(double, top);
        QFETCH(bool, desired);
        QFETCH(double, to);
        QFETCH(int, repaints);
        StripChart chart("speed", Qt::blue);
        chart.addLimit(5);
        chart.resize(600, 200);
        chart.QWidget::show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.show(ramp(10, true), 0, 30);
        settle();
        PaintCount count(&chart);
        const int changes = chart.changes();

        chart.show(ramp(top, desired), to - 30, to);
        chart.show(ramp(top, desired), to - 30, to);  // again: nothing new
        settle();
        QCOMPARE(chart.changes(), changes + repaints);
        QCOMPARE(count.paints, repaints);
        QCOMPARE(chart.desiredPieces(), desired ? 1 : 0);
    }

    void marksRepaintOnlyWhenTheyChange() {
        StripChart chart("speed", Qt::blue);
        chart.resize(600, 200);
        chart.QWidget::show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.show(ramp(10, false), 0, 30);
        chart.setMarks({{5, SimEvent::AutopilotOn}});
        settle();
        PaintCount count(&chart);
        chart.setMarks({{5, SimEvent::AutopilotOn}});
        settle();
        QCOMPARE(count.paints, 0);
        chart.setMarks({{5, SimEvent::AutopilotOn}, {6, SimEvent::UTurn}});
        settle();
        QCOMPARE(count.paints, 1);
    }

    // Values move every tick, mostly beyond the digits shown: only a change
    // that shows repaints, and only the row's value and bar, not its words.
    void breakdownRepaintsWhatShowsAChange_data() {
        QTest::addColumn<double>("term");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("repaints");
        QTest::newRow("the same") << 0.5 << "+0.50" << false;
        QTest::newRow("below a pixel of bar, the same digits") << 0.5000001 << "+0.50" << false;
        QTest::newRow("another digit") << 0.5 << "+0.51" << true;
        QTest::newRow("a longer bar") << 0.9 << "+0.50" << true;
        QTest::newRow("the bar turned") << -0.5 << "+0.50" << true;
    }
    void breakdownRepaintsWhatShowsAChange() {
        QFETCH(double, term);
        QFETCH(QString, value);
        QFETCH(bool, repaints);
        BreakdownView view;
        view.resize(500, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setText(sample(0.5, "+0.50"));
        settle();
        PaintCount count(&view);
        const int asked = view.repaintsAsked();

        view.setText(sample(term, value));
        settle();
        QCOMPARE(view.repaintsAsked(), asked + (repaints ? 1 : 0));
        QCOMPARE(count.paints, repaints ? 1 : 0);
        QCOMPARE(view.text().rows[1].value, value);
        if (!repaints) return;
        // One row, right of its label: the title and the labels stay.
        const QRect dirty = count.last.boundingRect();
        QVERIFY(dirty.height() < view.height() / 8);
        QVERIFY(dirty.left() > view.width() / 4);
        QVERIFY(!count.last.contains(QPoint(15, 15)));
    }

    void breakdownRepaintsAllForOtherWords() {
        BreakdownView view;
        view.resize(500, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setText(sample(0.5, "+0.50"));
        settle();
        PaintCount count(&view);
        BreakdownText other = sample(0.5, "+0.50");
        other.title = "Lock in charge";
        view.setText(other);
        settle();
        QCOMPARE(count.paints, 1);
        QVERIFY(count.last.contains(view.rect()));
    }

    // A minimised scope draws nothing; shown again, it draws all that
    // happened meanwhile at once.
    void minimisedScopeDrawsNothing() {
        WindowWithScope flight;
        QVERIFY(flight.open());
        MainWindow& window = flight.window;
        ScopeWindow* scope = window.scope();
        scope->setSpan(0);
        std::array<std::unique_ptr<PaintCount>, telemetry::kSignalCount> charts;
        for (int i = 0; i < telemetry::kSignalCount; ++i)
            charts[i] = std::make_unique<PaintCount>(scope->chart(telemetry::Signal(i)));
        PaintCount breakdown(scope->breakdown());
        QVERIFY(scope->exposed());

        // Floated to a window of its own, then minimised.
        scope->setFloating(true);
        scope->showMinimized();
        QVERIFY(!scope->exposed());
        const int refreshes = scope->refreshes(), redraws = scope->chartRedraws();
        settle();
        const int breakdownPaints = breakdown.paints;
        std::array<int, telemetry::kSignalCount> chartPaints{};
        for (int i = 0; i < telemetry::kSignalCount; ++i) chartPaints[i] = charts[i]->paints;
        for (int i = 0; i < 20; ++i) {
            tick(&window, 50);
            scope->refresh();
        }
        settle();
        QCOMPARE(scope->refreshes(), refreshes);
        QCOMPARE(scope->chartRedraws(), redraws);
        QCOMPARE(breakdown.paints, breakdownPaints);
        for (int i = 0; i < telemetry::kSignalCount; ++i) QCOMPARE(charts[i]->paints, chartPaints[i]);
        QVERIFY(scope->sampling());
        QCOMPARE(int(scope->sampler().ticks()), 1000);

        scope->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(scope));
        QVERIFY(scope->exposed());
        scope->refresh();
        QCOMPARE(scope->refreshes(), refreshes + 1);
        QCOMPARE(scope->chartRedraws(), redraws + 1);  // the charts at once, not a bin later
    }

    // Without ticks, as while paused, refreshes draw nothing at all.
    void noTicksNoPaints() {
        WindowWithScope flight;
        QVERIFY(flight.open());
        MainWindow& window = flight.window;
        ScopeWindow* scope = window.scope();
        tick(&window, 300);
        scope->refresh();
        settle();
        PaintCount speed(scope->chart(telemetry::kSpeed));
        PaintCount breakdown(scope->breakdown());
        for (int i = 0; i < 10; ++i) {
            scope->refresh();
            settle();
        }
        QCOMPARE(speed.paints, 0);
        QCOMPARE(breakdown.paints, 0);
    }
};

QTEST_MAIN(TestScopeRedraws)
#include "test_scope_redraws.moc"
