#include "recorder/state_hash.h"

#include "model/sim.h"
#include "recorder/state_fields.h"
#include "recorder/view_records.h"

#include <cstring>

namespace rec {

namespace {

// FNV-1a over the bytes of each value: fast enough for once a second, and
// every bit of every field counts.
class Fnv {
public:
    template <class T>
    void operator()(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) mix(b);
    }
    void text(const QString& s) {
        (*this)(std::int64_t(s.size()));
        for (QChar c : s) (*this)(c.unicode());
    }
    std::uint64_t value() const { return h_; }

private:
    void mix(unsigned char b) { h_ = (h_ ^ b) * 0x100000001b3ull; }
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::uint64_t stateHash(const Sim& sim) {
    Fnv h;
    visitFields(sim.s, [&h](const auto& v) {
        // A bool is hashed as one byte of 0 or 1, whatever else its byte holds.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, bool>) h(std::uint8_t(v ? 1 : 0));
        else h(v);
    });
    for (const tk::Item* item : sim.f.all()) {
        if (isViewRecord(*item)) continue;
        const tk::ItemState st = item->state();
        for (float v : {st.left, st.top, st.width, st.height, st.x1, st.y1, st.x2, st.y2}) h(v);
        h(std::uint8_t(st.visible | st.enabled << 1 | st.checked << 2 | st.hasShownNumber << 3));
        h(st.interval);
        h.text(st.caption);
        h.text(st.text);
        h(st.shownNumber);
    }
    return h.value();
}

}  // namespace rec
