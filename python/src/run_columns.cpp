#include "run_columns.h"

#include "model/flight_state_names.h"

#include <type_traits>

namespace aerovane_py {

namespace {

// Each field's column type: every number as the state holds it, widened.
template <class T>
using ColumnOf = std::conditional_t<std::is_same_v<T, bool>, bool,
                                    std::conditional_t<std::is_integral_v<T>, std::int64_t, double>>;

}  // namespace

RunColumns::RunColumns(std::int64_t ticks) {
    const py::ssize_t n = py::ssize_t(ticks);
    auto add = [&](const char* name, py::array array) {
        void* data = array.mutable_data();
        columns_.push_back({py::str(name), std::move(array), data});
        return data;
    };
    tick_ = static_cast<std::int64_t*>(add("tick", py::array_t<std::int64_t>(n)));
    time_ = static_cast<double*>(add("time", py::array_t<double>(n)));
    visitNamedFields(FlightState(), [&](const char* name, const auto& v) {
        using T = std::remove_cvref_t<decltype(v)>;
        if constexpr (!isFieldArray<T>) add(name, py::array_t<ColumnOf<T>>(n));
    });
    crashed_ = static_cast<bool*>(add("crashed", py::array_t<bool>(n)));
}

void RunColumns::write(std::int64_t row, const TickedFlight& flight) {
    const Sim& sim = flight.sim();
    tick_[row] = flight.ticksRun();
    time_[row] = flight.seconds();
    std::size_t k = 2;
    visitNamedFields(sim.s, [&](const char*, const auto& v) {
        using T = std::remove_cvref_t<decltype(v)>;
        if constexpr (!isFieldArray<T>) static_cast<ColumnOf<T>*>(columns_[k++].data)[row] = ColumnOf<T>(v);
    });
    // A crash stops the timer: the interval the program set to 0.
    crashed_[row] = sim.f.Timer1.interval() == 0;
}

py::dict RunColumns::result(std::int64_t rows) const {
    py::dict out;
    const py::slice first(0, py::ssize_t(rows), 1);
    for (const Column& c : columns_) {
        // A run cut short keeps only the rows it ran, in arrays of their own.
        py::array kept = c.array;
        if (rows < kept.shape(0)) kept = py::array(kept[first].attr("copy")());
        out[c.name] = kept;
    }
    return out;
}

}  // namespace aerovane_py
