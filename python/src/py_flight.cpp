/*
 * Exposes a live or recorded TickedFlight to Python as aerovane.Flight. Presses, typing, answers
 * and controllers go only to a live HeadlessFlight, and a replay refuses them. run() and
 * run_seconds() fly ticks into RunColumns and return its arrays. Without a controller, the ticks
 * fly in batches with the GIL released while unlocked_ is set, so another thread that touches the
 * flight gets an error, and signals are checked between batches. With a controller, the GIL stays
 * held and the controller's pair is taken before each tick, while running_ lets it only read. A
 * run stopped part-way raises FlightError with its last whole tick and partial result.
 */
#include "py_flight.h"

#include "model/units.h"
#include "py_values.h"
#include "run_columns.h"
#include "telemetry/step_figures_map.h"

#include <pybind11/stl.h>

#include <cmath>

namespace aerovane_py {

namespace {

// Between two looks for Ctrl+C, a run without a controller flies this many
// ticks without the GIL: a few milliseconds.
constexpr std::int64_t kTicksBetweenSignalChecks = 1 << 14;

// The FlightError class, made in defineFlight(). raiseStopped() calls it, so defineFlight() must
// have run first.
py::object flightErrorType;

std::string text(const QString& s) { return s.toStdString(); }

// A run stopped part-way: the flight stands after its last whole tick, and
// the exception carries what the run flew until then.
[[noreturn]] void raiseStopped(const std::string& why, const TickedFlight& flight, py::dict result,
                               py::object cause = py::object()) {
    // The message and the exception's tick attribute both give ticksRun(), the flight's count of
    // whole ticks so far, not the row count of this run.
    const std::string message = why + ": the flight stopped after tick " + std::to_string(flight.ticksRun()) +
                                ", its last whole tick";
    py::object error = flightErrorType(message);
    error.attr("tick") = flight.ticksRun();
    error.attr("result") = result;
    if (cause) {
        // Both calls steal a reference, hence the two inc_ref() calls; setting the cause chains it
        // as `raise ... from cause` would.
        PyException_SetCause(error.ptr(), cause.inc_ref().ptr());
        PyException_SetContext(error.ptr(), cause.inc_ref().ptr());
    }
    PyErr_SetObject(flightErrorType.ptr(), error.ptr());
    throw py::error_already_set();
}

// The controller's two numbers, or a reason why they are none.
std::optional<std::pair<double, double>> commandsOf(const py::handle& out, std::string* why) {
    // PySequence_Fast takes a list or tuple as it is and copies any other iterable into a list. A
    // non-iterable fails, and that error is cleared in favour of the message below; e.g. a return
    // of 3.0 or (1, 2, 3) ends here.
    PyObject* seq = PySequence_Fast(out.ptr(), "");
    if (!seq || PySequence_Fast_GET_SIZE(seq) != 2) {
        Py_XDECREF(seq);
        PyErr_Clear();
        *why = "the controller returned " + std::string(py::str(py::repr(out))) +
               ", not the pair (thrust, wing_angle)";
        return std::nullopt;
    }
    double values[2];
    for (int i = 0; i < 2; ++i) {
        // PyFloat_AsDouble takes floats, ints and objects with __float__. Since -1.0 is a valid
        // result, only PyErr_Occurred() tells a failure.
        values[i] = PyFloat_AsDouble(PySequence_Fast_GET_ITEM(seq, i));
        if (values[i] == -1.0 && PyErr_Occurred()) {
            PyErr_Clear();
            Py_DECREF(seq);
            *why = "the controller returned " + std::string(py::str(py::repr(out))) + ", whose " +
                   (i == 0 ? "thrust" : "wing angle") + " is not a number";
            return std::nullopt;
        }
    }
    Py_DECREF(seq);
    for (int i = 0; i < 2; ++i) {
        if (!std::isfinite(values[i])) {
            *why = std::string("the controller gave a ") + (i == 0 ? "thrust" : "wing angle") + " of " +
                   std::string(py::str(py::repr(py::float_(values[i])))) +
                   ", which no limit can make a command of";
            return std::nullopt;
        }
    }
    return std::make_pair(values[0], values[1]);
}

}  // namespace

PyFlight::PyFlight(std::optional<double> sampleTime) {
    auto live = std::make_unique<HeadlessFlight>(sampleTime);
    live_ = live.get();
    flight_ = std::move(live);
    sampler_.attach(flight_->sim());
}

PyFlight::PyFlight(std::unique_ptr<TickedFlight> replay) : flight_(std::move(replay)) {
    sampler_.attach(flight_->sim());
}

// The comma expression runs other.mayRead() first, so copying a flight mid-run in another thread
// throws before copy() is called. The cast takes the copy of a live flight to be a HeadlessFlight,
// and the copied sampler is then pointed at the new sim.
PyFlight::PyFlight(const PyFlight& other)
    : flight_((other.mayRead(), other.flight_->copy())), sampler_(other.sampler_) {
    if (other.live_) live_ = static_cast<HeadlessFlight*>(flight_.get());
    sampler_.follow(flight_->sim());
}

void PyFlight::mayRead() const {
    if (unlocked_.load())
        throw std::runtime_error("the flight is running in another thread; the call waits for no run: the flight "
                                 "is as it was");
}

void PyFlight::mayChange(const char* what) const {
    mayRead();
    // running_ is set only by runTicks(), so this refuses any call from a controller that would
    // change the flight mid-run.
    if (running_)
        throw std::runtime_error(std::string(what) + ": the flight is in the middle of a run (a controller may read "
                                 "the state, nothing more); the flight is as it was");
}

HeadlessFlight& PyFlight::liveFor(const char* what) {
    mayChange(what);
    if (!live_)
        throw py::value_error(std::string("a recorded flight replays its own inputs: it takes no ") + what +
                              "; the flight is as it was");
    return *live_;
}

void PyFlight::press(const std::string& name) {
    HeadlessFlight& live = liveFor("presses");
    QString why;
    if (!live.press(QString::fromStdString(name), &why)) throw py::value_error(text(why) + "; the flight is as it was");
}

void PyFlight::setText(const std::string& name, const py::handle& value) {
    HeadlessFlight& live = liveFor("typing");
    if (!py::isinstance<py::str>(value))
        throw py::type_error("set_text: the text must be a str, not " +
                             std::string(py::str(value.get_type().attr("__name__"))) + "; the flight is as it was");
    QString why;
    if (!live.type(QString::fromStdString(name), toQString(value), &why))
        throw py::value_error(text(why) + "; the flight is as it was");
}

void PyFlight::answer(const py::handle& value) {
    HeadlessFlight& live = liveFor("answers");
    if (!py::isinstance<py::str>(value))
        throw py::type_error("answer: the answer must be a str, not " +
                             std::string(py::str(value.get_type().attr("__name__"))) + "; the flight is as it was");
    live.services().queueAnswer(toQString(value));
}

py::dict PyFlight::run(std::int64_t ticks, const py::object& controller) {
    mayChange("run");
    if (ticks < 0) throw py::value_error("run: ticks must be 0 or more; the flight is as it was");
    return runTicks(ticks, controller);
}

py::dict PyFlight::runSeconds(double seconds, const py::object& controller) {
    mayChange("run_seconds");
    // !(seconds >= 0) is also true for NaN, which a plain seconds < 0 test would let through.
    if (!(seconds >= 0) || !std::isfinite(seconds))
        throw py::value_error("run_seconds: seconds must be a finite number, 0 or more; the flight is as it was");
    return runTicks(ticksFor(seconds, flight_->sim().s.sampleTime), controller);
}

py::dict PyFlight::runTicks(std::int64_t ticks, const py::object& controller) {
    const bool controlled = !controller.is_none();
    if (controlled) {
        // Called for its checks only; passing them means live_ is set for standIn() below.
        liveFor("controller");
        if (!PyCallable_Check(controller.ptr()))
            throw py::type_error("run: the controller must be callable; the flight is as it was");
    }
    // The arrays are sized for every tick asked for, and a run that ends early hands back only its
    // first row rows.
    RunColumns columns(ticks);
    running_ = true;
    // Done resets running_ on every way out, including the exceptions raiseStopped() throws.
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{running_};
    std::int64_t row = 0;
    TickedFlight& flight = *flight_;
    // A replay that stopped on a fault before this run runs no tick, as a
    // crashed flight runs none; whyStopped() still tells.
    const bool faultedBefore = !flight.fault().isEmpty();
    if (!controlled) {
        while (row < ticks && flight.canTick()) {
            // Batches hold at most 16384 ticks: ticks = 40000 flies 16384, 16384 and 7232,
            // checking signals after each batch.
            const std::int64_t until = std::min(ticks, row + kTicksBetweenSignalChecks);
            unlocked_ = true;
            {
                py::gil_scoped_release unlocked;
                // No Python object may be touched here. When tick() returns false, the batch ends
                // without writing a row, and the outer loop's canTick() decides whether another
                // batch runs.
                for (; row < until && flight.tick(); ++row) columns.write(row, flight);
            }
            unlocked_ = false;
            // PyErr_CheckSignals() runs Python's signal handlers. A nonzero result means one
            // raised, e.g. KeyboardInterrupt for Ctrl+C, and that exception becomes the
            // FlightError's cause.
            if (PyErr_CheckSignals() != 0) {
                py::error_already_set signal;
                raiseStopped("interrupted", flight, columns.result(row), signal.value());
            }
        }
    } else {
        for (; row < ticks && flight.canTick(); ++row) {
            py::object out;
            try {
                // The controller is called with the GIL held and gets the state before each tick.
                // While it runs, running_ keeps it from changing the flight.
                out = controller(stateDict(flight.sim().s));
            } catch (py::error_already_set& e) {
                raiseStopped("the controller raised " + std::string(py::str(e.type().attr("__name__"))) +
                                 " before tick " + std::to_string(flight.ticksRun() + 1),
                             flight, columns.result(row), e.value());
            }
            std::string why;
            const auto commands = commandsOf(out, &why);
            if (!commands)
                raiseStopped(why + " before tick " + std::to_string(flight.ticksRun() + 1), flight,
                             columns.result(row));
            live_->standIn(commands->first, commands->second);
            if (!flight.tick()) break;
            columns.write(row, flight);
        }
    }
    if (!faultedBefore && !flight.fault().isEmpty()) raiseStopped(text(flight.fault()), flight, columns.result(row));
    return columns.result(row);
}

py::dict PyFlight::state() const {
    mayRead();
    return stateDict(flight_->sim().s);
}

py::dict PyFlight::stepFigures() const {
    mayRead();
    return toPy(QVariant(telemetry::stepFiguresMap(sampler_)));
}

void defineFlight(py::module_& m) {
    // reinterpret_steal takes over the new reference. The global keeps the class alive, with
    // RuntimeError as its base.
    flightErrorType = py::reinterpret_steal<py::object>(
        PyErr_NewExceptionWithDoc("aerovane.FlightError",
                                  "A run stopped part-way. `tick` is the flight's last whole tick, `result` "
                                  "what the run flew until then; the cause, if any, is chained.",
                                  PyExc_RuntimeError, nullptr));
    m.attr("FlightError") = flightErrorType;

    py::class_<PyFlight>(m, "Flight")
        .def(py::init([](std::optional<double> sampleTime) {
                 if (!sampleTime) return std::make_unique<PyFlight>(std::nullopt);
                 const std::optional<double> step = HeadlessFlight::sampleTimeFor(*sampleTime);
                 if (!step)
                     throw py::value_error("sample_time must be above 0 and at most 1 s, as Change Sample Time "
                                           "takes it");
                 return std::make_unique<PyFlight>(step);
             }),
             py::arg("sample_time") = py::none())
        .def("press", &PyFlight::press, py::arg("name"))
        .def("set_text", &PyFlight::setText, py::arg("name"), py::arg("text"))
        .def("answer", &PyFlight::answer, py::arg("text"))
        .def("run", &PyFlight::run, py::arg("ticks"), py::arg("controller") = py::none())
        .def("run_seconds", &PyFlight::runSeconds, py::arg("seconds"), py::arg("controller") = py::none())
        .def("state", &PyFlight::state)
        .def("copy", [](const PyFlight& f) { return std::make_unique<PyFlight>(f); })
        .def("step_figures", &PyFlight::stepFigures)
        .def_property_readonly("replaying", [](const PyFlight& f) { return !f.live(); })
        .def_property_readonly("ticks", [](PyFlight& f) { return f.flight().ticksRun(); })
        .def_property_readonly("stopped", [](PyFlight& f) { return text(f.flight().whyStopped()); });
}

}  // namespace aerovane_py
