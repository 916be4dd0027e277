// The export's log: one row per tick in a ring of fixed size, and the CSV it
// writes when asked.

#include "support/cockpit_fixture.h"
#include "telemetry/flight_log.h"
#include "telemetry/sampler.h"

#include <QBuffer>
#include <QTest>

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
            log.add(row);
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
};

QTEST_APPLESS_MAIN(TestFlightLog)
#include "test_flight_log.moc"
