// A seeded random pilot on the real window (offscreen), through its
// automation surface only: ticks by hand, every button, menu entry and
// shortcut, hostile and ordinary text in every box, answers to every modal
// box, resizes, resets, crashes and recoveries. After every tick and every
// command the flight state and the window must make sense.
//
// AEROVANE_MONKEY_SEED, _TICKS and _COMMANDS change the run; the seed is in
// every failure message, so a failing run can be repeated exactly.

#include "support/invariants.h"
#include "ui/monkey/lesson_presses.h"
#include "ui/monkey/modal_answers.h"
#include "ui/monkey/replay_poke.h"
#include "ui/monkey/scope_buttons.h"
#include "ui/monkey/window_surface.h"
#include "ui/end_counting_services.h"
#include "ui/cockpit_area.h"
#include "ui/gainmap/gainmap_window.h"
#include "ui/qt_services.h"

#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <deque>
#include <memory>

namespace {

qint64 fromEnvironment(const char* name, qint64 fallback) {
    bool ok = false;
    const qint64 v = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? v : fallback;
}

const QString kExitQuestion = QStringLiteral("Are sure your want to Exit?");
const QString kCrashed = QStringLiteral("You Crashed");
const QString kNotReasonable = QStringLiteral("Your entered value is not reasonable");

struct Counts {
    qint64 ticks = 0, commands = 0, crashes = 0, resets = 0, hostileTexts = 0;
    qint64 exitYes = 0, exitNo = 0, sampleTimeBoxes = 0, windows = 0, paints = 0, scopePresses = 0;
    qint64 replays = 0, lessonPresses = 0;
    // How much of the run was spent where: in the air, on autopilot, chasing.
    qint64 airborne = 0, onAutopilot = 0, chasing = 0, hits = 0;
    double highest = 0;
};

class Monkey {
public:
    Monkey(quint32 seed, qint64 ticks, qint64 commands)
        : seed_(seed), rng_(seed), wantTicks_(ticks), wantCommands_(commands), answers_(rng_) {}
    ~Monkey() { close(); }

    const Counts& counts() const { return n_; }

    // Runs until both budgets are spent; the first broken expectation ends
    // the run and comes back as a report.
    QString run() {
        if (QString p = open(); !p.isEmpty()) return report(p);
        while (n_.ticks < wantTicks_ || n_.commands < wantCommands_) {
            const bool tickNow = !crashed_ && (n_.commands >= wantCommands_ || rng_.bounded(100) < 50);
            QString problem;
            if (tickNow && n_.ticks < wantTicks_) {
                for (int burst = 1 + int(rng_.bounded(20)); burst > 0 && problem.isEmpty() && !crashed_; --burst)
                    problem = tick();
            } else {
                problem = command();
            }
            if (problem.isEmpty()) problem = check();
            if (!problem.isEmpty()) return report(problem);
        }
        return QString();
    }

private:
    // ------------------------------------------------------------ the window

    QString open() {
        close();
        services_ = std::make_unique<EndCountingServices>();
        window_ = std::make_unique<MainWindow>(services_.get());
        window_->start();
        surface_ = std::make_unique<WindowSurface>(*window_);
        // No tick while the window opens; afterwards the timer runs as the
        // program left it, but fires only in an event loop, and the only
        // loops are the modal boxes', during which the window holds its ticks.
        surface_->timer1()->stop();
        if (!QTest::qWaitForWindowExposed(window_.get())) return QStringLiteral("window not exposed");
        window_->activateWindow();
        if (!QTest::qWaitForWindowActive(window_.get())) return QStringLiteral("window not active");
        surface_->timer1()->start();
        crashed_ = targetLampsSwitched_ = lockLampsSwitched_ = false;
        ++n_.windows;
        return QString();
    }

    void close() {
        surface_.reset();
        window_.reset();    // before the services it uses
        services_.reset();
    }

    const Sim& sim() const { return window_->cockpit().sim; }
    QVariant state(const char* field) const { return window_->flightState().value(QLatin1String(field)); }
    QObject* named(const QString& name) const { return surface_->named(name); }

    // ------------------------------------------------------------ ticks

