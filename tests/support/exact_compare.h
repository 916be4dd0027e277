#pragma once
// QCOMPARE treats doubles fuzzily; where the order of operations matters the
// tests compare exactly, showing every digit when they differ.

#include <QString>
#include <QTest>

#define QCOMPARE_EXACT(actual, expected)                                    \
    QCOMPARE(QString::number(double(actual), 'g', 17),                     \
             QString::number(double(expected), 'g', 17))
