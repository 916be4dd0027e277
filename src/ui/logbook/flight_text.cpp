#include "ui/logbook/flight_text.h"

#include "recorder/flight_file.h"
#include "toolkit/number_text.h"

#include <algorithm>
#include <cmath>

namespace logbook {

namespace {

// Long enough for any title a pilot types; short enough that the suffix
// still fits the 255 bytes most file systems allow a name (in UTF-8).
constexpr int kMaxStemBytes = 200;

int utf8Bytes(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

}  // namespace

QString dateText(const QDateTime& started) {
    return started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString durationText(double simulatedSeconds) {
    // A damaged or foreign row may hold anything: it reads as no time at all.
    if (!std::isfinite(simulatedSeconds) || simulatedSeconds < 0) simulatedSeconds = 0;
    const auto whole = static_cast<std::int64_t>(std::min(simulatedSeconds, 1e15));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString stepText(double sampleTime) { return tk::numberText(sampleTime) + QStringLiteral(" s"); }

QVariantMap flightMap(const rec::FlightInfo& flight, bool live) {
    return {
        {QStringLiteral("id"), int(flight.id)},
        {QStringLiteral("title"), flight.title},
        {QStringLiteral("started"), flight.started.toLocalTime().toString(Qt::ISODate)},
        {QStringLiteral("ticks"), int(flight.ticks)},
        {QStringLiteral("simulatedSeconds"), flight.simulatedSeconds},
        {QStringLiteral("sampleTime"), flight.sampleTime},
        {QStringLiteral("outcome"), live ? rec::outcome::kFlying : flight.outcome},
        {QStringLiteral("targetsDestroyed"), flight.targetsDestroyed},
        {QStringLiteral("parentId"), int(flight.parentId)},
    };
}

std::optional<QString> renamedTitle(const QString& typed) {
    QString title = typed.trimmed();
    if (title.isEmpty()) return std::nullopt;
    return title;
}

QString suggestedFileName(const QString& title, std::int64_t id) {
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString stem;
    int bytes = 0;
    for (char32_t c : title.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        // Control characters (a NUL included), lone surrogates and the like
        // go altogether.
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Other_Surrogate || category == QChar::Other_NotAssigned)
            continue;
        bytes += utf8Bytes(c);
        if (bytes > kMaxStemBytes) break;
        // Path separators and what Windows refuses become dashes, so the
        // file can travel.
        if (c < 0x80 && refused.contains(QChar(char16_t(c))))
            stem += QLatin1Char('-');
        else
            stem += QStringView(QChar::fromUcs4(c));
    }
    stem = stem.trimmed();
    // A name of dots alone would be the folder itself or its parent, and a
    // leading dot would hide the file.
    while (stem.startsWith(QLatin1Char('.'))) stem.remove(0, 1);
    stem = stem.trimmed();
    if (stem.isEmpty()) stem = QStringLiteral("flight-%1").arg(id);
    return stem + QLatin1Char('.') + rec::kFlightFileSuffix;
}

}  // namespace logbook
