#pragma once
// Qt's values and the flight state as Python objects, and back: the edge
// between the core and Python.

#include "model/flight_state.h"

#include <QString>
#include <QVariant>

#include <pybind11/pybind11.h>

namespace aerovane_py {

namespace py = pybind11;

QString toQString(const py::handle& text);
py::str toPy(const QString& text);
// Numbers, flags, texts, lists and maps, as Python's own.
py::object toPy(const QVariant& value);

// The flight state as flightState() names it, with every number exactly as
// the state holds it (single-precision fields widened to double).
py::dict stateDict(const FlightState& s);

}  // namespace aerovane_py
