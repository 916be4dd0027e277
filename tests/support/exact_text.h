#pragma once
// Every field of a flight state with every digit: two flights are the same
// only if these texts are.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

inline QString exactText(const QVariant& v) {
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList parts;
        for (const QVariant& item : v.toList()) parts << exactText(item);
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

inline QString exactText(const QVariantMap& state) {
    QString out;
    for (auto it = state.begin(); it != state.end(); ++it) out += it.key() + '=' + exactText(it.value()) + ' ';
    return out;
}
