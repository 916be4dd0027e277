/*
 * Adds step-response tools to the scope's charts: a figures view, four buttons, overlay marks on
 * the first two charts, and a kept reference flight drawn behind every chart. chartsShown copies
 * each loop's step figures into marks_, which the foreground hooks read when they paint, and then
 * realigns the reference. refresh passes the live and reference figures to the view. keepReference
 * and clearReference change reference_ and force a redraw of the reference lines. Export and
 * picture saving get a path from chooser_ and report a failed write in a message box.
 */
#include "ui/scope/scope_instruments.h"

#include "model/sim.h"
#include "telemetry/step_figures_map.h"
#include "ui/scope/scope_files.h"
#include "ui/scope/step_figures_view.h"
#include "ui/scope/strip_chart.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>

#include <cmath>

using telemetry::StepFigures;

namespace {

// The reference is drawn faintly, in grey, behind the live line.
const QColor kReferenceLine(0x60, 0x60, 0x60, 110);

// The two loops in chart units: the speed chart shows km/h as the figures
// do, the altitude chart km where the figures count metres.
constexpr double kChartUnit[2] = {1, 0.001};

}  // namespace

ScopeInstruments::ScopeInstruments(Sim& sim, const telemetry::Sampler& sampler,
                                   const std::array<StripChart*, telemetry::kSignalCount>& charts, QWidget* window,
                                   QWidget* picture)
    : QObject(window), sim_(sim), sampler_(sampler), charts_(charts), window_(window), picture_(picture) {
    figures_ = new StepFiguresView;
    figures_->setObjectName(QStringLiteral("scopeFigures"));
    figures_->setAccessibleName(QStringLiteral("Step-response figures"));

    buttons_ = new QWidget;
    auto* grid = new QGridLayout(buttons_);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each button calls a member slot when clicked and takes a cell in a two by two grid.
    auto button = [&](const char* name, const QString& caption, void (ScopeInstruments::*slot)(), int row, int col) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, slot);
        grid->addWidget(b, row, col);
        return b;
    };
    keep_ = button("keepReference", QStringLiteral("Keep as Reference"), &ScopeInstruments::keepReference, 0, 0);
    clear_ = button("clearReference", QStringLiteral("Clear Reference"), &ScopeInstruments::clearReference, 0, 1);
    button("exportData", QStringLiteral("Export Data…"), &ScopeInstruments::exportData, 1, 0);
    button("savePicture", QStringLiteral("Save Picture…"), &ScopeInstruments::savePicture, 1, 1);
    clear_->setEnabled(false);

    // Paths come through chooser_. By default it opens a save dialog over the window, and an empty
    // result means the user cancelled.
    chooser_ = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getSaveFileName(window_, caption, QString(), filter);
    };

    // Loop 0 is speed and loop 1 is altitude, matching kChartUnit and the sampler's speedStep and
    // altitudeStep.
    for (int loop = 0; loop < 2; ++loop) {
        const Marks* marks = &marks_[loop];
        const QColor colour = loop == 0 ? QColor(0x15, 0x65, 0xc0) : QColor(0x2e, 0x7d, 0x32);
        // The hook holds a pointer to marks_[loop], so each paint draws whatever chartsShown
        // stored last.
        charts_[loop]->setForegroundHook([marks, colour](QPainter& p, const QRectF& plot, const QRectF& shown) {
            // The `!(> 0)` form also rejects a NaN width or height, which `<= 0` would let
            // through.
            if (!marks->shown || !(shown.width() > 0) || !(shown.height() > 0)) return;
            // Maps time and value into the plot. For example, a view from 10 s to 20 s in a plot
            // 400 wide starting at x = 50 puts t = 15 at 250.
            auto x = [&](double t) { return plot.left() + (t - shown.left()) / shown.width() * plot.width(); };
            auto y = [&](double v) { return plot.bottom() - (v - shown.top()) / shown.height() * plot.height(); };
            p.setClipRect(plot);
            // The settling band, from the step's start to now.
            QColor band = colour;
            band.setAlpha(38);
            p.fillRect(QRectF(QPointF(x(marks->start), y(marks->target + marks->band)),
                              QPointF(x(marks->now), y(marks->target - marks->band)))
                           .normalized(),
                       band);
            if (StepFigures::reached(marks->peakTime)) {
                p.setPen(QPen(colour.darker(140), 1.6));
                p.setBrush(Qt::NoBrush);
                const QPointF peak(x(marks->peakTime), y(marks->peakValue));
                p.drawEllipse(peak, 5, 5);
                // Below the marker when it lies at the plot's top.
                const bool low = peak.y() - plot.top() < 16;
                p.drawText(peak + QPointF(8, low ? 14 : -4), QStringLiteral("peak"));
            }
            if (StepFigures::reached(marks->settleTime)) {
                QPen pen(colour.darker(160), 1.6);
                p.setPen(pen);
                const double sx = x(marks->settleTime);
                const double ty = y(marks->target);
                p.drawLine(QPointF(sx, ty - 12), QPointF(sx, ty + 12));
                p.drawText(QPointF(sx + 4, ty + 24), QStringLiteral("settled"));
            }
        });
    }
}

