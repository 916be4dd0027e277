/*
 * Wraps one Qt SQLite connection: each gets a process-wide name from an atomic counter and is set
 * up with a busy timeout and, when asked, read-only open. On destruction it closes the database
 * and drops its own handle before removing the name.
 */
#include "recorder/logbook_connection.h"

#include <QSqlError>

#include <atomic>

namespace rec {

namespace {

QString uniqueName() {
    // Atomic, so connections made on different threads never share a name.
    static std::atomic<int> next{0};
    return QStringLiteral("aerovane-logbook-%1").arg(next++);
}

}  // namespace

LogbookConnection::LogbookConnection(const QString& path, int busyTimeoutMs, bool readOnly)
    : name_(uniqueName()), path_(path), readOnly_(readOnly) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
    if (readOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db_.setConnectOptions(options);
}

LogbookConnection::~LogbookConnection() {
    db_.close();
    // Qt removes a connection only once no handle to it is left.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

bool LogbookConnection::open(QSqlError* error) {
    if (db_.open()) return true;
    if (error) *error = db_.lastError();
    return false;
}

}  // namespace rec
