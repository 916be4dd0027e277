/*
 * Runs the logbook's SQL through Qt and turns each failure into a Fault and a short reason a user
 * can act on. exec and scalar copy the query's last error into the caller's QSqlError when one is
 * given. reasonFor sorts errors with faultOf and, for permission faults, asks the file system.
 * writeTransaction wraps the caller's work between beginWrite, which retries while busy, and
 * COMMIT, rolling back on any failure.
 */
#include "recorder/logbook_sql.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace rec::sql {

namespace {

// SQLite's primary result codes; Qt reports the extended code, whose low
// byte is the primary one.
constexpr int kSqlitePerm = 3;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteIoErr = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADb = 26;

bool folderWritable(const QString& path) {
    return QFileInfo(QFileInfo(path).absolutePath()).isWritable();
}

}  // namespace

Fault faultOf(const QSqlError& error) {
    if (error.type() == QSqlError::NoError) return Fault::None;
    bool ok = false;
    // Only the low byte counts, so an extended code of 1032 (0x408) becomes 8 and maps to
    // ReadOnly; a code that is not a number gives Other.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok) return Fault::Other;
    switch (code) {
    case kSqliteBusy:
    case kSqliteLocked: return Fault::Busy;
    case kSqlitePerm:
    case kSqliteReadOnly: return Fault::ReadOnly;
    case kSqliteCantOpen: return Fault::CannotOpen;
    case kSqliteFull: return Fault::Full;
    case kSqliteCorrupt:
    case kSqliteNotADb: return Fault::Damaged;
    case kSqliteIoErr: return Fault::InputOutput;
    default: return Fault::Other;
    }
}

bool exec(QSqlQuery& query, QSqlError* error) {
    if (query.exec()) return true;
    if (error) *error = query.lastError();
    return false;
}

bool exec(const QSqlDatabase& db, const QString& statement, QSqlError* error) {
    QSqlQuery query(db);
    if (query.exec(statement)) return true;
    if (error) *error = query.lastError();
    return false;
}

std::optional<QVariant> scalar(const QSqlDatabase& db, const QString& statement, QSqlError* error) {
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        if (error) *error = query.lastError();
        return std::nullopt;
    }
    // A nullopt means the statement failed, while an empty QVariant means it ran but gave no row;
    // the caller's error is overwritten here even when the query holds no error.
    if (!query.next()) {
        // A statement that yields no row may still have failed in its step.
        if (error) *error = query.lastError();
        if (query.lastError().type() != QSqlError::NoError) return std::nullopt;
        return QVariant();
    }
    return query.value(0);
}

QString reasonFor(const QSqlError& error, const QString& path) {
    switch (faultOf(error)) {
    case Fault::None: return QString();
    case Fault::Busy: return QStringLiteral("the logbook is locked by another program");
    case Fault::Full: return QStringLiteral("the disk is full");
    case Fault::Damaged: return QStringLiteral("the logbook file is damaged");
    case Fault::InputOutput: return QStringLiteral("the logbook file could not be read or written");
    case Fault::ReadOnly:
    case Fault::CannotOpen:
        // SQLite cannot tell a read-only file from a folder where it may not
        // make its journal: the permissions can.
        if (!folderWritable(path)) return QStringLiteral("the folder is read-only");
        if (QFileInfo::exists(path) && !QFileInfo(path).isWritable())
            return QStringLiteral("the logbook file is read-only");
        return QStringLiteral("the logbook file cannot be opened");
    case Fault::Other: break;
    }
    // An unclassified fault prefers SQLite's own text, then the driver's, then a generic sentence.
    const QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("the logbook cannot be used") : text;
}

bool beginWrite(const QSqlDatabase& db, QSqlError* error) {
    QSqlError fault;
    // Only a busy fault is retried, up to kBusyAttempts times, each waiting the busy timeout; any
    // other fault stops at once, and the last fault seen is the one reported.
    for (int attempt = 1; attempt <= kBusyAttempts; ++attempt) {
        if (exec(db, QStringLiteral("BEGIN IMMEDIATE"), &fault)) return true;
        if (faultOf(fault) != Fault::Busy) break;
    }
    if (error) *error = fault;
    return false;
}

bool writeTransaction(const QSqlDatabase& db, const std::function<bool(QSqlError*)>& work,
                      QSqlError* error) {
    if (!beginWrite(db, error)) return false;
    QSqlError fault;
    // fault holds whichever of work or COMMIT failed; if work returned false without setting it,
    // the caller gets an empty error.
    if (work(&fault) && exec(db, QStringLiteral("COMMIT"), &fault)) return true;
    QSqlError ignored;
    // ROLLBACK's own error is discarded so that it cannot hide the fault that caused the rollback.
    exec(db, QStringLiteral("ROLLBACK"), &ignored);
    if (error) *error = fault;
    return false;
}

}  // namespace rec::sql
