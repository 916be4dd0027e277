// Every hostile text in the autopilot's boxes: the desired speed (Text3) and
// altitude (Text4) read by each step while the autopilot is on, and the two
// gains read by Apply. Each row states whether the box's text counts as a
// number, which number, and what the step or Apply then does.

#include "model/autopilot.h"
#include "support/cockpit_fixture.h"
#include "support/exact_compare.h"
#include "support/hostile_texts.h"
#include "toolkit/number_text.h"

#include <QMap>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kBefore = QStringLiteral("before");

// How a box reads a text: not at all, or as this number.
struct Reading {
    bool isNumber = false;
    double value = 0;
};
constexpr Reading ignored{};
constexpr Reading number(double v) { return {true, v}; }

// The desired-value boxes read single precision; an empty box reads 0.
const QMap<QString, Reading> kDesiredBox = {
    {"empty", number(0)},
    {"spaces only", ignored},
    {"letters", ignored},
    {"decimal comma", ignored},
    {"hex", ignored},
    {"nan", ignored},
    {"negative nan", ignored},
    {"inf", ignored},
    {"negative infinity", ignored},
    {"overflows single", ignored},
    {"overflows double", ignored},
    {"underflows", number(0)},
    {"negative zero", number(-0.0)},
    {"plus sign", number(5)},
    {"blanks around", number(12)},
    {"exponent", number(double(0.005f))},
    {"non-ASCII digit", ignored},
    {"million characters", ignored},
    {"embedded NUL", ignored},
    {"near the largest double", ignored},
    {"near the largest single", number(double(3.4e38f))},
    {"single denormal", number(double(1e-45f))},
};

// Apply reads the gains in double precision; an empty box is not a number.
const QMap<QString, Reading> kGainBox = {
    {"empty", ignored},
    {"spaces only", ignored},
    {"letters", ignored},
    {"decimal comma", ignored},
    {"hex", ignored},
    {"nan", ignored},
    {"negative nan", ignored},
    {"inf", ignored},
    {"negative infinity", ignored},
    {"overflows single", number(1e39)},
    {"overflows double", ignored},
    {"underflows", number(1e-50)},
    {"negative zero", number(-0.0)},
    {"plus sign", number(5)},
    {"blanks around", number(12)},
    {"exponent", number(5e-3)},
    {"non-ASCII digit", ignored},
    {"million characters", ignored},
    {"embedded NUL", ignored},
    {"near the largest double", number(1.7e308)},
    {"near the largest single", number(3.4e38)},
    {"single denormal", number(1e-45)},
};

// One row per hostile text, with the box's reading of it.
void addReadingRows(const QMap<QString, Reading>& outcomes) {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    for (const HostileText& row : hostileTexts()) {
        const auto it = outcomes.find(QString::fromLatin1(row.name));
        if (it == outcomes.end()) continue;  // reported by everyRowHasAnOutcome
        QTest::newRow(row.name) << row.text << it->isNumber << it->value;
    }
}

// What the step must leave: both laws written out in their own order, then
// the limits, the later note replacing the earlier.
struct Commands {
    double thrust = 0;
    double wingAngle = 0;
    QString note;
};
Commands autopilotCommands(const FlightState& s, double desiredSpeed, double desiredAltitude) {
    const double speedError = desiredSpeed - std::abs(s.speedX);
    const double altitudeError = desiredAltitude - s.altitude;
    Commands c;
    c.thrust = s.thrust + s.thrustGain * ((0.5 * speedError + 1.2 * (0 - s.speedY)) + 0.1 * altitudeError);
    c.wingAngle = s.angleGain * ((altitudeError + 0.5 * speedError) + 0.5 * (0 - s.speedY));
    const double limit = double(s.piValue / 4.0f);
    if (c.wingAngle > limit) c.wingAngle = limit, c.note = QStringLiteral("Angle limit was reached!");
    if (c.wingAngle < -limit) c.wingAngle = -limit, c.note = QStringLiteral("angle limit was reached!");
    if (c.thrust > 800) c.thrust = 800, c.note = QStringLiteral("Thrust limit was reached!");
    if (c.thrust < 0) c.thrust = 0, c.note = QStringLiteral("Thrust limit was reached!");
    return c;
}

