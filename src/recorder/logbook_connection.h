#pragma once
// One named Qt SQL connection to a logbook file. Qt keeps connections in a
// process-wide list by name, so every one gets a name of its own and leaves
// the list when it goes; it is used only on the thread that made it.

#include <QSqlDatabase>
#include <QString>

class QSqlError;

namespace rec {

class LogbookConnection {
public:
    // A read-only connection is opened with SQLite's own read-only flag, so
    // that not even a slip in our code could write to the file.
    LogbookConnection(const QString& path, int busyTimeoutMs, bool readOnly);
    ~LogbookConnection();
    LogbookConnection(const LogbookConnection&) = delete;
    LogbookConnection& operator=(const LogbookConnection&) = delete;

    bool open(QSqlError* error);
    QSqlDatabase& db() { return db_; }
    bool readOnly() const { return readOnly_; }
    const QString& path() const { return path_; }

private:
    QString name_;
    QString path_;
    bool readOnly_;
    QSqlDatabase db_;
};

}  // namespace rec