    QString tick() {
        answers_.clear();
        note(QStringLiteral("tick"));
        if (!QMetaObject::invokeMethod(window_.get(), "Timer1_Timer")) return QStringLiteral("no Timer1_Timer");
        ++n_.ticks;
        if (!answers_.texts.isEmpty()) {
            if (answers_.texts != QStringList{kCrashed}) return QStringLiteral("a tick opened ") + answers_.texts.join(", ");
            if (surface_->timer1()->isActive()) return QStringLiteral("the crash box left the timer running");
            crashed_ = true;
            ++n_.crashes;
        }
        tally();
        if (n_.ticks % 1'000'000 == 0)
            qInfo("%lld ticks, %lld commands, %lld crashes so far", n_.ticks, n_.commands, n_.crashes);
        if (n_.ticks % 1000 == 0) QCoreApplication::sendPostedEvents();
        if (n_.ticks % 4000 == 0) {
            window_->grab();  // paint the whole window as it stands
            ++n_.paints;
        }
        return check();
    }

    void tally() {
        const Sim& s = sim();
        n_.airborne += s.s.altitude > s.s.groundLevel;
        n_.onAutopilot += s.s.autoPilotOn;
        n_.chasing += !s.f.Shape10.visible() && !s.f.Shape7.visible();
        n_.highest = qMax(n_.highest, s.s.altitude);
        const bool hit = !s.f.InfoBox.caption().isEmpty();
        n_.hits += hit && !hitShown_;
        hitShown_ = hit;
    }

    // ------------------------------------------------------------ commands

    QString command() {
        answers_.clear();
        ++n_.commands;
        if (crashed_ && rng_.bounded(100) < 25) return reset();
        if (window_->scope() && window_->scope()->isVisible() && rng_.bounded(100) < 4) return pressScopeButton();
        if (window_->lessons() && window_->lessons()->isVisible() && rng_.bounded(100) < 3) return pressLessons();
        const int r = int(rng_.bounded(100));
        if (r < 28) return pressButton();
        if (r < 50) return triggerMenuEntry();
        if (r < 70) return pressShortcut();
        if (r < 95) return typeText();
        if (r < 96) return gainMapCommand();
        if (r < 97) return replay();
        return resize();
    }

    // Three resets out of four are passed over while the flight goes on, so
    // that flights last long enough to climb, chase and shoot.
    bool letFly() { return !crashed_ && rng_.bounded(4) != 0; }

    // A user cannot click a disabled button, and the autopilot's and the
    // lock's buttons rely on being disabled to exclude each other: the
    // monkey presses enabled buttons only.
    QString pressButton() {
        QStringList enabled;
        for (const QString& b : surface_->buttons)
            if (named(b)->property("Enabled").toBool()) enabled << b;
        QString name;
        do name = enabled[rng_.bounded(int(enabled.size()))];
        while (name == QLatin1String("Command1") && letFly());
        if (name == QLatin1String("Command1")) return reset(name);
        return act(name, [&] { named(name)->setProperty("Value", true); });
    }

    QString pressScopeButton() {
        const QString name = scopeButtons_.pick(window_->scope(), rng_);
        const int dialogs = scopeButtons_.fileDialogs;
        QString missing;
        QString problem = act(name, [&] { missing = scopeButtons_.press(*window_->scope(), name); });
        if (problem.isEmpty()) problem = missing;
        const bool asksForAFile = name == QLatin1String("exportData") || name == QLatin1String("savePicture");
        if (problem.isEmpty() && asksForAFile && scopeButtons_.fileDialogs != dialogs + 1)
            return name + QStringLiteral(" asked for no file");
        ++n_.scopePresses;
        return problem;
    }

    // A lesson's start ends the flight and sets the next one up, as a reset
    // does: then the lamps start afresh and no crash holds the ticks.
    QString pressLessons() {
        LessonsPanel& panel = *window_->lessons();
        const QString name = LessonPresses::pick(rng_);
        QString wrong;
        QString problem = act(name, [&] { wrong = lessonPresses_.press(panel, name, rng_); });
        if (problem.isEmpty()) problem = wrong;
        ++n_.lessonPresses;
        if (!problem.isEmpty()) return problem;
        const bool running = panel.run().state() == lessons::RunState::Running;
        if (LessonPresses::startsAFlight(name) && running && panel.run().elapsed() == 0) {
            targetLampsSwitched_ = lockLampsSwitched_ = false;
            crashed_ = sim().f.Timer1.interval() == 0;
            if (crashed_ || state("planeX").toDouble() != 100)
                return name + QStringLiteral(" did not set a fresh flight up on the runway");
        }
        if (name == QLatin1String("lessonStop") && running) return QStringLiteral("Stop left the attempt running");
        return QString();
    }

