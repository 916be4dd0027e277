// A container draws the lightweight items that reach into what it repaints,
// and only those: a frame whose two far corners changed repaints two small
// areas, not everything between them. Circles come from kept sprites and
// look as if drawn in place, at any whole pixel ratio and at any place.

#include "ui/artwork.h"
#include "ui/captions.h"
#include "ui/item_painter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>
#include <vector>

namespace {

constexpr QRgb kPaper = 0xFFFFFFFF;

// A frame of 300 x 200 pixels; twips are 15 to the pixel.
struct Panel {
    tk::Item frame{tk::Kind::Frame, QStringLiteral("frame")};
    std::vector<std::unique_ptr<tk::Item>> items;

    tk::Item& add(tk::Kind kind, const char* name) {
        items.push_back(std::make_unique<tk::Item>(kind, QString::fromLatin1(name)));
        frame.adopt({items.back().get()});
        return *items.back();
    }
    // A solid square of `side` pixels at (x, y) pixels.
    tk::Item& block(const char* name, int x, int y, int side = 10) {
        tk::Item& shape = add(tk::Kind::Shape, name);
        shape.place(x * 15, y * 15, side * 15, side * 15);
        shape.look.fill = tk::Fill::Solid;
        shape.look.fillColor = 0x0000FF;
        return shape;
    }
};

QImage paper(QSize size = QSize(300, 200), qreal ratio = 1) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(kPaper);
    return image;
}

// The painter has no clip of its own: whatever the item painter skips stays
// paper, which is how a skipped item shows.
QImage paint(Panel& panel, const QRegion& exposed, Artwork& art, qreal ratio = 1) {
    QImage image = paper(QSize(300, 200), ratio);
    QPainter painter(&image);
    ItemPainter(painter, art).paintChildren(panel.frame, exposed);
    return image;
}

bool untouched(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != kPaper) return false;
    return true;
}

// The largest difference of any channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

}  // namespace

