/*
 * Turns a telemetry breakdown of the law in charge into a title, a context line and an ordered
 * list of labelled rows for the breakdown view. breakdownText picks the title and context by law.
 * addLaw then appends each law's rows in a fixed order: heading, weighted terms, a sum only when
 * there is more than one term, gain, an optional base, the command before and after the limits,
 * and a warning when a limit acted. Term and Sum rows carry their raw value as the bar; every
 * other row carries zero. plain() flattens all of it into lines.
 */
#include "ui/scope/breakdown_rows.h"

#include "model/units.h"

#include <QStringList>

#include <functional>

namespace {

using Kind = BreakdownRow::Kind;
using telemetry::Term;

// Only positive values get a "+". Negatives keep their own minus and zero gets no sign: 1.5 gives
// "+1.50", -0.25 gives "-0.25", and 0 gives "0.00".
QString signedNumber(double v, int decimals = 2) {
    return (v > 0 ? QStringLiteral("+") : QString()) + QString::number(v, 'f', decimals);
}

// Up to six significant digits, in fixed or exponent form as the 'g' format chooses.
QString number(double v) { return QString::number(v, 'g', 6); }

// The three error terms are named and prefixed with their weight unless it is exactly 1, so a
// weight of 0.5 on vertical speed gives "0.5 × vertical-speed error". The two lock terms return a
// fixed formula and ignore the weight.
QString termLabel(const telemetry::WeightedTerm& t) {
    QString error;
    switch (t.term) {
    case Term::SpeedError: error = QStringLiteral("speed error"); break;
    case Term::VerticalSpeedError: error = QStringLiteral("vertical-speed error"); break;
    case Term::AltitudeError: error = QStringLiteral("altitude error"); break;
    case Term::LockDistance: return QStringLiteral("sign × ln(|dx| + 0.01)");
    case Term::LockHeight: return QStringLiteral("dy (m)");
    }
    return t.weight == 1 ? error : number(t.weight) + QStringLiteral(" × ") + error;
}

QString angle(double radians, float piValue) {
    // Degrees as the angle readout converts them, so the limits read 45.
    return QString::number(radians, 'f', 4) + QStringLiteral(" rad (") +
           QString::number(degreesFromRadians(radians, piValue), 'f', 2) + QStringLiteral("°)");
}

void addLaw(QList<BreakdownRow>& rows, const QString& heading, const telemetry::LawRows& law,
            const QString& gainLabel, const QString& baseLabel, std::function<QString(double)> command,
            const QString& warning) {
    rows.append({Kind::Heading, heading, QString(), 0});
    for (int i = 0; i < law.termCount; ++i)
        rows.append({Kind::Term, termLabel(law.terms[i]), signedNumber(law.terms[i].value), law.terms[i].value});
    // With a single term the sum would equal that term, so no sum row is added.
    if (law.termCount > 1) rows.append({Kind::Sum, QStringLiteral("sum"), signedNumber(law.sum), law.sum});
    rows.append({Kind::Step, gainLabel, number(law.gain), 0});
    if (!baseLabel.isEmpty()) rows.append({Kind::Step, baseLabel, QString::number(law.base, 'f', 2), 0});
    rows.append({Kind::Result, QStringLiteral("= command"), command(law.command), 0});
    rows.append({Kind::Result, QStringLiteral("after the limits"), command(law.limited), 0});
    // The warning row appears only when the limits acted on this law. Its text comes from the
    // caller.
    if (law.side != LimitSide::None) rows.append({Kind::Warning, warning, QString(), 0});
}

}  // namespace

QString BreakdownText::plain() const {
    QStringList lines{title, context};
    // Rows with no value, such as headings and warnings, become just their label. The title and
    // context lead even when empty.
    for (const BreakdownRow& row : rows) lines << (row.value.isEmpty() ? row.label : row.label + ": " + row.value);
    return lines.join('\n');
}

BreakdownText breakdownText(const telemetry::Breakdown& b) {
    BreakdownText out;
    const auto thrust = [](double v) { return QString::number(v, 'f', 2); };
    const float pi = b.piValue;
    // Wing values are angles, shown in radians and in degrees using the breakdown's own pi value.
    const auto wing = [pi](double v) { return angle(v, pi); };
    switch (b.law) {
    case telemetry::LawInCharge::None:
        out.title = QStringLiteral("No law in charge");
        out.context = QStringLiteral("Thrust and wing angle stay as the pilot set them.");
        break;
    case telemetry::LawInCharge::Autopilot:
        out.title = QStringLiteral("Autopilot in charge");
        out.context = QStringLiteral("Desired speed %1 km/h, altitude %2 km")
                          .arg(number(kmhFromMetresPerSecond(b.desiredSpeed)), number(kmFromMetres(b.desiredAltitude)));
        addLaw(out.rows, QStringLiteral("Thrust law"), b.thrust, QStringLiteral("× thrust gain"),
               QStringLiteral("+ thrust before"), thrust, b.limits.thrustMessage());
        addLaw(out.rows, QStringLiteral("Wing law"), b.wing, QStringLiteral("× angle gain"), QString(), wing,
               b.limits.wingMessage());
        break;
    case telemetry::LawInCharge::Lock:
        // The target index is shown counting from 1.
        out.title = QStringLiteral("Lock in charge, target %1").arg(b.target + 1);
        out.context = QStringLiteral("Aim point: dx = %1 m (%2), dy = %3 m (%4)")
                          .arg(QString::number(b.dx, 'f', 1), b.dx < 0 ? QStringLiteral("behind") : QStringLiteral("ahead"),
                               QString::number(b.dy, 'f', 1), b.dy < 0 ? QStringLiteral("below") : QStringLiteral("above"));
        // The lock's gain rows name fixed factors beside the gain, and neither lock law adds a
        // base row.
        addLaw(out.rows, QStringLiteral("Thrust law"), b.thrust, QStringLiteral("× 500 × thrust gain"),
               QString(), thrust, b.limits.thrustMessage());
        addLaw(out.rows, QStringLiteral("Wing law"), b.wing, QStringLiteral("× 10 × angle gain"), QString(), wing,
               b.limits.wingMessage());
        break;
    }
    return out;
}
