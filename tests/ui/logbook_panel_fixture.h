#pragma once
// The logbook panel (offscreen) over a logbook of its own in a temporary
// folder, filled through a second connection as the recorder's writer
// would fill it, with the panel's questions answered by the test.

#include "recorder/logbook.h"
#include "support/logbook_fixture.h"
#include "ui/logbook/flight_table_model.h"
#include "ui/logbook/logbook_panel.h"

#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

// Five flights that differ in every column, so that each sort has one right
// order. The wall-clock times run against the simulated ones: a table that
// sorted its Duration column by the wall clock would show it.
struct SampleFlight {
    const char* title;
    const char* started;  // local time
    double simulatedSeconds;
    double sampleTime;
    const char* outcome;
    int targets;
    int parent;  // index of the parent flight in the table, -1: none
};
inline const std::vector<SampleFlight>& sampleFlights() {
    static const std::vector<SampleFlight> table = {
        {"ABC circuit", "2024-11-21T09:15:00", 75.4, 0.001, "landed", 3, -1},
        {"Gains 1,5 and 0x10", "2024-11-23T18:40:00", 12.0, 0.15, "crashed", 0, -1},
        {"Trim +5 then -Infinity", "2024-11-22T13:05:00", 600.9, 0.01, "reset", 7, -1},
        {"Approach \u0663 at 1e39", "2024-11-25T21:30:00", 3.2, 0.05, "closed", 1, -1},
        {"Evening", "2024-11-24T11:45:00", 240.0, 0.002, "interrupted", 12, 0},
    };
    return table;
}

inline rec::FlightInfo sampleInfo(const SampleFlight& f) {
    rec::FlightInfo info;
    info.title = QString::fromUtf8(f.title);
    info.started = QDateTime::fromString(QString::fromLatin1(f.started), Qt::ISODate);
    info.simulatedSeconds = f.simulatedSeconds;
    info.wallSeconds = 1000 - f.simulatedSeconds;
    info.ticks = std::int64_t(std::llround(f.simulatedSeconds / f.sampleTime));
    info.sampleTime = f.sampleTime;
    info.outcome = QString::fromLatin1(f.outcome);
    info.targetsDestroyed = f.targets;
    info.programVersion = QStringLiteral("test");
    return info;
}

// What the panel asked and was told, and what the test answers.
struct Answers {
    bool confirm = true;
    QString saveAs;    // the file chosen in the export dialog ("": Cancel)
    QString openPath;  // the file chosen in the import dialog ("": Cancel)
    QStringList questions, suggested, told;
    int opened = 0;

    LogbookDialogs dialogs() {
        LogbookDialogs d;
        d.confirm = [this](const QString& q) {
            questions << q;
            return confirm;
        };
        d.saveFile = [this](const QString& name) {
            suggested << name;
            return saveAs;
        };
        d.openFile = [this] {
            ++opened;
            return openPath;
        };
        d.tell = [this](const QString& message) { told << message; };
        return d;
    }
};

struct LogbookFixture {
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    std::unique_ptr<rec::Logbook> writer;  // the test's own connection
    std::vector<std::int64_t> ids;         // of sampleFlights(), in their order
    std::unique_ptr<LogbookPanel> panel;
    Answers answers;
    // What the panel exports and imports through; each test says which.
    FlightFiles files;
    QList<std::int64_t> replayed;
    bool replayAnswer = true;

    // A fresh folder that stands for the data home, so nothing touches the
    // user's own logbook.
    void makeHome() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir->path()));
        path = dir->filePath(QStringLiteral("aerovane/logbook.sqlite"));
        QString error;
        writer = rec::Logbook::open(path, &error);
        QVERIFY2(writer, qPrintable(error));
        ids.clear();
        answers = Answers();
        replayed.clear();
        replayAnswer = true;
    }

    // What the sample flights carry as their start and tape: stand-ins that
    // the table never reads, unless a test that writes files gives real ones.
    QByteArray sampleStart = QByteArrayLiteral("start");
    QByteArray sampleTape = QByteArrayLiteral("tape");

    std::int64_t add(const rec::FlightInfo& info) {
        QString error;
        const std::int64_t id = writer->add({info, sampleStart, sampleTape}, &error);
        if (id == 0) qWarning("could not add a flight: %s", qPrintable(error));
        return id;
    }

    void addSamples() {
        for (const SampleFlight& f : sampleFlights()) {
            rec::FlightInfo info = sampleInfo(f);
            if (f.parent >= 0) info.parentId = ids[std::size_t(f.parent)];
            ids.push_back(add(info));
            QVERIFY(ids.back() != 0);
        }
    }

    void openPanel(const QString& at = QString()) {
        panel = std::make_unique<LogbookPanel>(
            at.isEmpty() ? path : at,
            [this](std::int64_t id) {
                replayed << id;
                return replayAnswer;
            },
            files);
        panel->setDialogs(answers.dialogs());
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    }

    void closeAll() {
        panel.reset();
        writer.reset();
        dir.reset();
    }

    // A logbook as a newer Aerovane leaves it: one flight, kept under a
    // schema this one does not know.
    void makeNewerLogbook(const QString& at) {
        QString error;
        std::unique_ptr<rec::Logbook> other = rec::Logbook::open(at, &error);
        QVERIFY2(other, qPrintable(error));
        QVERIFY(other->add({sampleInfo(sampleFlights()[0]), QByteArrayLiteral("start"), QByteArrayLiteral("tape")}, &error) != 0);
        other.reset();
        RawLogbook raw(at);
        QVERIFY(raw.opened());
        QVERIFY(raw.run(QStringLiteral("PRAGMA user_version = 99")));
    }

    FlightTableModel* model() { return panel->model(); }
    QTableView* table() { return panel->findChild<QTableView*>(QStringLiteral("logbookTable")); }
    QPushButton* button(const char* name) { return panel->findChild<QPushButton*>(QLatin1String(name)); }

    // The ids of the rows the table holds, top to bottom.
    QList<std::int64_t> shownIds() {
        QList<std::int64_t> out;
        for (int row = 0; row < model()->rowCount(); ++row) out << model()->idAt(row);
        return out;
    }
    // The sample flights' ids at these indices.
    QList<std::int64_t> idsOf(const QList<int>& indices) {
        QList<std::int64_t> out;
        for (int i : indices) out << ids[std::size_t(i)];
        return out;
    }
    void selectFlight(std::int64_t id) {
        const int row = model()->rowOf(id);
        QVERIFY(row >= 0);
        table()->selectRow(row);
    }
    int rowOfSample(int index) { return model()->rowOf(ids[std::size_t(index)]); }
};