class TestItemPainter : public QObject {
    Q_OBJECT

private slots:
    void drawsOnlyWhatReachesIntoTheExposedRegion_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("label") << int(tk::Kind::Label);
        QTest::newRow("shape") << int(tk::Kind::Shape);
        QTest::newRow("line") << int(tk::Kind::Line);
    }
    void drawsOnlyWhatReachesIntoTheExposedRegion() {
        QFETCH(int, kind);
        Panel panel;
        panel.block("top left", 0, 0);
        panel.block("bottom right", 280, 180);
        // In the middle, inside the bounding rectangle of the two corners.
        tk::Item& middle = panel.add(tk::Kind(kind), "middle");
        middle.place(140 * 15, 90 * 15, 20 * 15, 20 * 15);
        middle.ends(140 * 15, 100 * 15, 160 * 15, 100 * 15);
        middle.look.back = 0xFF0000;
        middle.look.fill = tk::Fill::Solid;
        middle.look.fillColor = 0xFF0000;
        middle.look.fore = 0xFF0000;
        const QRect middleArea(135, 85, 30, 30);

        Artwork art;
        const QRegion corners = QRegion(0, 0, 12, 12) + QRegion(278, 178, 22, 22);
        QImage image = paint(panel, corners, art);
        QVERIFY(!untouched(image, QRect(0, 0, 10, 10)));
        QVERIFY(!untouched(image, QRect(280, 180, 10, 10)));
        QVERIFY2(untouched(image, middleArea), "an item between the changed corners was drawn");

        // Once the middle is exposed too it is drawn, whole.
        image = paint(panel, corners + QRegion(150, 100, 1, 1), art);
        QVERIFY(!untouched(image, middleArea));
        QCOMPARE(image.pixel(141, 100), qRgb(0xFF, 0, 0));
    }

    void hiddenItemsAreNotDrawn() {
        Panel panel;
        panel.block("hidden", 50, 50).hidden();
        Artwork art;
        QVERIFY(untouched(paint(panel, QRegion(0, 0, 300, 200), art), QRect(0, 0, 300, 200)));
    }

    void circlesLookAsIfDrawnInPlace_data() {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<double>("lineWidth");
        QTest::addColumn<int>("fill");
        QTest::addColumn<qreal>("ratio");
        const int solid = int(tk::Fill::Solid), none = int(tk::Fill::None);
        QTest::newRow("radar blip") << QRect(40, 30, 9, 9) << 1.0 << solid << 1.0;
        QTest::newRow("lamp, taller than wide") << QRect(40, 30, 9, 17) << 1.0 << solid << 1.0;
        QTest::newRow("wider than tall, odd place") << QRect(41, 33, 17, 12) << 1.0 << solid << 1.0;
        QTest::newRow("thick ring, no fill") << QRect(40, 30, 20, 20) << 3.0 << none << 1.0;
        QTest::newRow("blip at twice the pixels") << QRect(40, 30, 9, 9) << 1.0 << solid << 2.0;
        QTest::newRow("blip past the left edge") << QRect(-4, 30, 9, 9) << 1.0 << solid << 1.0;
    }
    void circlesLookAsIfDrawnInPlace() {
        QFETCH(QRect, box);
        QFETCH(double, lineWidth);
        QFETCH(int, fill);
        QFETCH(qreal, ratio);
        Panel panel;
        tk::Item& circle = panel.add(tk::Kind::Shape, "circle");
        circle.place(box.x() * 15, box.y() * 15, box.width() * 15, box.height() * 15);
        circle.look.form = tk::ShapeForm::Circle;
        circle.look.fill = tk::Fill(fill);
        circle.look.fillColor = 0xC00000;
        circle.look.border = 0x0000C0;
        circle.look.lineWidth = lineWidth;

        // The same circle drawn in place, the way a circle always was.
        QImage expected = paper(QSize(300, 200), ratio);
        {
            QPainter p(&expected);
            const QRectF r(box);
            const double side = std::min(r.width(), r.height());
            const QRectF square(r.center().x() - side / 2 + 0.5, r.center().y() - side / 2 + 0.5, side, side);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(0, 0, 0xC0), lineWidth));
            p.setBrush(fill == int(tk::Fill::Solid) ? QBrush(QColor(0xC0, 0, 0)) : QBrush(Qt::NoBrush));
            p.drawEllipse(square.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2));
        }
        Artwork art;
        // Drawn twice: the second copy comes from the kept sprite.
        paint(panel, QRegion(0, 0, 300, 200), art, ratio);
        const QImage drawn = paint(panel, QRegion(0, 0, 300, 200), art, ratio);
        // Blending a drawn sprite rounds once more than drawing in place.
        QVERIFY2(largestDifference(drawn, expected) <= 2,
                 qPrintable(QString::number(largestDifference(drawn, expected))));
        const QRect inDevice(box.topLeft() * ratio, box.size() * ratio);
        QVERIFY(!untouched(drawn, inDevice.intersected(drawn.rect())));
    }

    void spritesAreKeptPerLookAndSize() {
        Artwork art;
        tk::Look red;
        red.form = tk::ShapeForm::Circle;
        red.fill = tk::Fill::Solid;
        red.fillColor = 0xFF0000;
        tk::Look blue = red;
        blue.fillColor = 0x0000FF;
        int draws = 0;
        static int* counter = nullptr;
        counter = &draws;
        const Artwork::DrawShape countingDraw = [](QPainter& p, const tk::Look& look, const QRect& box) {
            ++*counter;
            p.fillRect(box, QColor::fromRgb(0xFF000000u | look.fillColor));
        };
        const QPixmap first = art.sprite(red, QSize(9, 9), 1, countingDraw);
        QCOMPARE(first.size(), QSize(11, 11));  // a pixel of margin round the box
        QCOMPARE(first.toImage().pixel(5, 5), qRgb(0xFF, 0, 0));
        QCOMPARE(first.toImage().pixel(0, 0), 0u);  // the margin stays clear
        art.sprite(red, QSize(9, 9), 1, countingDraw);
        QCOMPARE(draws, 1);
        QCOMPARE(art.sprite(blue, QSize(9, 9), 1, countingDraw).toImage().pixel(5, 5), qRgb(0, 0, 0xFF));
        art.sprite(red, QSize(9, 17), 1, countingDraw);
        QCOMPARE(art.sprite(red, QSize(9, 9), 2, countingDraw).size(), QSize(22, 22));
        QCOMPARE(draws, 4);
        // A program that resized a circle every tick gets a correct sprite
        // each time, from a cache that does not grow without end.
        for (int side = 1; side <= 200; ++side) {
            const QPixmap pm = art.sprite(red, QSize(side, side), 1, countingDraw);
            QCOMPARE(pm.size(), QSize(side + 2, side + 2));
        }
        QVERIFY(art.spriteCount() <= 64);
        QCOMPARE(art.sprite(red, QSize(200, 200), 1, countingDraw).toImage().pixel(100, 100), qRgb(0xFF, 0, 0));
    }

    void standInFontsStayApart() {
        // Kept fonts are handed out again, and a different layout font never
        // gets another's stand-in, also after the kept ones were let go.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 40; ++i) {
                tk::Font font;
                font.points = 6 + i * 0.75;
                font.bold = i % 2;
                const QFont f = fontOf(font);
                QCOMPARE(f.pixelSize(), qRound(font.points * 96 / 72));
                QCOMPARE(f.bold(), font.bold);
                QCOMPARE(fontOf(font), f);
            }
        }
        tk::Font serif;
        serif.face = tk::FontFace::TimesNewRoman;
        QCOMPARE(fontOf(serif).family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(fontOf(tk::Font{}).family(), QStringLiteral("Liberation Sans"));
    }
};

QTEST_MAIN(TestItemPainter)
#include "test_item_painter.moc"
