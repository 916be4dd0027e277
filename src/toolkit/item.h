#pragma once
// The toolkit layer: every widget, menu entry and timer of the window is first
// a plain record of its properties. The simulation reads and writes these
// records; the Qt side draws them and keeps its real widgets in step.
// Positions and sizes are twips (1440 to the inch), stored in single
// precision exactly as the program computes them.

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace tk {

enum class Kind : std::uint8_t { Window, Frame, Button, Label, TextBox, Shape, Line, Image, MenuEntry, Timer };

// Which group of properties changed: the screen side moves real widgets at
// once and repaints lightweight items at the display's pace.
enum class Prop : std::uint8_t { Geometry, Visible, Caption, Text, Enabled, Checked, Interval };

constexpr std::uint32_t kNoColor = 0xFF000000u;  // "take the system colour"

// Named stand-ins for the desktop scheme's system colours.
constexpr std::uint32_t kButtonFace = 0xF0F0F0u;
constexpr std::uint32_t kWindowBackground = 0xFFFFFFu;
constexpr std::uint32_t kWindowText = 0x000000u;
constexpr std::uint32_t kTitleBarText = 0xFFFFFFu;

enum class FontFace : std::uint8_t { SansSerif, Arial, TimesNewRoman };

struct Font {
    FontFace face = FontFace::SansSerif;
    double points = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

enum class ShapeForm : std::uint8_t { Rectangle, Square, Circle };
enum class Fill : std::uint8_t { None, Solid, CrossHatch };

enum class Picture : std::uint8_t {
    None, PlaneRight, PlaneLeft, Tree, RocketRight, RocketLeft, Cloud, TriangleUp, TriangleDown
};

// How an item looks; fixed by the layout, never changed by the simulation.
struct Look {
    std::uint32_t back = kNoColor;    // background; kNoColor: button face
    std::uint32_t fore = kWindowText; // text or line colour
    std::uint32_t border = kWindowText;
    std::uint32_t fillColor = kNoColor;
    Font font;
    bool bordered = false;     // labels: single-line border; frames: titled border
    bool transparent = false;  // labels: no background
    bool graphical = false;    // buttons: coloured face, bold caption
    ShapeForm form = ShapeForm::Rectangle;
    Fill fill = Fill::None;
    double lineWidth = 1;
    bool dashed = false;
    Picture picture = Picture::None;
    QString tooltip;
    // What a reader (a screen reader, a test tool) calls an item whose own
    // text does not say what it is: a picture button, a text box, a readout.
    QString title;
    QString shortcut;  // menu entries: "F8", "Ctrl+A", ...
};

class Item;

// Everything of an item the program changes, as a value: what a recording
// keeps of a record and what a replay puts back.
struct ItemState {
    float left = 0, top = 0, width = 0, height = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    int interval = 0;
    QString caption;
    QString text;
    double shownNumber = 0;
    bool hasShownNumber = false;
    bool operator==(const ItemState&) const = default;
};

// Told of every property change; the Qt side installs one per item.
class Listener {
public:
    virtual void itemChanged(Item& item, Prop what) = 0;

protected:
    ~Listener() = default;
};

// One record for every kind: the properties a kind does not use read as 0 or
// empty, as the automation surface promises.
class Item {
public:
    Item(Kind kind, QString name);
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }
    Item* container() const { return container_; }
    const std::vector<Item*>& children() const { return children_; }  // upper ones first

    Look look;

    // Layout set-up; notifies nobody. Children are adopted upper ones first.
    Item& adopt(std::initializer_list<Item*> children);
    Item& place(double left, double top, double width, double height);
    Item& ends(double x1, double y1, double x2, double y2);
    Item& withCaption(QString caption);
    Item& hidden();
    Item& disabled();

    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double v) { store(left_, v, Prop::Geometry); }
    void setTop(double v) { store(top_, v, Prop::Geometry); }
    void setWidth(double v) { store(width_, v, Prop::Geometry); }
    void setHeight(double v) { store(height_, v, Prop::Geometry); }

    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    void setX1(double v) { store(x1_, v, Prop::Geometry); }
    void setY1(double v) { store(y1_, v, Prop::Geometry); }
    void setX2(double v) { store(x2_, v, Prop::Geometry); }
    void setY2(double v) { store(y2_, v, Prop::Geometry); }

    bool visible() const { return visible_; }
    void setVisible(bool v) { store(visible_, v, Prop::Visible); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool v) { store(enabled_, v, Prop::Enabled); }
    bool checked() const { return checked_; }
    void setChecked(bool v) { store(checked_, v, Prop::Checked); }

    const QString& caption() const { return caption_; }
    void setCaption(const QString& v);
    // A readout: the caption becomes the number's shortest text. Skips the
    // conversion when the number is the one shown already (compared through
    // ==, so -0 and 0, which both show "0", count as the same), and rewrites
    // the caption in place when it changes. The check is inline: most
    // readouts keep their number from tick to tick.
    void setNumber(double v) {
        if (hasShownNumber_ && shownNumber_ == v) return;
        showNumber(v);
    }

    const QString& text() const { return text_; }
    void setText(const QString& v);
    // The text read as a plain decimal number (tk::parseNumber). Worked out
    // when the text changes: the tick reads its boxes every time, while the
    // pilot edits them rarely.
    const std::optional<double>& number() const { return number_; }

    int interval() const { return interval_; }
    void setInterval(int ms) { store(interval_, ms, Prop::Interval); }

    // Buttons and menu entries: the click handler. Pressing (writing Value
    // true) runs it to its end before press() returns, enabled or not: the
    // handlers that must respect a disabled button test it themselves.
    void onClick(std::function<void()> handler) { click_ = std::move(handler); }
    void press() const { if (click_) click_(); }
    // The handler as wired, for a watcher that wraps it (the recorder).
    const std::function<void()>& clickHandler() const { return click_; }

    void setListener(Listener* l) { listener_ = l; }

    // Takes over every property the program changes (geometry, visibility,
    // enabled and checked flags, caption, text, interval and the number a
    // readout shows) from a record of the same name, telling the listener of
    // each change like the setters. The layout's look, the container, the
    // listener and the click handler stay this record's own.
    void takeStateOf(const Item& other);
    ItemState state() const;
    // Takes over a state as takeStateOf does, telling the listener of each change.
    void setState(const ItemState& state);

    // Counts the changes of the text, so that a watcher can tell an edit
    // from a tick without comparing texts.
    std::uint32_t textChanges() const { return textChanges_; }
    // The number a readout shows, once setNumber has shown one.
    double shownNumber() const { return shownNumber_; }

private:
    void showNumber(double v);

    template <class T, class V>
    void store(T& field, V value, Prop what) {
        const T v = static_cast<T>(value);
        if (field == v && !isNan(v)) return;
        field = v;
        if (listener_) listener_->itemChanged(*this, what);
    }
    template <class T> static bool isNan(T v) { return v != v; }

    Kind kind_;
    QString name_;
    Item* container_;
    std::vector<Item*> children_;
    Listener* listener_ = nullptr;
    std::function<void()> click_;

    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool checked_ = false;
    int interval_ = 0;
    QString caption_;
    QString text_;
    std::optional<double> number_;  // parseNumber(text_); the empty text is none
    double shownNumber_ = 0;
    bool hasShownNumber_ = false;
    std::uint32_t textChanges_ = 0;
};

}  // namespace tk
