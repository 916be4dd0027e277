/*
 * Turns a lesson file's bytes into a Lesson, or else into one message for the user. readLessonFile
 * caps how much it reads and hands the bytes to readLesson, which parses the JSON and walks the
 * fields from the top through a Reader. The Reader keeps only the first fault and ignores later
 * fail calls, so a helper may carry on after a fault and return a default. readLesson checks
 * failed() once at the end and refuses the whole file with that field and message. Conditions are
 * flattened into prefix-order nodes, where each node's end marks where its subtree closes.
 */
#include "lessons/lesson_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace lessons {

namespace {

// The text limits are compared with QString::size(). The node and depth limits apply to the
// condition of one check, and the top of a condition is depth 1.
constexpr int kMaxIdLength = 64;
constexpr int kMaxTitleLength = 200;
constexpr int kMaxTextLength = 20000;
constexpr int kMaxCheckTextLength = 500;
constexpr int kMaxBoxLength = 64;
constexpr int kMaxChecks = 32;
constexpr int kMaxConditionNodes = 64;
constexpr int kMaxConditionDepth = 8;
// A day of simulated time: at the finest step the program offers, still
// well within what a count of ticks holds.
constexpr double kMaxTimeLimit = 86400;
// The step is in seconds. The gain limit bounds the absolute value of each gain.
constexpr double kLargestStep = 1;
constexpr double kMaxGain = 1e9;

// The first fault found ends the reading: its field and what is wrong.
struct Fault {
    // A dotted path into the file, such as "setUp.gains.angle" or "checks[2].condition.all[0]". It
    // is empty for faults of the file as a whole.
    QString field;
    QString what;
};

// Holds the first fault while the helpers read parts of the lesson object. Each helper reports
// through fail, so it returns a default or nullopt instead of throwing.
class Reader {
public:
    bool failed() const { return fault_.has_value(); }
    const Fault& fault() const { return *fault_; }

    void fail(const QString& field, const QString& what) {
        // Only the first fault is kept, so the message names the earliest problem in reading
        // order.
        if (!fault_) fault_ = Fault{field, what};
    }

