#pragma once
// What a Logbook holds, shared by the files that implement it.

#include "recorder/logbook.h"
#include "recorder/logbook_store.h"

namespace rec {

struct Logbook::Impl {
    std::unique_ptr<LogbookStore> store;

    // The sentence a failed write answers with.
    QString writeError(const QSqlError& error) const;
    // A write refused before it reaches SQLite, so that a read-only
    // logbook's file is not so much as locked.
    bool refuseIfReadOnly(QString* error) const;
};

QString noSuchFlight(std::int64_t id);

}  // namespace rec