    QString triggerMenuEntry() {
        QString name;
        do name = surface_->menuEntries[rng_.bounded(int(surface_->menuEntries.size()))];
        while (name == QLatin1String("Engine_ON_M") && letFly());
        if (name == QLatin1String("Engine_ON_M")) return reset(name);
        QString problem = act(name, [&] { surface_->action(name)->trigger(); });
        if (problem.isEmpty() && (name == "Level1" || name == "level2" || name == "level3") &&
            !surface_->action(name)->isChecked())
            return name + QStringLiteral(" is not checked after its click");
        return problem;
    }

    QString pressShortcut() {
        QKeyCombination key;
        do key = shortcutKeys()[rng_.bounded(int(shortcutKeys().size()))];
        while (key == QKeyCombination(Qt::Key_F8) && letFly());
        if (key == QKeyCombination(Qt::Key_F8)) return reset(QStringLiteral("F8"));
        const QString name = QKeySequence(key).toString();
        auto uTurnJustStarted = [&] { return state("reversing").toBool() && state("reverseStep").toInt() == 0; };
        const bool reverseEnabled = named(QStringLiteral("Command13"))->property("Enabled").toBool();
        const bool startedBefore = uTurnJustStarted();
        QString problem = act(name, [&] { pressKey(key); });
        if (problem.isEmpty() && key == (Qt::CTRL | Qt::Key_R)) {
            // Reverse turns only while its button is enabled, not while the lock chases.
            if (reverseEnabled && !uTurnJustStarted()) return QStringLiteral("Ctrl+R started no U-turn");
            if (!reverseEnabled && !startedBefore && uTurnJustStarted())
                return QStringLiteral("Ctrl+R turned while Reverse was disabled");
        }
        return problem;
    }

    void pressKey(QKeyCombination key) {
        // A closed modal box may leave no window active; the user clicks back.
        if (QApplication::activeWindow() != window_.get()) QApplication::setActiveWindow(window_.get());
        QTest::keyClick(window_.get(), key.key(), key.keyboardModifiers());
    }

    QString typeText() {
        const QString box = surface_->boxes[rng_.bounded(int(surface_->boxes.size()))];
        QString row;
        const QString text = someText(rng_, box, &row);
        if (!row.startsWith(QLatin1Char('"'))) ++n_.hostileTexts;
        note(box + QStringLiteral(" <- ") + row);
        named(box)->setProperty("Text", text);
        if (named(box)->property("Text").toString() != text) return box + QStringLiteral(" did not keep its text");
        return QString();
    }

    // The gain map, once its menu entry has opened it: start a map of short
    // flights, cancel it, change its bounds or apply a cell. Its workers fly
    // copies; the window's own flight must not notice.
    QString replay() {
        note(QStringLiteral("replay"));
        ++n_.replays;
        const QString problem = pokeTheReplay(*window_, rng_);
        // Taken over, the flight stands where it stood at some earlier tick:
        // the lamps as then, crashed or not as then.
        targetLampsSwitched_ = lockLampsSwitched_ = false;
        crashed_ = sim().f.Timer1.interval() == 0;
        return problem;
    }

    QString gainMapCommand() {
        GainMapWindow* map = window_->gainMap();
        if (!map) return QString();
        const int r = int(rng_.bounded(4));
        // A map keeps a core busy for seconds: a start is one command in ten
        // of these, so that a run starts a handful.
        if (r == 0 && rng_.bounded(10) == 0) {
            note(QStringLiteral("gain map: start"));
            map->findChild<QSpinBox*>(QStringLiteral("gainmapSeconds"))->setValue(gainmap::kMinSeconds);
            map->findChild<QPushButton*>(QStringLiteral("gainmapStart"))->click();
        } else if (r <= 1) {
            note(QStringLiteral("gain map: cancel"));
            map->findChild<QPushButton*>(QStringLiteral("gainmapCancel"))->click();
            if (map->computing()) return QStringLiteral("the gain map computes on after Cancel");
        } else if (r == 2) {
            auto* seconds = map->findChild<QSpinBox*>(QStringLiteral("gainmapSeconds"));
            const int wanted = int(rng_.bounded(2000)) - 100;
            note(QStringLiteral("gain map: %1 s").arg(wanted));
            seconds->setValue(wanted);
            if (!gainmap::validSeconds(seconds->value())) return QStringLiteral("the gain map took a duration out of bounds");
        } else {
            const QVariantList cells = map->property("cells").toList();
            if (cells.isEmpty()) return QString();
            const int index = int(rng_.bounded(int(cells.size())));
            note(QStringLiteral("gain map: apply cell %1").arg(index));
            QMetaObject::invokeMethod(map, "applyCell", Q_ARG(int, index));
            const QVariantMap cell = cells[index].toMap();
            if (sim().s.angleGain != cell.value(QStringLiteral("angleGain")).toDouble() ||
                sim().s.thrustGain != cell.value(QStringLiteral("thrustGain")).toDouble())
                return QStringLiteral("a gain map cell's gains were not applied");
        }
        const double progress = map->property("progress").toDouble();
        if (!(progress >= 0 && progress <= 1)) return QStringLiteral("the gain map's progress left [0, 1]");
        return QString();
    }

