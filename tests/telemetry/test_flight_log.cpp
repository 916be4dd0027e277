// The export's log: one row per tick in a ring of fixed size, and the CSV it
// writes when asked.

#include "support/cockpit_fixture.h"
#include "telemetry/flight_log.h"
#include "telemetry/sampler.h"

#include <QBuffer>
#include <QTest>

#include <cmath>

using telemetry::FlightLog;
using telemetry::LogRow;

class TestFlightLog : public QObject {
    Q_OBJECT
private slots:
    // However long the flight, the ring holds the last kCapacity ticks and
    // numbers them from the flight's first.
    void keepsTheLastTicks_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("oldest");
        const int full = int(FlightLog::kCapacity);
        QTest::newRow("none") << 0 << 0 << 0;
        QTest::newRow("a few") << 7 << 7 << 1;
        QTest::newRow("just full") << full << full << 1;
        QTest::newRow("one over") << full + 1 << full << 2;
        QTest::newRow("twice round and a bit") << 2 * full + 5 << full << full + 6;
    }
    void keepsTheLastTicks() {
        QFETCH(int, ticks);
        QFETCH(int, rows);
        QFETCH(int, oldest);
        FlightLog log;
        for (int i = 1; i <= ticks; ++i) {
            LogRow row;
            row.time = i * 0.5;
            log.countTick();
            log.addRow() = row;
        }
        QCOMPARE(int(log.rows().size()), rows);
        QCOMPARE(log.ticks(), std::int64_t(ticks));
        if (rows == 0) return;
        QCOMPARE(log.tickOf(0), std::int64_t(oldest));
        QCOMPARE(log.rows()[0].time, oldest * 0.5);
        QCOMPARE(log.tickOf(log.rows().size() - 1), std::int64_t(ticks));
    }

    // A short flight as the sampler logs it: the header with units, a row
    // per tick, the events on their tick, the desired values only while the
    // autopilot flies.
    void csvOfAFlight() {
        StartedCockpit c;
        telemetry::Sampler sampler;
        sampler.attach(c.sim);
        c.ticks(2);
        c.f.Command7.press();
        c.ticks(3);
        c.f.Command7.press();
        c.f.Command13.press();  // U-turn in the same tick as the switch-off
        c.ticks(1);

        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(sampler.log().writeCsv(buffer));
        const QStringList lines = QString::fromUtf8(buffer.data()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 6);
        QCOMPARE(lines[0], QString(telemetry::flightLogHeader()));
        QVERIFY(lines[0].contains("altitude (m)") && lines[0].contains("wing angle (rad)"));
        const int columns = int(lines[0].split(',').size());
        QCOMPARE(columns, 13);
        for (int i = 1; i < lines.size(); ++i) {
            const QStringList f = lines[i].split(',');
            QCOMPARE(f.size(), columns);
            QCOMPARE(f[0].toInt(), i);
            QCOMPARE(f[1].toDouble(), i * 0.15);
        }
        const QStringList off = lines[2].split(','), on = lines[3].split(','), last = lines[6].split(',');
        QVERIFY(off[8].isEmpty() && off[9].isEmpty() && off[10] == "0" && off[12].isEmpty());
        QCOMPARE(on[12], QString("autopilot on"));
        QCOMPARE(on[10], QString("1"));
        QCOMPARE(on[9].toDouble(), 3000.0);
        QCOMPARE(on[8].toFloat(), float(500.0f / 3.6));
        QCOMPARE(last[12], QString("autopilot off;U-turn"));
        QCOMPARE(last[2].toDouble(), c.s.planeX);  // x to the last bit
        QCOMPARE(last[11], QString("0"));
    }

    // The sampler fills each row in the slot of a row long gone: once the
    // ring has come round, nothing of the old row shows. The first ticks
    // carry marks, desired values, the autopilot and the lock; the plain
    // ticks that take their slots carry none of them.
    void aRowTakingAnOldSlotKeepsNothingOfIt() {
        StartedCockpit c;
        telemetry::Sampler sampler;
        sampler.attach(c.sim);
        c.f.Command7.press();
        c.f.Command9.press();  // targets shown, so the lock can engage
        c.ticks(3);
        c.f.Command7.press();
        c.f.Command11.press();
        c.ticks(3);
        const int marked = 6;
        const FlightLog::Rows& rows = sampler.log().rows();
        QCOMPARE(rows[0].events, std::uint8_t(1u << unsigned(SimEvent::AutopilotOn)));
        QVERIFY(!std::isnan(rows[0].desiredSpeed) && rows[0].autopilot);
        QVERIFY(rows[marked - 1].lock && rows[marked - 1].events == 0);
        c.f.Engine_ON_M.press();  // reset: lock released, the airplane back at rest
        c.ticks(1);
        c.ticks(int(FlightLog::kCapacity));
        QCOMPARE(int(rows.size()), int(FlightLog::kCapacity));
        QCOMPARE(sampler.log().tickOf(0), std::int64_t(marked + 2));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const LogRow& r = rows[i];
            QVERIFY2(r.events == 0 && std::isnan(r.desiredSpeed) && std::isnan(r.desiredAltitude) && !r.autopilot && !r.lock,
                     qPrintable(QStringLiteral("row %1: events %2, autopilot %3, lock %4")
                                    .arg(i)
                                    .arg(r.events)
                                    .arg(r.autopilot)
                                    .arg(r.lock)));
            if (i > 0) QVERIFY(r.time > rows[i - 1].time);
        }
        QCOMPARE(rows.back().time, sampler.time());
    }
};

QTEST_APPLESS_MAIN(TestFlightLog)
#include "test_flight_log.moc"
