#pragma once
// The window as a tool drives it: named objects below `main`, a press as a
// write of Value, ticks as calls of the Timer1_Timer slot. Qt Core only, so
// that any test can reach the window the way the automation surface does.

#include <QObject>
#include <QString>
#include <QTest>
#include <QTimer>

namespace automation {

// The one object of that name: `main` itself or below it; null when the name
// is missing or taken twice.
inline QObject* named(QObject* main, const QString& name) {
    if (main->objectName() == name) return main;
    const auto found = main->findChildren<QObject*>(name);
    return found.size() == 1 ? found.front() : nullptr;
}

inline void press(QObject* main, const QString& name) {
    QObject* target = named(main, name);
    QVERIFY2(target, qPrintable(name));
    QVERIFY(target->setProperty("Value", true));
}

inline void tick(QObject* main, int n = 1) {
    for (int i = 0; i < n; ++i) QVERIFY(QMetaObject::invokeMethod(main, "Timer1_Timer"));
}

// Tests tick by hand: the real timer stays stopped.
inline void stopTimer(QObject* main) {
    auto* timer = qobject_cast<QTimer*>(named(main, QStringLiteral("Timer1")));
    QVERIFY(timer);
    timer->stop();
}

}  // namespace automation
