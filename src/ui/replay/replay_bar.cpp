/*
 * Builds the replay toolbar and its timeline slider. The bar turns button clicks and slider moves
 * into signals and replays nothing itself: the owner gives it a flight with setFlight, then the
 * current place with showPlace on each update. setFlight must come first, because showPlace
 * multiplies ticks by the step stored there and the slider's range comes from it. Over the style's
 * own drawing, the slider paints a coloured mark for each flight event at the pixel where the
 * handle's centre would stand for that tick.
 */
#include "ui/replay/replay_bar.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>

TimelineSlider::TimelineSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setObjectName(QStringLiteral("replaySlider"));
    setAccessibleName(tr("Timeline"));
    setMinimumWidth(240);
}

// Each mark kind has a fixed colour. The gray return only serves a value outside the listed
// enumerators.
QColor TimelineSlider::colorOf(rec::ReplayMark::Kind kind) {
    using K = rec::ReplayMark::Kind;
    switch (kind) {
    case K::AutopilotOn: return QColor(0x2e, 0x7d, 0x32);
    case K::AutopilotOff: return QColor(0x81, 0xc7, 0x84);
    case K::UTurn: return QColor(0x15, 0x65, 0xc0);
    case K::Lock: return QColor(0xef, 0x6c, 0x00);
    case K::Shot: return QColor(0x6a, 0x1b, 0x9a);
    case K::Hit: return QColor(0xc6, 0x28, 0x28);
    case K::Crash: return Qt::black;
    }
    return Qt::gray;
}

void TimelineSlider::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    // With no marks, or an empty range (a flight of zero ticks gives 0..0), there is nowhere to
    // place a mark, so only the plain slider shows.
    if (marks_.empty() || maximum() <= minimum()) return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The handle's centre travels from half a handle in to half a handle
    // before the end: the marks sit where the handle would stand.
    const int span = groove.width() - handle.width();
    QPainter painter(this);
    for (const rec::ReplayMark& mark : marks_) {
        // Example: a groove 300 wide with a handle 20 wide gives a span of 280. A tick halfway
        // through the range maps to 140, plus 10 for half the handle, plus the groove's left edge.
        const int x = groove.left() + handle.width() / 2 +
                      QStyle::sliderPositionFromValue(minimum(), maximum(), int(mark.tick), span);
        // Each mark is a pair of 3 by 5 pixel ticks centred on x, one on the groove's top edge and
        // one on its bottom edge.
        painter.fillRect(QRect(x - 1, groove.top(), 3, 5), colorOf(mark.kind));
        painter.fillRect(QRect(x - 1, groove.bottom() - 4, 3, 5), colorOf(mark.kind));
    }
}

namespace {
// Rounds to the nearest tenth first, then splits into minutes, zero-padded seconds and tenths. For
// example, 75.36 s gives 754 tenths, which shows as "1:15.4". Minutes are never wrapped into
// hours.
QString clockText(double seconds) {
    const int tenths = int(std::floor(seconds * 10 + 0.5));
    return QStringLiteral("%1:%2.%3")
        .arg(tenths / 600)
        .arg((tenths / 10) % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}
}  // namespace

ReplayBar::ReplayBar(QWidget* parent) : QToolBar(tr("Replay"), parent) {
    setObjectName(QStringLiteral("replayBar"));
    setMovable(false);
    setFloatable(false);
    // Each button is owned by the bar and added in call order. It takes focus from Tab only, not
    // from a click.
    auto button = [this](const QString& name, const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::TabFocus);
        addWidget(b);
        return b;
    };
    addWidget(new QLabel(tr("  Replay  "), this));
    play_ = button(QStringLiteral("replayPlay"), tr("Play"), tr("Play or pause the replay (F7)"));
    step_ = button(QStringLiteral("replayStep"), tr("Step"), tr("One tick on (Shift+F7)"));
    slider_ = new TimelineSlider(this);
    addWidget(slider_);
    time_ = new QLabel(this);
    time_->setObjectName(QStringLiteral("replayTime"));
    time_->setAccessibleName(tr("Replay time"));
    time_->setContentsMargins(8, 0, 8, 0);
    addWidget(time_);
    takeOver_ = button(QStringLiteral("replayTakeOver"), tr("Take Over"),
                       tr("Fly on from the moment shown, as a new flight"));
    exit_ = button(QStringLiteral("replayExit"), tr("Exit Replay"), tr("Leave the replay and start a new flight"));
    connect(play_, &QPushButton::clicked, this, &ReplayBar::playPressed);
    connect(step_, &QPushButton::clicked, this, &ReplayBar::stepPressed);
    connect(takeOver_, &QPushButton::clicked, this, &ReplayBar::takeOverPressed);
    connect(exit_, &QPushButton::clicked, this, &ReplayBar::exitPressed);
    // Dragging seeks as the handle moves; a click in the groove jumps.
    connect(slider_, &QSlider::sliderMoved, this, [this](int v) { emit seekRequested(v); });
    // actionTriggered also fires for drags, which sliderMoved already reports, so SliderMove is
    // skipped to avoid sending each drag position twice. For the other actions, sliderPosition
    // already holds the new place when this signal comes.
    connect(slider_, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove) emit seekRequested(slider_->sliderPosition());
    });
}

void ReplayBar::setFlight(std::int64_t ticks, double step, std::vector<rec::ReplayMark> marks) {
    ticks_ = ticks;
    step_seconds_ = step;
    // QSlider holds an int, so a flight longer than INT32_MAX ticks is clamped. Marks and places
    // are also cast to int.
    slider_->setRange(0, int(std::min<std::int64_t>(ticks, INT32_MAX)));
    // The page step is a twentieth of the flight and at least 1: 1000 ticks give 50, and 10 ticks
    // give 1.
    slider_->setPageStep(std::max(1, int(ticks / 20)));
    slider_->setMarks(std::move(marks));
}

void ReplayBar::showPlace(std::int64_t tick, bool playing) {
    play_->setText(playing ? tr("Pause") : tr("Play"));
    // While the user holds the handle, the slider stays where they drag it. The blocker keeps this
    // programmatic move from raising slider signals.
    if (!slider_->isSliderDown()) {
        const QSignalBlocker quiet(slider_);
        slider_->setValue(int(tick));
    }
    const QString text = tr("%1 / %2   tick %3 of %4")
                             .arg(clockText(double(tick) * step_seconds_), clockText(double(ticks_) * step_seconds_))
                             .arg(tick)
                             .arg(ticks_);
    // Skips setText when the text is unchanged, such as while paused on one tick.
    if (time_->text() != text) time_->setText(text);
}
