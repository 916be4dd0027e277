/*
 * Holds one row per tick in a ring on the heap and writes the rows as CSV on request. The copy
 * constructor duplicates the whole ring together with the tick count. writeCsv numbers each row
 * with tickOf, spells the event bits of a row as names joined by semicolons, and leaves NaN values
 * as empty fields.
 */
#include "telemetry/flight_log.h"

#include <QIODevice>
#include <QTextStream>

#include <cmath>

namespace telemetry {

namespace {

// The names of the marks, as they stand in the event column.
const char* eventName(SimEvent e) {
    switch (e) {
    case SimEvent::AutopilotOn: return "autopilot on";
    case SimEvent::AutopilotOff: return "autopilot off";
    case SimEvent::GainsApplied: return "gains applied";
    case SimEvent::LockEngaged: return "lock engaged";
    case SimEvent::LockReleased: return "lock released";
    case SimEvent::UTurn: return "U-turn";
    case SimEvent::Crash: return "crash";
    case SimEvent::Reset: return "reset";
    }
    return "";
}

// The width of LogRow::events (8 bits). Bit e of a row prints as the name of SimEvent(e).
constexpr int kEventKinds = 8;

// Every number in the shortest form that reads back as the same value; an
// empty field where there is none.
QString field(double v) { return std::isnan(v) ? QString() : QString::number(v, 'g', 17); }
// The float is widened to double and printed with 9 significant digits, which is enough to read
// back the same float without showing the noise from widening.
QString field(float v) { return std::isnan(v) ? QString() : QString::number(double(v), 'g', 9); }

}  // namespace

FlightLog::FlightLog() : rows_(std::make_unique<Rows>()) {}
FlightLog::FlightLog(const FlightLog& other)
    : rows_(std::make_unique<Rows>(*other.rows_)), ticks_(other.ticks_) {}
FlightLog::~FlightLog() = default;

// Resets ticks_ along with the rows, so tickOf numbers the next rows from 1 again.
void FlightLog::clear() {
    rows_->clear();
    ticks_ = 0;
}

const char* flightLogHeader() {
    return "tick,time (s),x (m),altitude (m),horizontal speed (m/s),vertical speed (m/s),thrust,"
           "wing angle (rad),desired speed (m/s),desired altitude (m),autopilot (0/1),lock (0/1),event";
}

bool FlightLog::writeCsv(QIODevice& device) const {
    QTextStream out(&device);
    out << flightLogHeader() << '\n';
    const Rows& rows = *rows_;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LogRow& r = rows[i];
        QString events;
        // Bits are scanned from lowest to highest, so several marks in one tick come out as names
        // joined by ';' in SimEvent order.
        for (int e = 0; e < kEventKinds; ++e)
            if (r.events & (1u << e)) {
                if (!events.isEmpty()) events += QLatin1Char(';');
                events += QLatin1String(eventName(SimEvent(e)));
            }
        // tickOf maps ring position to tick number. For example, with 150000 ticks counted and
        // 100000 rows held, row 0 is tick 50001.
        out << tickOf(i) << ',' << field(r.time) << ',' << field(r.x) << ',' << field(r.altitude) << ','
            << field(r.speedX) << ',' << field(r.speedY) << ',' << field(r.thrust) << ',' << field(r.wingAngle)
            << ',' << field(r.desiredSpeed) << ',' << field(r.desiredAltitude) << ',' << int(r.autopilot)
            << ',' << int(r.lock) << ',' << events << '\n';
        // Stops at the first row that fails, without writing the rest.
        if (out.status() != QTextStream::Ok) return false;
    }
    // Flushing before the last check makes a failure in the buffered tail show in the result.
    out.flush();
    return out.status() == QTextStream::Ok;
}

}  // namespace telemetry
