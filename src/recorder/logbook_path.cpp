#include "recorder/logbook.h"

#include <QDir>
#include <QStandardPaths>

namespace rec {

QString defaultLogbookPath() {
    // Qt builds the application's data folder from the organization and
    // application names; the logbook's folder is "aerovane" whatever they
    // are, so that every build of the program finds the same logbook.
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString ours = generic + QStringLiteral("/aerovane");
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString folder = QDir::cleanPath(appData) == QDir::cleanPath(ours) ? appData : ours;
    return folder + QStringLiteral("/logbook.sqlite");
}

}  // namespace rec
