#include "ui/scope/scope_window.h"

#include "model/sim.h"
#include "ui/scope/breakdown_view.h"
#include "ui/scope/scope_instruments.h"
#include "ui/scope/step_figures_view.h"
#include "ui/scope/strip_chart.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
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

// The tick of the newest mark, 0 before any.
std::int64_t lastMarkTick(const Sampler& s) { return s.events().empty() ? 0 : s.events().back().tick; }

}  // namespace

ScopeWindow::ScopeWindow(Sim& sim, QWidget* parent)
    : QWidget(parent, Qt::Window), sim_(sim), sampler_(std::make_unique<Sampler>()) {
    setObjectName(QStringLiteral("scope"));
    setWindowTitle(QStringLiteral("Aerovane — Telemetry Scope"));

    spanBox_ = new QComboBox;
    spanBox_->setObjectName(QStringLiteral("scopeSpan"));
    spanBox_->addItems({QStringLiteral("30 s"), QStringLiteral("2 min"), QStringLiteral("10 min")});
    spanBox_->setCurrentIndex(kDefaultSpan);
    connect(spanBox_, &QComboBox::currentIndexChanged, this, &ScopeWindow::refresh);
    auto* spanLabel = new QLabel(QStringLiteral("&Window of simulated time:"));
    spanLabel->setBuddy(spanBox_);
    status_ = new QLabel;
    status_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* top = new QHBoxLayout;
    top->addWidget(spanLabel);
    top->addWidget(spanBox_);
    top->addStretch(1);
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
        charts_[i]->setMinimumHeight(i == telemetry::kWing ? 182 : 120);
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

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(chartsPane);
    split->addWidget(side);
    // Extra width goes to the charts; the breakdown keeps what it needs.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setCollapsible(0, false);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    // A screen smaller than the scope can be read on (a 1024 x 768 one is
    // not) scrolls it rather than cut it off.
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // No larger than the screen's free area, less the frame the cockpit's
    // window manager puts round it.
    QSize size(1440, 920);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QSize frame = parent && parent->isVisible() ? parent->frameGeometry().size() - parent->size() : QSize();
        size = size.boundedTo(screen->availableGeometry().size() - frame);
    }
    resize(size);
    split->setSizes({width() - breakdown_->sizeHint().width(), breakdown_->sizeHint().width()});

    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &ScopeWindow::refresh);
}

ScopeWindow::~ScopeWindow() { stopSampling(); }

void ScopeWindow::open() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void ScopeWindow::stopSampling() {
    refresh_.stop();
    sampler_->detach();
}

void ScopeWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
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

void ScopeWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Closed or hidden by the program; a minimised scope keeps sampling.
    if (!event->spontaneous()) stopSampling();
}

int ScopeWindow::span() const { return spanBox_->currentIndex(); }

void ScopeWindow::setSpan(int index) { spanBox_->setCurrentIndex(index); }

bool ScopeWindow::exposed() const {
    const QWindow* handle = windowHandle();
    return isVisible() && !isMinimized() && handle && handle->isExposed();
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
    const bool newBin = s.strip(drawnSpan_).closedBins() != drawnBins_;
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
