#pragma once
// What the monkey can do to the window, found through the automation
// surface: every button and menu entry the layout names, the boxes the
// program reads, the shortcuts, and ordinary texts for each box.

#include "support/hostile_texts.h"
#include "ui/main_window.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QRandomGenerator>
#include <QStringList>
#include <QTimer>

#include <vector>

struct WindowSurface {
    explicit WindowSurface(MainWindow& window) : main(window) {
        for (const tk::Item* record : window.cockpit().sim.f.all()) {
            const auto kind = record->kind();
            if (kind == tk::Kind::Button) buttons << record->name();
            if (kind == tk::Kind::TextBox) boxes << record->name();
            if (kind == tk::Kind::MenuEntry && record->children().empty()) menuEntries << record->name();
        }
        for (QObject* o : window.findChildren<QObject*>())
            if (!o->objectName().isEmpty()) byName.insert(o->objectName(), o);
    }

    QObject* named(const QString& name) const { return byName.value(name); }
    QAction* action(const QString& name) const { return qobject_cast<QAction*>(named(name)); }
    QTimer* timer1() const { return qobject_cast<QTimer*>(named(QStringLiteral("Timer1"))); }
    bool visible(const char* name) const { return named(QLatin1String(name))->property("Visible").toBool(); }
    // Paused or paced, the window holds Timer1 back.
    bool timerHeld() const {
        return main.property("paused").toBool() || !named(QStringLiteral("pace_full"))->property("Checked").toBool();
    }

    MainWindow& main;
    QStringList buttons;
    QStringList menuEntries;
    QStringList boxes;
    QHash<QString, QObject*> byName;
};

// The window's shortcuts, as a user presses them.
inline const std::vector<QKeyCombination>& shortcutKeys() {
    static const std::vector<QKeyCombination> keys = {
        Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F8, Qt::Key_F9,
        Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_K,
        Qt::CTRL | Qt::Key_M, Qt::CTRL | Qt::Key_R, Qt::CTRL | Qt::Key_S,
        Qt::Key_F7, Qt::SHIFT | Qt::Key_F7, Qt::Key_Pause,
    };
    return keys;
}

// What a pilot would type into each box.
inline QStringList ordinaryTexts(const QString& box) {
    static const QHash<QString, QStringList> texts = {
        {QStringLiteral("Text3"), {"500", "300", "0", "800", "360", "1000", "120"}},
        {QStringLiteral("Text4"), {"3", "1", "0.5", "5", "10", "2.5"}},
        {QStringLiteral("TargetIndex"), {"1", "2", "3"}},
        {QStringLiteral("AngleGainTxtBox"), {"0.01", "0.02", "0.005", "0.1", "0"}},
        {QStringLiteral("ThrustGainTxtBox"), {"0.1", "0.2", "0.05", "1", "0"}},
        {QStringLiteral("sample time"), {"0.15", "0.05", "1", "0.3", "0.01", "2", "0"}},
    };
    return texts.value(box);
}

// Mostly ordinary, sometimes hostile.
inline QString someText(QRandomGenerator& rng, const QString& box, QString* rowName) {
    if (rng.bounded(100) < 30) {
        const HostileText& row = hostileTexts()[rng.bounded(int(hostileTexts().size()))];
        *rowName = QString::fromLatin1(row.name);
        return row.text;
    }
    const QStringList texts = ordinaryTexts(box);
    const QString text = texts[rng.bounded(int(texts.size()))];
    *rowName = QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}
