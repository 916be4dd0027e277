#include "ui/scope/scope_window.h"

#include "model/sim.h"
#include "ui/scope/breakdown_view.h"
#include "ui/scope/scope_instruments.h"
#include "ui/scope/step_figures_view.h"
#include "ui/scope/strip_chart.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

using telemetry::Sampler;

namespace {

constexpr int kDefaultSpan = 1;  // 2 min: a take-off and the climb
// The charts move with each new bin, at most once a refresh (10 times a
// second), and show the bin still filling after a few refreshes without one.
constexpr int kQuietRefreshes = 3;
constexpr int kRefreshesPerBinMove = 2;
// Narrower than this, the breakdown and the buttons go below the charts,
// which keep the whole width.
constexpr int kSideBySideWidth = 1100;

// The tick of the newest mark, 0 before any.
std::int64_t lastMarkTick(const Sampler& s) { return s.events().empty() ? 0 : s.events().back().tick; }

}  // namespace

ScopeWindow::ScopeWindow(Sim& sim, QWidget* parent)
    : QDockWidget(QStringLiteral("Telemetry Scope"), parent), sim_(sim), sampler_(std::make_unique<Sampler>()) {
    setObjectName(QStringLiteral("scope"));

    spanBox_ = new QComboBox;
    spanBox_->setObjectName(QStringLiteral("scopeSpan"));
    spanBox_->addItems({QStringLiteral("30 s"), QStringLiteral("2 min"), QStringLiteral("10 min")});
    spanBox_->setCurrentIndex(kDefaultSpan);
    connect(spanBox_, &QComboBox::currentIndexChanged, this, &ScopeWindow::refresh);
    auto* spanLabel = new QLabel(QStringLiteral("&Window of simulated time:"));
    spanLabel->setBuddy(spanBox_);
    status_ = new QLabel;

    // The status has a line of its own: docked, the scope may be narrow.
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* spanRow = new QHBoxLayout;
    spanRow->addWidget(spanLabel);
    spanRow->addWidget(spanBox_);
    spanRow->addStretch(1);
    auto* top = new QVBoxLayout;
    top->addLayout(spanRow);
    top->addWidget(status_);

    auto* speed = new StripChart(QStringLiteral("Horizontal speed, km/h   (dashed: desired)"), QColor(0x15, 0x65, 0xc0));
    speed->setMinimumSpan(20);
    speed->setMarkLabels(true);
    auto* altitude = new StripChart(QStringLiteral("Altitude, km   (dashed: desired)"), QColor(0x2e, 0x7d, 0x32));
    altitude->setMinimumSpan(0.2);
    auto* thrust = new StripChart(QStringLiteral("Thrust   (dashed red: the limits 0 and 800)"), QColor(0xef, 0x6c, 0x00));
    thrust->setFixedRange(-40, 840, 200);
    thrust->addLimit(800);
    thrust->addLimit(0);
    auto* wing = new StripChart(QStringLiteral("Wing angle, degrees   (dashed red: the ±45 limits)"),
                                QColor(0x6a, 0x1b, 0x9a));
    wing->setFixedRange(-50, 50, 15);
    wing->addLimit(45);
    wing->addLimit(-45);
    charts_ = {speed, altitude, thrust, wing};
    const char* const names[] = {"scopeSpeed", "scopeAltitude", "scopeThrust", "scopeWing"};

    auto* chartsPane = new QWidget;
    auto* chartsLayout = new QVBoxLayout(chartsPane);
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    chartsLayout->setSpacing(0);
    for (int i = 0; i < telemetry::kSignalCount; ++i) {
        charts_[i]->setObjectName(QString::fromLatin1(names[i]));
        charts_[i]->setTimeLabelsVisible(i == telemetry::kWing);  // the bottom one
        // Four and the figures fit a 768-pixel screen; the bottom one keeps
        // room for its time labels and all seven of its value labels.
        charts_[i]->setMinimumHeight(i == telemetry::kWing ? 176 : 110);
        chartsLayout->addWidget(charts_[i], 1);
    }

    breakdown_ = new BreakdownView;
    breakdown_->setObjectName(QStringLiteral("scopeBreakdown"));
    breakdown_->setAccessibleName(QStringLiteral("Control-law breakdown"));

    instruments_ = new ScopeInstruments(sim, *sampler_, charts_, this, chartsPane);
    chartsLayout->addWidget(instruments_->figuresView());
    auto* side = new QWidget;
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(breakdown_, 1);
    sideLayout->addWidget(instruments_->buttons());

    split_ = new QSplitter(Qt::Vertical);
    split_->addWidget(chartsPane);
    split_->addWidget(side);
    // Extra room goes to the charts; the breakdown keeps what it needs.
    split_->setStretchFactor(0, 1);
    split_->setStretchFactor(1, 0);
    split_->setCollapsible(0, false);
    split_->setCollapsible(1, false);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(top);
    layout->addWidget(split_, 1);
    // Room smaller than the scope can be read in (a 1024 x 768 screen's)
    // scrolls it rather than cut it off.
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    setWidget(scroll);

    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &ScopeWindow::refresh);
}

ScopeWindow::~ScopeWindow() { stopSampling(); }

