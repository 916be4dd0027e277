/*
 * Turns a flight's starting point into bytes and back. StartState::of gathers the flight state,
 * each record's state, the limit note's time and a clock reading from a Sim, and applyTo puts them
 * back. encodeStart writes a version, the layout's fingerprint, the flight-state fields in
 * visitFields order, the two doubles and the records. decodeStart reads them in that same order
 * and refuses a wrong version, fingerprint or record count, trailing bytes, or a state outside the
 * bounds stateFault checks. The reader's fault is tested only before each decision and is reported
 * once, at the end.
 */
#include "recorder/start_state.h"

#include "model/flight_step.h"
#include "model/limits.h"
#include "model/sim.h"
#include "recorder/bytes.h"
#include "recorder/state_fields.h"
#include "recorder/view_records.h"
#include "targets/target_planes.h"
#include "toolkit/main_form.h"

#include <cmath>
#include <type_traits>

namespace rec {

namespace {

// The encoding's own version: a start written by another layout of fields
// is refused rather than misread.
constexpr std::uint32_t kStartVersion = 1;

// Writes each flight-state field with the ByteWriter call for its type; an int goes as its 32-bit
// unsigned pattern and an int64 as 64 bits, and FieldReader casts them back.
struct FieldWriter {
    ByteWriter& w;
    void operator()(const double& v) { w.f64(v); }
    void operator()(const float& v) { w.f32(v); }
    void operator()(const int& v) { w.u32(std::uint32_t(v)); }
    void operator()(const std::int64_t& v) { w.u64(std::uint64_t(v)); }
    void operator()(const bool& v) { w.boolean(v); }
};

// Mirrors FieldWriter call for call, in the order visitFields gives both; since each overload
// takes a non-const reference, a field whose type matches none of them does not compile.
struct FieldReader {
    ByteReader& r;
    void operator()(double& v) { v = r.f64(); }
    void operator()(float& v) { v = r.f32(); }
    void operator()(int& v) { v = int(r.u32()); }
    void operator()(std::int64_t& v) { v = std::int64_t(r.u64()); }
    void operator()(bool& v) { v = r.boolean(); }
};

// Lays out one record: eight floats, a flag byte, the interval, both texts and the shown number,
// which readItem must read in the same order. The flag byte puts visible, enabled, checked and
// hasShownNumber in bits 0 to 3, so a record that is only visible and checked gives 1 | 4 = 5.
void writeItem(ByteWriter& w, const tk::ItemState& i) {
    for (float v : {i.left, i.top, i.width, i.height, i.x1, i.y1, i.x2, i.y2}) w.f32(v);
    w.u8(std::uint8_t(i.visible | i.enabled << 1 | i.checked << 2 | i.hasShownNumber << 3));
    w.u32(std::uint32_t(i.interval));
    w.text(i.caption);
    w.text(i.text);
    w.f64(i.shownNumber);
}

tk::ItemState readItem(ByteReader& r) {
    tk::ItemState i;
    for (float* v : {&i.left, &i.top, &i.width, &i.height, &i.x1, &i.y1, &i.x2, &i.y2}) *v = r.f32();
    const std::uint8_t flags = r.u8();
    // Only the low four bits are ever set by writeItem, so any byte above 15 cannot have come from
    // it.
    if (flags > 15) r.fail(QStringLiteral("a record's flags are not flags"));
    i.visible = flags & 1;
    i.enabled = flags & 2;
    i.checked = flags & 4;
    i.hasShownNumber = flags & 8;
    i.interval = int(r.u32());
    i.caption = r.text();
    i.text = r.text();
    i.shownNumber = r.f64();
    return i;
}

// The bounds the program keeps its flight state within. A state read from a
// file may hold anything, and one outside them would index past an array,
// run a counter past its end or feed a NaN to every later tick: it is
// refused rather than flown.
QString stateFault(const FlightState& s) {
    // Every floating field, array elements included, must be finite; integer fields pass this test
    // and are bounded one by one below.
    bool finite = true;
    visitFields(s, [&finite](const auto& v) {
        if constexpr (std::is_floating_point_v<std::decay_t<decltype(v)>>) finite = finite && std::isfinite(v);
    });
    if (!finite) return QStringLiteral("a number of its flight state is not finite");
    if (s.heading != 0 && s.heading != 1) return QStringLiteral("its heading is %1, neither 0 nor 1").arg(s.heading);
    if (s.lastTarget < 0 || s.lastTarget >= targets::kCount)
        return QStringLiteral("its last target is %1, not one of %2").arg(s.lastTarget).arg(targets::kCount);
    if (s.reverseStep < 0 || s.reverseStep > flight::kUTurnSteps)
        return QStringLiteral("its U-turn is at step %1 of %2").arg(s.reverseStep).arg(flight::kUTurnSteps);
    if ((s.reverseFlipped != 0 && s.reverseFlipped != 1) || (s.cloudGone != 0 && s.cloudGone != 1))
        return QStringLiteral("a yes-or-no value of its flight state is neither");
    // The counters' far end, where the positions computed from them stop
    // being meaningful (see FlightState).
    constexpr std::int64_t kLongestCount = std::int64_t(1) << 50;
    if (s.targetClock < 0 || s.targetClock > kLongestCount || s.rocketStep < 0 || s.rocketStep > kLongestCount)
        return QStringLiteral("a tick count of its flight state is beyond any flight");
    // The range is half-open: a step of exactly 0 is refused and exactly 1 accepted.
    if (!(s.sampleTime > 0 && s.sampleTime <= 1))
        return QStringLiteral("its step (%1 s) is not above 0 and at most 1 second").arg(s.sampleTime);
    if (s.thrust < 0 || s.thrust > limits::kThrustMax) return QStringLiteral("its thrust is beyond its limits");
    // The bound is a quarter of the state's own piValue, so with piValue 3.14159 any wing angle
    // beyond about ±0.785 is refused.
    if (std::abs(s.wingAngle) > double(s.piValue) / 4) return QStringLiteral("its wing angle is beyond its limits");
    return QString();
}

}  // namespace

// Records are taken in MainForm::all() order, the same order applyTo and Layout::of walk, so index
// i names the same record in all three.
StartState StartState::of(const Sim& sim, double lastClock) {
    StartState start;
    start.s = sim.s;
    for (const tk::Item* item : sim.f.all()) start.records.push_back(item->state());
    start.limitNoteShownAt = sim.limitNoteShownAt;
    start.clock = lastClock;
    return start;
}

void StartState::applyTo(Sim& sim) const {
    sim.s = s;
    const std::vector<tk::Item*> items = sim.f.all();
    // Records are paired by index, and the loop stops at the shorter of the two lists. View
    // records keep the state the window gives them.
    for (std::size_t i = 0; i < items.size() && i < records.size(); ++i)
        if (!isViewRecord(*items[i])) items[i]->setState(records[i]);
    sim.limitNoteShownAt = limitNoteShownAt;
}

// A zero byte follows each name so that neighbouring names cannot run together; the pairs "ab","c"
// and "a","bc" feed different bytes.
Layout Layout::of(const MainForm& f) {
    // FNV-1a over every record's kind and name, in order.
    Layout layout;
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](std::uint8_t b) { h = (h ^ b) * 0x100000001b3ull; };
    for (const tk::Item* item : f.all()) {
        mix(std::uint8_t(item->kind()));
        for (char c : item->name().toUtf8()) mix(std::uint8_t(c));
        mix(0);
        ++layout.records;
    }
    layout.fingerprint = h;
    return layout;
}

