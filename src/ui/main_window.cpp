#include "ui/main_window.h"

#include "model/startup.h"
#include "ui/accessible_items.h"
#include "ui/cockpit_area.h"
#include "ui/view_memory.h"
#include "cockpit/flight_state_map.h"
#include "ui/item_painter.h"
#include "ui/peers.h"
#include "ui/scope/scope_window.h"
#include "ui/gainmap/gainmap_window.h"
#include "ui/lessons/lessons_panel.h"
#include "ui/logbook/logbook_panel.h"
#include "recorder/flight_services.h"
#include "recorder/recorder.h"
#include "ui/replay/flight_recording.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

MainWindow::MainWindow(tk::Services* services) {
    setObjectName(QStringLiteral("main"));
    if (!services) {
        ownServices_ = std::make_unique<QtServices>();
        services = ownServices_.get();
    }
    // Qt services, our own or given: the boxes open over this window, the
    // ticks wait while one is open, and no tick runs once the program ends.
    qtServices_ = dynamic_cast<QtServices*>(services);
    if (qtServices_) {
        qtServices_->setParentWindow(this);
        qtServices_->setQuitAction([this] {
            if (timer_) timer_->stop();
        });
    }
    flightServices_ = std::make_unique<rec::FlightServices>(services);
    cockpit_ = std::make_unique<Cockpit>(*flightServices_);
    bindRecord(form().main);
    form().main.setVisible(false);  // until the window is first shown

    installAccessibleItems();
    setWindowTitle(form().main.caption());
    setWindowIcon(QIcon(QStringLiteral(":/art/icon.svg")));
    clientArea_ = new ContainerWidget(form().main, artwork_, pacer_, zoom_, nullptr, /*isClientArea=*/true);
    cockpitArea_ = new CockpitArea(form(), zoom_, clientArea_, this);
    setCentralWidget(cockpitArea_);
    buildContainer(*clientArea_, form().main);
    buildMenus();
    orderTabs();
    form().scope_m.onClick([this] { openScope(); });
    buildPace();
    form().gainmap_m.onClick([this] { openGainMap(); });
    buildZoom();
    buildLessons();
    buildReplay();

    // Restored, the client area is 10110 x 8310 twips.
    const tk::Item& main = form().main;
    resize(twips::toPixels(main.width()),
           twips::toPixels(main.height()) + menuBar()->sizeHint().height());

    if (QScreen* screen = QGuiApplication::primaryScreen()) pacer_.setRefreshRate(screen->refreshRate());
    // A screen shows no more than a frame at a time: the ticks run by the
    // frame (rounded up to whole milliseconds, so never faster than the display).
    const int frameMs = int((pacer_.frameNs() + 999'999) / 1'000'000);
    pace_.setFramePeriod(frameMs * 1e-3);
    timer_->wakeEvery(frameMs);
}

MainWindow::~MainWindow() {
    // The quit action points at us; the services may well outlive us.
    if (qtServices_) qtServices_->setQuitAction({});
    saveView();
    // The flight ends with the window, before the cockpit goes.
    delete recording_;
    recording_ = nullptr;
    // The scope and a lesson watch the simulation: they go first.
    delete lessons_;
    delete scope_;
    delete gainMap_;
    // The logbook panel goes with the window's children, but tells us
    // nothing more: this window is no longer whole by then.
    if (logbook_) disconnect(logbook_, nullptr, this, nullptr);
    // The records outlive no widget: detach them before the widgets go.
    for (tk::Item* item : form().all()) item->setListener(nullptr);
    // The widgets and the timer point into the cockpit's records, the artwork
    // and the pacer, members that QWidget's destructor would outlive: they go
    // now, while all of those are still here.
    delete takeCentralWidget();
    delete menuWidget();
    delete timer_;
    clientArea_ = nullptr;
    timer_ = nullptr;
}

void MainWindow::buildContainer(ContainerWidget& container, tk::Item& record) {
    // Created lowest first: among real widgets of one container, the one
    // listed earlier lies above.
    const auto& children = record.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        tk::Item& child = **it;
        switch (child.kind()) {
        case tk::Kind::Frame: {
            auto* frame = new ContainerWidget(child, artwork_, pacer_, zoom_, &container);
            buildContainer(*frame, child);
            break;
        }
        case tk::Kind::Button: new ButtonPeer(child, artwork_, zoom_, &container); break;
        case tk::Kind::TextBox: new TextBoxPeer(child, zoom_, &container); break;
        case tk::Kind::Timer:
            timer_ = new TimerPeer(child, this);
            connect(timer_, &QTimer::timeout, this, &MainWindow::onTimer);
            break;
        default: new ItemPeer(child, &container); break;
        }
    }
}

void MainWindow::orderTabs() {
    // The panel's controls left to right as the panel lists them, then the
    // radar's button, then each pop-up frame's controls in reading order.
    // Tab skips what is hidden or disabled.
    auto controlsOf = [this](const tk::Item& frame, bool readingOrder) {
        std::vector<const tk::Item*> items;
        for (const tk::Item* child : frame.children())
            if (child->kind() == tk::Kind::Button || child->kind() == tk::Kind::TextBox)
                items.push_back(child);
        if (readingOrder)
            std::stable_sort(items.begin(), items.end(), [](const tk::Item* a, const tk::Item* b) {
                return a->top() != b->top() ? a->top() < b->top() : a->left() < b->left();
            });
        QList<QWidget*> widgets;
        for (const tk::Item* item : items)
            if (auto* w = findChild<QWidget*>(item->name())) widgets << w;
        return widgets;
    };
    MainForm& f = form();
    QList<QWidget*> chain = controlsOf(f.Frame1, false) + controlsOf(f.radar, false);
    for (const tk::Item* popUp :
         {&f.AboutFrame, &f.ControlParametersFrame, &f.Frame5, &f.helpframe})
        chain += controlsOf(*popUp, true);
    for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void MainWindow::buildMenus() {
    QList<QKeySequence> shortcuts;
    std::function<void(QMenu&, tk::Item&)> fill = [&](QMenu& menu, tk::Item& record) {
        for (tk::Item* entry : record.children()) {
            if (!entry->children().empty()) {
                auto* sub = new SubmenuPeer(*entry, &menu);
                menu.addMenu(sub);
                fill(*sub, *entry);
                continue;
            }
            auto* action = new MenuPeer(*entry, &menu);
            menu.addAction(action);
            if (!action->shortcut().isEmpty()) shortcuts << action->shortcut();
        }
    };
    for (tk::Item* top : form().menuBar()) {
        if (top->children().empty()) {
            menuBar()->addAction(new MenuPeer(*top, menuBar()));
            continue;
        }
        auto* menu = new SubmenuPeer(*top, menuBar());
        menuBar()->addMenu(menu);
        fill(*menu, *top);
    }
    TextBoxPeer::setWindowShortcuts(shortcuts);
}

void MainWindow::start() {
    tickClock_.start();
    // Start-up sees the window as it will open: maximised on its screen, or
    // as the kept view left it. Without a window manager (a bare X server,
    // the offscreen platform) nobody maximises the window, or the platform
    // does so only after the first ticks: it opens at the outer size
    // start-up laid out for, never first at its restored size. The frame's
    // margins are known once the native window exists.
    create();
    const bool kept = restoreView();
    if (!kept) {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        setGeometry(available.marginsRemoved(windowHandle()->frameMargins()));
    }
    // The cockpit area takes its size from the window's layout, and start-up
    // sees the client area it leaves at the zoom chosen.
    layout()->activate();
    cockpitArea_->follow();
    recordOuterSize();
    Form_Load();
    if (kept && !(windowState() & Qt::WindowMaximized)) show();
    else showMaximized();
}

QVariantMap MainWindow::flightState() const { return flightStateMap(cockpit_->sim.s); }

// Start-up (again) ends the flight being recorded and starts the next.
void MainWindow::Form_Load() {
    if (replaying()) return;
    recording_->recorder().end(rec::outcome::kReset);
    cockpit_->Form_Load();
    recording_->begin();
}
void MainWindow::Timer1_Timer() { recording_->tick(); }
// As the Reset button: the flight ends and the next starts.
void MainWindow::initialize() { form().Command1.press(); }
void MainWindow::sampletime() { recording_->calibrate(); }

void MainWindow::onTimer() {
    // A timeout that comes after a stop (delivered by hand) runs nothing.
    if (!timer_->isActive()) return;
    // Started from outside while paused or paced: it stays held back, and
    // runs once released.
    if (pace_.paused() || pace_.paced()) {
        timer_->setHeld(false);
        timer_->setHeld(true);
        return;
    }
    // A modal box of ours is open: the flight waits for the answer.
    if (qtServices_ && qtServices_->modalOpen()) return;
    runDueTicks();
    pacer_.paintIfDue();
    showReplay();
    showPace(false);
}

// Timer1 wakes once per display frame, the paced wake-up at most once per
// frame: each runs the ticks that fell due since the last, each a whole tick
// in order, all before the events that came meanwhile, so a command still
// lands between two ticks. A crash, a pause, a new pace or a stopped timer
// ends the run, and so does the wake-up's share of ticks and of time; what
// is left falls due again at the next wake-up.
void MainWindow::runDueTicks() {
    constexpr qint64 kLongestRunNs = qint64(Pace::kLongestRun * 1e9);
    // Reading the clock costs a tenth of a tick: it is read every few ticks.
    constexpr int kTicksBetweenReadings = 16;
    const qint64 wokeNs = wallClock_();
    const double now = double(wokeNs) * 1e-9;
    lastWake_ = now;
    const int changes = paceChanges_;
    int due = pace_.ticksDue(now, cockpit_->sim.s.sampleTime);
    for (int ran = 1; due > 0; --due, ++ran) {
        const double step = cockpit_->sim.s.sampleTime;
        Timer1_Timer();
        ++ticksRun_;
        pace_.tickRan(now, step);
        if (tickWatcher_) tickWatcher_();
        if (!timer_->running() || paceChanges_ != changes) break;
        if (ran % kTicksBetweenReadings == 0 && wallClock_() - wokeNs > kLongestRunNs) break;
    }
}

void MainWindow::buildPace() {
    tickClock_.start();
    paceWake_.setSingleShot(true);
    paceWake_.setTimerType(Qt::PreciseTimer);
    connect(&paceWake_, &QTimer::timeout, this, &MainWindow::onPaceWake);
    connect(timer_, &TimerPeer::runningChanged, this, &MainWindow::applyPace);
    wirePaceEntries(
        form(), pace_, [this] { return wallSeconds(); }, [this] { applyPace(); },
        [this] {
            // A single step is a tick like any other, but never one after a crash.
            if (form().Timer1.interval() > 0) Timer1_Timer();
            if (scope_) scope_->refresh();
        });
    // The Pause key pauses too.
    if (auto* pause = findChild<QAction*>(QStringLiteral("pause_m")))
        pause->setShortcuts({pause->shortcut(), QKeySequence(Qt::Key_Pause)});
    // The pace shows beside the menus, outside the client area's fixed layout.
    paceLabel_ = new QLabel(menuBar());
    paceLabel_->setContentsMargins(8, 0, 8, 0);
    paceLabel_->setAccessibleName(QStringLiteral("Pace"));
    // The menu bar places its corner once, at the width of the first
    // caption: room for the widest pace from the start (a thousand times
    // real time, Full Speed at the longest step), so none is cut off.
    paceLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    paceLabel_->setMinimumWidth(paceLabel_->fontMetrics().horizontalAdvance(Pace::captionOf(false, 1000)) + 16);
    menuBar()->setCornerWidget(paceLabel_, Qt::TopRightCorner);
    showPace(true);
}

// Paused, or paced: Timer1 is held back (its interval stays the program's)
// and, when paced, a single-shot wake-up of our own runs the ticks when
// they fall due, at most once per frame. Full Speed: Timer1 runs them.
void MainWindow::applyPace() {
    ++paceChanges_;
    timer_->setHeld(pace_.paused() || pace_.paced());
    pace_.restart(wallSeconds());
    paceWake_.stop();
    if (!pace_.paused() && pace_.paced() && timer_->running()) paceWake_.start(0);
    holdWhileNoTickRuns();
    showPace(true);
}

// While no tick can run, the scope and the hand-over to the logbook sleep too.
void MainWindow::holdWhileNoTickRuns() {
    if (recording_) recording_->setHeld(pace_.paused() || !timer_->running());
    if (scope_) scope_->setHeld(pace_.paused() || !timer_->running());
}

void MainWindow::onPaceWake() {
    paceWake_.stop();  // a wake-up delivered by hand leaves the timer started
    if (pace_.paused() || !pace_.paced() || !timer_->running()) return;
    // A modal box of ours is open: the flight waits, and we look again a
    // tick (or a frame) later.
    if (qtServices_ && qtServices_->modalOpen()) {
        const double gap = std::max(pace_.gap(cockpit_->sim.s.sampleTime), pace_.framePeriod());
        paceWake_.start(int(std::ceil(gap * 1000)));
        return;
    }
    const int changes = paceChanges_;
    runDueTicks();
    if (paceChanges_ == changes && timer_->running()) wakeForNextTick();
    pacer_.paintIfDue();
    showReplay();
    showPace(false);
}

void MainWindow::wakeForNextTick() {
    const double wait = pace_.nextWake(lastWake_) - wallSeconds();
    paceWake_.start(wait <= 0 ? 0 : int(std::ceil(wait * 1000)));
}

double MainWindow::realTimeFactor() const {
    return timer_ && timer_->running() ? pace_.realTimeFactor(wallSeconds()) : 0;
}

// The pace label follows at most four times a second, unless asked to now.
void MainWindow::showPace(bool now) {
    constexpr double kLabelSeconds = 0.25;
    const double t = wallSeconds();
    if (!paceLabel_ || (!now && t - paceShownAt_ < kLabelSeconds && t >= paceShownAt_)) return;
    paceShownAt_ = t;
    QString text = Pace::captionOf(pace_.paused(), realTimeFactor());
    if (t < noticeUntil_) text = notice_;
    else if (replaying()) text = tr("Replay");
    if (paceLabel_->text() != text) paceLabel_->setText(text);
}

void MainWindow::openScope() {
    if (!scope_) scope_ = new ScopeWindow(cockpit_->sim, this);
    holdWhileNoTickRuns();
    showInstrument(scope_);
    scope_->open();
}

void MainWindow::openGainMap() {
    if (!gainMap_) {
        // Cells continue the window's random sequence where it stands when a
        // map starts; with other surroundings they start it afresh.
        auto randomNow = [this] { return qtServices_ ? qtServices_->randomSequence() : tk::FixedSequenceRandom(); };
        gainMap_ = new GainMapWindow(cockpit_->sim, randomNow, this);
    }
    showInstrument(gainMap_);
    gainMap_->open();
}

// The outer size the rules see: the client area they see (the cockpit
// area's, at the zoom) and round it the frame, the title bar and the menu
// bar, which no zoom scales. Docked instruments lie beside the client area,
// as another window would.
void MainWindow::recordOuterSize() {
    // In replay the rules see the size the flight was flown at.
    if (replaying()) return;
    const QSize frame = frameGeometry().size() - size();
    const int above = frame.height() + cockpitArea_->mapTo(this, QPoint(0, 0)).y();  // frame and menu bar
    cockpitArea_->setChromeHeight(above * twips::kPerPixel);
    const zoom::Size client = cockpitArea_->clientTwips();
    form().main.setWidth(client.width + frame.width() * twips::kPerPixel);
    form().main.setHeight(client.height + above * twips::kPerPixel);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible()) recordOuterSize();
    viewChanged();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (isVisible()) recordOuterSize();  // the frame's size is known once placed
    viewChanged();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    form().main.setVisible(true);
    recordOuterSize();
}

void MainWindow::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    if (!event->spontaneous()) form().main.setVisible(false);  // minimised stays visible
}