    // Refuses keys the format does not know: a typo would otherwise be
    // silently ignored, and the lesson would not be what the teacher wrote.
    void onlyKnownKeys(const QJsonObject& object, const QString& field, const QStringList& known) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Keys are matched exactly, so "Title" for "title" is refused.
            if (known.contains(it.key())) continue;
            fail(join(field, it.key()), QStringLiteral("is not a field of %1 (known: %2)")
                                            .arg(field.isEmpty() ? QStringLiteral("a lesson") : field,
                                                 known.join(QStringLiteral(", "))));
            // One unknown key is enough, because only one fault is kept anyway.
            return;
        }
    }

    static QString join(const QString& field, const QString& key) {
        // Example: join("setUp", "gains") gives "setUp.gains", and join("", "id") gives "id".
        return field.isEmpty() ? key : field + QLatin1Char('.') + key;
    }

    std::optional<QString> text(const QJsonObject& object, const QString& field, const QString& key,
                                bool required, int maxLength, bool mayBeEmpty = false) {
        const QString where = join(field, key);
        const QJsonValue value = object.value(key);
        if (value.isUndefined()) {
            // An optional field that is absent gives nullopt and no fault.
            if (required) fail(where, QStringLiteral("is missing"));
            return std::nullopt;
        }
        if (!value.isString()) {
            fail(where, QStringLiteral("must be text in quotes"));
            return std::nullopt;
        }
        const QString s = value.toString();
        // Text that is only whitespace counts as empty unless mayBeEmpty is set. The length is
        // measured on the untrimmed text. The text is returned even after a fault, but the file is
        // then refused.
        if (!mayBeEmpty && s.trimmed().isEmpty()) fail(where, QStringLiteral("is empty"));
        else if (s.size() > maxLength) fail(where, QStringLiteral("is longer than %1 characters").arg(maxLength));
        return s;
    }

    std::optional<double> number(const QJsonObject& object, const QString& field, const QString& key,
                                 bool required) {
        const QString where = join(field, key);
        const QJsonValue value = object.value(key);
        if (value.isUndefined()) {
            if (required) fail(where, QStringLiteral("is missing"));
            return std::nullopt;
        }
        // JSON numbers are all doubles here, so whole numbers such as 3 are accepted.
        if (!value.isDouble()) {
            fail(where, QStringLiteral("must be a number"));
            return std::nullopt;
        }
        const double v = value.toDouble();
        if (!std::isfinite(v)) {
            fail(where, QStringLiteral("is not a finite number"));
            return std::nullopt;
        }
        return v;
    }

    std::optional<bool> flag(const QJsonObject& object, const QString& field, const QString& key) {
        const QJsonValue value = object.value(key);
        // An absent flag stays nullopt, so the set-up leaves that setting as it is.
        if (value.isUndefined()) return std::nullopt;
        if (!value.isBool()) {
            fail(join(field, key), QStringLiteral("must be true or false"));
            return std::nullopt;
        }
        return value.toBool();
    }

    std::optional<QJsonObject> object(const QJsonObject& parent, const QString& field, const QString& key) {
        const QJsonValue value = parent.value(key);
        if (value.isUndefined()) return std::nullopt;
        if (!value.isObject()) {
            fail(join(field, key), QStringLiteral("must be an object in braces"));
            return std::nullopt;
        }
        return value.toObject();
    }

    std::optional<Gains> gains(const QJsonObject& parent, const QString& field) {
        const auto o = object(parent, field, QStringLiteral("gains"));
        if (!o) return std::nullopt;
        const QString where = join(field, QStringLiteral("gains"));
        onlyKnownKeys(*o, where, {QStringLiteral("angle"), QStringLiteral("thrust")});
        const auto angle = number(*o, where, QStringLiteral("angle"), true);
        const auto thrust = number(*o, where, QStringLiteral("thrust"), true);
        // This also stops on any earlier fault, which keeps the missing angle or thrust from being
        // dereferenced below.
        if (failed()) return std::nullopt;
        for (const auto& [key, v] : {std::pair{QStringLiteral("angle"), *angle}, std::pair{QStringLiteral("thrust"), *thrust}})
            if (std::abs(v) > kMaxGain) fail(join(where, key), QStringLiteral("is beyond %1 either way").arg(kMaxGain));
        // The gains are returned even after a range fault, since the file is refused afterwards
        // anyway.
        return Gains{*angle, *thrust};
    }

    Boxes boxes(const QJsonObject& parent, const QString& field) {
        Boxes b;
        const auto o = object(parent, field, QStringLiteral("boxes"));
        // With no boxes object, all three stay unset and every box keeps its text.
        if (!o) return b;
        const QString where = join(field, QStringLiteral("boxes"));
        onlyKnownKeys(*o, where, {QStringLiteral("speed"), QStringLiteral("altitude"), QStringLiteral("target")});
        b.speed = boxText(*o, where, QStringLiteral("speed"));
        b.altitude = boxText(*o, where, QStringLiteral("altitude"));
        b.target = boxText(*o, where, QStringLiteral("target"));
        return b;
    }

    // Whatever a pilot could type: numbers or not, the autopilot copes. Only
    // what no keyboard gives is refused.
    std::optional<QString> boxText(const QJsonObject& o, const QString& field, const QString& key) {
        // Empty text is allowed, so a lesson can clear a box.
        const auto s = text(o, field, key, false, kMaxBoxLength, /*mayBeEmpty=*/true);
        if (!s) return std::nullopt;
        for (const QChar c : *s)
            if (c.category() == QChar::Other_Control) {
                fail(join(field, key), QStringLiteral("holds a control character"));
                return std::nullopt;
            }
        return s;
    }

    SetUp setUp(const QJsonObject& lesson) {
        SetUp s;
        const auto o = object(lesson, QString(), QStringLiteral("setUp"));
        if (!o) return s;
        const QString field = QStringLiteral("setUp");
        onlyKnownKeys(*o, field,
                      {QStringLiteral("reset"), QStringLiteral("step"), QStringLiteral("pace"), QStringLiteral("gains"),
                       QStringLiteral("boxes"), QStringLiteral("targets"), QStringLiteral("scope"),
                       QStringLiteral("autopilot")});
        // reset stays true unless the file says false.
        if (const auto reset = flag(*o, field, QStringLiteral("reset"))) s.reset = *reset;
        const QJsonValue step = o->value(QStringLiteral("step"));
        // "calibrated" is the only text accepted. Any other string falls through to the number
        // check and fails.
        if (step.isString() && step.toString() == QLatin1String("calibrated")) {
            s.calibrate = true;
        } else if (!step.isUndefined()) {
            if (!step.isDouble()) {
                fail(join(field, QStringLiteral("step")), QStringLiteral("must be a number of seconds or \"calibrated\""));
            } else {
                // Taken as Change Sample Time takes a typed step: in single precision.
                const double v = step.toDouble();
                // The stored step is the single-precision value widened back to double. A value
                // too small for a float becomes 0 and is refused. The !(x > 0) form also refuses
                // NaN.
                const float single = float(v);
                // Example: 1.0000000001 rounds to 1.0f and passes, while 1.5 fails.
                if (!(single > 0) || !(double(single) <= kLargestStep))
                    fail(join(field, QStringLiteral("step")), QStringLiteral("must be above 0 and at most 1 second"));
                else
                    s.step = double(single);
            }
        }
        // An empty pace fails as empty. "keep" is not listed, so Keep comes only from leaving pace
        // out.
        if (const auto pace = text(*o, field, QStringLiteral("pace"), false, 32)) {
            static const QList<std::pair<QString, Pace>> paces = {
                {QStringLiteral("full"), Pace::Full},         {QStringLiteral("100x"), Pace::Times100},
                {QStringLiteral("10x"), Pace::Times10},       {QStringLiteral("real-time"), Pace::RealTime},
                {QStringLiteral("quarter"), Pace::Quarter},   {QStringLiteral("tenth"), Pace::Tenth}};
            bool known = false;
            QStringList names;
            for (const auto& [name, pace2] : paces) {
                names << name;
                if (name == *pace) {
                    s.pace = pace2;
                    known = true;
                }
            }
            // The message lists all six names, since the loop collects every one of them.
            if (!known)
                fail(join(field, QStringLiteral("pace")),
                     QStringLiteral("\"%1\" is not a pace (one of %2)").arg(*pace, names.join(QStringLiteral(", "))));
        }
        s.gains = gains(*o, field);
        s.boxes = boxes(*o, field);
        s.targets = flag(*o, field, QStringLiteral("targets"));
        s.scope = flag(*o, field, QStringLiteral("scope"));
        s.autopilot = flag(*o, field, QStringLiteral("autopilot"));
        return s;
    }

    // Appends the nodes of one condition in prefix order. Example: {"all":[A, {"any":[B]}]} gives
    // All(end 4), A(end 2), Any(end 4), B(end 4). The node limit is checked before each node is
    // added, so a check holds at most 64 nodes.
    void condition(const QJsonValue& value, const QString& field, int depth, std::vector<ConditionNode>& nodes) {
        if (failed()) return;
        if (!value.isObject()) {
            fail(field, QStringLiteral("must be an object in braces: a quantity with a threshold, or \"all\" or \"any\""));
            return;
        }
        if (depth > kMaxConditionDepth) {
            fail(field, QStringLiteral("nests \"all\" and \"any\" deeper than %1").arg(kMaxConditionDepth));
            return;
        }
        if (int(nodes.size()) >= kMaxConditionNodes) {
            fail(field, QStringLiteral("makes the condition longer than %1 parts").arg(kMaxConditionNodes));
            return;
        }
        const QJsonObject o = value.toObject();
        // An object holding both "all" and "any" is treated as all. The onlyKnownKeys call below
        // then refuses "any" as an unknown key.
        const bool all = o.contains(QStringLiteral("all")), any = o.contains(QStringLiteral("any"));
        if (all || any) {
            const QString key = all ? QStringLiteral("all") : QStringLiteral("any");
            onlyKnownKeys(o, field, {key});
            if (failed()) return;
            const QJsonValue list = o.value(key);
            if (!list.isArray() || list.toArray().isEmpty()) {
                fail(join(field, key), QStringLiteral("must be a list in brackets of at least one condition"));
                return;
            }
            // An index is kept instead of a reference, because the recursive push_backs may
            // reallocate the vector.
            const std::size_t at = nodes.size();
            ConditionNode node;
            node.kind = all ? ConditionNode::Kind::All : ConditionNode::Kind::Any;
            nodes.push_back(node);
            const QJsonArray items = list.toArray();
            for (int i = 0; i < items.size() && !failed(); ++i)
                condition(items[i], QStringLiteral("%1.%2[%3]").arg(field, key).arg(i), depth + 1, nodes);
            // The end is set after every child is in, so it counts the whole subtree, nested
            // groups included.
            nodes[at].end = int(nodes.size());
            return;
        }
        leaf(o, field, nodes);
    }

    void leaf(const QJsonObject& o, const QString& field, std::vector<ConditionNode>& nodes) {
        static const QList<std::pair<QString, Comparison>> comparisons = {
            {QStringLiteral("atMost"), Comparison::AtMost}, {QStringLiteral("atLeast"), Comparison::AtLeast},
            {QStringLiteral("below"), Comparison::Below},   {QStringLiteral("above"), Comparison::Above},
            {QStringLiteral("is"), Comparison::Is}};
        // The known keys are "quantity" plus the five comparison names.
        QStringList known = {QStringLiteral("quantity")};
        for (const auto& c : comparisons) known << c.first;
        onlyKnownKeys(o, field, known);
        const auto name = text(o, field, QStringLiteral("quantity"), true, 64);
        // This catches a missing or non-text quantity and any unknown key, before *name is used.
        if (failed()) return;
        const auto quantity = quantityNamed(*name);
        if (!quantity) {
            fail(join(field, QStringLiteral("quantity")),
                 QStringLiteral("\"%1\" is not a quantity a lesson knows (%2)").arg(*name, quantityNames()));
            return;
        }
        ConditionNode node;
        node.quantity = *quantity;
        int found = 0;
        for (const auto& [key, comparison] : comparisons) {
            if (!o.contains(key)) continue;
            ++found;
            node.comparison = comparison;
            const QJsonValue v = o.value(key);
            const QString where = join(field, key);
            // A yes-or-no quantity takes only "is" with true or false, stored as 1 or 0. Example:
            // "crashed" with "is": false gives threshold 0.
            if (infoOf(*quantity).flag) {
                if (comparison != Comparison::Is || !v.isBool())
                    fail(where, QStringLiteral("%1 is yes or no: write \"is\": true or \"is\": false").arg(*name));
                else
                    node.threshold = v.toBool() ? 1 : 0;
            } else if (!v.isDouble() || !std::isfinite(v.toDouble())) {
                fail(where, QStringLiteral("must be a finite number"));
            } else {
                node.threshold = v.toDouble();
            }
        }
        // Both no comparison and two comparisons fail. An earlier fault here keeps its own
        // message.
        if (found != 1 && !failed())
            fail(field, QStringLiteral("needs exactly one of atMost, atLeast, below, above or is"));
        // A leaf's subtree is only itself, so its end is its own index plus one.
        node.end = int(nodes.size()) + 1;
        nodes.push_back(node);
    }

    std::vector<Check> checks(const QJsonObject& lesson) {
        std::vector<Check> out;
        const QJsonValue value = lesson.value(QStringLiteral("checks"));
        if (value.isUndefined()) {
            fail(QStringLiteral("checks"), QStringLiteral("is missing"));
            return out;
        }
        if (!value.isArray() || value.toArray().isEmpty()) {
            fail(QStringLiteral("checks"), QStringLiteral("must be a list in brackets of at least one check"));
            return out;
        }
        const QJsonArray list = value.toArray();
        if (list.size() > kMaxChecks) {
            fail(QStringLiteral("checks"), QStringLiteral("has %1 checks, more than %2").arg(list.size()).arg(kMaxChecks));
            return out;
        }
        for (int i = 0; i < list.size() && !failed(); ++i) {
            const QString field = QStringLiteral("checks[%1]").arg(i);
            if (!list[i].isObject()) {
                fail(field, QStringLiteral("must be an object in braces"));
                break;
            }
            const QJsonObject o = list[i].toObject();
            onlyKnownKeys(o, field, {QStringLiteral("text"), QStringLiteral("when"), QStringLiteral("condition")});
            Check check;
            // A missing text becomes empty, and the fault it set refuses the file later.
            check.text = text(o, field, QStringLiteral("text"), true, kMaxCheckTextLength).value_or(QString());
            const auto when = text(o, field, QStringLiteral("when"), true, 32);
            // The loop stops before *when is dereferenced when the text was missing or bad.
            if (failed()) break;
            if (*when == QLatin1String("end")) check.when = When::End;
            else if (*when == QLatin1String("once")) check.when = When::Once;
            else if (*when == QLatin1String("throughout")) check.when = When::Throughout;
            else fail(join(field, QStringLiteral("when")), QStringLiteral("\"%1\" is not one of end, once, throughout").arg(*when));
            // After this fault, condition() returns at once because failed() is true.
            if (!o.contains(QStringLiteral("condition"))) fail(join(field, QStringLiteral("condition")), QStringLiteral("is missing"));
            condition(o.value(QStringLiteral("condition")), join(field, QStringLiteral("condition")), 1, check.condition);
            out.push_back(std::move(check));
        }
        return out;
    }

    Solution solution(const QJsonObject& lesson) {
        Solution s;
        const auto o = object(lesson, QString(), QStringLiteral("solution"));
        if (!o) return s;
        const QString field = QStringLiteral("solution");
        onlyKnownKeys(*o, field, {QStringLiteral("gains"), QStringLiteral("boxes")});
        s.gains = gains(*o, field);
        s.boxes = boxes(*o, field);
        // A solution object that sets neither gains nor boxes is refused.
        if (!failed() && s.empty()) fail(field, QStringLiteral("sets nothing: give gains or boxes, or leave it out"));
        return s;
    }

