#pragma once
// aerovane.Flight: a flight the Python program drives, live or replayed,
// with the scope's sampler watching it for the step figures.

#include "cockpit/headless_flight.h"
#include "cockpit/ticked_flight.h"
#include "telemetry/sampler.h"

#include <pybind11/pybind11.h>

#include <atomic>
#include <memory>
#include <optional>

namespace aerovane_py {

namespace py = pybind11;

class PyFlight {
public:
    // A live flight after start-up; the step as Change Sample Time stores it.
    explicit PyFlight(std::optional<double> sampleTime);
    // A recorded flight, played from its start.
    explicit PyFlight(std::unique_ptr<TickedFlight> replay);
    PyFlight(const PyFlight& other);

    void press(const std::string& name);
    void setText(const std::string& name, const py::handle& text);
    void answer(const py::handle& text);
    py::dict run(std::int64_t ticks, const py::object& controller);
    py::dict runSeconds(double seconds, const py::object& controller);
    py::dict state() const;
    py::dict stepFigures() const;

    // The flight, for a call that reads it.
    TickedFlight& flight() {
        mayRead();
        return *flight_;
    }
    bool live() const { return live_ != nullptr; }

    // A run without a controller flies without the GIL: meanwhile another
    // Python thread may reach no part of the flight. And within a run (a
    // controller's call) nothing but reading may touch it.
    void mayRead() const;
    void mayChange(const char* what) const;

private:
    // The live flight, or an error saying why a replay takes no `what`.
    HeadlessFlight& liveFor(const char* what);
    py::dict runTicks(std::int64_t ticks, const py::object& controller);

    std::unique_ptr<TickedFlight> flight_;
    HeadlessFlight* live_ = nullptr;  // flight_ when it is flown live
    telemetry::Sampler sampler_;
    std::atomic<bool> unlocked_{false};  // a run flies without the GIL
    bool running_ = false;               // a run is under way
};

// Registers Flight and FlightError in the module.
void defineFlight(py::module_& m);

}  // namespace aerovane_py
