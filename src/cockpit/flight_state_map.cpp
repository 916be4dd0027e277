/*
 * Turns a flight state into a map from field name to value. visitNamedFields hands each named
 * field to one lambda, which turns arrays into lists of doubles, floats into doubles and 64-bit
 * integers into qint64.
 */
#include "cockpit/flight_state_map.h"

#include "model/flight_state_names.h"

#include <QVariantList>

#include <type_traits>

QVariantMap flightStateMap(const FlightState& s) {
    QVariantMap out;
    visitNamedFields(s, [&out](const char* name, const auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        QVariant v;
        if constexpr (isFieldArray<T>) {
            QVariantList list;
            list.reserve(int(std::extent_v<T>));
            // Each element is read as a double, whatever the array's element type; the list holds
            // std::extent_v<T> entries, the size of the first dimension.
            for (double x : value) list << x;
            v = list;
        } else if constexpr (std::is_same_v<T, float>) {
            v = double(value);  // single precision widened, as every property is
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            v = qint64(value);
        } else {
            v = value;
        }
        // A name given twice keeps only its last value, since QVariantMap::insert replaces an
        // existing key.
        out.insert(QLatin1String(name), v);
    });
    return out;
}
