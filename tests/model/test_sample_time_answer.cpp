// Every hostile text as the answer to "Change Sample Time": which answers
// become the new step, which bring "Your entered value is not reasonable",
// and that the flight stays sound with every step accepted.

#include "model/startup.h"
#include "support/cockpit_fixture.h"
#include "support/exact_compare.h"
#include "support/hostile_texts.h"
#include "support/invariants.h"
#include "toolkit/number_text.h"

#include <QMap>
#include <QTest>

#include <algorithm>

namespace {

const QString kNotReasonable = QStringLiteral("Your entered value is not reasonable");

enum class Outcome { Nothing, Message, Accepted };
struct Answer {
    Outcome outcome = Outcome::Nothing;
    double step = 0;  // the new step, when accepted
};
constexpr Answer nothing{Outcome::Nothing};
constexpr Answer message{Outcome::Message};
constexpr Answer accepted(float step) { return {Outcome::Accepted, double(step)}; }

// Not a number, 0 and below, and above 1 all bring the message; only an
// empty answer (also Cancel) passes in silence.
const QMap<QString, Answer> kAnswers = {
    {"empty", nothing},
    {"spaces only", message},
    {"letters", message},
    {"decimal comma", message},
    {"hex", message},
    {"nan", message},
    {"negative nan", message},
    {"inf", message},
    {"negative infinity", message},
    {"overflows single", message},
    {"overflows double", message},
    {"underflows", message},      // 0 in single precision
    {"negative zero", message},
    {"plus sign", message},       // 5
    {"blanks around", message},   // 12
    {"exponent", accepted(0.005f)},
    {"non-ASCII digit", message},
    {"million characters", message},
    {"embedded NUL", message},
    {"near the largest double", message},
    {"near the largest single", message},
    {"single denormal", accepted(1e-45f)},
};

void addAnswerRows() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<double>("step");
    for (const HostileText& row : hostileTexts()) {
        const QString name = QString::fromLatin1(row.name);
        if (!kAnswers.contains(name)) continue;  // reported by everyRowHasAnOutcome
        QTest::newRow(row.name) << row.text << int(kAnswers[name].outcome) << kAnswers[name].step;
    }
}

}  // namespace

class TestSampleTimeAnswer : public QObject {
    Q_OBJECT
private slots:
    void everyRowHasAnOutcome() { QCOMPARE(sorted(kAnswers.keys()), sorted(hostileTextNames())); }

    void answer_data() { addAnswerRows(); }
    void answer() {
        QFETCH(QString, answer);
        QFETCH(int, outcome);
        QFETCH(double, step);
        StartedCockpit c;
        QCOMPARE_EXACT(c.s.sampleTime, 0.15);
        c.services.inputAnswers = {answer};
        c.f.sampletime_m.press();
        QCOMPARE(c.services.prompts.size(), 1);
        QCOMPARE(c.services.messages,
                 Outcome(outcome) == Outcome::Message ? QStringList{kNotReasonable} : QStringList{});
        QCOMPARE_EXACT(c.s.sampleTime, Outcome(outcome) == Outcome::Accepted ? step : 0.15);
        // The next prompt shows the step in force.
        c.f.sampletime_m.press();
        QCOMPARE(c.services.prompts.last(), QStringLiteral("Current Sample time is: ") +
                                                tk::numberText(c.s.sampleTime) +
                                                QStringLiteral(". Enter the new value"));
    }

    // Flying with the step accepted: full thrust, wings up, brakes on the
    // runway, targets shown and a rocket fired; nothing may become
    // non-finite, however small the step.
    void flightWithTheAcceptedStep_data() {
        QTest::addColumn<QString>("answer");
        for (const HostileText& row : hostileTexts())
            if (kAnswers.value(QString::fromLatin1(row.name)).outcome == Outcome::Accepted)
                QTest::newRow(row.name) << row.text;
    }
    void flightWithTheAcceptedStep() {
        QFETCH(QString, answer);
        StartedCockpit c;
        c.services.inputAnswers = {answer};
        c.f.sampletime_m.press();
        QVERIFY(c.s.sampleTime != 0.15);
        c.f.Command9.press();
        c.f.Command12.press();
        for (int i = 0; i < 40; ++i) c.f.Command3.press();
        for (int i = 0; i < 160; ++i) c.f.Command4.press();
        for (int i = 0; i < 300; ++i) {
            if (i == 100) c.f.Command14.press();  // brakes
            c.ticks(1);
            const QString broken = brokenInvariant(c.sim, c.f.Timer1.interval() == 0);
            QVERIFY2(broken.isEmpty(), qPrintable(broken));
        }
    }
};

QTEST_APPLESS_MAIN(TestSampleTimeAnswer)
#include "test_sample_time_answer.moc"