void ScopeInstruments::refresh() {
    std::optional<StepFigures> speedRef, altitudeRef;
    if (reference_) speedRef = reference_->speed, altitudeRef = reference_->altitude;
    figures_->setFigures(sampler_.speedStep(), sampler_.altitudeStep(), speedRef, altitudeRef);
}

void ScopeInstruments::chartsShown(double, double to) {
    const StepFigures* loops[2] = {&sampler_.speedStep(), &sampler_.altitudeStep()};
    for (int loop = 0; loop < 2; ++loop) {
        const StepFigures& f = *loops[loop];
        Marks& m = marks_[loop];
        // Marks show only while a step is being measured.
        m.shown = f.measuring;
        if (!f.measuring) continue;
        const double unit = kChartUnit[loop];
        m.start = f.startTime;
        // Once the figures are frozen, the band ends at the step's start plus elapsed time. Before
        // that it runs to the right end of the view.
        m.now = f.frozen ? f.startTime + f.elapsed : to;
        // Altitude figures in metres become chart kilometres: a target of 1200 m becomes 1.2.
        m.target = f.target * unit;
        m.band = f.bandHalfWidth * unit;
        // Peak and settling times are counted from the step's start, so the start is added to put
        // them on the chart's time axis.
        m.peakTime = f.startTime + f.peakTime;
        m.peakValue = f.peakValue * unit;
        m.settleTime = f.startTime + f.settlingTime;
    }
    placeReference();
}

void ScopeInstruments::placeReference(bool afresh) {
    telemetry::ResponseStart start;
    // The reference is drawn only when one is kept and the live flight has a step start.
    const bool live = reference_ && telemetry::responseStart(sampler_, &start);
    const double at = live ? start.time : telemetry::kNotYet;
    // The isnan test makes two not-a-number positions count as the same, which == alone would not.
    const bool same = at == referenceAt_ || (std::isnan(at) && std::isnan(referenceAt_));
    // An unchanged alignment skips the redraw unless `afresh` is set, as keep and clear set it
    // because the traces themselves changed.
    if (same && !afresh) return;
    referenceAt_ = at;
    for (int i = 0; i < telemetry::kSignalCount; ++i) {
        // A chart gets its background line on the first live placement and keeps it. When not
        // live, existing lines get an empty point list.
        if (referenceLines_[i] < 0) {
            if (!live) continue;
            QPen pen(kReferenceLine);
            pen.setWidthF(2.4);
            referenceLines_[i] = charts_[i]->addBackgroundLine(pen);
        }
        QList<QPointF> points;
        if (live) {
            points = reference_->traces[i];
            // For example, a reference point at 2 s with the live step starting at 130 s lands at
            // 132 s.
            for (QPointF& p : points) p.rx() += at;  // aligned at the live step's start
        }
        charts_[i]->setBackgroundLine(referenceLines_[i], points);
    }
}

QVariantMap ScopeInstruments::stepFigures() const { return telemetry::stepFiguresMap(sampler_); }

void ScopeInstruments::keepReference() {
    telemetry::ReferenceFlight kept = telemetry::keepReference(sampler_, sim_.s.piValue);
    // Nothing changes when no step response can be kept yet.
    if (kept.empty()) return;  // no step response to keep yet
    reference_ = std::move(kept);
    clear_->setEnabled(true);
    refresh();
    placeReference(true);
}

void ScopeInstruments::clearReference() {
    reference_.reset();
    clear_->setEnabled(false);
    refresh();
    placeReference(true);
}

void ScopeInstruments::exportData() {
    const QString path = chooser_(QStringLiteral("Export Data"), QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty()) return;
    const QString why = writeWhole(path, [this](QIODevice& out) { return sampler_.log().writeCsv(out); });
    if (!why.isEmpty()) cannotWrite(path, why);
}

void ScopeInstruments::savePicture() {
    const QString path =
        chooser_(QStringLiteral("Save Picture"), QStringLiteral("PNG pictures (*.png);;SVG drawings (*.svg)"));
    if (path.isEmpty()) return;
    // The :: prefix calls the free function from scope_files, not this member.
    const QString why = ::savePicture(*picture_, path);
    if (!why.isEmpty()) cannotWrite(path, why);
}

void ScopeInstruments::cannotWrite(const QString& path, const QString& why) {
    sim_.sys.message(QStringLiteral("Aerovane could not write the file \"%1\": %2. Nothing was written.").arg(path, why),
                     tk::Buttons::Ok, tk::Icon::Error);
}