const Layout& Layout::current() {
    // Built once, on the first call, from a freshly constructed MainForm, so it reflects the
    // layout the program builds and not the state of any open window.
    static const Layout layout = Layout::of(MainForm());
    return layout;
}

QByteArray encodeStart(const StartState& start, const Layout& layout) {
    QByteArray out;
    ByteWriter w(out);
    w.u32(kStartVersion);
    w.u64(layout.fingerprint);
    visitFields(start.s, FieldWriter{w});
    w.f64(start.limitNoteShownAt);
    w.f64(start.clock);
    // decodeStart compares this count with layout.records before reading any record.
    w.varint(start.records.size());
    for (const tk::ItemState& item : start.records) writeItem(w, item);
    return out;
}

std::optional<StartState> decodeStart(const QByteArray& bytes, QString* error, const Layout& layout) {
    ByteReader r(bytes);
    StartState start;
    const std::uint32_t version = r.u32();
    // Each check runs only while the reader is still sound, so one fault does not set off a second
    // message in its place.
    if (r.ok() && version != kStartVersion)
        r.fail(QStringLiteral("its starting state is of version %1, not %2").arg(version).arg(kStartVersion));
    if (r.ok() && r.u64() != layout.fingerprint)
        r.fail(QStringLiteral("it was recorded with another layout of the window"));
    // Fields are read even after a fault; whatever they hold is dropped, because the result is
    // nullopt once the reader is not ok.
    visitFields(start.s, FieldReader{r});
    start.limitNoteShownAt = r.f64();
    start.clock = r.f64();
    const std::uint64_t count = r.varint();
    if (r.ok() && count != layout.records)
        r.fail(QStringLiteral("its starting state counts %1 records, not %2").arg(count).arg(layout.records));
    for (std::uint64_t i = 0; r.ok() && i < count; ++i) start.records.push_back(readItem(r));
    if (r.ok() && !r.atEnd()) r.fail(QStringLiteral("its starting state has bytes after its end"));
    // stateFault runs last, on a state that was read in full, so its bounds never see half-filled
    // fields.
    if (r.ok()) {
        const QString fault = stateFault(start.s);
        if (!fault.isEmpty()) r.fail(fault);
    }
    if (!r.ok()) {
        // error may be null, in which case only the nullopt reports the fault.
        if (error) *error = r.fault();
        return std::nullopt;
    }
    return start;
}

}  // namespace rec
