#pragma once
// The Qt objects that stand for the records: real widgets for frames,
// buttons and text boxes, actions and menus for menu entries, a QTimer for
// the timer, and plain objects for the lightweight items that their
// container draws. Each carries the record's name and its properties.

#include "ui/item_painter.h"
#include "ui/record_peer.h"
#include "ui/repaint_pacer.h"

#include <QAction>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

class Artwork;
class CockpitZoom;
class RepaintPacer;

// A frame, or the window's client area: draws its lightweight children and
// holds its real ones.
class ItemPeer;

class ContainerWidget : public QWidget,
                        public RecordAccess,
                        public tk::Listener,
                        public PacedPainting {
    Q_OBJECT
    AEROVANE_RECORD_PROPERTIES
public:
    ContainerWidget(tk::Item& record, Artwork& artwork, RepaintPacer& pacer, const CockpitZoom& zoom,
                    QWidget* parent, bool isClientArea = false);
    void itemChanged(tk::Item& item, tk::Prop what) override;
    // The zoom changed: a new place, and everything drawn anew.
    void zoomChanged();
    const CockpitZoom& zoom() const { return zoom_; }
    // A lightweight child changed: repaint it at the next display frame.
    void childChanged(ItemPeer& child);
    void paintChanges() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintFrame(QPainter& painter);

    Artwork& artwork_;
    RepaintPacer& pacer_;
    const CockpitZoom& zoom_;
    bool isClientArea_;
    QVector<ItemPeer*> changed_;  // since the last frame
};

class ButtonPeer : public QPushButton, public RecordAccess, public tk::Listener {
    Q_OBJECT
    AEROVANE_RECORD_PROPERTIES
public:
    ButtonPeer(tk::Item& record, Artwork& artwork, const CockpitZoom& zoom, QWidget* parent);
    void itemChanged(tk::Item& item, tk::Prop what) override;
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Artwork& artwork_;
    const CockpitZoom& zoom_;
};

class TextBoxPeer : public QLineEdit, public RecordAccess, public tk::Listener {
    Q_OBJECT
    AEROVANE_RECORD_PROPERTIES
public:
    TextBoxPeer(tk::Item& record, const CockpitZoom& zoom, QWidget* parent);
    void itemChanged(tk::Item& item, tk::Prop what) override;
    void zoomChanged();
    // Keys that the window's menu shortcuts take even from a text box.
    static void setWindowShortcuts(QList<QKeySequence> shortcuts);

protected:
    bool event(QEvent* event) override;

private:
    const CockpitZoom& zoom_;
};

class MenuPeer : public QAction, public RecordAccess, public tk::Listener {
    Q_OBJECT
    AEROVANE_RECORD_PROPERTIES
public:
    MenuPeer(tk::Item& record, QObject* parent);
    void itemChanged(tk::Item& item, tk::Prop what) override;
};

class SubmenuPeer : public QMenu, public RecordAccess, public tk::Listener {
    Q_OBJECT
    AEROVANE_RECORD_PROPERTIES
public:
    SubmenuPeer(tk::Item& record, QWidget* parent);
    void itemChanged(tk::Item& item, tk::Prop what) override;
};

// Timer1: an Interval of 0 stops it, anything else starts it.
class TimerPeer : public QTimer, public RecordAccess, public tk::Listener {
    Q_OBJECT
    AEROVANE_RECORD_PROPERTIES
public:
    TimerPeer(tk::Item& record, QObject* parent);
    void itemChanged(tk::Item& item, tk::Prop what) override;

    // The pilot's pause and pace hold the timer back: it stops, its interval
    // stays the program's Interval, and what the program asks of it meanwhile
    // (a crash stops it, a reset starts it) waits for the release.
    void setHeld(bool held);
    // Whether the timer runs, or would run if it were not held back.
    bool running() const { return held_ ? runsWhenReleased_ : isActive(); }

    // The timer keeps its interval for all to see (the program's 1 ms), but
    // the thread's event loop wakes it only every `ms`: once per display
    // frame, when the window runs there the ticks that fell due. A start
    // from outside is brought to this at its first timeout.
    void wakeEvery(int ms);
    // The period at which the event loop now wakes the timer (0: stopped).
    int wakePeriod() const;

signals:
    // The program started or stopped the timer.
    void runningChanged();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void keepWakePeriod();

    bool held_ = false;
    bool runsWhenReleased_ = false;
    int wakeMs_ = 0;  // 0: as its interval says
};

// A label, shape, line or image: drawn by its container, which it tells of
// every change.
class ItemPeer : public QObject, public RecordAccess, public tk::Listener {
    Q_OBJECT
    AEROVANE_RECORD_PROPERTIES
public:
    ItemPeer(tk::Item& record, ContainerWidget* container);
    void itemChanged(tk::Item& item, tk::Prop what) override;

    // Where it was drawn at the last frame: a move within the same pixels
    // repaints nothing, a move to others its old and its new place only.
    QRect drawn;
    twips::Place place;
    bool changed = false;      // since the last frame
    bool restyled = false;     // since then, more than its place or caption changed
    bool recaptioned = false;  // since then, its caption changed

private:
    ContainerWidget* container_;
};
