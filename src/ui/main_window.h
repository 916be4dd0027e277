#pragma once
// The window `main`: shows the cockpit's records, turns the user's events
// into handler calls, and offers every handler as a public slot for the
// automation surface.

#include "ui/artwork.h"
#include "cockpit/cockpit.h"
#include "cockpit/pace.h"
#include "cockpit/zoom.h"
#include "ui/cockpit_zoom.h"
#include "ui/qt_services.h"
#include "ui/record_peer.h"
#include "ui/repaint_pacer.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QSet>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>

class CockpitArea;
class ContainerWidget;
class FlightRecording;
class ReplayBar;
namespace rec { class FlightServices; }
class QDockWidget;
class QLabel;
class ViewMemory;
class GainMapWindow;
class LogbookPanel;
class LessonsPanel;
namespace lessons { struct SetUp; }
class ScopeWindow;
class TimerPeer;

class MainWindow : public QMainWindow, public RecordAccess {
    Q_OBJECT
    AEROVANE_RECORD_PROPERTIES
    Q_PROPERTY(bool paused READ paused)
    Q_PROPERTY(double realTimeFactor READ realTimeFactor)
    Q_PROPERTY(double zoom READ zoom)
    Q_PROPERTY(int flightId READ flightId)
    Q_PROPERTY(bool replaying READ replaying)
    Q_PROPERTY(int replayTick READ replayTick)
    Q_PROPERTY(int replayTicks READ replayTicks)
public:
    // With no services given, the window uses the real clock and modal boxes
    // (QtServices); given QtServices, it wires them the same way.
    explicit MainWindow(tk::Services* services = nullptr);
    ~MainWindow() override;

    // Keeps the view the user arranges (geometry, docks, zoom) in `memory`
    // and opens with the one kept there; before start(). Without one, the
    // window opens as at first and keeps nothing.
    void rememberViewIn(std::unique_ptr<ViewMemory> memory);
    // Runs start-up with the size the window opens at (maximised, unless a
    // kept view says otherwise), then shows the window.
    void start();
    // Keeps every flight in the logbook at `path`; before start(). Without
    // one, flights are recorded (and can be taken over) but not kept.
    void keepFlightsIn(const QString& path);
    FlightRecording& recording() { return *recording_; }
    // The logbook id of the flight being recorded (0 while none is), and the replay.
    int flightId() const;
    bool replaying() const;
    int replayTick() const;
    int replayTicks() const;
    ReplayBar* replayBar() const { return replayBar_; }

    Cockpit& cockpit() { return *cockpit_; }
    // Ticks run by the timer since start-up (not those called as a slot).
    qint64 ticksRun() const { return ticksRun_; }
    RepaintPacer& pacer() { return pacer_; }
    // The telemetry scope, once it has been opened.
    ScopeWindow* scope() const { return scope_; }
    // The gain map, once it has been opened.
    GainMapWindow* gainMap() const { return gainMap_; }
    // The logbook panel, once it has been opened.
    LogbookPanel* logbook() const { return logbook_; }
    // The lessons panel, once it has been opened.
    LessonsPanel* lessons() const { return lessons_; }
    CockpitArea* cockpitArea() const { return cockpitArea_; }
    // The zoom in effect: a cockpit pixel is twips x zoom / 15
    // device-independent pixels from the cockpit area's top-left.
    double zoom() const { return zoom_.factor(); }

    // The pilot's pause, and the simulated seconds per wall second over
    // about the last second (0 while paused or once the ticks stopped).
    bool paused() const { return pace_.paused(); }
    double realTimeFactor() const;
    // The wall clock of the tick driver, in nanoseconds; tests and
    // benchmarks substitute their own. The timers still wake the driver.
    void setWallClock(std::function<qint64()> nanoseconds) { wallClock_ = std::move(nanoseconds); }
    // The wake-up of the paced ticks, for tests and benchmarks to watch.
    QTimer& paceWake() { return paceWake_; }
    // Runs after every tick that the window's own driver runs (not after
    // the slot Timer1_Timer or a single step), for tests and tools that
    // watch the flight tick by tick; watching changes no tick.
    void setTickWatcher(std::function<void()> watcher) { tickWatcher_ = std::move(watcher); }

public slots:
    QVariantMap flightState() const;

    // The replay: the state after the replayed flight's first `tick` ticks;
    // a new flight from the state shown; back to flying, as after Reset.
    bool replaySeek(int tick);
    void takeOver();
    void exitReplay();

    void Form_Load();
    void Timer1_Timer();
    void initialize();
    void sampletime();

