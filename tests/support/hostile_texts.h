#pragma once
// Texts a user (or a tool) may leave in any box the program reads. Every test
// of a box takes the whole table and states, row by row, what that box does
// with each text; a row added here must get its outcome in every such test
// (the tests check that their outcome tables name exactly these rows).

#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

struct HostileText {
    const char* name;
    QString text;
};

inline const std::vector<HostileText>& hostileTexts() {
    static const std::vector<HostileText> table = {
        {"empty", QString()},
        {"spaces only", QStringLiteral("   ")},
        {"letters", QStringLiteral("abc")},
        {"decimal comma", QStringLiteral("1,5")},
        {"hex", QStringLiteral("0x10")},
        {"nan", QStringLiteral("nan")},
        {"negative nan", QStringLiteral("-nan")},
        {"inf", QStringLiteral("inf")},
        {"negative infinity", QStringLiteral("-Infinity")},
        {"overflows single", QStringLiteral("1e39")},
        {"overflows double", QStringLiteral("1e309")},
        {"underflows", QStringLiteral("1e-50")},
        {"negative zero", QStringLiteral("-0")},
        {"plus sign", QStringLiteral("+5")},
        {"blanks around", QStringLiteral(" 12 ")},
        {"exponent", QStringLiteral("5e-3")},
        {"non-ASCII digit", QString(QChar(0x0663))},  // ARABIC-INDIC DIGIT THREE
        // A one followed by 999,999 zeros: digits all the way, far beyond range.
        {"million characters", QStringLiteral("1") + QString(999'999, QLatin1Char('0'))},
        {"embedded NUL", QStringLiteral("1") + QChar(u'\0') + QStringLiteral("5")},
        // Found while hardening the boxes:
        // a gain this large overflows the lock laws' first product.
        {"near the largest double", QStringLiteral("1.7e308")},
        // fits single precision, but not once the altitude box turns km into m.
        {"near the largest single", QStringLiteral("3.4e38")},
        // survives single precision as a denormal, the smallest step above 0.
        {"single denormal", QStringLiteral("1e-45")},
    };
    return table;
}

inline QStringList hostileTextNames() {
    QStringList names;
    for (const HostileText& row : hostileTexts()) names << QString::fromLatin1(row.name);
    return names;
}

// Outcome tables are maps by row name: their keys, in order, to compare with
// hostileTextNames().
inline QStringList sorted(QStringList names) {
    std::sort(names.begin(), names.end());
    return names;
}
