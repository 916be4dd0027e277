// The numbers a record keeps beside its texts: a readout's caption rewritten
// in place for every new number must read exactly as the number's text.

#include "toolkit/item.h"
#include "toolkit/number_text.h"

#include <QTest>

#include <limits>

namespace {

struct CountingListener : tk::Listener {
    int captions = 0;
    void itemChanged(tk::Item&, tk::Prop what) override {
        if (what == tk::Prop::Caption) ++captions;
    }
};

}  // namespace

class TestItemNumbers : public QObject {
    Q_OBJECT
private slots:
    // Each number in turn, as a readout sees them: the caption is the
    // number's text, and the listener hears of it only when that text changes.
    void readoutCaptionFollowsEveryNumber() {
        tk::Item readout(tk::Kind::Label, QStringLiteral("readout"));
        CountingListener listener;
        readout.setListener(&listener);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        struct Step {
            double value;
            const char* caption;
            int captionChanges;
        };
        const Step steps[] = {
            {0.57, "0.57", 1},     {0.57, "0.57", 1},  {0.58, "0.58", 2},   {0.0, "0", 3},
            {-0.0, "0", 3},        {-0.58, "-0.58", 4}, {1234.5, "1234.5", 5}, {1.0 / 3, "0.333333333333333", 6},
            {nan, "nan", 7},       {nan, "nan", 7},     {12, "12", 8},      {0.57, "0.57", 9},
        };
        for (const Step& step : steps) {
            readout.setNumber(step.value);
            QCOMPARE(readout.caption(), QString::fromLatin1(step.caption));
            QCOMPARE(listener.captions, step.captionChanges);
        }
    }

    // A reader that kept the caption keeps its text: the readout writes its
    // next number into a buffer of its own.
    void readoutLeavesAKeptCaptionAlone() {
        tk::Item readout(tk::Kind::Label, QStringLiteral("readout"));
        readout.setNumber(1.25);
        const QString kept = readout.caption();
        readout.setNumber(2.5);
        QCOMPARE(kept, QStringLiteral("1.25"));
        QCOMPARE(readout.caption(), QStringLiteral("2.5"));
        const QString longer = readout.caption();
        readout.setNumber(-98765.43);
        readout.setNumber(7);
        QCOMPARE(longer, QStringLiteral("2.5"));
        QCOMPARE(readout.caption(), QStringLiteral("7"));
    }

    // A caption set as text ends the readout's memory of its number: the
    // same number then writes its text again.
    void captionThenTheSameNumber() {
        tk::Item readout(tk::Kind::Label, QStringLiteral("readout"));
        readout.setNumber(3.5);
        readout.setCaption(QStringLiteral("before"));
        readout.setNumber(3.5);
        QCOMPARE(readout.caption(), QStringLiteral("3.5"));
    }
};

QTEST_APPLESS_MAIN(TestItemNumbers)
#include "test_item_numbers.moc"
