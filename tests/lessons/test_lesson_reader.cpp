// Lesson files: a sound file read field by field; every fault refused whole
// with a message naming the file, the field and what is wrong; the texts a
// pilot may type taken into the boxes as typed, unless no keyboard gives them.

#include "lessons/lesson_catalog.h"
#include "lessons/lesson_reader.h"
#include "support/hostile_texts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace lessons;

namespace {

// A lesson that meets every rule. Each fault row below changes one field of it, so the error it
// gets can come only from that change. Its first check's condition, all(leaf, any(leaf, leaf)), is
// the tree whose flattened form aSoundLessonIsReadFieldByField checks.
QJsonObject soundLesson() {
    return QJsonDocument::fromJson(R"({
        "format": 1,
        "id": "hold-it",
        "title": "Hold it",
        "text": "Hold 300 km/h and 1 km.",
        "setUp": {"step": 0.15, "pace": "real-time", "gains": {"angle": 0.02, "thrust": 0.05},
                  "boxes": {"speed": "300", "altitude": "1", "target": "2"},
                  "targets": true, "scope": true, "autopilot": true},
        "timeLimit": 90,
        "checks": [
            {"text": "Overshoot little", "when": "end",
             "condition": {"all": [{"quantity": "speedOvershoot", "atMost": 40},
                                   {"any": [{"quantity": "altitudeSettlingTime", "below": 60},
                                            {"quantity": "crashed", "is": false}]}]}},
            {"text": "Take off", "when": "once", "condition": {"quantity": "airborne", "is": true}},
            {"text": "Stay low", "when": "throughout", "condition": {"quantity": "altitude", "atMost": 5}}
        ],
        "solution": {"gains": {"angle": 0.01, "thrust": 0.0322}}
    })").object();
}

QByteArray bytesOf(const QJsonObject& o) { return QJsonDocument(o).toJson(); }

// The sound lesson with one change.
QByteArray changed(const std::function<void(QJsonObject&)>& change) {
    // Every call starts from a fresh copy of the sound lesson, so the changes made for different
    // rows never add up.
    QJsonObject o = soundLesson();
    change(o);
    return bytesOf(o);
}

// Sets o[a][b] (and deeper) to v.
void put(QJsonObject& o, const QStringList& path, const QJsonValue& v) {
    // The last key of the path is set, or removed when v is undefined; that removal is how the
    // "missing" rows are made.
    if (path.size() == 1) {
        if (v.isUndefined()) o.remove(path[0]);
        else o[path[0]] = v;
        return;
    }
    // toObject() hands back a copy, so the changed inner object must be written back at each
    // level, or the change is lost. If the key is absent, the copy is empty and put creates that
    // level. For example, "setUp.boxes.speed" recurses through setUp and boxes, then sets speed.
    QJsonObject inner = o[path[0]].toObject();
    put(inner, path.mid(1), v);
    o[path[0]] = inner;
}

QByteArray with(const QString& dotted, const QJsonValue& v) {
    // The path is split on dots, so a key that itself holds a dot cannot be reached this way.
    return changed([&](QJsonObject& o) { put(o, dotted.split(QLatin1Char('.')), v); });
}

QByteArray withCondition(const QJsonValue& condition) {
    return changed([&](QJsonObject& o) {
        // Only the first check's condition is replaced. The array and the check are copied out and
        // written back for the same reason as in put.
        QJsonArray checks = o[QStringLiteral("checks")].toArray();
        QJsonObject first = checks[0].toObject();
        first[QStringLiteral("condition")] = condition;
        checks[0] = first;
        o[QStringLiteral("checks")] = checks;
    });
}

// Wrapping the text in brackets lets a bare number, string or list parse as the first element of
// an array. The text is not checked for being valid JSON.
QJsonValue json(const char* text) { return QJsonDocument::fromJson(QByteArray("[") + text + "]").array()[0]; }

}  // namespace

