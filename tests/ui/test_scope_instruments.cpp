// The scope as a control-teaching instrument, in the real window offscreen:
// the step figures through the automation surface, the reference flight, the
// two files (written only where the test says, all or nothing), and a window
// no larger than the screen.

#include "support/fake_services.h"
#include "support/hostile_texts.h"
#include "ui/main_window.h"
#include "ui/scope/scope_instruments.h"
#include "ui/scope/scope_window.h"
#include "ui/scope/step_figures_view.h"
#include "ui/scope/strip_chart.h"

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QObject* named(QObject* parent, const QString& name) {
    const auto found = parent->findChildren<QObject*>(name);
    return found.size() == 1 ? found.front() : nullptr;
}

void press(QObject* main, const QString& name) { QVERIFY(named(main, name)->setProperty("Value", true)); }

void tick(QObject* main, int n) {
    for (int i = 0; i < n; ++i) QVERIFY(QMetaObject::invokeMethod(main, "Timer1_Timer"));
}

void click(QObject* scope, const char* name) {
    auto* button = qobject_cast<QPushButton*>(named(scope, QLatin1String(name)));
    QVERIFY2(button, name);
    button->click();
}

// The reference line: the faint one drawn behind the signal's own.
QList<QPointF> referencePoints(StripChart* chart) {
    for (const ChartLine& line : chart->backgroundLines())
        if (line.pen.color().alpha() < 255) return line.points;
    return {};
}

}  // namespace

class TestScopeInstruments : public QObject {
    Q_OBJECT

    FakeServices* services = nullptr;
    MainWindow* window = nullptr;
    QStringList asked;   // captions the file chooser was asked with
    QString answer;      // what it answers

    ScopeWindow* scope() { return window->findChild<ScopeWindow*>("scope"); }
    ScopeInstruments* instruments() { return scope()->instruments(); }

    void openScope() {
        press(window, "scope_m");
        // The scope draws only once it is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(scope()));
        instruments()->setFileChooser([this](const QString& caption, const QString&) {
            asked << caption;
            return answer;
        });
    }

private slots:
    void init() {
        services = new FakeServices;
        window = new MainWindow(services);
        window->start();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        qobject_cast<QTimer*>(named(window, "Timer1"))->stop();
        asked.clear();
        answer.clear();
    }
    void cleanup() {
        delete window;
        delete services;
        window = nullptr;
    }

