// The window's view, apart from the flight: the zoom the cockpit is drawn
// at, the instruments docked beside it, and the arrangement kept from one
// run to the next. None of it touches the flight: a change of zoom lays out
// the control panel and the desired-altitude line again, as a reset lays
// them, and nothing else.

#include "ui/main_window.h"

#include "model/startup.h"
#include "ui/cockpit_area.h"
#include "ui/gainmap/gainmap_window.h"
#include "ui/peers.h"
#include "ui/scope/scope_window.h"
#include "ui/view_memory.h"
#include "ui/logbook/logbook_panel.h"
#include "ui/lessons/lessons_panel.h"
#include "ui/replay/flight_recording.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

// The instruments take this share of the window's width when they first
// dock: the cockpit keeps the rest, 55 % at the least once the dock's
// handle has its few pixels.
constexpr double kDockShare = 0.44;
// A view is kept this long after it last changed: a drag of the window's
// edge writes the file once.
constexpr int kViewSettleMs = 1000;

const char* nameOf(ZoomChoice choice) {
    switch (choice) {
    case ZoomChoice::Fit: return "fit";
    case ZoomChoice::Percent100: return "100";
    case ZoomChoice::Percent150: return "150";
    case ZoomChoice::Percent200: return "200";
    }
    return "fit";
}

ZoomChoice choiceNamed(const QString& name) {
    for (ZoomChoice choice : {ZoomChoice::Percent100, ZoomChoice::Percent150, ZoomChoice::Percent200})
        if (name == QLatin1String(nameOf(choice))) return choice;
    return ZoomChoice::Fit;
}

}  // namespace

