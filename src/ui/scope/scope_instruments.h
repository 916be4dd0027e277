#pragma once
// What the scope adds for teaching control: the step figures beside the
// charts, the band, peak and settling marks on them, a reference flight kept
// for comparison, and the two files the pilot may ask for. The scope window
// calls in at its own pace; nothing here runs in a tick.

#include "telemetry/reference_flight.h"

#include <QObject>
#include <QVariantMap>

#include <array>
#include <functional>
#include <optional>

class QPushButton;
class QWidget;
class StepFiguresView;
class StripChart;
struct Sim;

class ScopeInstruments : public QObject {
    Q_OBJECT
public:
    // Asks for a file name to save under: (caption, filter) -> path, empty
    // on cancel. A file dialog by default; tests put their own.
    using FileChooser = std::function<QString(const QString& caption, const QString& filter)>;

    ScopeInstruments(Sim& sim, const telemetry::Sampler& sampler,
                     const std::array<StripChart*, telemetry::kSignalCount>& charts, QWidget* window,
                     QWidget* picture);

    StepFiguresView* figuresView() const { return figures_; }
    // The four buttons, in a widget of their own for the layout.
    QWidget* buttons() const { return buttons_; }
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    bool hasReference() const { return reference_.has_value(); }
    const telemetry::ReferenceFlight* reference() const { return reference_ ? &*reference_ : nullptr; }

    // After each refresh of the window: the figures follow the sampler.
    void refresh();
    // After the charts moved to show [from, to]: the marks and the reference.
    void chartsShown(double from, double to);

    // The figures as the automation surface gives them.
    QVariantMap stepFigures() const;

public slots:
    void keepReference();
    void clearReference();
    void exportData();
    void savePicture();

private:
    // Draws the reference from the live step's start; afresh: it changed.
    void placeReference(bool afresh = false);
    // A message box titled "Aerovane" for a file that could not be written.
    void cannotWrite(const QString& path, const QString& why);

    // What the speed and altitude charts draw over their plots, in chart units.
    struct Marks {
        bool shown = false;
        double start = 0, now = 0, target = 0, band = 0;
        double peakTime = telemetry::kNotYet, peakValue = 0, settleTime = telemetry::kNotYet;
    };

    Sim& sim_;
    const telemetry::Sampler& sampler_;
    std::array<StripChart*, telemetry::kSignalCount> charts_;
    QWidget* window_;
    QWidget* picture_;
    StepFiguresView* figures_;
    QWidget* buttons_;
    QPushButton* keep_;
    QPushButton* clear_;
    std::optional<telemetry::ReferenceFlight> reference_;
    std::array<int, telemetry::kSignalCount> referenceLines_{-1, -1, -1, -1};  // in each chart, once made
    double referenceAt_ = telemetry::kNotYet;  // the live step's start the reference is drawn from
    std::array<Marks, 2> marks_;  // speed, altitude
    FileChooser chooser_;
};