    void buttonsByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("keep") << "keepReference" << "Keep as Reference";
        QTest::newRow("clear") << "clearReference" << "Clear Reference";
        QTest::newRow("export") << "exportData" << "Export Data…";
        QTest::newRow("picture") << "savePicture" << "Save Picture…";
    }
    void buttonsByName() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        openScope();
        auto* button = qobject_cast<QPushButton*>(named(scope(), name));
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QVERIFY(button->isVisible());
    }

    // The window opens inside the screen's free area, unless that is
    // smaller than what it needs to be read; and it needs no more than a
    // 1024 x 768 screen, a reference with its columns included. (The
    // screenshot test opens it on a real 1024 x 768 screen.)
    void opensNoLargerThanTheScreen() {
        openScope();
        press(window, "Command7");
        tick(window, 10);
        click(scope(), "keepReference");
        QVERIFY(instruments()->hasReference());
        const QSize free = scope()->screen()->availableGeometry().size().expandedTo(scope()->minimumSizeHint());
        QVERIFY2(scope()->frameGeometry().width() <= free.width() &&
                     scope()->frameGeometry().height() <= free.height(),
                 qPrintable(QString("%1x%2 on %3x%4")
                                .arg(scope()->frameGeometry().width())
                                .arg(scope()->frameGeometry().height())
                                .arg(free.width())
                                .arg(free.height())));
        // And a 1024 x 768 screen holds everything it needs.
        const QSize least = scope()->minimumSizeHint();
        QVERIFY2(least.width() <= 1024 && least.height() <= 768,
                 qPrintable(QString("%1x%2").arg(least.width()).arg(least.height())));
    }

    // The property gives what the sampler measured: figures only once
    // reached, the error and the step's first tick always.
    void stepFiguresProperty() {
        openScope();
        QVariantMap figures = scope()->property("stepFigures").toMap();
        QVERIFY(figures["speed"].toMap().isEmpty());  // no step yet
        tick(window, 3);
        press(window, "Command7");
        tick(window, 10);
        figures = scope()->property("stepFigures").toMap();
        QVariantMap speed = figures["speed"].toMap();
        QCOMPARE(speed["stepStartTick"].toLongLong(), 4LL);
        QVERIFY(!speed.contains("riseTime") && !speed.contains("settlingTime") && !speed.contains("peakTime"));
        QCOMPARE(speed["error"].toDouble(), scope()->sampler().speedStep().error);

        tick(window, 2000);
        figures = scope()->property("stepFigures").toMap();
        for (const char* loop : {"speed", "altitude"}) {
            const QVariantMap m = figures[loop].toMap();
            const telemetry::StepFigures& f = QByteArray(loop) == "speed" ? scope()->sampler().speedStep()
                                                                        : scope()->sampler().altitudeStep();
            QCOMPARE(m["riseTime"].toDouble(), f.riseTime);
            QCOMPARE(m["overshootPercent"].toDouble(), f.overshootPercent);
            QCOMPARE(m["peakTime"].toDouble(), f.peakTime);
            QCOMPARE(m["settlingTime"].toDouble(), f.settlingTime);
            QCOMPARE(m["stepStartTick"].toLongLong(), 4LL);
        }
        // The table shows them too.
        scope()->refresh();
        const QList<QStringList>& cells = instruments()->figuresView()->cells();
        QCOMPARE(cells.front(), (QStringList{"Step response", "Speed, km/h", "Altitude, m"}));
        QCOMPARE(cells[3][1], QString::number(scope()->sampler().speedStep().riseTime, 'f', 2) + " s");
        QCOMPARE(cells[4][2], QString::number(scope()->sampler().altitudeStep().overshootPercent, 'f', 1) + " %");
        QCOMPARE(cells[6][2], QString::number(scope()->sampler().altitudeStep().settlingTime, 'f', 2) + " s");
    }

    // Nothing new at the shown precision, nothing redrawn: the autopilot off,
    // the figures stay as they were.
    void figuresRedrawOnlyWhenTheyChange() {
        openScope();
        press(window, "Command7");
        tick(window, 300);
        scope()->refresh();
        press(window, "Command7");  // off: the figures freeze
        tick(window, 1);
        scope()->refresh();
        const int changes = instruments()->figuresView()->changes();
        for (int i = 0; i < 20; ++i) {
            tick(window, 5);
            scope()->refresh();
        }
        QCOMPARE(instruments()->figuresView()->changes(), changes);
        QVERIFY(instruments()->figuresView()->cells()[7][1].endsWith("(AP off)"));
    }

    // Kept, the flight's traces lie behind the next flight's, aligned at the
    // start of its step; its figures stand beside the new ones; cleared, all
    // of it goes.
    void referenceFlight() {
        openScope();
        click(scope(), "keepReference");  // nothing to keep yet
        QVERIFY(!instruments()->hasReference());
        QVERIFY(!qobject_cast<QPushButton*>(named(scope(), "clearReference"))->isEnabled());

        press(window, "Command7");
        tick(window, 400);
        scope()->refresh();
        const telemetry::StepFigures first = scope()->sampler().speedStep();
        click(scope(), "keepReference");
        QVERIFY(instruments()->hasReference());
        QVERIFY(qobject_cast<QPushButton*>(named(scope(), "clearReference"))->isEnabled());
        QCOMPARE(instruments()->reference()->speed.riseTime, first.riseTime);
        QCOMPARE(instruments()->reference()->traces[telemetry::kSpeed].size(), 400);

        // Reset, other gains, a new flight from the runway.
        press(window, "Engine_ON_M");
        qobject_cast<QTimer*>(named(window, "Timer1"))->stop();
        press(window, "contparam");
        QVERIFY(named(window, "AngleGainTxtBox")->setProperty("Text", "0.005"));
        press(window, "Command18");
        press(window, "Command19");
        tick(window, 20);
        press(window, "Command7");
        tick(window, 100);
        scope()->setSpan(0);
        scope()->refresh();
        const double start = scope()->sampler().speedStep().startTime;
        for (int signal = 0; signal < telemetry::kSignalCount; ++signal) {
            const QList<QPointF> ref = referencePoints(scope()->chart(telemetry::Signal(signal)));
            QCOMPARE(ref.size(), 400);
            QCOMPARE(ref.front().x(), start);  // aligned at the live step's start
        }
        // The reference is one line behind the live one, whatever the span.
        QCOMPARE(scope()->chart(telemetry::kSpeed)->backgroundLines().size(), 1);
        const QList<QStringList>& cells = instruments()->figuresView()->cells();
        QCOMPARE(cells.front(),
                 (QStringList{"Step response", "Speed, km/h", "reference", "Altitude, m", "reference"}));
        QCOMPARE(cells[3][2], QString::number(first.riseTime, 'f', 2) + " s");

        click(scope(), "clearReference");
        QVERIFY(!instruments()->hasReference());
        QVERIFY(referencePoints(scope()->chart(telemetry::kSpeed)).isEmpty());
        QCOMPARE(instruments()->figuresView()->cells().front().size(), 3);
    }

    void exportWritesTheLog() {
        QTemporaryDir dir;
        openScope();
        press(window, "Command7");
        tick(window, 250);
        answer = dir.filePath("flight.csv");
        click(scope(), "exportData");
        QCOMPARE(asked, QStringList{"Export Data"});
        QFile file(answer);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 251);
        QVERIFY(lines[0].startsWith("tick,time (s),x (m),altitude (m)"));
        QVERIFY(lines[1].endsWith("autopilot on"));
        QVERIFY(services->messages.isEmpty());
    }

    void savePictureAsPngOrSvg_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("PNG") << "charts.png";
        QTest::newRow("SVG") << "charts.svg";
    }
    void savePictureAsPngOrSvg() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        openScope();
        press(window, "Command7");
        tick(window, 100);
        scope()->refresh();
        answer = dir.filePath(name);
        click(scope(), "savePicture");
        QVERIFY(services->messages.isEmpty());
        QImage picture(answer);
        QVERIFY2(!picture.isNull(), qPrintable(answer));
        QVERIFY(picture.width() > 300 && picture.height() > 300);
        if (name.endsWith(".svg")) {
            QFile file(answer);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll().contains("<svg"));
        }
    }

    // Whatever name the dialog gives back (it takes any text), the file is
    // written whole under it or refused with a box, and nothing else is left
    // in the folder: every row of the hostile table has that one outcome.
    void hostileFileNames_data() {
        QTest::addColumn<QString>("text");
        for (const HostileText& row : hostileTexts()) QTest::newRow(row.name) << row.text;
    }
    void hostileFileNames() {
        QFETCH(QString, text);
        QTemporaryDir dir;
        openScope();
        tick(window, 5);
        answer = text.isEmpty() ? QString() : dir.path() + "/" + text;
        click(scope(), "exportData");
        const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (services->messages.isEmpty()) {
            QVERIFY(left.size() <= 1);
            if (left.size() == 1) {
                QFile file(dir.filePath(left.front()));
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(file.readAll().count('\n'), 6);  // the header and five ticks
            }
        } else {
            QCOMPARE(services->messages.size(), 1);
            QVERIFY(left.isEmpty());
        }
    }

    // Cancelled, nothing happens; a file that cannot be written gets a box
    // saying so, and nothing is left behind.
    void failuresAndCancel_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("where");  // under the temporary folder; empty: cancelled
        QTest::newRow("export cancelled") << "exportData" << "";
        QTest::newRow("picture cancelled") << "savePicture" << "";
        QTest::newRow("export into a folder that does not exist") << "exportData" << "missing/flight.csv";
        QTest::newRow("picture into a folder that does not exist") << "savePicture" << "missing/charts.png";
        QTest::newRow("export onto a folder") << "exportData" << "folder";
        QTest::newRow("svg onto a folder") << "savePicture" << "folder.svg";
    }
    void failuresAndCancel() {
        QFETCH(QString, button);
        QFETCH(QString, where);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QVERIFY(QDir(dir.path()).mkdir("folder.svg"));
        openScope();
        tick(window, 10);
        answer = where.isEmpty() ? QString() : dir.filePath(where);
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        click(scope(), qPrintable(button));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        if (where.isEmpty()) {
            QVERIFY(services->messages.isEmpty());
            return;
        }
        QCOMPARE(services->messages.size(), 1);
        QVERIFY(services->messages[0].startsWith("Aerovane could not write the file \"" + answer + "\""));
        QVERIFY(QDir(dir.filePath("folder")).isEmpty());
    }
};

QTEST_MAIN(TestScopeInstruments)
#include "test_scope_instruments.moc"