    QString resize() {
        const int w = 300 + int(rng_.bounded(1300)), h = 250 + int(rng_.bounded(800));
        note(QStringLiteral("resize %1 x %2").arg(w).arg(h));
        window_->resize(w, h);
        // The program sees the new outer size at once: the cockpit area's
        // pixels at 15 / zoom twips each (at Fit Window never less than the
        // cockpit needs, which it then scrolls), and the frame and menu bar
        // round it at 15.
        const CockpitArea* area = window_->cockpitArea();
        const double z = window_->zoom();
        const QSize chrome = window_->frameGeometry().size() - window_->size() + QSize(0, window_->menuBar()->height());
        const QSize seen = area->maximumViewportSize();
        // Only Fit Window keeps the whole cockpit, scrolling it if it must.
        const bool fit = surface_->action(QStringLiteral("zoom_fit"))->isChecked();
        const double across = fit ? 13935.0 : 0;
        const double down = fit ? 6615 + 2546.25 - chrome.height() * 15.0 : 0;  // the panel below the radar
        const double width = std::max(seen.width() * 15.0 / z, across) + chrome.width() * 15.0;
        const double height = std::max(seen.height() * 15.0 / z, down) + chrome.height() * 15.0;
        // A scroll bar the other way takes its breadth from the area.
        const double bar = 2 * area->verticalScrollBar()->sizeHint().width() * 15.0 / z;
        const auto near = [bar](double a, double b) { return std::abs(a - b) <= bar; };
        if (!near(window_->property("Width").toDouble(), width) ||
            !near(window_->property("Height").toDouble(), height))
            return QStringLiteral("the window's Width and Height are not its outer size at the zoom");
        return QString();
    }

    // Reset by its button, its menu entry or F8: a crashed flight runs again.
    QString reset(QString how = QString()) {
        if (how.isEmpty()) how = QStringList{"Command1", "Engine_ON_M", "F8"}[rng_.bounded(3)];
        ++n_.resets;
        QString problem = act(how, [&] {
            if (how == QLatin1String("Command1")) named(how)->setProperty("Value", true);
            else if (how == QLatin1String("F8")) pressKey(Qt::Key_F8);
            else surface_->action(how)->trigger();
        });
        if (!problem.isEmpty()) return problem;
        crashed_ = false;
        if (surface_->timer1()->isActive() == surface_->timerHeld())
            return how + QStringLiteral(" left the timer stopped, or running while held back");
        if (state("planeX").toDouble() != 100 || state("altitude").toDouble() != 540)
            return how + QStringLiteral(" did not bring the plane back to the runway's start");
        if (how != QLatin1String("Command1") &&
            named(QStringLiteral("Engine_ON_M"))->property("Caption").toString() != QLatin1String("Reset"))
            return how + QStringLiteral(" left the reset entry's caption");
        return QString();
    }

    // Runs one command and checks the modal boxes it opened.
    template <class F>
    QString act(const QString& name, F&& run) {
        note(name);
        const QVariantMap before = window_->flightState();
        const int endsBefore = services_->ends;
        run();
        const QStringList& seen = answers_.texts;
        for (const QString& title : answers_.titles)
            if (title != QLatin1String("Aerovane")) return QStringLiteral("a box titled ") + title;
        if (seen.isEmpty()) return services_->ends == endsBefore ? QString() : QStringLiteral("ended unasked");
        note(QStringLiteral("  boxes: ") + seen.join(" | ") + QStringLiteral(" -> ") + answers_.answers.join(", "));
        if (seen.first() == kExitQuestion) return exitAnswered(before, endsBefore);
        if (seen == QStringList{kCrashed} && (name == QLatin1String("step_m") || name == QLatin1String("Shift+F7"))) {
            crashed_ = true;  // a single step is a tick like any other
            ++n_.crashes;
            return QString();
        }
        if (seen.first().startsWith(QLatin1String("Current Sample time is: "))) return sampleTimeAnswered(before);
        return QStringLiteral("unexpected boxes: ") + seen.join(" | ");
    }