void ScopeWindow::open() {
    if (isFloating()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
}

void ScopeWindow::sampleAfresh() {
    if (!sampler_->attached()) return;
    sampler_->attach(sim_);
    drawnTicks_ = -1;
    drawnSpan_ = -1;  // a full redraw
    refresh();
}

void ScopeWindow::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    const Qt::Orientation fits = width() >= kSideBySideWidth ? Qt::Horizontal : Qt::Vertical;
    if (split_->orientation() == fits) return;
    split_->setOrientation(fits);
    // Side by side the breakdown takes the width it asks for; below, only
    // the height it needs, so that the charts and their figures show whole.
    const int breakdown = fits == Qt::Horizontal ? breakdown_->sizeHint().width()
                                                 : split_->widget(1)->minimumSizeHint().height();
    const int whole = fits == Qt::Horizontal ? split_->width() : split_->height();
    split_->setSizes({std::max(0, whole - breakdown), breakdown});
}

void ScopeWindow::stopSampling() {
    refresh_.stop();
    sampler_->detach();
}

void ScopeWindow::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    if (sampler_->attached()) {
        // Back from minimised: a held scope has no timer to redraw it.
        if (held_) QTimer::singleShot(0, this, &ScopeWindow::refresh);
        return;
    }
    sampler_->attach(sim_);
    drawnTicks_ = -1;
    drawnSpan_ = -1;  // a full redraw
    refresh();
    if (!held_) refresh_.start();
}

void ScopeWindow::setHeld(bool held) {
    if (held == held_) return;
    held_ = held;
    if (!sampler_->attached()) return;
    if (held) {
        refresh();  // the last ticks before the hold
        refresh_.stop();
    } else {
        refresh_.start();
    }
}

void ScopeWindow::closeEvent(QCloseEvent* event) {
    QDockWidget::closeEvent(event);
    if (event->isAccepted()) stopSampling();
}

int ScopeWindow::span() const { return spanBox_->currentIndex(); }

void ScopeWindow::setSpan(int index) { spanBox_->setCurrentIndex(index); }

bool ScopeWindow::exposed() const {
    const QWidget* shownIn = window();
    const QWindow* handle = shownIn->windowHandle();
    return isVisible() && !shownIn->isMinimized() && handle && handle->isExposed();
}

void ScopeWindow::refresh() {
    const Sampler& s = *sampler_;
    if (!exposed()) {
        drawnSpan_ = -1;  // what shows now is old: all of it, once it shows again
        return;
    }
    const bool spanChanged = span() != drawnSpan_;
    if (s.ticks() == drawnTicks_ && !spanChanged) return;
    drawnTicks_ = s.ticks();
    drawnSpan_ = span();
    ++refreshes_;

    breakdown_->setText(breakdownText(telemetry::breakdownOf(s.lastLaw())));
    instruments_->refresh();
    const QString status = QStringLiteral("t = %1 s simulated   ·   %2 ticks   ·   step %3 s")
                               .arg(QString::number(s.time(), 'f', 1), QString::number(s.ticks()),
                                    QString::number(sim_.s.sampleTime, 'g', 4));
    // A label of fixed size takes a new text without laying out the whole
    // window again; it only grows, when a longer text needs more room.
    if (status.size() > statusLength_) {
        statusLength_ = status.size();
        const QSize needed = status_->fontMetrics().size(Qt::TextSingleLine, status) + QSize(8, 0);
        status_->setFixedSize(status_->minimumSize().expandedTo(needed));
    }
    status_->setText(status);

    ++refreshesSinceCharts_;
    // A new bin moves the charts every other refresh at the most: five times
    // a second they still flow, at half the painting.
    const bool newBin = s.strip(drawnSpan_).closedBins() != drawnBins_ && refreshesSinceCharts_ >= kRefreshesPerBinMove;
    const bool chartsDue = spanChanged || lastMarkTick(s) != drawnMarkTick_ || newBin ||
                           refreshesSinceCharts_ >= kQuietRefreshes;
    if (chartsDue) redrawCharts();
}

void ScopeWindow::redrawCharts() {
    const Sampler& s = *sampler_;
    const telemetry::Strip& strip = s.strip(drawnSpan_);
    drawnBins_ = strip.closedBins();
    drawnMarkTick_ = lastMarkTick(s);
    refreshesSinceCharts_ = 0;
    ++chartRedraws_;

    // The window ends now, and fills from the left until a whole span has passed.
    const double length = Sampler::kSpans[drawnSpan_];
    const double to = std::max(s.time(), length);
    const double from = to - length;
    for (int i = 0; i < telemetry::kSignalCount; ++i)
        charts_[i]->show(telemetry::stripSeries(strip, telemetry::Signal(i), from), from, to);

    QList<ChartMark> marks;
    for (std::size_t i = 0; i < s.events().size(); ++i)
        if (s.events()[i].time >= from) marks.append({s.events()[i].time, s.events()[i].event});
    for (StripChart* chart : charts_) chart->setMarks(marks);
    instruments_->chartsShown(from, to);
}

QVariantMap ScopeWindow::stepFigures() const { return instruments_->stepFigures(); }
