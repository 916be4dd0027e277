#include "ui/peers.h"

#include "ui/artwork.h"
#include "ui/captions.h"
#include "ui/cockpit_zoom.h"
#include "ui/item_painter.h"
#include "ui/repaint_pacer.h"

#include <QAbstractEventDispatcher>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTimerEvent>

#include <limits>

namespace {

void placeWidget(QWidget& widget, const tk::Item& record, const CockpitZoom& zoom) {
    widget.setGeometry(zoom.place(twips::rect(record)));
}

}  // namespace

// ---------------------------------------------------------------- containers

ContainerWidget::ContainerWidget(tk::Item& record, Artwork& artwork, RepaintPacer& pacer,
                                 const CockpitZoom& zoom, QWidget* parent, bool isClientArea)
    : QWidget(parent), RecordAccess(record), artwork_(artwork), pacer_(pacer), zoom_(zoom),
      isClientArea_(isClientArea) {
    if (!isClientArea_) {
        setObjectName(record.name());
        record.setListener(this);
        placeWidget(*this, record, zoom_);
        setVisible(record.visible());
        setAccessibleName(record.look.title.isEmpty() ? record.caption() : record.look.title);
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ContainerWidget::childChanged(ItemPeer& child) {
    // A tick only notes the change; the areas are worked out once per frame.
    if (child.changed) return;
    child.changed = true;
    changed_.push_back(&child);
    pacer_.request(this);
}

void ContainerWidget::paintChanges() {
    QRegion region;
    QVector<ItemPeer*> later;
    bool newCaptions = false;
    for (ItemPeer* child : std::exchange(changed_, {})) {
        // Scenery moves a fraction of a pixel a tick: most frames it is
        // drawn where it was, and nothing of it needs drawing again.
        const twips::Place place = twips::placeOf(child->record());
        const bool moved = place != child->place;
        // A readout whose digits change every tick waits for the pacer's
        // next readout frame.
        if (!child->restyled && !moved && child->recaptioned && !pacer_.readoutFrame()) {
            later.push_back(child);
            continue;
        }
        child->changed = false;
        if (!child->restyled && !child->recaptioned && !moved) continue;
        newCaptions = newCaptions || child->recaptioned;
        child->restyled = false;
        child->recaptioned = false;
        child->place = place;
        const QRect now = twips::drawnArea(child->record());
        if (now != child->drawn) region += child->drawn & rect();
        region += now & rect();
        child->drawn = now;
    }
    if (newCaptions) pacer_.readoutsPainted();
    if (!later.isEmpty()) {
        changed_ = std::move(later);
        pacer_.request(this);
    }
    if (!region.isEmpty()) update(zoom_.covering(region));
}

void ContainerWidget::zoomChanged() {
    // The client area's size is the window's to set.
    if (!isClientArea_) placeWidget(*this, record(), zoom_);
    update();
}

void ContainerWidget::itemChanged(tk::Item& item, tk::Prop what) {
    switch (what) {
    case tk::Prop::Geometry: placeWidget(*this, item, zoom_); break;
    case tk::Prop::Visible: setVisible(item.visible()); break;
    default: update(); break;
    }
}

void ContainerWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const tk::Item& rec = record();
    painter.fillRect(event->rect(), colorOf(rec.look.back, colorOf(tk::kButtonFace, Qt::gray)));
    // From here on in the layout's pixels, drawn as finely as the zoom
    // and the screen allow.
    zoom_.scale(painter);
    if (!isClientArea_) paintFrame(painter);
    ItemPainter(painter, artwork_).paintChildren(rec, zoom_.layoutOf(event->region()));
}

namespace {
// A frame's title cut at its own box, which the border leaves free for it.
CaptionSetting frameTitleOnly(const tk::Item& frame) {
    CaptionSetting title = frameTitle(frame);
    title.clip = title.box;
    return title;
}
}  // namespace

void ContainerWidget::paintFrame(QPainter& painter) {
    const tk::Item& rec = record();
    if (!rec.look.bordered) return;
    // An etched border; a titled frame breaks it for its caption.
    const auto title = artwork_.caption(rec, frameTitleOnly, Qt::black, devicePixelRatioF() * zoom_.factor());
    const QRect titleBox(title.at, title.pixmap.deviceIndependentSize().toSize());
    const int top = rec.caption().isEmpty() ? 0 : titleBox.height() / 2;
    const QRect box = QRect(QPoint(), twips::rect(rec).size()).adjusted(0, top, -2, -2);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(box);
    painter.setPen(Qt::white);
    painter.drawRect(box.translated(1, 1));
    if (rec.caption().isEmpty()) return;
    painter.fillRect(titleBox, colorOf(rec.look.back, colorOf(tk::kButtonFace, Qt::gray)));
    painter.drawPixmap(title.at, title.pixmap);
}

// ------------------------------------------------------------------- buttons

ButtonPeer::ButtonPeer(tk::Item& record, Artwork& artwork, const CockpitZoom& zoom, QWidget* parent)
    : QPushButton(parent), RecordAccess(record), artwork_(artwork), zoom_(zoom) {
    setObjectName(record.name());
    record.setListener(this);
    const tk::Look& look = record.look;
    QPushButton::setText(record.caption());
    setFont(zoom_.font(fontOf(look.font)));
    setToolTip(look.tooltip);
    // Without a title, readers take the caption, less its ampersand.
    if (!look.title.isEmpty()) setAccessibleName(look.title);
    setFocusPolicy(Qt::TabFocus);
    placeWidget(*this, record, zoom_);
    setEnabled(record.enabled());
    setVisible(record.visible());
    connect(this, &QPushButton::clicked, this, [this] { this->record().press(); });
}

void ButtonPeer::zoomChanged() {
    setFont(zoom_.font(fontOf(record().look.font)));
    placeWidget(*this, record(), zoom_);
    update();
}

void ButtonPeer::itemChanged(tk::Item& item, tk::Prop what) {
    switch (what) {
    case tk::Prop::Geometry: placeWidget(*this, item, zoom_); break;
    case tk::Prop::Visible: setVisible(item.visible()); break;
    case tk::Prop::Caption: QPushButton::setText(item.caption()); break;
    case tk::Prop::Enabled: setEnabled(item.enabled()); break;
    default: break;
    }
}

void ButtonPeer::paintEvent(QPaintEvent* event) {
    const tk::Look& look = record().look;
    if (!look.graphical) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const bool down = isDown();
    // Drawn in the layout's pixels, as finely as the zoom and the screen allow.
    const qreal ratio = devicePixelRatioF() * zoom_.factor();
    zoom_.scale(painter);
    const QRect r(QPoint(), twips::rect(record()).size());
    if (look.picture != tk::Picture::None) {
        // The picture is the raised face itself; pressed, it sinks a pixel.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPixmap pm =
            artwork_.pixmap(look.picture, QSize(qRound(r.width() * ratio), qRound(r.height() * ratio)));
        painter.drawPixmap(QRectF(r.translated(down ? 1 : 0, down ? 1 : 0)), pm, QRectF(pm.rect()));
    } else {
        // A coloured face with a raised bevel and the caption wrapped to fit,
        // as on the classic desktop.
        painter.fillRect(r, colorOf(look.back, colorOf(tk::kButtonFace, Qt::gray)));
        const QColor light = down ? QColor(0x40, 0x40, 0x40) : Qt::white;
        const QColor dark = down ? Qt::white : QColor(0x40, 0x40, 0x40);
        painter.setPen(light);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(dark);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        // The caption comes set from the cache; disabled, it is engraved.
        const QPoint shift(down ? 1 : 0, down ? 1 : 0);
        if (!isEnabled()) {
            const auto shadow = artwork_.caption(record(), graphicalButtonCaption, Qt::white, ratio);
            painter.drawPixmap(shadow.at + shift + QPoint(1, 1), shadow.pixmap);
        }
        const QColor ink = isEnabled() ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80);
        const auto caption = artwork_.caption(record(), graphicalButtonCaption, ink, ratio);
        painter.drawPixmap(caption.at + shift, caption.pixmap);
    }
    if (hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

// ---------------------------------------------------------------- text boxes

namespace {
QList<QKeySequence>& windowShortcuts() {
    static QList<QKeySequence> shortcuts;
    return shortcuts;
}
}  // namespace

TextBoxPeer::TextBoxPeer(tk::Item& record, const CockpitZoom& zoom, QWidget* parent)
    : QLineEdit(parent), RecordAccess(record), zoom_(zoom) {
    setObjectName(record.name());
    record.setListener(this);
    setFont(zoom_.font(fontOf(record.look.font)));
    setAccessibleName(record.look.title);
    setTextMargins(0, 0, 0, 0);
    // The box shows all the text the program reads, however long, not the
    // first 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    QLineEdit::setText(record.text());
    placeWidget(*this, record, zoom_);
    setVisible(record.visible());
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { this->record().setText(text); });
}

void TextBoxPeer::setWindowShortcuts(QList<QKeySequence> shortcuts) {
    windowShortcuts() = std::move(shortcuts);
}

void TextBoxPeer::zoomChanged() {
    setFont(zoom_.font(fontOf(record().look.font)));
    placeWidget(*this, record(), zoom_);
}

void TextBoxPeer::itemChanged(tk::Item& item, tk::Prop what) {
    switch (what) {
    case tk::Prop::Geometry: placeWidget(*this, item, zoom_); break;
    case tk::Prop::Visible: setVisible(item.visible()); break;
    case tk::Prop::Text:
        if (text() != item.text()) QLineEdit::setText(item.text());
        break;
    case tk::Prop::Enabled: setEnabled(item.enabled()); break;
    default: break;
    }
}

bool TextBoxPeer::event(QEvent* event) {
    // The menus' shortcuts (Ctrl+A thrust up, Ctrl+Z thrust down, ...) win
    // over the text box's own editing keys.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QKeySequence& shortcut : windowShortcuts())
            if (shortcut == pressed) {
                event->ignore();
                return true;
            }
    }
    return QLineEdit::event(event);
}