class TestLessonReader : public QObject {
    Q_OBJECT
private slots:
    void aSoundLessonIsReadFieldByField() {
        // The file name passed here comes back as the lesson's source, and it starts every error
        // message.
        const ReadLesson read = readLesson(bytesOf(soundLesson()), QStringLiteral("hold.json"));
        QVERIFY2(read.lesson, qPrintable(read.error));
        const Lesson& l = *read.lesson;
        QCOMPARE(l.id, QStringLiteral("hold-it"));
        QCOMPARE(l.title, QStringLiteral("Hold it"));
        QCOMPARE(l.source, QStringLiteral("hold.json"));
        QCOMPARE(l.timeLimit, 90.0);
        // The sound lesson sets no reset field, yet reset comes back true;
        // theLeastLessonTakesTheDefaults shows it defaults that way.
        QVERIFY(l.setUp.reset);
        // The step as Change Sample Time takes a typed one: single precision.
        QCOMPARE(*l.setUp.step, double(0.15f));
        QCOMPARE(l.setUp.pace, Pace::RealTime);
        QCOMPARE(*l.setUp.gains, (Gains{0.02, 0.05}));
        QCOMPARE(*l.setUp.boxes.speed, QStringLiteral("300"));
        QCOMPARE(*l.setUp.boxes.target, QStringLiteral("2"));
        QVERIFY(*l.setUp.targets && *l.setUp.scope && *l.setUp.autopilot);
        QCOMPARE(l.checks.size(), std::size_t(3));
        QCOMPARE(l.checks[1].when, When::Once);
        QCOMPARE(l.checks[2].when, When::Throughout);
        // all(leaf, any(leaf, leaf)) in prefix order, each node knowing its end.
        const std::vector<ConditionNode>& c = l.checks[0].condition;
        QCOMPARE(c.size(), std::size_t(5));
        QCOMPARE(c[0].kind, ConditionNode::Kind::All);
        // end is one past the index of the node's last descendant. The root "all" spans nodes 0 to
        // 4, and the "any" at 2 spans its leaves at 3 and 4, so both end at 5.
        QCOMPARE(c[0].end, 5);
        QCOMPARE(c[1].quantity, Quantity::SpeedOvershoot);
        QCOMPARE(c[1].comparison, Comparison::AtMost);
        QCOMPARE(c[1].threshold, 40.0);
        QCOMPARE(c[2].kind, ConditionNode::Kind::Any);
        QCOMPARE(c[2].end, 5);
        QCOMPARE(c[4].quantity, Quantity::Crashed);
        // "is": false is kept as a threshold of 0.
        QCOMPARE(c[4].threshold, 0.0);
        QCOMPARE(*l.solution.gains, (Gains{0.01, 0.0322}));
    }

