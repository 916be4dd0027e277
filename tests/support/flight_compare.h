#pragma once
// Compares two flights bit for bit: every field of the flight state and every
// record's changeable properties (less the window's view), naming the first
// difference. The limit note's time is not shown anywhere: a replay keeps
// it only as far as it decides when the note goes, which the note's
// record shows.

#include "model/sim.h"
#include "recorder/state_fields.h"
#include "recorder/view_records.h"

#include <QString>

#include <cstring>
#include <vector>

// A flight's state at one moment, kept to compare with later.
struct FlightPicture {
    FlightState s;
    std::vector<tk::ItemState> records;
    double limitNoteShownAt = 0;

    static FlightPicture of(const Sim& sim) {
        FlightPicture p{sim.s, {}, sim.limitNoteShownAt};
        for (const tk::Item* item : sim.f.all()) p.records.push_back(item->state());
        return p;
    }
};

// "" when the same, else the first difference.
inline QString differenceBetween(const FlightPicture& a, const FlightPicture& b, const MainForm& layout) {
    std::vector<std::vector<unsigned char>> fa, fb;
    auto bytes = [](std::vector<std::vector<unsigned char>>& out) {
        return [&out](const auto& v) {
            std::vector<unsigned char> raw(sizeof v);
            std::memcpy(raw.data(), &v, sizeof v);
            out.push_back(raw);
        };
    };
    rec::visitFields(a.s, bytes(fa));
    rec::visitFields(b.s, bytes(fb));
    for (std::size_t i = 0; i < fa.size(); ++i)
        if (fa[i] != fb[i]) return QStringLiteral("flight-state field %1").arg(i);
    const std::vector<tk::Item*> items = layout.all();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (rec::isViewRecord(*items[i])) continue;
        const tk::ItemState& x = a.records[i];
        const tk::ItemState& y = b.records[i];
        if (!(x == y) || std::memcmp(&x.shownNumber, &y.shownNumber, sizeof(double)) != 0)
            return QStringLiteral("record %1 (caption \"%2\" against \"%3\", text \"%4\" against \"%5\", "
                                  "visible %6 against %7)")
                .arg(items[i]->name(), x.caption, y.caption, x.text, y.text)
                .arg(x.visible)
                .arg(y.visible);
    }
    return QString();
}