private:
    std::optional<Fault> fault_;
};

// The integer division rounds the limit down to whole KiB.
QString tooLarge() { return QStringLiteral("the file is larger than %1 KiB").arg(kMaxLessonBytes / 1024); }

}  // namespace

ReadLesson readLesson(const QByteArray& bytes, const QString& fileName) {
    ReadLesson result;
    const auto refuse = [&](const QString& field, const QString& what) {
        // The message reads as the file name, then the field path if there is one, then the fault,
        // e.g. "a.json: checks[0].when ...".
        result.error = field.isEmpty() ? QStringLiteral("%1: %2").arg(fileName, what)
                                       : QStringLiteral("%1: %2 %3").arg(fileName, field, what);
        return result;
    };
    // The size is checked before parsing, so readLesson also refuses large byte arrays that did
    // not come through readLessonFile.
    if (bytes.size() > kMaxLessonBytes)
        return refuse(QString(), tooLarge());
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError)
        return refuse(QString(), QStringLiteral("not JSON at byte %1: %2").arg(parse.offset).arg(parse.errorString()));
    if (!doc.isObject()) return refuse(QString(), QStringLiteral("a lesson is one JSON object in braces"));
    const QJsonObject o = doc.object();

    Reader r;
    r.onlyKnownKeys(o, QString(),
                    {QStringLiteral("format"), QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("text"),
                     QStringLiteral("setUp"), QStringLiteral("timeLimit"), QStringLiteral("checks"),
                     QStringLiteral("solution")});
    // format may be left out. If it is given, it must equal kLessonFormat, and a larger number
    // gets its own message.
    if (const auto format = r.number(o, QString(), QStringLiteral("format"), false)) {
        if (*format > kLessonFormat)
            r.fail(QStringLiteral("format"), QStringLiteral("is %1: the lesson was written for a newer Aerovane").arg(*format));
        else if (*format != kLessonFormat)
            r.fail(QStringLiteral("format"), QStringLiteral("must be %1").arg(kLessonFormat));
    }
    Lesson lesson;
    lesson.source = fileName;
    lesson.id = r.text(o, QString(), QStringLiteral("id"), true, kMaxIdLength).value_or(QString());
    static const QRegularExpression idPattern(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$"));
    // Example: "takeoff-2" passes, while "Takeoff", "a--b" and "-a" fail. The pattern is checked
    // only when no fault came first, so a missing id reports as missing.
    if (!r.failed() && !idPattern.match(lesson.id).hasMatch())
        r.fail(QStringLiteral("id"), QStringLiteral("\"%1\" must be small letters and digits, joined by single hyphens").arg(lesson.id));
    lesson.title = r.text(o, QString(), QStringLiteral("title"), true, kMaxTitleLength).value_or(QString());
    lesson.text = r.text(o, QString(), QStringLiteral("text"), true, kMaxTextLength).value_or(QString());
    lesson.setUp = r.setUp(o);
    // Example: 0 and 86401 are refused, while 0.5 and 86400 pass.
    if (const auto limit = r.number(o, QString(), QStringLiteral("timeLimit"), true)) {
        if (!(*limit > 0) || *limit > kMaxTimeLimit)
            r.fail(QStringLiteral("timeLimit"), QStringLiteral("must be above 0 and at most %1 simulated seconds").arg(kMaxTimeLimit));
        lesson.timeLimit = *limit;
    }
    lesson.checks = r.checks(o);
    lesson.solution = r.solution(o);
    // Every fault found by the Reader leaves through this one exit, and no partial lesson is
    // returned.
    if (r.failed()) return refuse(r.fault().field, r.fault().what);
    result.lesson = std::move(lesson);
    return result;
}

ReadLesson readLessonFile(const QString& path) {
    // Messages and lesson.source carry only the file name, not the folder.
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReadLesson result;
        result.error = QStringLiteral("%1: the file cannot be read: %2").arg(name, file.errorString());
        return result;
    }
    // Read no further than the largest lesson: a huge file is refused unread.
    const QByteArray bytes = file.read(kMaxLessonBytes + 1);
    if (bytes.size() > kMaxLessonBytes) {
        ReadLesson result;
        result.error = QStringLiteral("%1: %2").arg(name, tooLarge());
        return result;
    }
    return readLesson(bytes, name);
}

}  // namespace lessons
