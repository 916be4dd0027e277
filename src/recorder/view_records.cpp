/*
 * Sorts view records from flight records by name: the listed menu entries are view records, and so
 * is any item whose direct container is pace_m or zoom_m.
 */
#include "recorder/view_records.h"

#include "toolkit/item.h"

#include <QStringList>

namespace rec {

bool isViewRecord(const tk::Item& item) {
    static const QStringList entries = {
        QStringLiteral("pause_m"), QStringLiteral("step_m"), QStringLiteral("pace_m"),
        QStringLiteral("zoom_m"), QStringLiteral("scope_m"), QStringLiteral("gainmap_m"),
        QStringLiteral("logbook_m"), QStringLiteral("lessons_m"),
    };
    // Names are compared exactly, case included, and the list is built on the first call.
    if (entries.contains(item.name())) return true;
    // Only the direct container is checked, so an item nested one level deeper is not matched.
    const tk::Item* menu = item.container();
    return menu && (menu->name() == QLatin1String("pace_m") || menu->name() == QLatin1String("zoom_m"));
}

}  // namespace rec
