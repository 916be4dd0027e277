// A long flight holds no more memory at its end than near its start: after a
// million ticks on autopilot among the target planes, a rocket fired every
// few hundred ticks and the targets shown afresh after every hit, the resident size is within 1 MiB of what it was after
// ten thousand.

#include "support/cockpit_fixture.h"

#include <QFile>
#include <QTest>

namespace {

// The resident set size of this process, from /proc/self/status.
qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

}  // namespace

class TestMemoryFlat : public QObject {
    Q_OBJECT
private slots:
    void residentSizeStaysFlat() {
        if (kAddressSanitizer)
            QSKIP("AddressSanitizer holds freed memory in quarantine; there LeakSanitizer checks for leaks");
        StartedCockpit c;
        // The autopilot flies at the height of the targets, below target 1.
        c.f.Text4.setText(QStringLiteral("5.7"));
        c.f.Command7.press();
        c.f.Command9.press();
        qint64 early = -1;
        int shots = 0, hits = 0;
        for (int tick = 1; tick <= 1'000'000; ++tick) {
            c.cockpit.Timer1_Timer();
            // Now and then the targets start afresh 1000 m ahead, and a
            // rocket leaves right away: it meets target 1.
            if (tick % 3000 == 0) {
                c.f.Command9.press();
                if (c.f.Shape7.visible()) c.f.Command9.press();
            }
            if (tick % 300 == 0 || tick % 3000 == 1) {
                c.f.Command12.press();
                ++shots;
            }
            // Target 1 hit: show them afresh, so that rockets keep meeting it.
            if (!c.f.Tplane[0].visible()) {
                ++hits;
                c.f.Command9.press();
                c.f.Command9.press();
            }
            if (tick == 10'000) early = residentKiB();
        }
        const qint64 late = residentKiB();
        QVERIFY(early > 0);
        // It flew the whole time, with the targets and the rocket busy.
        QCOMPARE(c.f.Timer1.interval(), 1);
        QVERIFY(c.s.altitude > 2500);
        QVERIFY(shots > 3000);
        QVERIFY(hits > 100);
        qInfo("%d shots, %d hits, %lld target passes since the last show, at %.0f m, x %.0f km", shots, hits,
              qint64(c.s.targetClock), c.s.altitude, c.s.planeX / 1000);
        qInfo("resident size after 10,000 ticks %lld KiB, after 1,000,000 ticks %lld KiB", early, late);
        QVERIFY2(late - early <= 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(late - early)));
    }
};

QTEST_APPLESS_MAIN(TestMemoryFlat)
#include "test_memory_flat.moc"
