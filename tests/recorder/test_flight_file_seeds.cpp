// The flight-file fuzzer starts from files the program reads and replays
// whole: a change of the window's records refuses older files, and stale
// seeds would only ever reach the refusal.

#include "recorder/flight_file.h"
#include "recorder/replay_engine.h"

#include <QDir>
#include <QtTest>

class TestFlightFileSeeds : public QObject {
    Q_OBJECT
private slots:
    void theFuzzersSeedsReplay() {
        const QDir seeds(QStringLiteral(FLIGHT_SEEDS));
        const QStringList files = seeds.entryList({QStringLiteral("*.aerovane-flight")}, QDir::Files);
        QVERIFY(files.size() >= 2);
        for (const QString& name : files) {
            QString error;
            const std::optional<rec::FlightData> flight = rec::readFlightFile(seeds.filePath(name), &error);
            QVERIFY2(flight, qPrintable(name + QStringLiteral(": ") + error));
            const std::unique_ptr<rec::ReplayEngine> engine = rec::ReplayEngine::open(*flight, &error);
            QVERIFY2(engine, qPrintable(name + QStringLiteral(": ") + error));
            QVERIFY2(engine->scan(), qPrintable(name + QStringLiteral(": ") + engine->fault()));
            QCOMPARE(engine->playableTicks(), flight->info.ticks);
        }
    }
};

QTEST_MAIN(TestFlightFileSeeds)
#include "test_flight_file_seeds.moc"