// -------------------------------------------------------------------- menus

MenuPeer::MenuPeer(tk::Item& record, QObject* parent) : QAction(parent), RecordAccess(record) {
    setObjectName(record.name());
    record.setListener(this);
    QAction::setText(record.caption());
    if (!record.look.shortcut.isEmpty()) setShortcut(QKeySequence(record.look.shortcut));
    // The difficulty levels, the pause, the paces and the zoom choices carry
    // check marks.
    const QString within = record.container() ? record.container()->name() : QString();
    const bool zoomChoice = within == "zoom_m" && record.name() != "zoom_in" &&
                            record.name() != "zoom_out" && record.name() != "zoom_reset";
    const bool checkable = within == "difflevel" || within == "pace_m" || zoomChoice ||
                           record.name() == "pause_m";
    setCheckable(checkable);
    setChecked(record.checked());
    setEnabled(record.enabled());
    connect(this, &QAction::triggered, this, [this] {
        this->record().press();
        // The handler owns the check mark, not Qt's own toggling.
        if (isCheckable()) setChecked(this->record().checked());
    });
}

void MenuPeer::itemChanged(tk::Item& item, tk::Prop what) {
    switch (what) {
    case tk::Prop::Caption: QAction::setText(item.caption()); break;
    case tk::Prop::Checked: setChecked(item.checked()); break;
    case tk::Prop::Enabled: setEnabled(item.enabled()); break;
    case tk::Prop::Visible: setVisible(item.visible()); break;
    default: break;
    }
}

