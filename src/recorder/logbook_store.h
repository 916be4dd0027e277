#pragma once
// A logbook file opened for use: its connection, with WAL on, its schema
// checked and, if older, brought up to date after a backup. The panel's
// Logbook and the writer thread each hold one.

#include "recorder/logbook_connection.h"

#include <QString>

#include <memory>

namespace rec {

// The panel waits little for a writer's commit: a writer's are short. The
// writer's own timeout is LogbookWriter's.
constexpr int kPanelBusyTimeoutMs = 1000;

class LogbookStore {
public:
    // Returns null, with a short reason ("the logbook file is damaged"),
    // when the file cannot be used at all. A file of a newer schema opens
    // read-only, with notice() saying so.
    static std::unique_ptr<LogbookStore> open(const QString& path, int busyTimeoutMs, QString* reason);

    QSqlDatabase& db() { return connection_->db(); }
    const QString& path() const { return connection_->path(); }
    bool readOnly() const { return connection_->readOnly(); }
    int version() const { return version_; }
    const QString& notice() const { return notice_; }

private:
    LogbookStore(std::unique_ptr<LogbookConnection> connection, int version, QString notice);

    std::unique_ptr<LogbookConnection> connection_;
    int version_;
    QString notice_;
};

// What a newer file says when it opens, and what refused writes answer.
QString newerLogbookNotice();
// The writer's short reason for the same.
QString newerLogbookReason();

}  // namespace rec