    QString exitAnswered(const QVariantMap& before, int endsBefore) {
        if (answers_.texts.size() != 1) return QStringLiteral("more than the exit question");
        if (answers_.answers.first() == QLatin1String("Yes")) {
            ++n_.exitYes;
            if (services_->ends != endsBefore + 1) return QStringLiteral("Yes did not end the program");
            if (surface_->timer1()->isActive()) return QStringLiteral("a tick could follow the end");
            return open();  // the program has ended: start it afresh
        }
        ++n_.exitNo;
        if (services_->ends != endsBefore) return QStringLiteral("No ended the program");
        if (window_->flightState() != before) return QStringLiteral("No changed the flight");
        return QString();
    }

    QString sampleTimeAnswered(const QVariantMap& before) {
        ++n_.sampleTimeBoxes;
        const double step = state("sampleTime").toDouble();
        const bool message = answers_.texts.size() == 2 && answers_.texts[1] == kNotReasonable;
        if (answers_.texts.size() > 2 || (answers_.texts.size() == 2 && !message))
            return QStringLiteral("unexpected boxes after the sample-time prompt");
        if ((message || answers_.answers.first() == QLatin1String("Cancel")) &&
            step != before.value(QStringLiteral("sampleTime")).toDouble())
            return QStringLiteral("the step changed although it was not taken");
        if (!(step > 0 && step <= 1)) return QStringLiteral("the step left (0, 1]");
        return QString();
    }

    // ------------------------------------------------------------ checks

    QString check() {
        const Sim& s = sim();
        if (QString broken = brokenInvariant(s, crashed_); !broken.isEmpty()) return broken;
        // Pause and pace may hold Timer1 back, but never change its interval.
        if (surface_->timer1()->interval() != (crashed_ ? 0 : 1)) return QStringLiteral("Timer1's interval is not the program's");
        if (surface_->timer1()->isActive() != (!crashed_ && !surface_->timerHeld()))
            return crashed_ ? QStringLiteral("the timer runs after a crash")
                            : QStringLiteral("the timer stopped without a crash, pause or pace");
        if (surface_->action(QStringLiteral("step_m"))->isEnabled() != window_->property("paused").toBool())
            return QStringLiteral("the single step is enabled other than while paused");
        // Both lamps of these pairs show at start; once switched they must disagree.
        targetLampsSwitched_ = targetLampsSwitched_ || !surface_->visible("Shape7");
        if (targetLampsSwitched_ && surface_->visible("Shape7") == surface_->visible("Shape8"))
            return QStringLiteral("target lamps agree");
        lockLampsSwitched_ = lockLampsSwitched_ || !surface_->visible("Shape10");
        if (lockLampsSwitched_ && surface_->visible("Shape10") == surface_->visible("Shape11"))
            return QStringLiteral("lock lamps agree");
        if (surface_->visible("Shape5") == surface_->visible("Shape6")) return QStringLiteral("autopilot lamps agree");
        if (surface_->visible("Shape13") == surface_->visible("Shape12")) return QStringLiteral("brake lamps agree");
        int levels = 0;
        for (const char* level : {"Level1", "level2", "level3"}) {
            QAction* a = surface_->action(QLatin1String(level));
            if (a->isChecked() != a->property("Checked").toBool()) return QStringLiteral("a level's check mark and record differ");
            levels += a->isChecked();
        }
        if (levels != 1) return QStringLiteral("not exactly one level checked");
        int paces = 0;
        for (const char* pace : {"pace_full", "pace_x100", "pace_x10", "pace_x1", "pace_x025", "pace_x01"}) {
            QAction* a = surface_->action(QLatin1String(pace));
            if (a->isChecked() != a->property("Checked").toBool()) return QStringLiteral("a pace's check mark and record differ");
            paces += a->isChecked();
        }
        if (paces != 1) return QStringLiteral("not exactly one pace checked");
        int zooms = 0;
        for (const char* zoom : {"zoom_fit", "zoom_100", "zoom_150", "zoom_200"}) {
            QAction* a = surface_->action(QLatin1String(zoom));
            if (a->isChecked() != a->property("Checked").toBool()) return QStringLiteral("a zoom's check mark and record differ");
            zooms += a->isChecked();
        }
        if (zooms != 1) return QStringLiteral("not exactly one zoom checked");
        if (!(window_->zoom() >= 0.75 && window_->zoom() <= 50)) return QStringLiteral("the zoom left its range");
        if (s.s.autoPilotOn && !surface_->visible("Shape10")) return QStringLiteral("autopilot and lock together");
        if (window_->ticksRun() != 0) return QStringLiteral("the real timer ran ticks of its own");
        if (QString wrong = ScopeButtons::checkFigures(window_->scope()); !wrong.isEmpty()) return wrong;
        if (QString wrong = LessonPresses::checkAccount(window_->lessons()); !wrong.isEmpty()) return wrong;
        return QString();
    }

