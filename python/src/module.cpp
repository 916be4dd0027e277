// The module `aerovane`'s compiled part: the flight, the gain map and the
// recorded flights, each the core's own, with Python's types at the edge.

#include "py_flight.h"
#include "py_values.h"

#include "recorder/flight_file.h"
#include "recorder/logbook.h"
#include "recorder/replayed_flight.h"
#include "telemetry/gain_map.h"
#include "telemetry/gain_map_pool.h"

#include <QFileInfo>
#include <QThread>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

namespace aerovane_py {

namespace {

// Checks grid and seconds first, so a bad argument raises ValueError before the flight is read or
// any cell is flown. The result is a dict of grid-by-grid arrays: the two gains, the outcome name,
// the settling time, the swing and the limit share of each cell.
py::dict gainMap(PyFlight& flight, int grid, int seconds) {
    if (!gainmap::validGrid(grid))
        throw py::value_error("gain_map: grid must be " + std::to_string(gainmap::kCoarseGrid) + " or " +
                              std::to_string(gainmap::kFineGrid));
    if (!gainmap::validSeconds(seconds))
        throw py::value_error("gain_map: seconds must be from " + std::to_string(gainmap::kMinSeconds) + " to " +
                              std::to_string(gainmap::kMaxSeconds));
    // flight() calls mayRead(), so a flight running without the GIL in another thread raises here,
    // before the snapshot is taken.
    TickedFlight& f = flight.flight();
    const gainmap::MapCentre centre = gainmap::mapCentre(f.sim());
    gainmap::FlightSnapshot snapshot = gainmap::takeSnapshot(f.sim(), f.clockNow(), f.randomSequence());
    if (!gainmap::desiredValuesReadable(snapshot))
        throw py::value_error("gain_map: the desired speed or altitude box holds no number: the autopilot "
                              "would have nothing to fly to");
    auto job = std::make_shared<const gainmap::GainMapJob>(std::move(snapshot), centre.angleGain,
                                                           centre.thrustGain, grid, seconds);
    std::vector<gainmap::GainCell> cells;
    {
        // No window's thread to keep free: every core flies cells.
        py::gil_scoped_release unlocked;
        // The pool is local, so leaving the block destroys it, and QThreadPool's destructor waits
        // for its tasks. idealThreadCount() can report -1 when it cannot tell the core count, and
        // max turns that into one thread.
        QThreadPool pool;
        pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        cells = gainmap::flyAllCells(job, pool);
    }
    // Row r, column c: the thrust gain of row r and the angle gain of column c.
    const std::vector<py::ssize_t> shape{grid, grid};
    py::array_t<double> angle(shape), thrust(shape), settling(shape), swing(shape), limitShare(shape);
    py::list outcomes;
    // The arrays are C-contiguous, so flat index i is row i / grid, column i % grid. With grid 5,
    // i = 7 is row 1, column 2, and the cells are read in that same order.
    for (int i = 0; i < job->cellCount(); ++i) {
        const gainmap::GainCell& c = cells[std::size_t(i)];
        angle.mutable_data()[i] = c.angleGain;
        thrust.mutable_data()[i] = c.thrustGain;
        settling.mutable_data()[i] = c.settlingTime;
        swing.mutable_data()[i] = c.swing;
        limitShare.mutable_data()[i] = c.limitShare;
        outcomes.append(toPy(gainmap::outcomeName(c.outcome)));
    }
    py::dict out;
    out["angle_gain"] = angle;
    out["thrust_gain"] = thrust;
    // The outcomes are names, not numbers, so they go through a Python list into numpy.array and
    // are reshaped to the same grid as the other arrays.
    out["outcome"] = py::module_::import("numpy").attr("array")(outcomes).attr("reshape")(grid, grid);
    out["settling_time"] = settling;
    out["swing"] = swing;
    out["limit_share"] = limitShare;
    return out;
}

// With no id, the path is read as one flight file; with an int id, it is opened as a logbook and
// that flight is loaded. Either way the data is replayed, so the PyFlight has no live flight and
// refuses inputs and controllers.
std::unique_ptr<PyFlight> loadFlight(const py::object& where, const py::object& id) {
    // This is checked before the path is touched, so a wrong id type raises TypeError even for a
    // missing file.
    if (!id.is_none() && !py::isinstance<py::int_>(id)) throw py::type_error("load_flight: id must be an int");
    const py::object fspath = py::module_::import("os").attr("fspath");
    const QString path = toQString(fspath(where));
    if (!QFileInfo(path).isFile()) {
        // The error is set as Python's own FileNotFoundError and thrown as error_already_set, so
        // Python sees that type rather than a mapped C++ exception.
        PyErr_SetString(PyExc_FileNotFoundError, ("load_flight: no such file: " + path.toStdString()).c_str());
        throw py::error_already_set();
    }
    QString error;
    std::optional<rec::FlightData> data;
    if (id.is_none()) {
        data = rec::readFlightFile(path, &error);
    } else {
        std::unique_ptr<rec::Logbook> logbook = rec::Logbook::open(path, &error);
        if (logbook) {
            data = logbook->load(id.cast<std::int64_t>(), &error);
            // A load that gives neither data nor an error is taken as an absent id, e.g. "the
            // logbook has no flight 42".
            if (!data && error.isEmpty()) error = QStringLiteral("the logbook has no flight %1").arg(id.cast<qint64>());
        }
    }
    // A flight file's faults name the file already; a logbook's do not.
    const std::string source = id.is_none() ? std::string() : path.toStdString() + ": ";
    if (!data) throw py::value_error("load_flight: " + source + error.toStdString());
    std::unique_ptr<rec::ReplayedFlight> replay = rec::ReplayedFlight::open(*data, &error);
    if (!replay) throw py::value_error("load_flight: " + path.toStdString() + ": " + error.toStdString());
    return std::make_unique<PyFlight>(std::move(replay));
}

}  // namespace

}  // namespace aerovane_py

PYBIND11_MODULE(_aerovane, m) {
    using namespace aerovane_py;
    m.doc() = "Aerovane's flight, gain map and recorded flights, driven from Python.";
    defineFlight(m);
    m.def("gain_map", &gainMap, py::arg("flight"), py::arg("grid") = gainmap::kCoarseGrid,
          py::arg("seconds") = gainmap::kDefaultSeconds);
    m.def("load_flight", &loadFlight, py::arg("path_or_logbook"), py::arg("id") = py::none());
}
