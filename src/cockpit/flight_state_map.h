#pragma once
// A read-only snapshot of the flight state, every field under its own name,
// as the window's flightState() gives it.

#include "model/flight_state.h"

#include <QVariantMap>

QVariantMap flightStateMap(const FlightState& s);
