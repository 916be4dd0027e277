// The logbook panel's two files: a flight exported to share, and one
// imported from someone else. Kept apart from the table, since only these
// talk to the file system.

#include "ui/logbook/logbook_panel.h"

#include "recorder/logbook.h"
#include "ui/logbook/flight_table_model.h"
#include "ui/logbook/flight_text.h"

#include <QLabel>

QString LogbookPanel::exportFlight(int id, const QString& path) {
    if (!logbook_) return notice_->text();
    if (QString why = whyNotLive(id); !why.isEmpty()) return why;
    QString error;
    const std::optional<rec::FlightData> flight = logbook_->load(id, &error);
    if (!flight) return QStringLiteral("The flight could not be read from the logbook: %1").arg(error);
    if (!files_.write(path, *flight, &error))
        return QStringLiteral("Aerovane could not write the file \"%1\": %2. Nothing was written.").arg(path, error);
    status_->setText(QStringLiteral("Exported \"%1\".").arg(flight->info.title));
    return {};
}

QString LogbookPanel::importFlight(const QString& path) {
    if (QString why = whyNotWritable(); !why.isEmpty()) return why;
    QString error;
    const std::optional<rec::FlightData> flight = files_.read(path, &error);
    if (!flight) return QStringLiteral("Aerovane could not read the flight file \"%1\": %2").arg(path, error);
    const std::int64_t id = logbook_->add(*flight, &error);
    if (id == 0) return QStringLiteral("The flight could not be added to the logbook: %1").arg(error);
    refresh();
    // Shown selected when the table has it at hand; sorted by date it may
    // sit far down among flights flown at the same time.
    select(id);
    status_->setText(QStringLiteral("Imported \"%1\".").arg(flight->info.title));
    return {};
}

void LogbookPanel::exportSelected() {
    const std::int64_t id = selectedId();
    if (id == 0) return;
    const QString path = dialogs_.saveFile(logbook::suggestedFileName(selectedTitle(), id));
    if (path.isEmpty()) return;
    if (const QString why = exportFlight(int(id), path); !why.isEmpty()) dialogs_.tell(why);
}

void LogbookPanel::importChosen() {
    const QString path = dialogs_.openFile();
    if (path.isEmpty()) return;
    if (const QString why = importFlight(path); !why.isEmpty()) dialogs_.tell(why);
}
