// A flight file gives back the flight it was written from, fact for fact and
// byte for byte, and it replays; a file that is not one, or is damaged, or
// was crafted to lie, is refused with a sentence that says what is wrong;
// a save that fails leaves the old file as it was.

#include "recorder/bytes.h"
#include "recorder/checksum.h"
#include "recorder/flight_file.h"
#include "recorder/replay_engine.h"
#include "support/flight_compare.h"
#include "support/flight_facts.h"
#include "support/flight_file_bytes.h"
#include "support/recorded_cockpit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <sys/resource.h>

#include <csignal>
#include <cmath>
#include <limits>
#include <memory>
#include <set>

// Registers FlightInfo so that a data column can carry it through QFETCH.
Q_DECLARE_METATYPE(rec::FlightInfo)

namespace {

// A few thousand ticks that put every kind of entry on the tape: presses,
// typed texts, a resize and the panel placed again, an input box answered,
// a message box, clock readings and hashes.
std::unique_ptr<RecordedCockpit> recordAFlight() {
    // Even ticks below 40 press thrust up twenty times. Tick 700 types the desired values, one
    // with a decimal comma, applies them and turns the autopilot on. Tick 1200 answers 5, above
    // the 1 s limit, so a message box follows, and tick 1700 answers 0.05. The loop stops early if
    // the recorder stops flying, and end closes the flight so the sink holds it whole.
    auto c = std::make_unique<RecordedCockpit>();
    for (int t = 0; t < 3000 && c->recorder.flying(); ++t) {
        if (t < 40 && t % 2 == 0) c->press(c->f.Command4);
        if (t == 300) c->press(c->f.Command3);
        if (t == 700) {
            c->f.Text3.setText("650");
            c->f.Text4.setText("4,5");
            c->press(c->f.contparam);
            c->press(c->f.Command7);
        }
        if (t == 900) c->press(c->f.Command9);
        if (t == 1200) {
            c->live.inputAnswers.push_back("5");  // not reasonable: a message box says so
            c->press(c->f.sampletime_m);
        }
        if (t == 1500) {
            c->f.main.setWidth(20000);
            c->recorder.placePanel();
        }
        if (t == 1700) {
            c->live.inputAnswers.push_back("0.05");
            c->press(c->f.sampletime_m);
        }
        c->tick();
    }
    c->recorder.end(rec::outcome::kClosed);
    return c;
}

// Reads entries until next fails, at the tape's end or at its first unreadable entry, keeping each
// kind seen once.
std::set<rec::EntryKind> kindsOn(const QByteArray& tape) {
    std::set<rec::EntryKind> kinds;
    rec::TapeReader reader(tape);
    rec::TapeEntry e;
    while (reader.next(e)) kinds.insert(e.kind);
    return kinds;
}

// The empty loop only drains the reader, so lastTick reports the tick of the last entry read.
std::int64_t lastTickOn(const QByteArray& tape) {
    rec::TapeReader reader(tape);
    rec::TapeEntry e;
    while (reader.next(e)) {
    }
    return reader.lastTick();
}

// Takes the bytes by value, so the caller's copy stays as it was; bit counts from the least
// significant, 0 to 7.
QByteArray withBitFlipped(QByteArray bytes, qsizetype at, int bit) {
    bytes[at] = char(bytes[at] ^ (1 << bit));
    return bytes;
}

// A fixed offset from UTC with no summer time, for rows whose offsets the local rule never gives.
QDateTime zoned(int year, int month, int day, int h, int m, int s, int ms, int offsetSeconds) {
    return QDateTime(QDate(year, month, day), QTime(h, m, s, ms), QTimeZone(offsetSeconds));
}

}  // namespace

class TestFlightFile : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordedCockpit> flown_;
    // The recorded flight, with the facts initTestCase sets, and its encoding; tests read them,
    // and changed makes copies rather than altering them.
    rec::FlightData flight_;
    QByteArray file_;

    // A copy of the shared flight with one change, leaving flight_ as it is for the other tests.
    rec::FlightData changed(const std::function<void(rec::FlightData&)>& change) const {
        rec::FlightData f = flight_;
        change(f);
        return f;
    }