// Autopilot on, in flight, with readouts and note marked so that a step that
// writes nothing shows.
void flyingOnAutopilot(StartedCockpit& c, double altitude) {
    c.f.Command7.press();
    c.s.altitude = altitude;
    c.s.planeX = 5000;
    c.s.speedX = 100;
    c.s.speedY = 2;
    c.s.thrust = 300;
    c.s.wingAngle = 0.05;
    c.f.dispThrust.setCaption(kBefore);
    c.f.dispAngle.setCaption(kBefore);
    c.f.dispWarn.setCaption(kBefore);
}

void verifyStep(StartedCockpit& c, const FlightState& before, bool acts, double desiredSpeed,
                double desiredAltitude) {
    if (!acts) {
        QCOMPARE_EXACT(c.s.thrust, before.thrust);
        QCOMPARE_EXACT(c.s.wingAngle, before.wingAngle);
        QCOMPARE(c.f.dispThrust.caption(), kBefore);
        QCOMPARE(c.f.dispAngle.caption(), kBefore);
        QCOMPARE(c.f.dispWarn.caption(), kBefore);
        return;
    }
    const Commands expected = autopilotCommands(before, desiredSpeed, desiredAltitude);
    QCOMPARE_EXACT(c.s.thrust, expected.thrust);
    QCOMPARE_EXACT(c.s.wingAngle, expected.wingAngle);
    QCOMPARE(c.f.dispThrust.caption(), tk::numberText(tk::cutToHundredths(expected.thrust)));
    QCOMPARE(c.f.dispAngle.caption(),
             tk::numberText(tk::cutToHundredths(expected.wingAngle * 180 / double(before.piValue))));
    QCOMPARE(c.f.dispWarn.caption(), expected.note.isEmpty() ? kBefore : expected.note);
}

}  // namespace

class TestAutopilotBoxes : public QObject {
    Q_OBJECT
private slots:
    void everyRowHasAnOutcome() {
        const QStringList names = sorted(hostileTextNames());
        QCOMPARE(sorted(kDesiredBox.keys()), names);
        QCOMPARE(sorted(kGainBox.keys()), names);
    }

    void desiredSpeed_data() { addReadingRows(kDesiredBox); }
    void desiredSpeed() {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        StartedCockpit c;
        flyingOnAutopilot(c, 2990);  // 10 m below the desired "3" km
        c.f.Text3.setText(text);
        const FlightState before = c.s;
        autopilotStep(c.sim);
        // An empty speed box is filled with "0"; every other text stays as typed.
        QCOMPARE(c.f.Text3.text(), text.isEmpty() ? QStringLiteral("0") : text);
        QCOMPARE(c.f.Text4.text(), QStringLiteral("3"));
        verifyStep(c, before, isNumber, value / 3.6, 3000);
    }

    void desiredAltitude_data() { addReadingRows(kDesiredBox); }
    void desiredAltitude() {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        StartedCockpit c;
        flyingOnAutopilot(c, 5000);
        c.f.Text3.setText(QStringLiteral("360"));
        c.f.Text4.setText(text);
        const FlightState before = c.s;
        autopilotStep(c.sim);
        // Kilometres become metres in single precision; beyond it the box is
        // as good as no number.
        const float metres = float(value * 1000);
        const bool acts = isNumber && std::isfinite(metres);
        QCOMPARE(c.f.Text4.text(), text);  // an empty altitude box stays empty
        QCOMPARE(c.f.Text3.text(), QStringLiteral("360"));
        verifyStep(c, before, acts, double(360.0f) / 3.6, double(metres));
    }

