#pragma once
// The accessibility tree as assistive tools walk it.

#include <QAccessible>
#include <QList>
#include <QSet>

#include <functional>

// Every interface below the root, depth first; each object once.
inline QList<QAccessibleInterface*> accessibleTree(QAccessibleInterface* root) {
    QList<QAccessibleInterface*> out;
    QSet<QAccessible::Id> seen;
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node,
                                                               int depth) {
        if (!node || depth > 20 || seen.contains(QAccessible::uniqueId(node))) return;
        seen.insert(QAccessible::uniqueId(node));
        out << node;
        for (int i = 0; i < node->childCount(); ++i) walk(node->child(i), depth + 1);
    };
    walk(root, 0);
    return out;
}