private slots:
    void initTestCase() {
        // Local time with summer time, given by rule so that no time zone
        // database is needed: Newfoundland, three and a half hours behind
        // UTC in winter, two and a half in summer.
        qputenv("TZ", "NST3:30NDT,M3.2.0,M11.1.0");
        // The cockpit is kept because the replay test compares its final state with the replayed
        // one.
        flown_ = recordAFlight();
        flight_ = flown_->sink.flights.at(0);
        // Non-zero ids, a title beyond ASCII and a prerelease version are set before encoding, so
        // that file_ carries them.
        flight_.info.id = 4711;
        flight_.info.parentId = 42;
        flight_.info.title = QStringLiteral("Über den Wolken ✈ — Landung");
        flight_.info.programVersion = QStringLiteral("1.4.0-rc1");
        file_ = rec::encodeFlightFile(flight_);
        QVERIFY(flight_.info.ticks > 1000);
        QVERIFY(flight_.tape.size() > 100);
        // Window, Calibrate, Random and NoteTime are not demanded; only the kinds this recording
        // is meant to produce are.
        const std::set<rec::EntryKind> kinds = kindsOn(flight_.tape);
        for (rec::EntryKind k : {rec::EntryKind::Press, rec::EntryKind::Text, rec::EntryKind::PlacePanel,
                                 rec::EntryKind::Clock, rec::EntryKind::Input, rec::EntryKind::Message,
                                 rec::EntryKind::Hash})
            QVERIFY2(kinds.count(k), qPrintable(QStringLiteral("no entry of kind %1").arg(int(k))));
    }

    void checksumIsTheCommonCrc32_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint32>("crc");
        QByteArray everyByte;
        for (int b = 0; b < 256; ++b) everyByte.append(char(b));
        // An empty input gives 0, and "123456789" gives CBF43926, the usual check value of CRC-32.
        QTest::newRow("nothing") << QByteArray() << quint32(0);
        QTest::newRow("the check string") << QByteArray("123456789") << quint32(0xCBF43926);
        QTest::newRow("a sentence") << QByteArray("The quick brown fox jumps over the lazy dog") << quint32(0x414FA339);
        QTest::newRow("every byte") << everyByte << quint32(0x29058C73);
        // Eight bytes at a time from an odd start, and a long run.
        QTest::newRow("every byte but the first") << everyByte.mid(1) << quint32(0xD0161F87);
        QTest::newRow("a million a") << QByteArray(1'000'000, 'a') << quint32(0xDC25BFBC);
    }
    void checksumIsTheCommonCrc32() {
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, crc);
        QCOMPARE(rec::crc32(bytes), crc);
    }

    void aRecordedFlightComesBackAndReplays() {
        QString error;
        // The file must give back every fact, the start and the tape. It must re-encode to the
        // very same bytes and replay over exactly the recorded ticks to the state the recorded
        // cockpit ended in.
        const std::optional<rec::FlightData> back = rec::decodeFlightFile(file_, &error);
        QVERIFY2(back, qPrintable(error));
        const QString differs = differingFact(back->info, flight_.info);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        QCOMPARE(back->start, flight_.start);
        QCOMPARE(back->tape, flight_.tape);
        // The same bytes again: nothing in the file depends on when or
        // where it was written.
        QCOMPARE(rec::encodeFlightFile(*back), file_);

        const std::unique_ptr<rec::ReplayEngine> engine = rec::ReplayEngine::open(*back, &error);
        QVERIFY2(engine, qPrintable(error));
        QVERIFY2(engine->scan(), qPrintable(engine->fault()));
        QCOMPARE(engine->playableTicks(), flight_.info.ticks);
        const rec::ReplaySnapshot end = engine->snapshotAt(engine->ticks());
        const FlightPicture replayed{end.state.s, end.state.records, end.state.limitNoteShownAt};
        const QString diff = differenceBetween(replayed, FlightPicture::of(flown_->sim), flown_->f);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Read as docs/flight-file.md describes the bytes, with nothing of the
    // program's decoders: what a reader in another language would do.
    void theBytesAreAsDocumented() {
        const QByteArray& file = file_;
        const rec::FlightInfo& info = flight_.info;
        // Sixteen bytes of magic, the first of them 0x89; the two u64 reads below skip them.
        QCOMPARE(file.left(16), QByteArray("\x89" "AEROVANE FLIGHT"));
        rec::ByteReader r(file);
        r.u64();
        r.u64();
        QCOMPARE(r.u32(), 1u);
        QCOMPARE(r.u64(), std::uint64_t(file.size()));
        // The header checksum covers 28 bytes: 16 of magic, 4 of format and 8 of length.
        QCOMPARE(r.u32(), rec::crc32(file.constData(), 28));
        // The facts follow in this fixed order. Signed numbers are stored as their unsigned bit
        // patterns, and the start time as milliseconds since the epoch plus its offset from UTC in
        // seconds.
        QCOMPARE(r.text(), info.programVersion);
        QCOMPARE(r.text(), info.title);
        QCOMPARE(r.text(), info.outcome);
        QCOMPARE(std::int64_t(r.u64()), info.id);
        QCOMPARE(std::int64_t(r.u64()), info.started.toMSecsSinceEpoch());
        QCOMPARE(int(std::int32_t(r.u32())), info.started.offsetFromUtc());
        for (double v : {info.wallSeconds, info.simulatedSeconds}) QCOMPARE(r.f64(), v);
        QCOMPARE(std::int64_t(r.u64()), info.ticks);
        for (double v : {info.sampleTime, info.angleGainStart, info.thrustGainStart, info.angleGainEnd,
                         info.thrustGainEnd})
            QCOMPARE(r.f64(), v);
        QCOMPARE(int(std::int32_t(r.u32())), info.targetsDestroyed);
        QCOMPARE(r.f64(), info.highestAltitude);
        QCOMPARE(r.f64(), info.topSpeed);
        QCOMPARE(std::int64_t(r.u64()), info.parentId);
        const QByteArray start = r.blob();
        const QByteArray tape = r.blob();
        // Exactly four bytes remain: the checksum over everything before them.
        QCOMPARE(r.left(), 4);
        QCOMPARE(r.u32(), rec::crc32(file.constData(), file.size() - 4));
        QVERIFY(r.ok());

        rec::ByteReader s(start);
        QCOMPARE(s.u32(), 1u);
        // A u32 version, then the layout's fingerprint in bytes 4 to 11.
        QCOMPARE(s.u64(), rec::Layout::current().fingerprint);
        // The flight state's first and last fields, the note's time and the
        // clock where the page puts them.
        const std::optional<rec::StartState> known = rec::decodeStart(start, nullptr);
        QVERIFY(known);
        // The state takes 499 bytes: planeX in its first 8, cloudGone in its last 4, and the 487
        // between are skipped.
        const qsizetype stateBytes = 499;
        QCOMPARE(s.f64(), known->s.planeX);
        for (qsizetype i = 8; i < stateBytes - 4; ++i) s.u8();
        QCOMPARE(int(std::int32_t(s.u32())), known->s.cloudGone);
        QCOMPARE(s.f64(), known->limitNoteShownAt);
        QCOMPARE(s.f64(), known->clock);
        QCOMPARE(s.varint(), std::uint64_t(rec::Layout::current().records));
        // Each record holds eight floats, a byte below 16, a u32, two texts and a double. The
        // start must end right after the last record.
        for (std::uint32_t i = 0; i < rec::Layout::current().records; ++i) {
            for (int k = 0; k < 8; ++k) s.f32();
            QVERIFY(s.u8() < 16);
            s.u32();
            s.text();
            s.text();
            s.f64();
        }
        QVERIFY2(s.ok() && s.atEnd(), qPrintable(s.fault()));

        rec::ByteReader t(tape);
        rec::TapeReader decoded(tape);
        std::int64_t tick = 0;
        // Each entry is a varint of ticks since the entry before, a kind byte, then a payload that
        // depends on the kind. TapeReader's decoding is checked field by field alongside.
        while (!t.atEnd()) {
            rec::TapeEntry e;
            QVERIFY(decoded.next(e));
            tick += std::int64_t(t.varint());
            QCOMPARE(tick, e.tick);
            QCOMPARE(t.u8(), std::uint8_t(e.kind));
            switch (e.kind) {
            case rec::EntryKind::Press: QCOMPARE(t.varint(), std::uint64_t(e.record)); break;
            case rec::EntryKind::Text:
                QCOMPARE(t.varint(), std::uint64_t(e.record));
                QCOMPARE(t.text(), e.text);
                break;
            case rec::EntryKind::Window:
                QCOMPARE(t.f32(), e.width);
                QCOMPARE(t.f32(), e.height);
                QCOMPARE(t.boolean(), e.visible);
                break;
            case rec::EntryKind::PlacePanel:
            // These two kinds carry nothing after their kind byte.
            case rec::EntryKind::Calibrate: break;
            case rec::EntryKind::Clock:
            case rec::EntryKind::Random:
            case rec::EntryKind::NoteTime: QCOMPARE(t.f64(), e.value); break;
            case rec::EntryKind::Input: QCOMPARE(t.text(), e.text); break;
            case rec::EntryKind::Message: QCOMPARE(t.u8(), e.answer); break;
            case rec::EntryKind::Hash: QCOMPARE(t.u64(), e.hash); break;
            }
            QVERIFY2(t.ok(), qPrintable(t.fault()));
        }
        // Both readers must reach the end together.
        QVERIFY(decoded.atEnd());
    }

    void everyFactComesBackExactly_data() {
        QTest::addColumn<rec::FlightInfo>("info");
        // Each row changes one or a few facts of the recorded flight and expects them back
        // unchanged.
        const rec::FlightInfo base = flight_.info;
        auto row = [&base](const char* name, const std::function<void(rec::FlightInfo&)>& change) {
            rec::FlightInfo info = base;
            change(info);
            QTest::newRow(name) << info;
        };
        // The start time: its instant and the local time it showed.
        row("local time, winter", [](auto& i) { i.started = QDateTime(QDate(2025, 1, 15), QTime(23, 59, 59, 999)); });
        row("local time, summer", [](auto& i) { i.started = QDateTime(QDate(2025, 7, 1), QTime(0, 0, 0, 1)); });
        row("UTC", [](auto& i) { i.started = QDateTime(QDate(2024, 2, 29), QTime(12, 0), QTimeZone::utc()); });
        row("Nepal, +05:45", [](auto& i) { i.started = zoned(2023, 12, 31, 23, 45, 7, 321, 5 * 3600 + 45 * 60); });
        row("Marquesas, -09:30", [](auto& i) { i.started = zoned(2001, 1, 1, 0, 0, 0, 0, -(9 * 3600 + 30 * 60)); });
        row("Line Islands, +14:00", [](auto& i) { i.started = zoned(2030, 6, 30, 6, 7, 8, 9, 14 * 3600); });
        row("before 1970", [](auto& i) { i.started = zoned(1969, 7, 20, 20, 17, 40, 0, 0); });
        // An invalid date-time must come back invalid.
        row("no start time", [](auto& i) { i.started = QDateTime(); });
        // Texts of every kind of character.
        row("an empty title", [](auto& i) { i.title.clear(); });
        row("a title with a byte order mark and a zero",
            [](auto& i) { i.title = QStringLiteral("\uFEFFa") + QChar(0) + QStringLiteral("b 🛩"); });
        row("no program version", [](auto& i) { i.programVersion.clear(); });
        // Numbers at their edges.
        row("the largest numbers", [](auto& i) {
            i.id = std::numeric_limits<std::int64_t>::max();
            // 2^53 + 1 has no exact double, so this checks that the number is not carried through
            // a double.
            i.parentId = (std::int64_t(1) << 53) + 1;
            // 2^40 ticks and a million targets are the most the decoder accepts; one more of
            // either is refused in the rows below.
            i.ticks = std::int64_t(1) << 40;
            i.targetsDestroyed = 1'000'000;
        });
        row("the smallest numbers", [](auto& i) {
            i.wallSeconds = 0;
            // Negative zero must keep its sign, and the subnormal denorm_min must survive as it
            // is.
            i.simulatedSeconds = -0.0;
            i.sampleTime = std::numeric_limits<double>::denorm_min();
            i.topSpeed = 0;
            i.highestAltitude = -1e300;
        });
        row("a step of a second, huge gains", [](auto& i) {
            // One second is accepted as a step, while 1.5 is refused below.
            i.sampleTime = 1;
            i.angleGainStart = std::numeric_limits<double>::max();
            i.thrustGainStart = -std::numeric_limits<double>::max();
            i.angleGainEnd = -0.0;
            // 1e-310 is subnormal too.
            i.thrustGainEnd = 1e-310;
        });
        using namespace rec::outcome;
        // Every outcome name gets a row of its own.
        for (const QString& outcome : {kFlying, kLanded, kCrashed, kReset, kClosed, kInterrupted}) {
            rec::FlightInfo info = base;
            info.outcome = outcome;
            QTest::newRow(qPrintable(QStringLiteral("outcome %1").arg(outcome))) << info;
        }
    }
    void everyFactComesBackExactly() {
        QFETCH(rec::FlightInfo, info);
        rec::FlightData flight = flight_;
        flight.info = info;
        QString error;
        const std::optional<rec::FlightData> back = rec::decodeFlightFile(rec::encodeFlightFile(flight), &error);
        QVERIFY2(back, qPrintable(error));
        const QString differs = differingFact(back->info, info);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    void aFaultyFileIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says");
        using namespace flightfile;
        const QByteArray& file = file_;
        // Byte offsets of the title, the start, the tape and the checksum within this file,
        // checked to lie in that order.
        const Parts parts = partsOf(file, flight_);
        QVERIFY(parts.start > parts.title && parts.tape > parts.start && parts.checksum > parts.tape);
        const QString notOurs = QStringLiteral("this is not an Aerovane flight file");
        const QString cutShort = QStringLiteral("the file is cut short");
        const QString damaged = QStringLiteral("the file is damaged (its checksum does not match)");
        // Recomputes the checksums after a change, so that the row reaches the check it is meant
        // for instead of failing as damaged.
        auto sealed = [](QByteArray bytes) {
            reseal(bytes);
            return bytes;
        };
        // Encodes a changed flight whole, so the file is sound in every byte and only the bad
        // value can be refused.
        auto encoded = [this](const std::function<void(rec::FlightData&)>& change) {
            return rec::encodeFlightFile(changed(change));
        };

        QTest::newRow("empty") << QByteArray() << QStringLiteral("the file is empty");
        // The length is given because the PNG signature holds zero bytes that would end a C
        // string.
        QTest::newRow("a PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << notOurs;
        // Text that reads like the magic but lacks its first byte is not taken for a flight file.
        QTest::newRow("a text") << QByteArray("AEROVANE FLIGHT LOG\nflew 3 hours\n") << notOurs;
        // A prefix of the magic counts as a cut-short file, not a foreign one.
        QTest::newRow("one byte of it") << file.left(1) << cutShort;
        QTest::newRow("its magic alone") << file.left(16) << cutShort;

        QTest::newRow("cut in the header") << file.left(kHeaderSumAt + 2) << cutShort;
        QTest::newRow("cut in the facts") << file.left(parts.title + 3) << cutShort;
        QTest::newRow("cut in the start") << file.left(parts.start + 100) << cutShort;
        QTest::newRow("cut in the tape") << file.left(parts.tape + flight_.tape.size() / 2) << cutShort;
        QTest::newRow("cut in the checksum") << file.left(file.size() - 1) << cutShort;
        QTest::newRow("a byte after its end") << file + '\0' << QStringLiteral("the file has 1 bytes after its end");

        QTest::newRow("a bit flipped in the magic") << withBitFlipped(file, 5, 0) << notOurs;
        // Outside the magic, a flipped bit is caught by a checksum. In the format or the length
        // the header checksum catches it, so the file reads as damaged, not as a newer format.
        QTest::newRow("a bit flipped in the format") << withBitFlipped(file, kFormatAt + 1, 3) << damaged;
        QTest::newRow("a bit flipped in the length") << withBitFlipped(file, kLengthAt, 2) << damaged;
        QTest::newRow("a bit flipped in the header's checksum") << withBitFlipped(file, kHeaderSumAt + 3, 7) << damaged;
        QTest::newRow("a bit flipped in the title") << withBitFlipped(file, parts.title + 1, 0) << damaged;
        QTest::newRow("a bit flipped in the start") << withBitFlipped(file, parts.start + 200, 6) << damaged;
        QTest::newRow("a bit flipped in the tape") << withBitFlipped(file, parts.tape + 7, 1) << damaged;
        QTest::newRow("a bit flipped in the checksum") << withBitFlipped(file, parts.checksum, 4) << damaged;

        QByteArray newer = file;
        put32(newer, kFormatAt, 2);
        QTest::newRow("a newer format")
            << sealed(newer) << QStringLiteral("this flight file was written by a newer Aerovane (format 2)");
        QByteArray none = file;
        put32(none, kFormatAt, 0);
        QTest::newRow("format 0") << sealed(none) << QStringLiteral("format 0, which no Aerovane wrote");
        // Only a header and a checksum, with the length set to 8 and the header checksum
        // recomputed by hand over the bytes before it.
        QByteArray tiny = file.left(kHeaderSize + kChecksumSize);
        put64(tiny, kLengthAt, 8);
        put32(tiny, kHeaderSumAt, rec::crc32(tiny.constData(), kHeaderSumAt));
        QTest::newRow("a length shorter than a header") << tiny << QStringLiteral("fewer than any flight file has");

        // Lengths that do not fit what is left: one more in the varint's
        // last byte, its highest digit, keeps its width, so that nothing
        // else moves.
        QVERIFY(varintSize(std::uint64_t(flight_.tape.size())) >= 2);
        QVERIFY(varintSize(std::uint64_t(flight_.start.size())) >= 2);
        QByteArray longTape = file;
        // The varint's last byte is its highest digit, so with two bytes or more, one more there
        // adds at least 128 to the tape's length. That is more than the 4 checksum bytes after the
        // tape.
        longTape[parts.tape - 1] = char(longTape[parts.tape - 1] + 1);
        QTest::newRow("a tape longer than the file") << sealed(longTape) << QStringLiteral("the flight's tape claims");
        QByteArray longStart = file;
        // 0x7F is the most a final byte can hold; the check below makes sure the start's length
        // then exceeds the whole file.
        longStart[parts.start - 1] = char(0x7F);
        QVERIFY(rec::ByteReader(longStart.constData() + parts.startLength, 8).varint() > std::uint64_t(file.size()));
        QTest::newRow("a start longer than the file")
            << sealed(longStart) << QStringLiteral("the flight's starting state claims");
        QByteArray between = file;
        // Three bytes go in just before the checksum, then the file is resealed, so only the stray
        // bytes are wrong.
        between.insert(parts.checksum, "xyz");
        QTest::newRow("bytes between the tape and the checksum")
            << sealed(between) << QStringLiteral("3 bytes between the flight's tape and its checksum");
        QByteArray latin1 = file;
        // 0xDC opens a two-byte UTF-8 sequence, and 'X' cannot continue it.
        latin1[parts.title] = char(0xDC);  // "Ü" in Latin-1
        latin1[parts.title + 1] = 'X';
        QTest::newRow("a title that is not UTF-8") << sealed(latin1) << QStringLiteral("title is not UTF-8 text");

        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Each of these rows encodes one fact outside what the decoder allows. Only a part of the
        // sentence is expected, and it names the value.
        QTest::newRow("an unknown outcome") << encoded([](auto& f) { f.info.outcome = "teleported"; })
                                            << QStringLiteral("outcome \"teleported\" is none of the ways");
        QTest::newRow("a step of NaN") << encoded([nan](auto& f) { f.info.sampleTime = nan; })
                                       << QStringLiteral("step (nan s)");
        QTest::newRow("a step of 0") << encoded([](auto& f) { f.info.sampleTime = 0; }) << QStringLiteral("step (0 s)");
        QTest::newRow("a step over a second") << encoded([](auto& f) { f.info.sampleTime = 1.5; })
                                              << QStringLiteral("step (1.5 s)");
        QTest::newRow("fewer than no ticks") << encoded([](auto& f) { f.info.ticks = -1; })
                                             << QStringLiteral("fewer than no ticks (-1)");
        QTest::newRow("ticks beyond 2^40") << encoded([](auto& f) { f.info.ticks = (std::int64_t(1) << 40) + 1; })
                                           << QStringLiteral("more than any flight runs");
        QTest::newRow("an endless wall time") << encoded([inf](auto& f) { f.info.wallSeconds = inf; })
                                              << QStringLiteral("time on the wall clock (inf s)");
        QTest::newRow("a negative simulated time") << encoded([](auto& f) { f.info.simulatedSeconds = -1; })
                                                   << QStringLiteral("simulated time (-1 s)");
        QTest::newRow("a gain of NaN") << encoded([nan](auto& f) { f.info.thrustGainEnd = nan; })
                                       << QStringLiteral("gains is not a number");
        QTest::newRow("a million and one targets") << encoded([](auto& f) { f.info.targetsDestroyed = 1'000'001; })
                                                   << QStringLiteral("1000001 targets");
        QTest::newRow("negative targets") << encoded([](auto& f) { f.info.targetsDestroyed = -3; })
                                          << QStringLiteral("-3 targets");
        QTest::newRow("a negative logbook number") << encoded([](auto& f) { f.info.id = -7; })
                                                   << QStringLiteral("logbook number (-7) is negative");
        QTest::newRow("an endless top speed") << encoded([inf](auto& f) { f.info.topSpeed = inf; })
                                              << QStringLiteral("top speed (inf m/s)");

        // Byte 5 of the start lies inside the layout fingerprint after its 4-byte version, so the
        // flip reads as another window layout.
        QTest::newRow("another layout of the window")
            << encoded([](auto& f) { f.start[5] = char(f.start[5] ^ 1); })
            << QStringLiteral("starting state is unusable: it was recorded with another layout of the window");
        // States the program never reaches, which a tick would index or
        // count past the end with.
        auto withState = [encoded](const std::function<void(FlightState&)>& change) {
            // Decodes the recorded start, changes its flight state and encodes it again, so the
            // start stays well formed apart from the one value.
            return encoded([&change](auto& f) {
                std::optional<rec::StartState> start = rec::decodeStart(f.start, nullptr);
                change(start->s);
                f.start = rec::encodeStart(*start);
            });
        };
        QTest::newRow("a heading of 2") << withState([](auto& s) { s.heading = 2; })
                                        << QStringLiteral("its heading is 2, neither 0 nor 1");
        QTest::newRow("a fourth target") << withState([](auto& s) { s.lastTarget = 3; })
                                         << QStringLiteral("its last target is 3");
        QTest::newRow("a U-turn past its end") << withState([](auto& s) { s.reverseStep = 61; })
                                               << QStringLiteral("its U-turn is at step 61 of 60");
        QTest::newRow("a NaN in the flight state")
            << withState([nan](auto& s) { s.cloudX = nan; }) << QStringLiteral("flight state is not finite");
        QTest::newRow("a target clock at its end")
            << withState([](auto& s) { s.targetClock = std::numeric_limits<std::int64_t>::max(); })
            << QStringLiteral("tick count of its flight state is beyond any flight");
        QTest::newRow("thrust past its limit") << withState([](auto& s) { s.thrust = 801; })
                                               << QStringLiteral("its thrust is beyond its limits");
        QTest::newRow("a start cut short") << encoded([](auto& f) { f.start.chop(1); })
                                           << QStringLiteral("starting state is unusable");
        // Declaring one tick fewer than the last entry's tick puts that entry past the flight's
        // end.
        const std::int64_t last = lastTickOn(flight_.tape);
        QTest::newRow("a tick beyond the end") << encoded([last](auto& f) { f.info.ticks = last - 1; })
                                               << QStringLiteral("lies beyond the flight's %1 ticks").arg(last - 1);
        QTest::newRow("a record beyond the window's") << encoded([](auto& f) {
            rec::TapeWriter more;
            // An entry naming record 1,000,000, far beyond the window's records.
            more.press(0, 1'000'000);
            f.tape += more.bytes();
        }) << QStringLiteral("names record 1000000");
        QTest::newRow("a tick past the end of time") << encoded([](auto& f) {
            QByteArray gap;
            // A tick gap of the largest int64, added to the ticks before it, takes the entry
            // beyond any flight.
            rec::ByteWriter(gap).varint(std::uint64_t(std::numeric_limits<std::int64_t>::max()));
            f.tape += gap + '\x04';
        }) << QStringLiteral("a tick lies beyond any flight");
        // A gap of 0, then kind byte 0x63, which is 99.
        QTest::newRow("an entry of an unknown kind") << encoded([](auto& f) { f.tape += QByteArray("\x00\x63", 2); })
                                                     << QStringLiteral("unknown kind 99");
    }
    void aFaultyFileIsRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        QString error;
        const std::optional<rec::FlightData> flight = rec::decodeFlightFile(bytes, &error);
        QVERIFY2(!flight, "accepted");
        // Only part of the sentence is demanded, so a row can name the fault without the numbers
        // around it.
        QVERIFY2(error.contains(says), qPrintable(QStringLiteral("said \"%1\"").arg(error)));
    }

    void readingNamesTheFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // -1 writes no file at all, 0 writes the bytes as they are, and above 0 grows the written
        // file to that size.
        QTest::addColumn<qint64>("sparseSize");  // a size to grow the file to without writing it
        QTest::addColumn<QString>("says");
        QTest::newRow("cut short")
            << "cut.aerovane-flight" << file_.left(file_.size() / 2) << qint64(0)
            << QStringLiteral("cut.aerovane-flight: the file is cut short (it holds %1 of its %2 bytes).")
                   .arg(file_.size() / 2)
                   .arg(file_.size());
        QTest::newRow("too large to be a flight")
            << "huge.aerovane-flight" << file_ << qint64(257) * 1024 * 1024
            << QStringLiteral("huge.aerovane-flight: it is larger than any flight file (over 256 MiB).");
        QTest::newRow("missing") << "missing.aerovane-flight" << QByteArray() << qint64(-1)
                                 << QStringLiteral("missing.aerovane-flight: it cannot be opened");
    }
    void readingNamesTheFile() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, sparseSize);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        if (sparseSize >= 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
            if (sparseSize > 0) QVERIFY(file.resize(sparseSize));
        }
        QString error;
        QVERIFY(!rec::readFlightFile(path, &error));
        // The sentence must begin with the file's name and may go on after it.
        QVERIFY2(error.startsWith(says), qPrintable(QStringLiteral("said \"%1\"").arg(error)));
    }

    void aSavedFileReadsBack() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("flight.") + rec::kFlightFileSuffix);
        QString error;
        // Saved twice to one path: the second save must replace the first, and no other file may
        // be left in the folder.
        QVERIFY2(rec::writeFlightFile(path, changed([](auto& f) { f.info.title = "first"; }), &error),
                 qPrintable(error));
        QVERIFY2(rec::writeFlightFile(path, flight_, &error), qPrintable(error));
        const std::optional<rec::FlightData> back = rec::readFlightFile(path, &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->info.title, flight_.info.title);
        QCOMPARE(rec::encodeFlightFile(*back), file_);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    }

    void aFailedSaveLeavesTheOldFile_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("a disk that fills up") << "full";
        QTest::newRow("a folder where the file would be") << "folder";
        QTest::newRow("a folder that is not there") << "no folder";
        QTest::newRow("a flight too long for a file") << "too long";
    }
    void aFailedSaveLeavesTheOldFile() {
        QFETCH(QString, how);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString path = dir.filePath(QStringLiteral("flight.aerovane-flight"));
        const QByteArray old("the flight saved before");
        // A folder with content takes the file's place, and "no folder" points into a folder that
        // does not exist. The other cases start from an old file with known content.
        if (how == "folder") {
            QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("flight.aerovane-flight/inside")));
        } else if (how == "no folder") {
            path = dir.filePath(QStringLiteral("gone/flight.aerovane-flight"));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(old), old.size());
        }
        // The folder's entries before the save, which a failed save must leave exactly as they
        // were.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        QString error;
        bool saved = false;
        if (how == "full") {
            // A limit on the size of any file this process writes stands in
            // for a full disk, for every user, root too.
            rlimit was{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &was), 0);
            // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending
            // the process.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = was;
            // 4096 bytes is less than the encoded flight, as the check below makes sure.
            small.rlim_cur = 4096;
            QVERIFY(file_.size() > qsizetype(small.rlim_cur));
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            saved = rec::writeFlightFile(path, flight_, &error);
            // The limit and the handler are restored before any check, so a failing check does not
            // leave the process limited.
            setrlimit(RLIMIT_FSIZE, &was);
            std::signal(SIGXFSZ, oldHandler);
        } else if (how == "too long") {
            rec::FlightData flight = flight_;
            // One byte over 256 MiB of tape, more than a flight file may hold.
            flight.tape = QByteArray((256 << 20) + 1, '\0');
            saved = rec::writeFlightFile(path, flight, &error);
            QVERIFY2(error.contains(QStringLiteral("too long for a flight file")), qPrintable(error));
        } else {
            saved = rec::writeFlightFile(path, flight_, &error);
        }
        QVERIFY(!saved);
        QVERIFY2(error.startsWith(QStringLiteral("flight.aerovane-flight: ")), qPrintable(error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        // Where an old file stood, its content must be unchanged; a folder in the file's place
        // must still be a folder.
        if (how == "full" || how == "too long") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), old);
        }
        if (how == "folder") QVERIFY(QFileInfo(path).isDir());
    }
};

// Runs with a QCoreApplication and no GUI application object.
QTEST_GUILESS_MAIN(TestFlightFile)
#include "test_flight_file.moc"
