#include "recorder/logbook_store.h"

#include "recorder/logbook_backup.h"
#include "recorder/logbook_migrations.h"
#include "recorder/logbook_sql.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

namespace rec {

namespace {

// The schema version of an opened file, or nothing if it is not a database.
// Reading the list of tables makes SQLite parse the first page as a schema,
// which a file of another kind fails.
std::optional<int> readVersion(const QSqlDatabase& db, bool* hasTables, QSqlError* error) {
    const auto version = sql::scalar(db, QStringLiteral("PRAGMA user_version"), error);
    if (!version) return std::nullopt;
    const auto tables = sql::scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), error);
    if (!tables) return std::nullopt;
    if (hasTables) *hasTables = tables->toInt() > 0;
    return version->toInt();
}

QString notALogbook() { return QStringLiteral("the file is not an Aerovane logbook"); }

// Outcome of bringing a read-write connection's file up to date.
struct Upgrade {
    bool ok = false;
    int version = 0;  // what the file has now (newer than ours: left alone)
    QString reason;
};

// Under the write lock, so that two programs opening an old or new file at
// once migrate it once, with one backup: the version is read again inside.
Upgrade upgrade(LogbookConnection& connection, int busyTimeoutMs) {
    Upgrade result;
    const QSqlDatabase& db = connection.db();
    QSqlError error;
    if (!sql::beginWrite(db, &error)) {
        result.reason = sql::reasonFor(error, connection.path());
        return result;
    }
    bool hasTables = false;
    const auto version = readVersion(db, &hasTables, &error);
    const auto finish = [&](bool commit) {
        QSqlError ignored;
        sql::exec(db, commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"), commit ? &error : &ignored);
    };
    if (!version) {
        finish(false);
        result.reason = sql::reasonFor(error, connection.path());
        return result;
    }
    result.version = *version;
    if (*version >= kLogbookVersion) {
        finish(false);
        result.ok = true;
        return result;
    }
    if (*version == 0 && hasTables) {
        finish(false);
        result.reason = notALogbook();
        return result;
    }
    if (*version > 0) {
        const auto flights = sql::scalar(db, QStringLiteral("SELECT count(*) FROM flights"), &error);
        QString backupReason;
        if (!flights || backUpLogbook(connection.path(), *version, flights->toLongLong(), busyTimeoutMs,
                                      &backupReason).isEmpty()) {
            finish(false);
            result.reason = QStringLiteral("it could not be backed up before its upgrade (%1)")
                                .arg(flights ? backupReason : sql::reasonFor(error, connection.path()));
            return result;
        }
    }
    if (!applyMigrationSteps(db, *version, kLogbookVersion, &error)) {
        finish(false);
        result.reason = sql::reasonFor(error, connection.path());
        return result;
    }
    error = QSqlError();
    finish(true);
    if (error.type() != QSqlError::NoError) {
        result.reason = sql::reasonFor(error, connection.path());
        return result;
    }
    result.ok = true;
    result.version = kLogbookVersion;
    return result;
}

std::unique_ptr<LogbookConnection> connect(const QString& path, int busyTimeoutMs, bool readOnly,
                                           QString* reason) {
    auto connection = std::make_unique<LogbookConnection>(path, busyTimeoutMs, readOnly);
    QSqlError error;
    if (connection->open(&error)) return connection;
    if (reason) *reason = sql::reasonFor(error, path);
    return nullptr;
}

}  // namespace

QString newerLogbookNotice() {
    return QStringLiteral("The logbook was written by a newer Aerovane; it is open read-only.");
}

QString newerLogbookReason() { return QStringLiteral("the logbook was written by a newer Aerovane"); }

LogbookStore::LogbookStore(std::unique_ptr<LogbookConnection> connection, int version, QString notice)
    : connection_(std::move(connection)), version_(version), notice_(std::move(notice)) {}

std::unique_ptr<LogbookStore> LogbookStore::open(const QString& path, int busyTimeoutMs, QString* reason) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (reason)
            *reason = QFileInfo(QFileInfo(folder).absolutePath()).isWritable()
                          ? QStringLiteral("its folder cannot be made")
                          : QStringLiteral("the folder is read-only");
        return nullptr;
    }
    // A file already there is first only looked at, read-only: one that is
    // damaged, not a logbook or newer than us is never written to.
    if (QFileInfo::exists(path)) {
        auto look = connect(path, busyTimeoutMs, true, reason);
        if (!look) return nullptr;
        QSqlError error;
        bool hasTables = false;
        const auto version = readVersion(look->db(), &hasTables, &error);
        if (!version) {
            if (reason) *reason = sql::reasonFor(error, path);
            return nullptr;
        }
        // Another program's database: even turning WAL on would change it.
        if (*version == 0 && hasTables) {
            if (reason) *reason = notALogbook();
            return nullptr;
        }
        if (*version > kLogbookVersion)
            return std::unique_ptr<LogbookStore>(new LogbookStore(std::move(look), *version, newerLogbookNotice()));
    }

    auto connection = connect(path, busyTimeoutMs, false, reason);
    if (!connection) return nullptr;
    QSqlError error;
    // WAL lets the panel read while the writer appends, and a commit needs
    // no sync of its own: a killed program loses nothing it committed.
    const auto journal = sql::scalar(connection->db(), QStringLiteral("PRAGMA journal_mode = WAL"), &error);
    if (!journal || !sql::exec(connection->db(), QStringLiteral("PRAGMA synchronous = NORMAL"), &error) ||
        !sql::exec(connection->db(), QStringLiteral("PRAGMA foreign_keys = ON"), &error)) {
        if (reason) *reason = sql::reasonFor(error, path);
        return nullptr;
    }
    // Up to date already (the usual case): no write lock is needed to open.
    const auto current = readVersion(connection->db(), nullptr, &error);
    if (!current) {
        if (reason) *reason = sql::reasonFor(error, path);
        return nullptr;
    }
    if (*current == kLogbookVersion)
        return std::unique_ptr<LogbookStore>(new LogbookStore(std::move(connection), *current, QString()));
    const Upgrade upgraded = upgrade(*connection, busyTimeoutMs);
    if (!upgraded.ok) {
        if (reason) *reason = upgraded.reason;
        return nullptr;
    }
    if (upgraded.version > kLogbookVersion) {
        // A newer program upgraded it between our look and our lock.
        connection.reset();
        return open(path, busyTimeoutMs, reason);
    }
    return std::unique_ptr<LogbookStore>(new LogbookStore(std::move(connection), upgraded.version, QString()));
}

}  // namespace rec
