// Flies a scripted flight through the real window (offscreen), on the
// surroundings the Python module's flights have, and writes the window's
// flightState() after every tick: the module's tests fly the same script
// and compare every number bit for bit. The window records as it flies;
// the first flight goes out as a flight file, and once more tampered with.
//
// Usage: window_script_flight SCRIPT STATES LOGBOOK FLIGHT_FILE TAMPERED_FILE
// Each line of STATES is "tick <n>", n counting the ticks run (or "stopped"
// when the timer stands after a crash), and then key=value for each field: doubles as C's %a (exact),
// integers in decimal, arrays as comma-separated %a.

#include "cockpit/headless_flight.h"
#include "recorder/flight_file.h"
#include "recorder/logbook.h"
#include "recorder/start_state.h"
#include "ui/main_window.h"
#include "ui/replay/flight_recording.h"
#include "ui/view_memory.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Input {
    QString action, name, text;
};

QString exact(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double: {
        // Qt's own formatting knows no %a: the C library's is exact.
        char text[64];
        std::snprintf(text, sizeof text, "%a", v.toDouble());
        return QString::fromLatin1(text);
    }
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant& x : v.toList()) parts << exact(x);
        return parts.join(QLatin1Char(','));
    }
    default: return QString::number(v.toLongLong());
    }
}

int fail(const QString& why) {
    std::fprintf(stderr, "window_script_flight: %s\n", qPrintable(why));
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) return fail("usage: SCRIPT STATES LOGBOOK FLIGHT_FILE TAMPERED_FILE");

    QFile scriptFile(args[1]);
    if (!scriptFile.open(QIODevice::ReadOnly | QIODevice::Text)) return fail("cannot read " + args[1]);
    std::map<int, std::vector<Input>> script;
    int end = -1;
    for (const QString& line : QString::fromUtf8(scriptFile.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList w = line.split(QLatin1Char(' '));
        if (w.value(1) == QLatin1String("end")) end = w[0].toInt();
        else if (w.value(1) == QLatin1String("answer")) script[w[0].toInt()].push_back({w[1], {}, w.value(2)});
        else script[w[0].toInt()].push_back({w[1], w.value(2), w.mid(3).join(QLatin1Char(' '))});
    }
    if (end < 0) return fail("the script has no end");

    // The restored window, kept as a view at 100 %, so that the window
    // opens at the size the module's flights see.
    QTemporaryDir scratch;
    QByteArray geometry;
    {
        HeadlessServices unused;
        MainWindow probe(&unused);
        geometry = probe.saveGeometry();
    }
    ViewMemory(scratch.filePath("view.ini")).save({geometry, QByteArray(), QStringLiteral("100")});

    HeadlessServices services;
    MainWindow window(&services);
    window.rememberViewIn(std::make_unique<ViewMemory>(scratch.filePath("view.ini")));
    window.keepFlightsIn(args[3]);
    window.start();
    const tk::Item& main = window.cockpit().sim.f.main;
    if (main.width() != HeadlessFlight::kWindowWidth || main.height() != HeadlessFlight::kWindowHeight)
        return fail(QStringLiteral("the window opened at %1 x %2 twips, not at %3 x %4")
                        .arg(main.width())
                        .arg(main.height())
                        .arg(HeadlessFlight::kWindowWidth)
                        .arg(HeadlessFlight::kWindowHeight));

    QFile statesFile(args[2]);
    if (!statesFile.open(QIODevice::WriteOnly | QIODevice::Text)) return fail("cannot write " + args[2]);
    QTextStream out(&statesFile);
    int ticksRun = 0;
    for (int t = 0; t < end; ++t) {
        for (const Input& in : script[t]) {
            if (in.action == QLatin1String("answer")) {
                services.queueAnswer(in.text);
                continue;
            }
            QObject* object = in.name == QLatin1String("main") ? &window : window.findChild<QObject*>(in.name);
            if (!object) return fail("no object named " + in.name);
            const bool written = in.action == QLatin1String("press") ? object->setProperty("Value", true)
                                                                     : object->setProperty("Text", in.text);
            if (!written) return fail("cannot " + in.action + " " + in.name);
        }
        // The timer runs no tick once a crash has stopped it.
        if (window.cockpit().sim.f.Timer1.interval() == 0) {
            out << "stopped\n";
            continue;
        }
        QMetaObject::invokeMethod(&window, "Timer1_Timer");
        services.advance();
        out << "tick " << ++ticksRun;
        const QVariantMap state = window.flightState();
        for (auto it = state.cbegin(); it != state.cend(); ++it) out << ' ' << it.key() << '=' << exact(it.value());
        out << '\n';
    }
    out.flush();

    // The first flight, ended by the reset, from the logbook the window kept.
    window.recording().flush();
    QString error;
    std::unique_ptr<rec::Logbook> logbook = rec::Logbook::open(args[3], &error);
    if (!logbook) return fail(error);
    const QList<rec::FlightInfo> flights = logbook->page(rec::FlightQuery{{}, rec::FlightColumn::Started, false}, 0, 1);
    if (flights.isEmpty()) return fail("the logbook kept no flight");
    std::optional<rec::FlightData> first = logbook->load(flights[0].id, &error);
    if (!first) return fail(error);
    if (!rec::writeFlightFile(args[4], *first, &error)) return fail(error);
    // The same flight from a start a metre on: sound as a file, but no
    // longer the flight its hashes were taken of.
    std::optional<rec::StartState> start = rec::decodeStart(first->start, &error);
    if (!start) return fail(error);
    start->s.planeX += 1;
    rec::FlightData tampered = *first;
    tampered.start = rec::encodeStart(*start);
    if (!rec::writeFlightFile(args[5], tampered, &error)) return fail(error);
    std::printf("%lld %lld\n", static_cast<long long>(flights[0].id), static_cast<long long>(first->info.ticks));
    return 0;
}
