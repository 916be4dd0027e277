#pragma once
// What run() hands back: one NumPy array per quantity, one element per tick
// run, filled from C++ straight into the arrays' memory so that a tick makes
// no Python object.

#include "cockpit/ticked_flight.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <vector>

namespace aerovane_py {

namespace py = pybind11;

class RunColumns {
public:
    // Room for `ticks` rows; needs the GIL.
    explicit RunColumns(std::int64_t ticks);

    // Row `row`: the flight as it stands after a tick. Needs no GIL.
    void write(std::int64_t row, const TickedFlight& flight);

    // The first `rows` rows, as a dict of arrays; needs the GIL.
    py::dict result(std::int64_t rows) const;

private:
    struct Column {
        py::object name;
        py::array array;
        void* data;
    };
    std::vector<Column> columns_;
    std::int64_t* tick_ = nullptr;
    double* time_ = nullptr;
    bool* crashed_ = nullptr;
};

}  // namespace aerovane_py