    // ------------------------------------------------------------ reports

    // The last actions, a run of ticks as one line.
    void note(const QString& what) {
        const bool tick = what == QLatin1String("tick");
        if (tick && lastNoteWasTick_) {
            recent_.back() = QStringLiteral("ticks up to %1").arg(n_.ticks + 1);
            return;
        }
        lastNoteWasTick_ = tick;
        recent_.push_back(QStringLiteral("[after %1 ticks, %2 commands] ").arg(n_.ticks).arg(n_.commands) + what);
        if (recent_.size() > 16) recent_.pop_front();
    }

    QString report(const QString& problem) const {
        QString text = QStringLiteral("seed %1, after %2 ticks and %3 commands: %4\nlast actions:")
                           .arg(seed_).arg(n_.ticks).arg(n_.commands).arg(problem);
        for (const QString& r : recent_) text += QStringLiteral("\n  ") + r;
        return text;
    }

    quint32 seed_;
    QRandomGenerator rng_;
    qint64 wantTicks_, wantCommands_;
    RandomModalAnswers answers_;
    std::unique_ptr<EndCountingServices> services_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<WindowSurface> surface_;
    bool crashed_ = false;
    bool targetLampsSwitched_ = false;
    bool lockLampsSwitched_ = false;
    Counts n_;
    ScopeButtons scopeButtons_;
    LessonPresses lessonPresses_;
    std::deque<QString> recent_;
    bool lastNoteWasTick_ = false;
    bool hitShown_ = false;
};

}  // namespace

// The offscreen platform warns at every window and box it opens; thousands
// of those would drown the run's own lines.
QtMessageHandler qtTestHandler = nullptr;
void withoutPlatformChatter(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.contains(QLatin1String("does not support propagateSizeHints"))) return;
    qtTestHandler(type, context, text);
}

class TestMonkey : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qtTestHandler = qInstallMessageHandler(withoutPlatformChatter); }
    void cleanupTestCase() { qInstallMessageHandler(qtTestHandler); }
    void randomPilot() {
        const quint32 seed = quint32(fromEnvironment("AEROVANE_MONKEY_SEED", 20240611));
        const qint64 ticks = fromEnvironment("AEROVANE_MONKEY_TICKS", 200'000);
        const qint64 commands = fromEnvironment("AEROVANE_MONKEY_COMMANDS", qMax<qint64>(20'000, ticks / 10));
        QElapsedTimer wall;
        wall.start();
        Monkey monkey(seed, ticks, commands);
        const QString failure = monkey.run();
        const Counts& n = monkey.counts();
        qInfo("seed %u: %lld ticks, %lld commands (%lld hostile texts), %lld crashes, %lld resets, "
              "exit %lld yes / %lld no, %lld sample-time boxes, %lld windows, %lld paints, %.1f s",
              seed, n.ticks, n.commands, n.hostileTexts, n.crashes, n.resets, n.exitYes, n.exitNo,
              n.sampleTimeBoxes, n.windows, n.paints, wall.elapsed() / 1000.0);
        qInfo("ticks airborne %lld, on autopilot %lld, chasing a target %lld; %lld hits; highest %.0f m; "
              "%lld scope buttons pressed",
              n.airborne, n.onAutopilot, n.chasing, n.hits, n.highest, n.scopePresses);
        qInfo("%lld replays of the flight so far, each sought, played, then taken over or left", n.replays);
        qInfo("%lld presses on the lessons panel", n.lessonPresses);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(n.ticks >= ticks && n.commands >= commands);
        // The run went through the recoveries it is meant to exercise.
        QVERIFY(n.crashes > 0 && n.exitYes > 0 && n.exitNo > 0 && n.sampleTimeBoxes > 0);
    }
};

QTEST_MAIN(TestMonkey)
#include "test_monkey.moc"
