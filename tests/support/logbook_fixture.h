#pragma once
// Logbooks for the tests: a flight with every fact set, the facts compared
// field by field (doubles bit for bit), a file's bytes, and a connection of
// the test's own to look inside a logbook behind its back or to hold a lock
// on it.

#include "recorder/flight_info.h"
#include "recorder/logbook_connection.h"
#include "support/exact_compare.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// A flight whose facts are all set and all different from their defaults,
// with values that a lossy store would change: a sum that is not 0.3, a
// count past 32 bits, a number near the smallest double.
inline rec::FlightInfo everyFactSet(const QString& title = QStringLiteral("Evening circuit, Überflug")) {
    rec::FlightInfo info;
    info.title = title;
    info.started = QDateTime(QDate(2026, 7, 14), QTime(18, 5, 42, 317));
    info.wallSeconds = 1234.5678;
    info.simulatedSeconds = 0.1 + 0.2;
    info.ticks = 8'589'934'597;
    info.sampleTime = 0.15;
    info.angleGainStart = -0.0123;
    info.thrustGainStart = 1e-300;
    info.angleGainEnd = 3.5e10;
    info.thrustGainEnd = -7.25;
    info.outcome = rec::outcome::kLanded;
    info.targetsDestroyed = 7;
    info.highestAltitude = 4321.0625;
    info.topSpeed = 187.3;
    info.parentId = 0;
    info.programVersion = QStringLiteral("1.2");
    return info;
}

// Every fact but the id, which the logbook gives.
inline void compareFacts(const rec::FlightInfo& actual, const rec::FlightInfo& expected) {
    QCOMPARE(actual.title, expected.title);
    // The same moment, told in local time to the millisecond.
    QCOMPARE(actual.started, expected.started);
    QCOMPARE(actual.started.toString(Qt::ISODateWithMs),
             expected.started.toLocalTime().toString(Qt::ISODateWithMs));
    QCOMPARE_EXACT(actual.wallSeconds, expected.wallSeconds);
    QCOMPARE_EXACT(actual.simulatedSeconds, expected.simulatedSeconds);
    QCOMPARE(actual.ticks, expected.ticks);
    QCOMPARE_EXACT(actual.sampleTime, expected.sampleTime);
    QCOMPARE_EXACT(actual.angleGainStart, expected.angleGainStart);
    QCOMPARE_EXACT(actual.thrustGainStart, expected.thrustGainStart);
    QCOMPARE_EXACT(actual.angleGainEnd, expected.angleGainEnd);
    QCOMPARE_EXACT(actual.thrustGainEnd, expected.thrustGainEnd);
    QCOMPARE(actual.outcome, expected.outcome);
    QCOMPARE(actual.targetsDestroyed, expected.targetsDestroyed);
    QCOMPARE_EXACT(actual.highestAltitude, expected.highestAltitude);
    QCOMPARE_EXACT(actual.topSpeed, expected.topSpeed);
    QCOMPARE(actual.parentId, expected.parentId);
    QCOMPARE(actual.programVersion, expected.programVersion);
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The test's own look inside a logbook file, past the Logbook class.
class RawLogbook {
public:
    explicit RawLogbook(const QString& path, int busyTimeoutMs = 1000, bool readOnly = false)
        : connection_(path, busyTimeoutMs, readOnly) {
        opened_ = connection_.open(nullptr);
    }
    bool opened() const { return opened_; }
    QSqlDatabase& db() { return connection_.db(); }

    // Runs a statement; returns its first value (invalid when it has none),
    // or the error's text prefixed "error: ".
    QVariant value(const QString& statement, const QVariantList& binds = {}) {
        QSqlQuery query(db());
        query.prepare(statement);
        for (const QVariant& v : binds) query.addBindValue(v);
        if (!query.exec()) return QStringLiteral("error: ") + query.lastError().text();
        return query.next() ? query.value(0) : QVariant();
    }
    bool run(const QString& statement, const QVariantList& binds = {}) {
        const QVariant v = value(statement, binds);
        return !v.toString().startsWith(QLatin1String("error: "));
    }
    QStringList column(const QString& statement) {
        QStringList values;
        QSqlQuery query(db());
        if (!query.exec(statement)) return {QStringLiteral("error: ") + query.lastError().text()};
        while (query.next()) values << query.value(0).toString();
        return values;
    }

private:
    rec::LogbookConnection connection_;
    bool opened_ = false;
};