    void Command1_Click() { press(form().Command1); }
    void Command2_Click() { press(form().Command2); }
    void Command3_Click() { press(form().Command3); }
    void Command4_Click() { press(form().Command4); }
    void Command5_Click() { press(form().Command5); }
    void Command6_Click() { press(form().Command6); }
    void Command7_Click() { press(form().Command7); }
    void Command8_Click() { press(form().Command8); }
    void Command9_Click() { press(form().Command9); }
    void Command10_Click() { press(form().Command10); }
    void Command11_Click() { press(form().Command11); }
    void Command12_Click() { press(form().Command12); }
    void Command13_Click() { press(form().Command13); }
    void Command14_Click() { press(form().Command14); }
    void Command15_Click() { press(form().Command15); }
    void Command16_Click() { press(form().Command16); }
    void Command17_Click() { press(form().Command17); }
    void Command18_Click() { press(form().Command18); }
    void Command19_Click() { press(form().Command19); }
    void Command20_Click() { press(form().Command20); }
    void Engine_ON_M_Click() { press(form().Engine_ON_M); }
    void showradar_m_Click() { press(form().showradar_m); }
    void sampletime_m_Click() { press(form().sampletime_m); }
    void exitting_Click() { press(form().exitting); }
    void thrustup_m_Click() { press(form().thrustup_m); }
    void thrustdown_m_Click() { press(form().thrustdown_m); }
    void angleup_m_Click() { press(form().angleup_m); }
    void angledown_m_Click() { press(form().angledown_m); }
    void reverse_m_Click() { press(form().reverse_m); }
    void contparam_Click() { press(form().contparam); }
    void AutoActivate_m_Click() { press(form().AutoActivate_m); }
    void show_m_Click() { press(form().show_m); }
    void lock_m_Click() { press(form().lock_m); }
    void shoot_m_Click() { press(form().shoot_m); }
    void Level1_Click() { press(form().Level1); }
    void level2_Click() { press(form().level2); }
    void level3_Click() { press(form().level3); }
    void about_m_Click() { press(form().about_m); }
    void instruc_m_Click() { press(form().instruc_m); }
    void welc_Click() { press(form().welc); }
    void scope_m_Click() { press(form().scope_m); }
    void pause_m_Click() { press(form().pause_m); }
    void step_m_Click() { press(form().step_m); }
    void pace_full_Click() { press(form().pace_full); }
    void pace_x100_Click() { press(form().pace_x100); }
    void pace_x10_Click() { press(form().pace_x10); }
    void pace_x1_Click() { press(form().pace_x1); }
    void pace_x025_Click() { press(form().pace_x025); }
    void pace_x01_Click() { press(form().pace_x01); }
    void gainmap_m_Click() { press(form().gainmap_m); }
    void logbook_m_Click() { press(form().logbook_m); }
    void lessons_m_Click() { press(form().lessons_m); }
    void zoom_fit_Click() { press(form().zoom_fit); }
    void zoom_100_Click() { press(form().zoom_100); }
    void zoom_150_Click() { press(form().zoom_150); }
    void zoom_200_Click() { press(form().zoom_200); }
    void zoom_in_Click() { press(form().zoom_in); }
    void zoom_out_Click() { press(form().zoom_out); }
    void zoom_reset_Click() { press(form().zoom_reset); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    MainForm& form() { return cockpit_->sim.f; }
    static void press(tk::Item& item) { item.press(); }
    void buildContainer(ContainerWidget& container, tk::Item& record);
    void buildMenus();
    void orderTabs();
    void recordOuterSize();
    void onTimer();
    void openScope();
    void holdWhileNoTickRuns();
    void buildPace();
    void applyPace();
    void onPaceWake();
    void runDueTicks();
    void wakeForNextTick();
    void showPace(bool now);
    double wallSeconds() const { return double(wallClock_()) * 1e-9; }
    void openGainMap();
    // The zoom menu, the docks and the kept view.
    void buildZoom();
    void setZoomChoice(ZoomChoice choice);
    void onZoomChanged();
    void showInstrument(QDockWidget* dock);
    void dockAtTheSide(QDockWidget* dock);
    // The scope and the gain map, those of them placed once.
    QList<QDockWidget*> placedInstruments() const;
    void resetView();
    // The replay bar, the cockpit in replay and back, the corner's notes.
    void buildReplay();
    void openLogbook();
    bool replayFromLogbook(std::int64_t id);
    void enterReplay();
    void leaveReplay();
    void showReplay();
    void replayStopped(const QString& why);
    void showNotice(const QString& notice);
    // The lessons panel and the flights its attempts fly.
    void buildLessons();
    void openLessons();
    void prepareLessonFlight(const lessons::SetUp& setUp, const QString& title);
    bool restoreView();
    void viewChanged();
    void saveView();

    // The widgets point into the cockpit's records, the artwork and the
    // pacer; the destructor takes them down before any of these goes.
    std::unique_ptr<QtServices> ownServices_;
    // The surroundings as the flight sees them: recorded, or played back.
    std::unique_ptr<rec::FlightServices> flightServices_;
    std::unique_ptr<Cockpit> cockpit_;
    QtServices* qtServices_ = nullptr;
    Artwork artwork_;
    RepaintPacer pacer_;
    CockpitZoom zoom_;
    CockpitArea* cockpitArea_ = nullptr;
    ContainerWidget* clientArea_ = nullptr;
    TimerPeer* timer_ = nullptr;
    ScopeWindow* scope_ = nullptr;  // a child window of ours, made on first use
    GainMapWindow* gainMap_ = nullptr;  // likewise
    QElapsedTimer tickClock_;
    qint64 ticksRun_ = 0;
    double lastWake_ = 0;  // wall seconds
    int paceChanges_ = 0;  // a change of pause or pace ends a run of ticks
    std::function<void()> tickWatcher_;
    std::function<qint64()> wallClock_ = [this] { return tickClock_.nsecsElapsed(); };
    Pace pace_;
    QTimer paceWake_;  // single shot: the next paced tick falls due
    QLabel* paceLabel_ = nullptr;
    double paceShownAt_ = -1;
    std::unique_ptr<ViewMemory> viewMemory_;
    QSet<const QDockWidget*> placedDocks_;  // the instruments placed once, by us or the kept view
    QTimer viewSave_;  // single shot: the view settles before it is kept
    FlightRecording* recording_ = nullptr;
    ReplayBar* replayBar_ = nullptr;
    LogbookPanel* logbook_ = nullptr;  // made on first use
    LessonsPanel* lessons_ = nullptr;  // likewise
    QString notice_;  // shown in the corner instead of the pace, for a while
    double noticeUntil_ = -1;
};
