#pragma once
// A read-only snapshot of the flight state, every field under its own name.

#include "model/flight_state.h"

#include <QVariantMap>

QVariantMap flightStateMap(const FlightState& s);
