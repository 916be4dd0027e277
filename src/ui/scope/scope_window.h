#pragma once
// The telemetry scope: an instrument docked beside the cockpit (or floated
// to a window of its own), with strip
// charts of speed, altitude, thrust and wing angle over a chosen span of
// simulated time, marks for what happened, and the breakdown of the law in
// charge. It samples only while open, and redraws at its own pace, never
// from a tick.

#include "telemetry/sampler.h"

#include <QDockWidget>
#include <QTimer>

#include <array>
#include <memory>

class BreakdownView;
class ScopeInstruments;
class QComboBox;
class QLabel;
class QSplitter;
class StripChart;
struct Sim;

class ScopeWindow : public QDockWidget {
    Q_OBJECT
    // speed and altitude: riseTime, overshootPercent, peakTime, settlingTime
    // (s, absent until reached), error and stepStartTick.
    Q_PROPERTY(QVariantMap stepFigures READ stepFigures)
public:
    // Ten times a second: as often as a reader can follow changing digits.
    static constexpr int kRefreshMs = 100;

    ScopeWindow(Sim& sim, QWidget* parent);
    ~ScopeWindow() override;

    // Shows the scope and brings it to the front (the window places its
    // dock first); a scope that was closed starts sampling afresh.
    void open();
    bool sampling() const { return sampler_->attached(); }
    // Forgets what it sampled and samples on from the flight as it stands
    // now: a replay opened or sought somewhere else.
    void sampleAfresh();

    const telemetry::Sampler& sampler() const { return *sampler_; }
    int refreshes() const { return refreshes_; }
    int chartRedraws() const { return chartRedraws_; }
    // Whether anything drawn now would show: the scope is shown (not a tab
    // behind another), its window is not minimised, and the platform says
    // some of it is exposed (not hidden behind other windows).
    bool exposed() const;
    int refreshInterval() const { return refresh_.interval(); }
    // While no tick can run (paused, or crashed) nothing new can come: the
    // scope draws what it has and then sleeps; its refresh timer stops, so
    // that it wakes nothing. A single step asks for a refresh itself.
    void setHeld(bool held);
    bool held() const { return held_; }
    bool refreshing() const { return refresh_.isActive(); }
    // Index into telemetry::Sampler::kSpans.
    int span() const;
    void setSpan(int index);
    StripChart* chart(telemetry::Signal signal) const { return charts_[signal]; }
    BreakdownView* breakdown() const { return breakdown_; }
    ScopeInstruments* instruments() const { return instruments_; }
    QVariantMap stepFigures() const;

public slots:
    // Redraws from the sampler, when it sampled since the last redraw or the
    // span changed. The breakdown follows every tick; the charts move at once
    // for a new span, mark or closed bin, and otherwise after a few refreshes.
    // Nothing is drawn while the window is not exposed; the first refresh
    // after it shows again redraws all.
    void refresh();

protected:
    // Sampling lasts from opening to closing, minimised or tabbed away
    // included.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Narrow, the breakdown moves below the charts.
    void resizeEvent(QResizeEvent* event) override;

private:
    void stopSampling();
    void redrawCharts();

    Sim& sim_;
    std::unique_ptr<telemetry::Sampler> sampler_;
    QComboBox* spanBox_;
    QSplitter* split_;
    QLabel* status_;
    std::array<StripChart*, telemetry::kSignalCount> charts_{};
    BreakdownView* breakdown_;
    ScopeInstruments* instruments_;
    QTimer refresh_;
    std::int64_t drawnTicks_ = -1;
    int drawnSpan_ = -1;
    std::uint64_t drawnBins_ = 0;
    std::int64_t drawnMarkTick_ = 0;
    int refreshesSinceCharts_ = 0;
    qsizetype statusLength_ = 0;  // of the longest status text so far
    int refreshes_ = 0;
    int chartRedraws_ = 0;
    bool held_ = false;
};
