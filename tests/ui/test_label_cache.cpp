// A kept label lands where drawText would put it, for every alignment a
// chart uses, and follows the painter's font when that changes.

#include "ui/scope/label_cache.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// The smallest rectangle holding every pixel that is not white.
QRect ink(const QImage& image) {
    // Starts as a null rectangle; each non-white pixel is united into it, so a picture with no ink
    // at all gives back an empty rectangle, which the first test checks before comparing.
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) found |= QRect(x, y, 1, 1);
    return found;
}

// An opaque RGB32 image filled white, so every pixel a glyph touches differs from pure white, and
// the 240 x 80 size holds every box these tests draw in.
QImage blank() {
    QImage image(240, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A fixed pixel size rather than points keeps the text the same size whatever the screen's
// resolution, and both the expected and the drawn picture use the same font.
QFont chartFont(bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    font.setBold(bold);
    return font;
}

}  // namespace

class TestLabelCache : public QObject {
    Q_OBJECT

private slots:
    // Four alignments, three texts and two weights make 24 rows, each comparing a kept label with
    // drawText in the same box.
    void landsWhereDrawTextWould_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        const struct { const char* name; int flags; } alignments[] = {
            {"right, middle", Qt::AlignRight | Qt::AlignVCenter},
            {"centre, top", Qt::AlignHCenter | Qt::AlignTop},
            {"centre, middle", Qt::AlignHCenter | Qt::AlignVCenter},
            {"left, top", Qt::AlignLeft | Qt::AlignTop},
        };
        for (const auto& a : alignments)
            for (const char* text : {"-45", "0.0025", "simulated time (s)"})
                for (bool bold : {false, true})
                    QTest::addRow("%s: %s%s", a.name, text, bold ? ", bold" : "")
                        << a.flags << QString::fromLatin1(text) << bold;
    }
    void landsWhereDrawTextWould() {
        QFETCH(int, flags);
        QFETCH(QString, text);
        QFETCH(bool, bold);
        // The box starts at fractional coordinates, so the label must land at the same sub-pixel
        // place drawText picks rather than at a rounded one.
        const QRectF box(20.5, 10.25, 180, 50);
        QImage expected = blank(), drawn = blank();
        {
            QPainter p(&expected);
            p.setFont(chartFont(bold));
            p.drawText(box, flags, text);
        }
        LabelCache cache;
        {
            QPainter p(&drawn);
            p.setFont(chartFont(bold));
            // The first call makes and keeps the label, and the second draws the kept copy over
            // it; if the two landed apart, the ink would grow wider than drawText's and the
            // comparison would fail.
            cache.draw(p, box, flags, text);
            cache.draw(p, box, flags, text);  // the kept one, over the first
        }
        QVERIFY(!ink(expected).isEmpty());
        QCOMPARE(ink(drawn), ink(expected));
    }

    // The cache is first filled with the regular label and then asked for the same text in bold; a
    // cache that ignored the font would hand back the narrower regular label, and its ink would
    // not match.
    void followsThePaintersFont() {
        LabelCache cache;
        const QRectF box(10, 10, 200, 40);
        QImage expected = blank(), drawn = blank();
        {
            QPainter p(&expected);
            p.setFont(chartFont(true));
            p.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Thrust"));
        }
        {
            QPainter p(&drawn);
            p.setFont(chartFont(false));
            cache.draw(p, box, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Thrust"));
        }
        // Clears the regular drawing, so only the bold label drawn afterwards is measured.
        drawn = blank();
        {
            QPainter p(&drawn);
            p.setFont(chartFont(true));
            cache.draw(p, box, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Thrust"));
        }
        QCOMPARE(ink(drawn), ink(expected));
    }

    void manyTextsStayRight() {
        // An axis that scrolls for hours shows ever new labels; the cache
        // lets old ones go and still draws each new one right.
        LabelCache cache;
        const QRectF box(0, 0, 240, 80);
        // i runs 0, 7, 14 … 595, which gives 86 axis labels, each drawn after seven others, so the
        // cache sees several hundred distinct texts.
        for (int i = 0; i < 600; i += 7) {
            const QString text = QString::number(i * 20);
            QImage expected = blank(), drawn = blank();
            {
                QPainter p(&expected);
                p.setFont(chartFont(false));
                p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
            }
            {
                QPainter p(&drawn);
                p.setFont(chartFont(false));
                for (int j = 0; j < 7; ++j)  // and others in between
                    cache.draw(p, QRectF(-500, -500, 10, 10), Qt::AlignLeft, QString::number(-i - j));
                cache.draw(p, box, Qt::AlignHCenter | Qt::AlignTop, text);
            }
            QCOMPARE(ink(drawn), ink(expected));
        }
    }
};

QTEST_MAIN(TestLabelCache)
#include "test_label_cache.moc"
