#pragma once
// The copy of a logbook taken before its schema is brought up to date, kept
// beside it: logbook.sqlite.v1-backup (or, if that name is taken, with the
// time appended). A migration runs only once its copy has been read back
// whole.

#include <QString>

namespace rec {

// The name the backup of `path` at schema `version` gets: the plain one, or
// one with the time if a file of that name is already there.
QString backupPathFor(const QString& path, int version);

// Copies the logbook at `path`, schema `version`, with `flights` flights, to
// a new backup file and checks the copy. Returns its path, or "" with the
// reason in `reason`. The caller holds the write lock, so nothing changes
// while the copy is made.
QString backUpLogbook(const QString& path, int version, qint64 flights, int busyTimeoutMs,
                      QString* reason);

}  // namespace rec
