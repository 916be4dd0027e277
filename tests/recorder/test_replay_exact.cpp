// A recorded flight replays bit for bit: after every tick, the replay's
// flight state and every record equal those of the flight as it was flown.
// A scripted flight that touches every kind of input, and monkey flights.

#include "recorder/state_hash.h"
#include "support/flight_compare.h"
#include "support/recorded_cockpit.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>
#include <map>

namespace {

using Script = std::map<int, std::function<void(RecordedCockpit&)>>;

// Take-off, the autopilot with typed targets and gains, the thrust limit's
// note, targets, the lock, a shot, a U-turn, a new step, a resize, the
// panel placed again, boxes typed and left, then a dive into the ground.
Script scriptedFlight() {
    Script s;
    for (int t = 0; t < 40; t += 2) s[t] = [](RecordedCockpit& c) { c.press(c.f.Command4); };
    s[41] = [](RecordedCockpit& c) { for (int i = 0; i < 30; ++i) c.press(c.f.Command4); };  // into the limit
    s[300] = [](RecordedCockpit& c) { c.press(c.f.Command3); c.press(c.f.Command3); };
    s[700] = [](RecordedCockpit& c) {
        c.f.Text3.setText("650");
        c.f.Text4.setText("4,5");
        c.press(c.f.contparam);
        c.f.AngleGainTxtBox.setText("0.02");
        c.f.ThrustGainTxtBox.setText("0.3");
        c.press(c.f.Command18);
        c.press(c.f.Command7);
    };
    s[900] = [](RecordedCockpit& c) { c.press(c.f.Command9); c.press(c.f.level2); };
    s[950] = [](RecordedCockpit& c) { c.press(c.f.Command11); };
    s[1100] = [](RecordedCockpit& c) { c.press(c.f.Command12); };
    s[1500] = [](RecordedCockpit& c) { c.press(c.f.Command11); c.press(c.f.Command7); c.press(c.f.Command13); };
    s[1700] = [](RecordedCockpit& c) {
        // While its box waits, the window is resized and the panel placed
        // anew for a new zoom.
        c.live.whileABoxIsOpen = [&c] {
            c.f.main.setWidth(17000);
            c.recorder.placePanel();
        };
        c.live.inputAnswers.push_back("0.05");
        c.press(c.f.sampletime_m);
        c.live.whileABoxIsOpen = nullptr;
        c.live.answers.push_back(tk::Answer::No);
        c.press(c.f.exitting);
    };
    s[1750] = [](RecordedCockpit& c) { c.recorder.calibrate(); };
    s[1800] = [](RecordedCockpit& c) {
        c.f.main.setWidth(20000);
        c.f.main.setHeight(12000);
        c.recorder.placePanel();
        c.f.Text3.setText("not a number");
    };
    s[1900] = [](RecordedCockpit& c) { c.press(c.f.about_m); c.press(c.f.Command8); c.press(c.f.showradar_m); };
    s[2000] = [](RecordedCockpit& c) { c.press(c.f.Command15); };
    for (int t = 2001; t < 2100; t += 3) s[t] = [](RecordedCockpit& c) { c.press(c.f.Command2); };
    return s;
}

// Presses of everything the pilot can press (but Reset), texts typed,
// resizes and answers, at random ticks.
Script monkeyFlight(quint32 seed) {
    QRandomGenerator rng(seed);
    Script s;
    const QStringList texts = {"500", "3", "0.05", "", "-1", "1e308", "abc", "0,5", "12.5"};
    for (int t = 0; t < 6000; t += 1 + int(rng.bounded(40))) {
        const int what = int(rng.bounded(10));
        const quint32 pick = rng.generate();
        const QString text = texts[int(pick % texts.size())];
        s[t] = [what, pick, text](RecordedCockpit& c) {
            std::vector<tk::Item*> pressable;
            std::vector<tk::Item*> boxes;
            for (tk::Item* item : c.f.all()) {
                if (item->kind() == tk::Kind::TextBox) boxes.push_back(item);
                else if (item->clickHandler() && item != &c.f.Command1 && !rec::isViewRecord(*item))
                    pressable.push_back(item);
            }
            if (what < 6) {
                c.live.inputAnswers.push_back(text);
                c.press(*pressable[pick % pressable.size()]);
            } else if (what < 8) {
                boxes[pick % boxes.size()]->setText(text);
            } else if (what < 9) {
                c.f.main.setWidth(9000 + pick % 20000);
                c.recorder.placePanel();
            } else {
                c.press(c.f.Command4);
            }
        };
    }
    return s;
}

}  // namespace

class TestReplayExact : public QObject {
    Q_OBJECT

private slots:
    void everyTickAsFlown_data() {
        QTest::addColumn<int>("seed");  // 0: the scripted flight
        QTest::addColumn<double>("clockStep");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("scripted") << 0 << 0.00061 << rec::outcome::kCrashed;
        // A slower clock calibrates a longer step: the dive lands instead.
        QTest::newRow("scripted, a coarse clock") << 0 << 0.004 << QString();
        QTest::newRow("monkey 1") << 1 << 0.00061 << QString();
        QTest::newRow("monkey 2") << 2 << 0.0013 << QString();
        QTest::newRow("monkey 3") << 3 << 0.00031 << QString();
        QTest::newRow("monkey 4") << 4 << 0.00061 << QString();
    }
    void everyTickAsFlown() {
        QFETCH(int, seed);
        QFETCH(double, clockStep);
        QFETCH(QString, outcome);
        RecordedCockpit flown(clockStep);
        const Script script = seed == 0 ? scriptedFlight() : monkeyFlight(quint32(seed));
        std::vector<FlightPicture> pictures{FlightPicture::of(flown.sim)};
        for (int t = 0; t < 6000 && flown.recorder.flying(); ++t) {
            if (auto it = script.find(t); it != script.end()) it->second(flown);
            flown.tick();
            pictures.push_back(FlightPicture::of(flown.sim));
        }
        flown.recorder.end(rec::outcome::kClosed);
        QCOMPARE(flown.sink.ended, 1);
        const rec::FlightData& flight = flown.sink.flights.at(0);
        QCOMPARE(flight.info.ticks, std::int64_t(pictures.size() - 1));
        if (!outcome.isEmpty()) QCOMPARE(flight.info.outcome, outcome);

        ReplayingCockpit replay(flight);
        QVERIFY(replay.player);
        QCOMPARE(differenceBetween(FlightPicture::of(replay.cockpit.sim), pictures[0], flown.f), QString());
        for (std::size_t t = 1; t < pictures.size(); ++t) {
            QVERIFY2(replay.player->step(), qPrintable(replay.player->fault()));
            const QString diff = differenceBetween(FlightPicture::of(replay.cockpit.sim), pictures[t], flown.f);
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("after tick %1: %2").arg(t).arg(diff)));
        }
        QVERIFY(replay.player->atEnd());
        QVERIFY(!replay.player->step());
        QCOMPARE(replay.player->fault(), QString());
    }
};

QTEST_GUILESS_MAIN(TestReplayExact)
#include "test_replay_exact.moc"
