#include "recorder/logbook_backup.h"

#include "recorder/logbook_connection.h"
#include "recorder/logbook_sql.h"

#include <QDateTime>
#include <QFile>
#include <QSqlQuery>

namespace rec {

namespace {

// Whether the copy at `copy` is a whole logbook of `version` with `flights`
// flights: SQLite's own check of every page, and the facts we know.
bool copyIsGood(const QString& copy, int version, qint64 flights, int busyTimeoutMs) {
    LogbookConnection check(copy, busyTimeoutMs, true);
    if (!check.open(nullptr)) return false;
    const auto integrity = sql::scalar(check.db(), QStringLiteral("PRAGMA integrity_check"), nullptr);
    const auto copiedVersion = sql::scalar(check.db(), QStringLiteral("PRAGMA user_version"), nullptr);
    const auto copiedFlights = sql::scalar(check.db(), QStringLiteral("SELECT count(*) FROM flights"), nullptr);
    return integrity && integrity->toString() == QLatin1String("ok") && copiedVersion &&
           copiedVersion->toInt() == version && copiedFlights && copiedFlights->toLongLong() == flights;
}

}  // namespace

QString backupPathFor(const QString& path, int version) {
    const QString plain = QStringLiteral("%1.v%2-backup").arg(path).arg(version);
    if (!QFile::exists(plain)) return plain;
    const QString stamped =
        plain + QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stamped;
    for (int n = 2; QFile::exists(name); ++n) name = QStringLiteral("%1-%2").arg(stamped).arg(n);
    return name;
}

QString backUpLogbook(const QString& path, int version, qint64 flights, int busyTimeoutMs,
                      QString* reason) {
    const QString copy = backupPathFor(path, version);
    {
        // A reader of its own: the caller's write lock keeps writers out,
        // and in WAL a reader still sees every committed flight.
        LogbookConnection source(path, busyTimeoutMs, true);
        QSqlError error;
        if (!source.open(&error)) {
            if (reason) *reason = sql::reasonFor(error, path);
            return QString();
        }
        QSqlQuery vacuum(source.db());
        vacuum.prepare(QStringLiteral("VACUUM INTO ?"));
        vacuum.addBindValue(copy);
        if (!sql::exec(vacuum, &error)) {
            // The name was free and the write lock keeps other migrations
            // out: what is there is our own part-made copy.
            QFile::remove(copy);
            if (reason) *reason = sql::reasonFor(error, copy);
            return QString();
        }
    }
    if (!copyIsGood(copy, version, flights, busyTimeoutMs)) {
        QFile::remove(copy);
        if (reason) *reason = QStringLiteral("its backup could not be read back whole");
        return QString();
    }
    return copy;
}

}  // namespace rec