void MainWindow::buildZoom() {
    MainForm& f = form();
    const std::pair<tk::Item*, ZoomChoice> choices[] = {
        {&f.zoom_fit, ZoomChoice::Fit},
        {&f.zoom_100, ZoomChoice::Percent100},
        {&f.zoom_150, ZoomChoice::Percent150},
        {&f.zoom_200, ZoomChoice::Percent200},
    };
    for (const auto& entryAndChoice : choices) {
        const ZoomChoice choice = entryAndChoice.second;
        entryAndChoice.first->onClick([this, choice] { setZoomChoice(choice); });
    }
    f.zoom_in.onClick([this] {
        if (const auto in = zoom::zoomedIn(zoom_.factor())) setZoomChoice(*in);
    });
    f.zoom_out.onClick([this] {
        if (const auto out = zoom::zoomedOut(zoom_.factor())) setZoomChoice(*out);
    });
    f.zoom_reset.onClick([this] { resetView(); });
    // Ctrl+= zooms in too: on most keyboards the plus needs the shift key.
    if (auto* in = findChild<QAction*>(QStringLiteral("zoom_in")))
        in->setShortcuts({in->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(cockpitArea_, &CockpitArea::zoomChanged, this, &MainWindow::onZoomChanged);
    connect(cockpitArea_, &CockpitArea::clientChanged, this, [this] {
        if (isVisible()) recordOuterSize();
    });
    viewSave_.setSingleShot(true);
    viewSave_.setInterval(kViewSettleMs);
    connect(&viewSave_, &QTimer::timeout, this, &MainWindow::saveView);
}

void MainWindow::setZoomChoice(ZoomChoice choice) {
    MainForm& f = form();
    f.zoom_fit.setChecked(choice == ZoomChoice::Fit);
    f.zoom_100.setChecked(choice == ZoomChoice::Percent100);
    f.zoom_150.setChecked(choice == ZoomChoice::Percent150);
    f.zoom_200.setChecked(choice == ZoomChoice::Percent200);
    cockpitArea_->setChoice(choice);
    viewChanged();
}

void MainWindow::onZoomChanged() {
    recordOuterSize();
    recording_->placePanel();
    for (auto* container : clientArea_->findChildren<ContainerWidget*>()) container->zoomChanged();
    for (auto* button : clientArea_->findChildren<ButtonPeer*>()) button->zoomChanged();
    for (auto* box : clientArea_->findChildren<TextBoxPeer*>()) box->zoomChanged();
    clientArea_->zoomChanged();
}

// Opening an instrument shows it where it was: where the user left it this
// run, or where the kept view had it, or else docked at the right, tabbed
// with another instrument there.
void MainWindow::showInstrument(QDockWidget* dock) {
    if (!placedDocks_.contains(dock)) {
        placedDocks_.insert(dock);
        if (!restoreDockWidget(dock)) dockAtTheSide(dock);
        connect(dock, &QDockWidget::dockLocationChanged, this, &MainWindow::viewChanged);
        connect(dock, &QDockWidget::topLevelChanged, this, &MainWindow::viewChanged);
        connect(dock, &QDockWidget::visibilityChanged, this, &MainWindow::viewChanged);
    }
    dock->show();
    dock->raise();
}

QList<QDockWidget*> MainWindow::placedInstruments() const {
    QList<QDockWidget*> placed;
    for (QDockWidget* dock : {static_cast<QDockWidget*>(scope_), static_cast<QDockWidget*>(gainMap_),
                              static_cast<QDockWidget*>(logbook_), static_cast<QDockWidget*>(lessons_)})
        if (dock && placedDocks_.contains(dock)) placed << dock;
    return placed;
}

void MainWindow::dockAtTheSide(QDockWidget* dock) {
    dock->setFloating(false);
    QDockWidget* beside = nullptr;
    for (QDockWidget* other : placedInstruments())
        if (other != dock && !other->isFloating() &&
            dockWidgetArea(other) == Qt::RightDockWidgetArea)
            beside = other;
    addDockWidget(Qt::RightDockWidgetArea, dock);
    if (beside) {
        tabifyDockWidget(beside, dock);
        return;
    }
    resizeDocks({dock}, {int(width() * kDockShare)}, Qt::Horizontal);
}

void MainWindow::resetView() {
    if (viewMemory_) viewMemory_->forget();
    viewSave_.stop();
    for (QDockWidget* dock : placedInstruments()) {
        const bool shown = dock->isVisible();
        dock->setFloating(false);
        removeDockWidget(dock);
        dockAtTheSide(dock);
        dock->setVisible(shown);
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        if (!isMaximized() && windowHandle())
            setGeometry(screen->availableGeometry().marginsRemoved(windowHandle()->frameMargins()));
    }
    showMaximized();
    setZoomChoice(ZoomChoice::Fit);
    viewSave_.stop();  // the defaults need no keeping
}

void MainWindow::rememberViewIn(std::unique_ptr<ViewMemory> memory) { viewMemory_ = std::move(memory); }

bool MainWindow::restoreView() {
    if (!viewMemory_) return false;
    const auto view = viewMemory_->load();
    if (!view) return false;
    if (!restoreGeometry(view->geometry)) {
        viewMemory_->reportUnusable(QStringLiteral("its window geometry is damaged"));
        return false;
    }
    if (!view->docks.isEmpty() && !restoreState(view->docks, ViewMemory::kVersion)) {
        viewMemory_->reportUnusable(QStringLiteral("its dock arrangement is damaged"));
        return false;
    }
    setZoomChoice(choiceNamed(view->zoom));
    viewSave_.stop();
    return true;
}

void MainWindow::viewChanged() {
    if (viewMemory_ && isVisible()) viewSave_.start();
}

void MainWindow::saveView() {
    viewSave_.stop();
    if (!viewMemory_ || !windowHandle()) return;
    viewMemory_->save({saveGeometry(), saveState(ViewMemory::kVersion),
                       QString::fromLatin1(nameOf(cockpitArea_->choice()))});
}

void MainWindow::closeEvent(QCloseEvent* event) {
    saveView();
    recording_->close();
    QMainWindow::closeEvent(event);
}