SubmenuPeer::SubmenuPeer(tk::Item& record, QWidget* parent)
    : QMenu(record.caption(), parent), RecordAccess(record) {
    setObjectName(record.name());
    record.setListener(this);
}

void SubmenuPeer::itemChanged(tk::Item& item, tk::Prop what) {
    if (what == tk::Prop::Caption) setTitle(item.caption());
    if (what == tk::Prop::Enabled) menuAction()->setEnabled(item.enabled());
    if (what == tk::Prop::Visible) menuAction()->setVisible(item.visible());
}

// -------------------------------------------------------------------- timer

TimerPeer::TimerPeer(tk::Item& record, QObject* parent) : QTimer(parent), RecordAccess(record) {
    setObjectName(record.name());
    setTimerType(Qt::PreciseTimer);
    record.setListener(this);
    itemChanged(record, tk::Prop::Interval);
}

void TimerPeer::itemChanged(tk::Item& item, tk::Prop what) {
    if (what != tk::Prop::Interval) return;
    if (item.interval() <= 0) {
        const bool wasRunning = running();
        stop();
        setInterval(0);
        runsWhenReleased_ = false;
        if (wasRunning) emit runningChanged();
        return;
    }
    setInterval(item.interval());  // restarts a running timer
    keepWakePeriod();
    if (running()) return;
    if (held_) runsWhenReleased_ = true;
    else start();
    keepWakePeriod();
    emit runningChanged();
}

void TimerPeer::setHeld(bool held) {
    if (held == held_) return;
    if (held) {
        runsWhenReleased_ = isActive();
        stop();
    } else if (runsWhenReleased_) {
        start();
        keepWakePeriod();
    }
    held_ = held;
}

void TimerPeer::wakeEvery(int ms) {
    wakeMs_ = ms;
    keepWakePeriod();
}

int TimerPeer::wakePeriod() const {
    const QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(thread());
    if (!isActive() || !loop) return 0;
    for (const QAbstractEventDispatcher::TimerInfo& t : loop->registeredTimers(const_cast<TimerPeer*>(this)))
        if (t.timerId == timerId()) return t.interval;
    return 0;
}

void TimerPeer::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timerId()) keepWakePeriod();
    QTimer::timerEvent(event);
}

// QTimer registers its id with the thread's event loop at its interval;
// the same id registered again at another period keeps QTimer's own view
// (interval, active, id) and its stop, which unregisters whatever period
// the id has.
void TimerPeer::keepWakePeriod() {
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(thread());
    if (!isActive() || !loop || wakeMs_ <= 0 || wakePeriod() == wakeMs_) return;
    const int id = timerId();
    loop->unregisterTimer(id);
    loop->registerTimer(id, wakeMs_, timerType(), this);
}

// --------------------------------------------------------- lightweight items

ItemPeer::ItemPeer(tk::Item& record, ContainerWidget* container)
    : QObject(container), RecordAccess(record), drawn(twips::drawnArea(record)),
      place(twips::placeOf(record)), container_(container) {
    setObjectName(record.name());
    record.setListener(this);
}

void ItemPeer::itemChanged(tk::Item&, tk::Prop what) {
    if (what == tk::Prop::Caption) recaptioned = true;
    else if (what != tk::Prop::Geometry) restyled = true;
    container_->childChanged(*this);
}
