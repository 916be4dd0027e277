/*
 * Checks how a limit note reaches the pilot. Each source writes the note to the hidden dispWarn
 * and also shows it on limitWarning. limitWarning hides again in a later tick once about three
 * seconds of services.now pass without a new note. Each test uses a fresh cockpit, presses buttons
 * or runs ticks, and reads both labels.
 */
#include "model/limits.h"
#include "support/cockpit_fixture.h"

#include <QTest>

// The limit notes go to the hidden dispWarn and, for a few seconds, to the
// panel's limitWarning label where the pilot sees them.
class TestLimitNote : public QObject {
    Q_OBJECT
private slots:
    void hiddenAtStart() {
        StartedCockpit c;
        QVERIFY(!c.f.limitWarning.visible());
        QVERIFY(c.f.limitWarning.caption().isEmpty());
    }

    void noteFromEachSource_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("note");
        QTest::newRow("thrust up at 800") << "thrustUp" << "Thrust limit was reached!";
        QTest::newRow("thrust down at 0") << "thrustDown" << "Thrust limit was reached!";
        QTest::newRow("wing up at the limit") << "wingUp" << "Angle limit was reached!";
        QTest::newRow("wing down at the limit") << "wingDown" << "angle limit was reached!";
        QTest::newRow("autopilot from the runway") << "autopilot" << "Angle limit was reached!";
    }
    // Each source is driven one step past its limit: Command4 at thrust 800, Command5 at the
    // starting thrust of 0, Command3 and Command2 at the wing limits, and the autopilot's first
    // tick from the runway.
    void noteFromEachSource() {
        QFETCH(QString, source);
        QFETCH(QString, note);
        StartedCockpit c;
        const double limit = double(c.s.piValue) / 4;
        if (source == "thrustUp") { c.s.thrust = 800; c.f.Command4.press(); }
        if (source == "thrustDown") c.f.Command5.press();
        if (source == "wingUp") { c.s.wingAngle = limit; c.f.Command3.press(); }
        if (source == "wingDown") { c.s.wingAngle = -limit; c.f.Command2.press(); }
        if (source == "autopilot") { c.f.Command7.press(); c.ticks(1); }
        QCOMPARE(c.f.dispWarn.caption(), note);
        QVERIFY(!c.f.dispWarn.visible());
        QCOMPARE(c.f.limitWarning.caption(), note);
        QVERIFY(c.f.limitWarning.visible());
    }

    // The label is still visible 2.9 s after the second note and hidden 3.1 s after it, even
    // though 5.8 s had already passed since the first note. So the time counts from the latest
    // note.
    void clearsThreeSecondsAfterTheLastNote() {
        StartedCockpit c;
        c.f.Command5.press();  // thrust already 0
        c.services.now += 2.9;
        c.ticks(1);
        QVERIFY(c.f.limitWarning.visible());
        c.f.Command5.press();  // the same note again restarts the time
        c.services.now += 2.9;
        c.ticks(1);
        QVERIFY(c.f.limitWarning.visible());
        c.services.now += 0.2;
        c.ticks(1);
        QVERIFY(!c.f.limitWarning.visible());
        QCOMPARE(c.f.dispWarn.caption(), QString("Thrust limit was reached!"));  // dispWarn keeps it
    }

    // Half a second after midnight the clock reads less than it did at the note, and the label is
    // hidden, not kept.
    void clockGoingBackAtMidnightClearsIt() {
        StartedCockpit c;
        c.services.now = 86399.5;
        c.f.Command5.press();
        c.services.now = 0.5;
        c.ticks(1);
        QVERIFY(!c.f.limitWarning.visible());
    }
};

QTEST_APPLESS_MAIN(TestLimitNote)
#include "test_limit_note.moc"
