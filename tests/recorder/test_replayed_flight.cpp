// A recorded flight stepped through tick by tick from outside (the Python
// module's load_flight): every tick as flown, the recording's end, the
// first hash that differs, copies that go on alone; and the one list of the
// state's names holds every field a recording keeps.

#include "cockpit/flight_state_map.h"
#include "model/flight_state_names.h"
#include "recorder/replayed_flight.h"
#include "recorder/start_state.h"
#include "recorder/state_fields.h"
#include "support/flight_compare.h"
#include "support/recorded_cockpit.h"

#include <QTest>

namespace {

struct Flown {
    rec::FlightData flight;
    std::vector<FlightPicture> pictures;  // [t]: after t ticks
};

// Take-off on the autopilot at the step of 0.15 s typed in, the targets
// shown and a U-turn in the air: 2600 ticks, so the recording keeps two
// hashes.
Flown flyAndRecord() {
    RecordedCockpit c;
    Flown out;
    out.pictures.push_back(FlightPicture::of(c.sim));
    c.live.inputAnswers.push_back("0.15");
    c.press(c.f.sampletime_m);
    c.press(c.f.Command7);
    for (int t = 0; t < 2600; ++t) {
        if (t == 400) c.press(c.f.Command9);
        if (t == 700) c.press(c.f.Command13);
        c.tick();
        out.pictures.push_back(FlightPicture::of(c.sim));
    }
    c.recorder.end(rec::outcome::kClosed);
    out.flight = c.sink.flights.at(0);
    return out;
}

}  // namespace

class TestReplayedFlight : public QObject {
    Q_OBJECT
    Flown flown_;

private slots:
    void initTestCase() {
        flown_ = flyAndRecord();
        QCOMPARE(flown_.flight.info.ticks, std::int64_t(2600));
        QCOMPARE(flown_.flight.info.outcome, rec::outcome::kClosed);
    }

    void everyTickAsFlownToTheEnd() {
        QString error;
        std::unique_ptr<rec::ReplayedFlight> replay = rec::ReplayedFlight::open(flown_.flight, &error);
        QVERIFY2(replay, qPrintable(error));
        const MainForm& layout = replay->sim().f;
        QCOMPARE(differenceBetween(FlightPicture::of(replay->sim()), flown_.pictures[0], layout), QString());
        for (std::size_t t = 1; t < flown_.pictures.size(); ++t) {
            QVERIFY(replay->canTick());
            QVERIFY(replay->tick());
            const QString diff = differenceBetween(FlightPicture::of(replay->sim()), flown_.pictures[t], layout);
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("after tick %1: %2").arg(t).arg(diff)));
        }
        QCOMPARE(replay->ticksRun(), std::int64_t(2600));
        QVERIFY(!replay->canTick());
        QVERIFY(!replay->tick());
        QCOMPARE(replay->fault(), QString());
        QCOMPARE(replay->whyStopped(), QString("the recording ends after 2600 ticks"));
    }

    void aChangedStartStopsAtTheFirstHash() {
        rec::FlightData changed = flown_.flight;
        QString error;
        std::optional<rec::StartState> start = rec::decodeStart(changed.start, &error);
        QVERIFY(start);
        start->s.planeX += 1;
        changed.start = rec::encodeStart(*start);
        std::unique_ptr<rec::ReplayedFlight> replay = rec::ReplayedFlight::open(changed, &error);
        QVERIFY(replay);
        int ran = 0;
        while (replay->tick()) ++ran;
        // The tick whose hash differs has run; none after it.
        QCOMPARE(ran, 1000);
        QCOMPARE(replay->ticksRun(), std::int64_t(1000));
        QVERIFY(replay->fault().contains("differs from the recorded flight at tick 1000"));
        QCOMPARE(replay->whyStopped(), replay->fault());
    }

    void aCopyGoesOnAlone() {
        QString error;
        std::unique_ptr<rec::ReplayedFlight> replay = rec::ReplayedFlight::open(flown_.flight, &error);
        for (int t = 0; t < 1234; ++t) QVERIFY(replay->tick());
        std::unique_ptr<TickedFlight> copy = replay->copy();
        QCOMPARE(copy->ticksRun(), std::int64_t(1234));
        const MainForm& layout = replay->sim().f;
        for (std::size_t t = 1235; t < flown_.pictures.size(); ++t) {
            QVERIFY(copy->tick());
            QCOMPARE(differenceBetween(FlightPicture::of(copy->sim()), flown_.pictures[t], layout), QString());
        }
        QCOMPARE(copy->fault(), QString());
        QCOMPARE(replay->ticksRun(), std::int64_t(1234));
        QCOMPARE(differenceBetween(FlightPicture::of(replay->sim()), flown_.pictures[1234], layout), QString());
    }

    void unsoundPartsAreRefused() {
        rec::FlightData damaged = flown_.flight;
        damaged.start.chop(10);
        QString error;
        QVERIFY(!rec::ReplayedFlight::open(damaged, &error));
        QVERIFY2(error.startsWith("This flight cannot be replayed: "), qPrintable(error));
        rec::FlightData negative = flown_.flight;
        negative.info.ticks = -1;
        QVERIFY(!rec::ReplayedFlight::open(negative, &error));
        QVERIFY(error.contains("fewer than no ticks"));
    }

    // Python's names and the window's flightState() come from one list; it
    // holds every field a recording keeps, each once.
    void everyFieldHasItsName() {
        int named = 0, kept = 0;
        QSet<QString> names;
        visitNamedFields(FlightState(), [&](const char* name, const auto& v) {
            names.insert(QLatin1String(name));
            if constexpr (isFieldArray<std::remove_cvref_t<decltype(v)>>) named += int(std::size(v));
            else ++named;
        });
        FlightState s;
        rec::visitFields(s, [&](auto&) { ++kept; });
        QCOMPARE(named, kept);
        const QVariantMap map = flightStateMap(s);
        QCOMPARE(QSet<QString>(map.keyBegin(), map.keyEnd()), names);
    }
};

QTEST_GUILESS_MAIN(TestReplayedFlight)
#include "test_replayed_flight.moc"
