#pragma once
// The monkey's hand on the telemetry scope, once it is open: its four
// buttons pressed at random. Keep and Clear Reference act; Export Data and
// Save Picture get a file dialog that is always cancelled, so the monkey
// writes no file. The step figures must stay finite numbers whatever it does.

#include "ui/scope/scope_instruments.h"
#include "ui/scope/scope_window.h"

#include <QPushButton>
#include <QRandomGenerator>

#include <cmath>

struct ScopeButtons {
    int fileDialogs = 0;  // dialogs the monkey cancelled

    // The name of the button to press, or empty text when the scope is closed.
    QString pick(const ScopeWindow* scope, QRandomGenerator& rng) const {
        if (!scope || !scope->isVisible()) return QString();
        static const char* const names[] = {"keepReference", "clearReference", "exportData", "savePicture"};
        return QLatin1String(names[rng.bounded(4)]);
    }

    // Presses it as a user would (only while enabled); a problem, or empty text.
    QString press(ScopeWindow& scope, const QString& name) {
        scope.instruments()->setFileChooser([this](const QString&, const QString&) {
            ++fileDialogs;
            return QString();  // cancelled
        });
        auto* button = scope.findChild<QPushButton*>(name);
        if (!button) return name + QStringLiteral(" is missing from the scope");
        if (button->isEnabled()) button->click();
        return QString();
    }

    static QString checkFigures(const ScopeWindow* scope) {
        if (!scope) return QString();
        const QVariantMap figures = scope->property("stepFigures").toMap();
        for (const char* loop : {"speed", "altitude"}) {
            const QVariantMap m = figures.value(QLatin1String(loop)).toMap();
            for (auto it = m.begin(); it != m.end(); ++it)
                if (!std::isfinite(it.value().toDouble()))
                    return QStringLiteral("step figure %1 of the %2 is %3").arg(it.key(), QLatin1String(loop), it.value().toString());
        }
        return QString();
    }
};
