// The breakdown as rows: which rows each law gets, and the limit note only
// where a limit cut the command.

#include "ui/scope/breakdown_rows.h"

#include <QTest>

using telemetry::Breakdown;
using telemetry::LawInCharge;

// Builds Breakdown values by hand for each law and checks what breakdownText makes of them: the
// title, the row labels, the formatted values and the context line. autopilot() and lock() each
// fill one law, and the caller chooses the limit side, so one fixture gives both the in-limit case
// and the limited case. labels() reduces the result to its labels for comparison. Declaring the
// metatype lets a Breakdown travel through a QTest data column.
Q_DECLARE_METATYPE(Breakdown)

namespace {

// 22/7 rather than true pi. Because piValue is this same kPi, the wing limit kPi/4, 0.7857 rad,
// reads exactly 45.00°. Converted with true pi, the same radians would read 45.02°.
constexpr float kPi = 22.0f / 7.0f;

Breakdown autopilot(LimitSide wingSide) {
    Breakdown b;
    b.law = LawInCharge::Autopilot;
    b.piValue = kPi;
    // 500 km/h in m/s. The context line turns it back into 500 km/h, and turns 3000 m into 3 km.
    b.desiredSpeed = 500 / 3.6;
    b.desiredAltitude = 3000;
    b.thrust.termCount = 3;
    // Each term is a kind, a factor and a value. A factor other than 1 appears in the label ("0.5
    // × speed error"), and the value is shown signed, such as +10.00 and -2.00.
    b.thrust.terms = {{{telemetry::Term::SpeedError, 0.5, 10},
                       {telemetry::Term::VerticalSpeedError, 1.2, -2},
                       {telemetry::Term::AltitudeError, 0.1, 5}}};
    b.thrust.sum = 13;
    b.thrust.gain = 0.1;
    b.thrust.base = 300;
    // command equals limited, so the thrust law gets no limit note.
    b.thrust.command = b.thrust.limited = 301.3;
    // The wing starts as a copy of the thrust law. It then replaces its terms, base and outputs,
    // but keeps termCount 3, sum 13 and gain 0.1.
    b.wing = b.thrust;
    // A factor of 1 is left out of the label: this altitude term reads plain "altitude error".
    b.wing.terms = {{{telemetry::Term::AltitudeError, 1, 50},
                     {telemetry::Term::SpeedError, 0.5, 10},
                     {telemetry::Term::VerticalSpeedError, 0.5, -1}}};
    b.wing.base = 0;
    b.wing.command = 0.9;
    // The output is cut to kPi/4 only when a side is given. The side is written both on the law
    // and in limits.
    b.wing.limited = wingSide == LimitSide::None ? 0.9 : double(kPi / 4);
    b.wing.side = b.limits.wingSide = wingSide;
    return b;
}

Breakdown lock(LimitSide thrustSide) {
    Breakdown b;
    b.law = LawInCharge::Lock;
    b.piValue = kPi;
    b.target = 1;
    b.dx = 1000;
    b.dy = 3;
    b.thrust.termCount = 1;
    b.thrust.terms[0] = {telemetry::Term::LockDistance, 1, 6.9};
    b.thrust.gain = 50;
    b.thrust.command = 345;
    // A limit on either side cuts the 345 command to 0.
    b.thrust.limited = thrustSide == LimitSide::None ? 345 : 0;
    b.thrust.side = b.limits.thrustSide = thrustSide;
    b.wing.termCount = 1;
    b.wing.terms[0] = {telemetry::Term::LockHeight, 1, 3};
    b.wing.gain = 0.1;
    b.wing.command = b.wing.limited = 0.3;
    return b;
}

QStringList labels(const BreakdownText& text) {
    QStringList out;
    for (const BreakdownRow& row : text.rows) out << row.label;
    return out;
}

}  // namespace

