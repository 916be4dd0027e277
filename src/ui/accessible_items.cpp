#include "ui/accessible_items.h"

#include "ui/cockpit_zoom.h"

#include "ui/item_painter.h"
#include "ui/peers.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>

namespace {

// What a reader calls a label: its title, or else its own text.
QString nameOf(const tk::Item& label) {
    return label.look.title.isEmpty() ? label.caption() : label.look.title;
}

// A label or readout, drawn by its container.
class LabelAccessible : public QAccessibleObject {
public:
    explicit LabelAccessible(ItemPeer* peer) : QAccessibleObject(peer) {}

    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !container() || !container()->isVisible() || !record().visible();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return nameOf(record());
        // A readout's reading; a plain label says it all in its name.
        case QAccessible::Value:
            return record().look.title.isEmpty() ? QString() : record().caption();
        default: return QString();
        }
    }
    QRect rect() const override {
        QWidget* box = container();
        if (!box) return QRect();
        // Where the container draws it, through the cockpit's zoom.
        auto* drawer = qobject_cast<ContainerWidget*>(box);
        const QRect r = drawer ? drawer->zoom().place(twips::rect(record())) : twips::rect(record());
        return QRect(box->mapToGlobal(r.topLeft()), r.size());
    }
    QWindow* window() const override {
        QWidget* box = container();
        return box ? box->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(container());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

private:
    ItemPeer* peer() const { return static_cast<ItemPeer*>(object()); }
    const tk::Item& record() const { return peer()->record(); }
    QWidget* container() const { return qobject_cast<QWidget*>(peer()->parent()); }
};

// A frame or the client area: its real widgets and its shown labels, in the
// order the layout lists them, so that a reader meets "Thrust", the Thrust UP
// button, the thrust readout and Thrust DOWN one after the other.
class ContainerAccessible : public QAccessibleWidget {
public:
    explicit ContainerAccessible(ContainerWidget* w)
        : QAccessibleWidget(
              w, w->objectName().isEmpty() ? QAccessible::Client : QAccessible::Grouping) {}

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QObject*> all = children();
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index])
                                                : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(children().indexOf(child->object())) : -1;
    }

private:
    QList<QObject*> children() const {
        // A container that is being taken down is a plain QWidget by now,
        // and its record may be gone: it has no children left to tell of.
        auto* box = qobject_cast<ContainerWidget*>(widget());
        QList<QObject*> out;
        if (!box) return out;
        for (const tk::Item* item : box->record().children()) {
            QObject* peer = box->findChild<QObject*>(item->name(), Qt::FindDirectChildrenOnly);
            if (!peer) continue;  // the timer lives elsewhere
            if (peer->isWidgetType()) {
                out << peer;
                continue;
            }
            if (item->kind() == tk::Kind::Label && item->visible() && !nameOf(*item).isEmpty())
                out << peer;
        }
        return out;
    }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* box = qobject_cast<ContainerWidget*>(object)) return new ContainerAccessible(box);
    if (auto* peer = qobject_cast<ItemPeer*>(object))
        if (peer->record().kind() == tk::Kind::Label) return new LabelAccessible(peer);
    return nullptr;
}

}  // namespace

void installAccessibleItems() {
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
}
