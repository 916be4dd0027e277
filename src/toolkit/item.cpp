/*
 * Holds one item's properties and tells its listener of changes. Layout calls write fields
 * directly and chain, while the setters compare first and notify only on a real change. state()
 * and setState() move every property the program changes as one value.
 */
#include "toolkit/item.h"

#include "toolkit/number_text.h"

namespace tk {

Item::Item(Kind kind, QString name) : kind_(kind), name_(std::move(name)), container_(nullptr) {}

// Sets each child's container to this item and appends it in the given order (upper ones first); a
// child adopted twice is appended twice.
Item& Item::adopt(std::initializer_list<Item*> children) {
    for (Item* child : children) {
        child->container_ = this;
        children_.push_back(child);
    }
    return *this;
}

Item& Item::place(double left, double top, double width, double height) {
    left_ = float(left);
    top_ = float(top);
    width_ = float(width);
    height_ = float(height);
    return *this;
}

Item& Item::ends(double x1, double y1, double x2, double y2) {
    x1_ = float(x1);
    y1_ = float(y1);
    x2_ = float(x2);
    y2_ = float(y2);
    return *this;
}

Item& Item::withCaption(QString caption) {
    caption_ = std::move(caption);
    return *this;
}

Item& Item::hidden() {
    visible_ = false;
    return *this;
}

Item& Item::disabled() {
    enabled_ = false;
    return *this;
}

// Clears hasShownNumber_ before the equality test, even when the caption stays the same, so the
// next setNumber converts again rather than trust a number the caption may no longer show.
void Item::setCaption(const QString& v) {
    hasShownNumber_ = false;
    if (caption_ == v) return;
    caption_ = v;
    if (listener_) listener_->itemChanged(*this, Prop::Caption);
}

// Notifies only when the text differs; v == v is false for NaN, so a NaN is never kept as shown
// and is converted again next time.
void Item::showNumber(double v) {
    const NumberChars shown = numberChars(v);
    if (caption_ != shown.view()) {
        // A readout such as the position changes its text every tick: the
        // caption keeps its buffer unless a reader still shares it.
        caption_.resize(shown.size);
        QChar* out = caption_.data();
        for (int i = 0; i < shown.size; ++i) out[i] = QLatin1Char(shown.text[i]);
        if (listener_) listener_->itemChanged(*this, Prop::Caption);
    }
    shownNumber_ = v;
    hasShownNumber_ = (v == v);
}

void Item::setText(const QString& v) {
    if (text_ == v) return;
    text_ = v;
    ++textChanges_;
    number_ = parseNumber(text_);
    if (listener_) listener_->itemChanged(*this, Prop::Text);
}

void Item::takeStateOf(const Item& other) { setState(other.state()); }

ItemState Item::state() const {
    return {left_, top_, width_, height_, x1_, y1_, x2_, y2_, visible_, enabled_, checked_,
            interval_, caption_, text_, shownNumber_, hasShownNumber_};
}

// Runs through the setters, so the listener hears each property that differs; the shown number and
// its flag come last because setCaption has just cleared the flag.
void Item::setState(const ItemState& state) {
    setLeft(state.left);
    setTop(state.top);
    setWidth(state.width);
    setHeight(state.height);
    setX1(state.x1);
    setY1(state.y1);
    setX2(state.x2);
    setY2(state.y2);
    setVisible(state.visible);
    setEnabled(state.enabled);
    setChecked(state.checked);
    setInterval(state.interval);
    setCaption(state.caption);
    setText(state.text);
    shownNumber_ = state.shownNumber;
    hasShownNumber_ = state.hasShownNumber;
}

}  // namespace tk
