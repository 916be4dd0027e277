/*
 * Turns Qt values into Python objects and back, and a FlightState into a dict. stateDict() walks
 * the state's fields with visitNamedFields(), taking the k-th key from fieldKeys(), which walked a
 * default FlightState the same way once. Both walks must meet the fields in the same order. Each
 * value becomes a bool, int, float or list of floats according to its C++ type.
 */
#include "py_values.h"

#include "model/flight_state_names.h"

#include <QVariantList>
#include <QVariantMap>

#include <type_traits>
#include <vector>

namespace aerovane_py {

namespace {

// The state's keys as Python strings, made once, in the order of the fields.
const std::vector<py::object>& fieldKeys() {
    // Built once on the first call and kept for the life of the process. The keys are interned, so
    // dict lookups with them can compare by identity.
    static const std::vector<py::object> keys = [] {
        std::vector<py::object> out;
        visitNamedFields(FlightState(), [&out](const char* name, const auto&) {
            out.push_back(py::reinterpret_steal<py::object>(PyUnicode_InternFromString(name)));
        });
        return out;
    }();
    return keys;
}

template <class T>
PyObject* newValue(const T& v) {
    if constexpr (isFieldArray<T>) {
        PyObject* list = PyList_New(Py_ssize_t(std::extent_v<T>));
        for (std::size_t i = 0; i < std::extent_v<T>; ++i) PyList_SET_ITEM(list, Py_ssize_t(i), PyFloat_FromDouble(v[i]));
        return list;
    } else if constexpr (std::is_same_v<T, bool>) {
        // bool is tested before the integral case, since bool is an integral type and would
        // otherwise become an int.
        return PyBool_FromLong(v);
    } else if constexpr (std::is_integral_v<T>) {
        return PyLong_FromLongLong(static_cast<long long>(v));
    } else {
        return PyFloat_FromDouble(double(v));
    }
}

}  // namespace

QString toQString(const py::handle& text) { return QString::fromStdString(text.cast<std::string>()); }

py::str toPy(const QString& text) { return py::str(text.toStdString()); }

py::object toPy(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool: return py::bool_(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return py::int_(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return py::float_(value.toDouble());
    case QMetaType::QString: return toPy(value.toString());
    case QMetaType::QVariantList: {
        py::list out;
        for (const QVariant& v : value.toList()) out.append(toPy(v));
        return out;
    }
    case QMetaType::QVariantMap: {
        py::dict out;
        const QVariantMap map = value.toMap();
        // QVariantMap is ordered by key, so the dict's keys come in that order; types not listed
        // in the switch become None.
        for (auto it = map.cbegin(); it != map.cend(); ++it) out[toPy(it.key())] = toPy(it.value());
        return out;
    }
    default: return py::none();
    }
}

py::dict stateDict(const FlightState& s) {
    const std::vector<py::object>& keys = fieldKeys();
    py::dict out;
    std::size_t k = 0;
    visitNamedFields(s, [&](const char*, const auto& v) {
        PyObject* value = newValue(v);
        // A failure leaves CPython's error set, which error_already_set picks up. The dict takes
        // its own reference, so value is released either way.
        if (!value || PyDict_SetItem(out.ptr(), keys[k++].ptr(), value) != 0) {
            Py_XDECREF(value);
            throw py::error_already_set();
        }
        Py_DECREF(value);
    });
    return out;
}

}  // namespace aerovane_py