class TestBreakdownRows : public QObject {
    Q_OBJECT
private slots:
    void rowsOfEachLaw_data() {
        QTest::addColumn<Breakdown>("breakdown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("rows");
        const QStringList autopilotThrust{"Thrust law", "0.5 × speed error", "1.2 × vertical-speed error",
                                          "0.1 × altitude error", "sum", "× thrust gain", "+ thrust before",
                                          "= command", "after the limits"};
        const QStringList autopilotWing{"Wing law", "altitude error", "0.5 × speed error",
                                        "0.5 × vertical-speed error", "sum", "× angle gain", "= command",
                                        "after the limits"};
        // A default Breakdown has no law in charge and produces no rows at all.
        QTest::newRow("manual") << Breakdown() << "No law in charge" << QStringList();
        QTest::newRow("autopilot within the limits")
            << autopilot(LimitSide::None) << "Autopilot in charge" << autopilotThrust + autopilotWing;
        QTest::newRow("autopilot at the upper wing limit")
            << autopilot(LimitSide::Upper) << "Autopilot in charge"
            << autopilotThrust + autopilotWing + QStringList{"Angle limit was reached!"};
        // The upper note starts with a capital letter and the lower one does not; both spellings
        // are pinned here.
        QTest::newRow("autopilot at the lower wing limit")
            << autopilot(LimitSide::Lower) << "Autopilot in charge"
            << autopilotThrust + autopilotWing + QStringList{"angle limit was reached!"};
        // The lock's title shows target 1 as "target 2". Its thrust note comes right after the
        // thrust rows, before the wing law.
        QTest::newRow("lock at the thrust limit")
            << lock(LimitSide::Lower) << "Lock in charge, target 2"
            << QStringList{"Thrust law", "sign × ln(|dx| + 0.01)", "× 500 × thrust gain", "= command",
                           "after the limits", "Thrust limit was reached!", "Wing law", "dy (m)",
                           "× 10 × angle gain", "= command", "after the limits"};
    }
    void rowsOfEachLaw() {
        QFETCH(Breakdown, breakdown);
        QFETCH(QString, title);
        QFETCH(QStringList, rows);
        const BreakdownText text = breakdownText(breakdown);
        QCOMPARE(text.title, title);
        QCOMPARE(labels(text), rows);
    }

    void valuesAreSignedAndAnglesInBothUnits() {
        const BreakdownText text = breakdownText(autopilot(LimitSide::Upper));
        // The thrust rows take indices 0 to 8 and the wing rows 9 to 16. Index 1 is the first
        // term, and index 6 is the unsigned base.
        QCOMPARE(text.rows[1].value, QString("+10.00"));
        QCOMPARE(text.rows[2].value, QString("-2.00"));
        // bar holds the raw signed value rather than the formatted text.
        QCOMPARE(text.rows[2].bar, -2.0);
        QCOMPARE(text.rows[6].value, QString("300.00"));
        // The wing's limit reads 45 degrees, as the angle readout shows it.
        QCOMPARE(text.rows[16].label, QString("after the limits"));
        QCOMPARE(text.rows[16].value, QString("0.7857 rad (45.00°)"));
        QCOMPARE(text.context, QString("Desired speed 500 km/h, altitude 3 km"));
    }

    void lockContextSaysWhereTheAimPointIs() {
        Breakdown b = lock(LimitSide::None);
        QCOMPARE(breakdownText(b).context, QString("Aim point: dx = 1000.0 m (ahead), dy = 3.0 m (above)"));
        // Negative offsets switch the words to "behind" and "below", and values are rounded to one
        // decimal: -328.84 becomes -328.8 and -864.66 becomes -864.7.
        b.dx = -328.84;
        b.dy = -864.66;
        QCOMPARE(breakdownText(b).context, QString("Aim point: dx = -328.8 m (behind), dy = -864.7 m (below)"));
    }
};

QTEST_MAIN(TestBreakdownRows)
#include "test_breakdown_rows.moc"
