// Writes the flight files fuzz_flight_file starts from into a folder:
//   make_flight_seeds tests/fuzz/seeds/fuzz_flight_file
// A flight of no ticks, and a short one with an entry of nearly every kind. Both
// are the same on every run: the start time and the wall clock are fixed.

#include "recorder/flight_file.h"
#include "support/recorded_cockpit.h"

#include <QDir>
#include <QTimeZone>

#include <cstdio>

namespace {

std::unique_ptr<RecordedCockpit> fixedCockpit() {
    auto c = std::make_unique<RecordedCockpit>();
    // The recorder took its start when it began; begin again on fixed clocks.
    c->recorder.end(rec::outcome::kReset);
    c->recorder.setNow([] { return QDateTime(QDate(2025, 6, 1), QTime(9, 30), QTimeZone(2 * 3600)); });
    c->recorder.setWallClock([] { return 0.0; });
    c->recorder.setProgramVersion(QStringLiteral("seed"));
    c->recorder.begin();
    return c;
}

bool save(const QString& path, const rec::FlightData& flight) {
    QString error;
    if (rec::writeFlightFile(path, flight, &error)) return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_flight_seeds FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    // A flight of no tick is not kept when it ends: taken as it stands.
    auto still = fixedCockpit();
    rec::FlightData stillFlight{still->recorder.info(), still->recorder.start(), still->recorder.tape()};
    stillFlight.info.outcome = rec::outcome::kClosed;

    auto flown = fixedCockpit();
    for (int t = 0; t < 1100 && flown->recorder.flying(); ++t) {
        if (t < 6 && t % 2 == 0) flown->press(flown->f.Command4);
        if (t == 200) flown->press(flown->f.Command9);
        if (t == 300) {
            flown->live.inputAnswers.push_back("5");  // refused in a message box
            flown->press(flown->f.sampletime_m);
        }
        if (t == 400) {
            flown->f.main.setWidth(20000);
            flown->recorder.placePanel();
        }
        // Late: once the autopilot flies, every tick's clock readings go on
        // the tape, and a seed should stay small.
        if (t == 950) {
            flown->f.Text3.setText("650");
            flown->press(flown->f.Command7);
        }
        flown->tick();
    }
    flown->recorder.end(rec::outcome::kClosed);

    // The last flight kept is the one on fixed clocks.
    const bool saved = save(folder.filePath(QStringLiteral("still.aerovane-flight")), stillFlight) &&
                       save(folder.filePath(QStringLiteral("short.aerovane-flight")), flown->sink.flights.back());
    return saved ? 0 : 1;
}
