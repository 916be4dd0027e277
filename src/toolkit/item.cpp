#include "toolkit/item.h"

#include "toolkit/number_text.h"

namespace tk {

Item::Item(Kind kind, QString name) : kind_(kind), name_(std::move(name)), container_(nullptr) {}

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

void Item::setCaption(const QString& v) {
    hasShownNumber_ = false;
    if (caption_ == v) return;
    caption_ = v;
    if (listener_) listener_->itemChanged(*this, Prop::Caption);
}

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
    number_ = parseNumber(text_);
    if (listener_) listener_->itemChanged(*this, Prop::Text);
}

void Item::takeStateOf(const Item& other) {
    setLeft(other.left_);
    setTop(other.top_);
    setWidth(other.width_);
    setHeight(other.height_);
    setX1(other.x1_);
    setY1(other.y1_);
    setX2(other.x2_);
    setY2(other.y2_);
    setVisible(other.visible_);
    setEnabled(other.enabled_);
    setChecked(other.checked_);
    setInterval(other.interval_);
    setCaption(other.caption_);
    setText(other.text_);
    shownNumber_ = other.shownNumber_;
    hasShownNumber_ = other.hasShownNumber_;
}

}  // namespace tk
