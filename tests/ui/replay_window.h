#pragma once
// The real window flown through the automation surface and then replayed:
// what a flight looked like after every tick, as the surface shows it.

#include "recorder/view_records.h"
#include "support/exact_text.h"
#include "ui/main_window.h"

#include <QObject>
#include <QStringList>

// Every property of every record of the flight (less the window's view), and
// the flight state, with every digit.
inline QString flightText(MainWindow& window) {
    static const char* const kProperties[] = {"Left", "Top", "Width", "Height", "X1", "Y1", "X2",
                                              "Y2", "Visible", "Caption", "Text", "Enabled", "Checked"};
    QString out = exactText(window.flightState());
    for (const tk::Item* item : window.cockpit().sim.f.all()) {
        if (rec::isViewRecord(*item)) continue;
        QObject* object = item->name() == QLatin1String("main")
                              ? static_cast<QObject*>(&window)
                              : window.findChild<QObject*>(item->name());
        if (!object) continue;
        out += item->name() + ':';
        for (const char* property : kProperties) out += exactText(object->property(property)) + ',';
    }
    return out;
}

// The first line where two flight texts differ, for a failure's message.
inline QString firstDifference(const QString& a, const QString& b) {
    const QStringList x = a.split(' ');
    const QStringList y = b.split(' ');
    for (qsizetype i = 0; i < std::min(x.size(), y.size()); ++i)
        if (x[i] != y[i]) return x[i].left(300) + "  against  " + y[i].left(300);
    return a == b ? QString() : QStringLiteral("lengths differ");
}