    // The boxes are read at every step, whatever they held before: a number,
    // the row's text, the same number again, another, and the text once more.
    void everyEditIsReadAtTheNextStep_data() { addReadingRows(kDesiredBox); }
    void everyEditIsReadAtTheNextStep() {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        StartedCockpit c;
        flyingOnAutopilot(c, 2990);
        const auto step = [&](QString speedText, QString altitudeText, bool acts, double speed, double altitude) {
            c.f.Text3.setText(speedText);
            c.f.Text4.setText(altitudeText);
            c.f.dispThrust.setCaption(kBefore);
            c.f.dispAngle.setCaption(kBefore);
            c.f.dispWarn.setCaption(kBefore);
            const FlightState before = c.s;
            autopilotStep(c.sim);
            verifyStep(c, before, acts, speed / 3.6, altitude);
        };
        const QString speed = QStringLiteral("500"), altitude = QStringLiteral("3");
        const float metres = float(value * 1000);
        const bool altitudeActs = isNumber && std::isfinite(metres);
        for (int round = 0; round < 2 && !QTest::currentTestFailed(); ++round) {
            step(speed, altitude, true, 500, 3000);
            step(text, altitude, isNumber, value, 3000);
            step(speed, altitude, true, 500, 3000);
            step(QStringLiteral("450"), QStringLiteral("2.5"), true, 450, 2500);
            step(speed, text, altitudeActs, 500, double(metres));
            step(speed, altitude, true, 500, 3000);
        }
    }

    void angleGain_data() { addReadingRows(kGainBox); }
    void angleGain() {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        StartedCockpit c;
        c.f.contparam.press();
        c.f.dispWarn.setCaption(kBefore);
        c.f.AngleGainTxtBox.setText(text);
        c.f.ThrustGainTxtBox.setText(QStringLiteral("0.2"));
        c.f.Command18.press();
        // A bad angle gain stops Apply before the thrust gain is read.
        QCOMPARE_EXACT(c.s.angleGain, isNumber ? value : 0.01);
        QCOMPARE_EXACT(c.s.thrustGain, isNumber ? 0.2 : 0.1);
        QCOMPARE(c.f.AngleGainTxtBox.text(), text);
        QCOMPARE(c.f.ThrustGainTxtBox.text(), QStringLiteral("0.2"));
        QVERIFY(c.f.ControlParametersFrame.visible());
        QVERIFY(c.services.messages.isEmpty());
        QCOMPARE(c.f.dispWarn.caption(), kBefore);
    }

    void thrustGain_data() { addReadingRows(kGainBox); }
    void thrustGain() {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        StartedCockpit c;
        c.f.contparam.press();
        c.f.dispWarn.setCaption(kBefore);
        c.f.AngleGainTxtBox.setText(QStringLiteral("0.02"));
        c.f.ThrustGainTxtBox.setText(text);
        c.f.Command18.press();
        QCOMPARE_EXACT(c.s.angleGain, 0.02);
        QCOMPARE_EXACT(c.s.thrustGain, isNumber ? value : 0.1);
        QCOMPARE(c.f.AngleGainTxtBox.text(), QStringLiteral("0.02"));
        QCOMPARE(c.f.ThrustGainTxtBox.text(), text);
        QVERIFY(c.f.ControlParametersFrame.visible());
        QVERIFY(c.services.messages.isEmpty());
        QCOMPARE(c.f.dispWarn.caption(), kBefore);
    }

    // Whatever gain Apply took, the autopilot's commands stay finite and
    // within their limits, also for a plane exactly at the desired values.
    void autopilotWithEveryGain_data() {
        QTest::addColumn<QString>("text");
        for (const HostileText& row : hostileTexts())
            if (kGainBox.value(QString::fromLatin1(row.name)).isNumber) QTest::newRow(row.name) << row.text;
    }
    void autopilotWithEveryGain() {
        QFETCH(QString, text);
        StartedCockpit c;
        c.f.AngleGainTxtBox.setText(text);
        c.f.ThrustGainTxtBox.setText(text);
        c.f.Command18.press();
        flyingOnAutopilot(c, 3000);
        c.s.speedX = double(500.0f) / 3.6;
        c.s.speedY = 0;
        const double limit = double(c.s.piValue / 4.0f);
        for (int i = 0; i < 50; ++i) {
            autopilotStep(c.sim);
            QVERIFY(c.s.thrust >= 0 && c.s.thrust <= 800);
            QVERIFY(c.s.wingAngle >= -limit && c.s.wingAngle <= limit);
            c.s.speedY = (i % 3) - 1.0;  // level, climbing and sinking in turn
        }
    }
};

QTEST_APPLESS_MAIN(TestAutopilotBoxes)
#include "test_autopilot_boxes.moc"
