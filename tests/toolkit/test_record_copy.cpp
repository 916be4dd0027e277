// A copy of the window's records is faithful in every property the program
// changes, and carries none of the original's wiring: the copy's buttons run
// the copy's handlers, and the original's listeners hear nothing of it.

#include "support/cockpit_fixture.h"
#include "toolkit/record_copy.h"

#include <QTest>

namespace {

struct CountingListener : tk::Listener {
    int changes = 0;
    void itemChanged(tk::Item&, tk::Prop) override { ++changes; }
};

// A flight that has changed many records: frames opened, autopilot on,
// targets shown, boxes typed into, a U-turn under way.
void flyABit(StartedCockpit& c) {
    c.f.Command7.press();
    c.ticks(300);
    c.f.Command9.press();  // show the targets
    c.f.contparam.press();
    c.f.AngleGainTxtBox.setText(QStringLiteral("0.02x"));
    c.f.Text3.setText(QStringLiteral("450"));
    c.f.TargetIndex.setText(QStringLiteral("2"));
    c.f.about_m.press();
    c.ticks(50);
    c.f.reverse_m.press();
    c.ticks(7);
}

void compareRecord(const tk::Item& a, const tk::Item& b) {
    const QByteArray where = a.name().toUtf8();
    QVERIFY2(a.name() == b.name(), where.constData());
    QVERIFY2(a.left() == b.left() && a.top() == b.top(), where.constData());
    QVERIFY2(a.width() == b.width() && a.height() == b.height(), where.constData());
    QVERIFY2(a.x1() == b.x1() && a.y1() == b.y1() && a.x2() == b.x2() && a.y2() == b.y2(), where.constData());
    QVERIFY2(a.visible() == b.visible(), where.constData());
    QVERIFY2(a.enabled() == b.enabled(), where.constData());
    QVERIFY2(a.checked() == b.checked(), where.constData());
    QVERIFY2(a.interval() == b.interval(), where.constData());
    QVERIFY2(a.caption() == b.caption(), where.constData());
    QVERIFY2(a.text() == b.text(), where.constData());
}

}  // namespace

class TestRecordCopy : public QObject {
    Q_OBJECT
private slots:
    void everyRecordIsCopied() {
        StartedCockpit original;
        flyABit(original);
        FakeServices services;
        Cockpit copy(services);
        copyRecords(original.f, copy.sim.f);
        const auto from = original.f.all();
        const auto to = copy.sim.f.all();
        QCOMPARE(to.size(), from.size());
        for (std::size_t i = 0; i < from.size(); ++i) compareRecord(*from[i], *to[i]);
        // The flight really did change the records this test relies on.
        QVERIFY(original.f.AboutFrame.visible());
        QVERIFY(!original.f.Shape5.visible());
        QVERIFY(original.f.Tplane[0].visible());
        QVERIFY(original.s.reversing);
    }

    void theCopyKeepsItsOwnWiring() {
        StartedCockpit original;
        flyABit(original);
        CountingListener originalEars;
        for (tk::Item* item : original.f.all()) item->setListener(&originalEars);
        FakeServices services;
        Cockpit copy(services);
        CountingListener copyEars;
        for (tk::Item* item : copy.sim.f.all()) item->setListener(&copyEars);
        copyRecords(original.f, copy.sim.f);
        // The copy's listener heard every record that changed; the original's nothing.
        QVERIFY(copyEars.changes > 0);
        QCOMPARE(originalEars.changes, 0);

        // Thrust UP on the copy raises the copy's thrust, not the original's.
        const double thrust = original.s.thrust;
        copy.sim.s = original.s;
        copy.sim.f.Command4.press();
        QCOMPARE(copy.sim.s.thrust, std::min(thrust + 5, 800.0));
        QCOMPARE(original.s.thrust, thrust);
        QCOMPARE(originalEars.changes, 0);
    }

    void aCopiedReadoutShowsTheSameNumberAlike() {
        // The readout remembers the number it shows; the copy remembers it too,
        // so writing the same number again leaves the caption alone in both.
        StartedCockpit original;
        original.f.Label6.setNumber(2.5);
        FakeServices services;
        Cockpit copy(services);
        copyRecords(original.f, copy.sim.f);
        CountingListener ears;
        copy.sim.f.Label6.setListener(&ears);
        copy.sim.f.Label6.setNumber(2.5);
        QCOMPARE(ears.changes, 0);
        copy.sim.f.Label6.setNumber(2.25);
        QCOMPARE(ears.changes, 1);
        QCOMPARE(copy.sim.f.Label6.caption(), QStringLiteral("2.25"));
    }
};

QTEST_APPLESS_MAIN(TestRecordCopy)
#include "test_record_copy.moc"