    void theLeastLessonTakesTheDefaults() {
        // No format, setUp or solution is given, so every set-up field takes its default.
        const ReadLesson read = readLesson(R"({"id": "a", "title": "A", "text": "t", "timeLimit": 1,
            "checks": [{"text": "x", "when": "end", "condition": {"quantity": "time", "atLeast": 0}}]})",
                                           QStringLiteral("a.json"));
        QVERIFY2(read.lesson, qPrintable(read.error));
        const SetUp& s = read.lesson->setUp;
        QVERIFY(s.reset && !s.step && !s.calibrate && s.pace == Pace::Keep && !s.gains && s.boxes.empty());
        QVERIFY(!s.targets && !s.scope && !s.autopilot);
        QVERIFY(read.lesson->solution.empty());
        // The word "calibrated" in place of a number sets the calibrate flag rather than a step.
        QVERIFY(readLesson(with(QStringLiteral("setUp.step"), QStringLiteral("calibrated")), QStringLiteral("c.json"))
                    .lesson->setUp.calibrate);
    }

    // Each message is a prefix matched with startsWith, so a row names only how its error begins.
    // Zero and 1e9 share the words "must be above 0", and the 1e9 row asks for the upper bound as
    // well.
    void faultsAreNamed_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The text `{"id": ` is seven bytes long, and the reader reports the offset where its
        // value should start.
        QTest::newRow("not JSON") << QByteArray("{\"id\": ") << "bad.json: not JSON at byte 7";
        QTest::newRow("empty") << QByteArray() << "bad.json: not JSON at byte 0";
        QTest::newRow("a list") << QByteArray("[1, 2]") << "bad.json: a lesson is one JSON object in braces";
        // A file of spaces alone would be "not JSON". Getting the size message instead shows the
        // size is checked before parsing.
        QTest::newRow("too large") << QByteArray(kMaxLessonBytes + 1, ' ') << "bad.json: the file is larger than 256 KiB";
        QTest::newRow("newer format") << with("format", 2) << "bad.json: format is 2: the lesson was written for a newer Aerovane";
        QTest::newRow("unknown field") << with("hint", "x") << "bad.json: hint is not a field of a lesson";
        QTest::newRow("no id") << with("id", QJsonValue::Undefined) << "bad.json: id is missing";
        QTest::newRow("id not text") << with("id", 7) << "bad.json: id must be text in quotes";
        QTest::newRow("id with capitals") << with("id", "Hold-It") << "bad.json: id \"Hold-It\" must be small letters";
        QTest::newRow("id with a path") << with("id", "../x") << "bad.json: id \"../x\" must be small letters";
        QTest::newRow("empty title") << with("title", "  ") << "bad.json: title is empty";
        QTest::newRow("long title") << with("title", QString(201, QLatin1Char('t'))) << "bad.json: title is longer than 200 characters";
        QTest::newRow("no time limit") << with("timeLimit", QJsonValue::Undefined) << "bad.json: timeLimit is missing";
        QTest::newRow("zero time limit") << with("timeLimit", 0) << "bad.json: timeLimit must be above 0";
        QTest::newRow("time limit of years") << with("timeLimit", 1e9) << "bad.json: timeLimit must be above 0 and at most 86400";
        QTest::newRow("time limit in words") << with("timeLimit", "long") << "bad.json: timeLimit must be a number";
        QTest::newRow("step of zero") << with("setUp.step", 0) << "bad.json: setUp.step must be above 0 and at most 1 second";
        QTest::newRow("step of two") << with("setUp.step", 2) << "bad.json: setUp.step must be above 0";
        // As a double, 1e-50 is above 0, but the step is kept in single precision (see the sound
        // lesson's step), where it becomes 0. So it is refused like a step of zero.
        QTest::newRow("step that single precision loses") << with("setUp.step", 1e-50) << "bad.json: setUp.step must be above 0";
        QTest::newRow("step in words") << with("setUp.step", "fine") << "bad.json: setUp.step must be a number of seconds or \"calibrated\"";
        QTest::newRow("unknown pace") << with("setUp.pace", "ludicrous") << "bad.json: setUp.pace \"ludicrous\" is not a pace";
        QTest::newRow("set-up typo") << with("setUp.autoPilot", true) << "bad.json: setUp.autoPilot is not a field of setUp";
        QTest::newRow("flag as text") << with("setUp.scope", "yes") << "bad.json: setUp.scope must be true or false";
        QTest::newRow("gain missing") << with("setUp.gains", json(R"({"angle": 1})")) << "bad.json: setUp.gains.thrust is missing";
        QTest::newRow("gain past any use") << with("setUp.gains", json(R"({"angle": 1, "thrust": 1e300})"))
                                           << "bad.json: setUp.gains.thrust is beyond";
        QTest::newRow("a box no pilot fills") << with("setUp.boxes.speed", QString(65, QLatin1Char('5')))
                                              << "bad.json: setUp.boxes.speed is longer than 64 characters";
        QTest::newRow("empty solution") << with("solution", json("{}")) << "bad.json: solution sets nothing";
        QTest::newRow("no checks") << with("checks", json("[]")) << "bad.json: checks must be a list in brackets of at least one check";
        QTest::newRow("too many checks") << changed([](QJsonObject& o) {
            QJsonArray many;
            // Thirty-three copies of the second check: one more than the limit of 32 in the
            // message.
            for (int i = 0; i < 33; ++i) many.append(o[QStringLiteral("checks")].toArray()[1]);
            o[QStringLiteral("checks")] = many;
        }) << "bad.json: checks has 33 checks, more than 32";
        QTest::newRow("check without when") << changed([](QJsonObject& o) {
            QJsonArray checks = o[QStringLiteral("checks")].toArray();
            QJsonObject c = checks[1].toObject();
            c.remove(QStringLiteral("when"));
            checks[1] = c;
            o[QStringLiteral("checks")] = checks;
        }) << "bad.json: checks[1].when is missing";
        QTest::newRow("unknown when") << changed([](QJsonObject& o) {
            QJsonArray checks = o[QStringLiteral("checks")].toArray();
            QJsonObject c = checks[2].toObject();
            c[QStringLiteral("when")] = QStringLiteral("sometimes");
            checks[2] = c;
            o[QStringLiteral("checks")] = checks;
        }) << "bad.json: checks[2].when \"sometimes\" is not one of end, once, throughout";
        QTest::newRow("unknown quantity") << withCondition(json(R"({"quantity": "speedOvershot", "atMost": 1})"))
                                          << "bad.json: checks[0].condition.quantity \"speedOvershot\" is not a quantity a lesson knows";
        QTest::newRow("no comparison") << withCondition(json(R"({"quantity": "speed"})"))
                                       << "bad.json: checks[0].condition needs exactly one of atMost";
        QTest::newRow("two comparisons") << withCondition(json(R"({"quantity": "speed", "atMost": 1, "atLeast": 0})"))
                                         << "bad.json: checks[0].condition needs exactly one of atMost";
        QTest::newRow("a flag compared as a number") << withCondition(json(R"({"quantity": "crashed", "atMost": 0})"))
                                                     << "bad.json: checks[0].condition.atMost crashed is yes or no";
        QTest::newRow("threshold in words") << withCondition(json(R"({"quantity": "speed", "atMost": "fast"})"))
                                            << "bad.json: checks[0].condition.atMost must be a finite number";
        QTest::newRow("empty all") << withCondition(json(R"({"all": []})"))
                                   << "bad.json: checks[0].condition.all must be a list in brackets of at least one condition";
        QTest::newRow("all and any at once") << withCondition(json(R"({"all": [{"quantity": "x", "is": 1}], "any": []})"))
                                             << "bad.json: checks[0].condition.any is not a field";
        QTest::newRow("a deep fault") << withCondition(json(R"({"all": [{"any": [{"quantity": "x", "is": 1}, {"quantity": "y", "is": 1}]}]})"))
                                      << "bad.json: checks[0].condition.all[0].any[1].quantity \"y\" is not a quantity";
        QJsonValue deep = json(R"({"quantity": "x", "is": 1})");
        // Nine levels of "all" around one leaf. The error path runs through eight ".all[0]" hops
        // to the ninth, innermost "all", the one that goes past the depth of 8.
        for (int i = 0; i < 9; ++i) deep = QJsonObject{{QStringLiteral("all"), QJsonArray{deep}}};
        QTest::newRow("nested too deep") << withCondition(deep)
                                         << QStringLiteral("bad.json: checks[0].condition") + QStringLiteral(".all[0]").repeated(8) +
                                                QStringLiteral(" nests \"all\" and \"any\" deeper than 8");
        QJsonArray wide;
        // With the "any" as node 0 and 64 leaves after it, the condition has 65 parts. any[63] is
        // the 65th part, the first past the limit of 64 that counts the "any" itself.
        for (int i = 0; i < 64; ++i) wide.append(json(R"({"quantity": "x", "is": 1})"));
        QTest::newRow("too many parts") << withCondition(QJsonObject{{QStringLiteral("any"), wide}})
                                        << "bad.json: checks[0].condition.any[63] makes the condition longer than 64 parts";
    }
    void faultsAreNamed() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const ReadLesson read = readLesson(bytes, QStringLiteral("bad.json"));
        // A fault must refuse the whole lesson, not give back a partial one.
        QVERIFY(!read.lesson);
        QVERIFY2(read.error.startsWith(message), qPrintable(read.error));
    }

    // What a pilot could type goes into a box as typed, numbers or not: the
    // autopilot copes with any text. Only what no keyboard gives is refused.
    // Outcomes: "taken"; "the box", refused naming the box; "the file",
    // too large to be a lesson at all.
    void boxTextsAreTakenAsTyped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("outcome");
        const QString taken = QStringLiteral("taken");
        // Every hostile text is given its own outcome here. "million characters" outgrows the
        // whole file's size limit before the box's own length limit of 64 is reached. "embedded
        // NUL" is the one text refused as a control character.
        const QMap<QString, QString> outcomes = {
            {"empty", taken}, {"spaces only", taken}, {"letters", taken}, {"decimal comma", taken}, {"hex", taken},
            {"nan", taken}, {"negative nan", taken}, {"inf", taken}, {"negative infinity", taken},
            {"overflows single", taken}, {"overflows double", taken}, {"underflows", taken}, {"negative zero", taken},
            {"plus sign", taken}, {"blanks around", taken}, {"exponent", taken}, {"non-ASCII digit", taken},
            {"million characters", "the file"}, {"embedded NUL", "the box"}, {"near the largest double", taken},
            {"near the largest single", taken}, {"single denormal", taken},
        };
        // This keeps the table and the shared list of hostile texts in step. A text added there
        // without an outcome here would otherwise look up an empty outcome that matches no case.
        QCOMPARE(sorted(outcomes.keys()), sorted(hostileTextNames()));
        for (const HostileText& row : hostileTexts()) QTest::newRow(row.name) << row.text << outcomes[row.name];
    }
    void boxTextsAreTakenAsTyped() {
        QFETCH(QString, text);
        QFETCH(QString, outcome);
        // Each text is tried in all three boxes, since each box is read on its own.
        for (const QString& box : {QStringLiteral("speed"), QStringLiteral("altitude"), QStringLiteral("target")}) {
            const ReadLesson read = readLesson(with(QStringLiteral("setUp.boxes.") + box, text), QStringLiteral("box.json"));
            // Only the "taken" outcome yields a lesson; both refusals leave it empty.
            QCOMPARE(bool(read.lesson), outcome == QLatin1String("taken"));
            if (outcome == QLatin1String("the box")) {
                QVERIFY2(read.error.startsWith(QStringLiteral("box.json: setUp.boxes.%1 holds a control character").arg(box)),
                         qPrintable(read.error));
                continue;
            }
            if (outcome == QLatin1String("the file")) {
                QCOMPARE(read.error, QStringLiteral("box.json: the file is larger than 256 KiB"));
                continue;
            }
            const Boxes& b = read.lesson->setUp.boxes;
            // The box's stored text must equal the typed text exactly, untrimmed and not turned
            // into a number.
            QCOMPARE(*(box == QLatin1String("speed") ? b.speed : box == QLatin1String("altitude") ? b.altitude : b.target), text);
        }
    }

    // A teacher's lessons come from a folder; a file with a fault is named
    // and the others still load; an id taken already stays with the first.
    void aTeachersFolder() {
        QTemporaryDir dir;
        // The lambda captures dir by reference, so the files land in the temporary folder, which
        // is removed when dir is destroyed.
        const auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        write(QStringLiteral("a-hold.json"), bytesOf(soundLesson()));
        // A time limit of -1 fails the rule of being above 0. The catalog names this file and goes
        // on loading the others.
        write(QStringLiteral("b-broken.json"), with("timeLimit", -1));
        // This file keeps the sound lesson's id "hold-it". The test relies on a-hold.json being
        // read first, so this one is the refused duplicate.
        write(QStringLiteral("c-again.json"), with("title", "Hold it again"));
        // notes.txt becomes neither a lesson nor an error: the counts below are one lesson and two
        // errors.
        write(QStringLiteral("notes.txt"), "not a lesson");
        Catalog catalog;
        catalog.addFolder(dir.path());
        QCOMPARE(catalog.lessons().size(), std::size_t(1));
        QCOMPARE(catalog.find(QStringLiteral("hold-it"))->source, QStringLiteral("a-hold.json"));
        // Errors come in the order the files were read, b-broken before c-again.
        QCOMPARE(catalog.errors().size(), 2);
        QVERIFY2(catalog.errors()[0].startsWith(QStringLiteral("b-broken.json: timeLimit must be above 0")),
                 qPrintable(catalog.errors()[0]));
        QVERIFY2(catalog.errors()[1].startsWith(QStringLiteral("c-again.json: id \"hold-it\" is already the id of the lesson \"Hold it\" (a-hold.json)")),
                 qPrintable(catalog.errors()[1]));
        // For a file that cannot be read, addFile returns the error itself. The error starts with
        // the bare file name, not the full path.
        QVERIFY(catalog.addFile(dir.filePath(QStringLiteral("missing.json"))).startsWith(QStringLiteral("missing.json: the file cannot be read")));
    }

    void theProgramsOwnLessonsAreSound() {
        Catalog catalog;
        // The program's own folder must load with no error at all. Four ids are named, and at
        // least six lessons in total are required.
        catalog.addFolder(QString::fromLatin1(kBuiltInFolder));
        QCOMPARE(catalog.errors(), QStringList());
        QStringList ids;
        for (const Lesson& l : catalog.lessons()) ids << l.id;
        for (const char* id : {"first-landing", "step-response", "gains-and-the-step", "the-chase"})
            QVERIFY2(ids.contains(QLatin1String(id)), id);
        QVERIFY(ids.size() >= 6);
    }

    void everyQuantityHasOneName() {
        // Each quantity's name must read back to that same quantity, so two quantities sharing one
        // name would fail here.
        for (int i = 0; i < kQuantityCount; ++i) {
            const Quantity q = Quantity(i);
            QCOMPARE(quantityNamed(QString::fromLatin1(infoOf(q).name)), std::optional<Quantity>(q));
        }
        // A name no quantity has gives nullopt, not some default quantity.
        QCOMPARE(quantityNamed(u"nothing"), std::nullopt);
    }
};

// Runs the tests without a GUI application. The moc include is needed because Q_OBJECT is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestLessonReader)
#include "test_lesson_reader.moc"
