// The zoom arithmetic without a screen: how large Fit Window draws the
// cockpit for an area, the steps of zoom in and out, and the client area the
// window's rules see at a zoom.

#include "cockpit/zoom.h"
#include "toolkit/main_form.h"

#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<ZoomChoice>)

class TestZoom : public QObject {
    Q_OBJECT

    MainForm form;

private slots:
    // The panel is 13935 twips wide; the radar ends 6615 twips down and the
    // panel stands 2546.25 twips above the outer bottom edge.
    void extentIsThePanelAcrossAndThePanelBelowTheRadarDown() {
        QCOMPARE(zoom::cockpitExtent(form, 0), (zoom::Size{13935, 6615 + 2546.25}));
        // A menu bar of 25 pixels counts in the outer Height: the client area
        // needs that much less.
        QCOMPARE(zoom::cockpitExtent(form, 375), (zoom::Size{13935, 6615 + 2546.25 - 375}));
    }

    void fitIsTheLargestZoomAtWhichThePanelFits_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("fit");
        const double down = 6615 + 2546.25 - 375;  // below a 25-pixel menu bar
        QTest::newRow("panel exactly across at 1") << 929.0 << 2000.0 << 1.0;
        QTest::newRow("panel exactly across at 2") << 1858.0 << 2000.0 << 2.0;
        QTest::newRow("wide and low: the height rules") << 2560.0 << 1415.0 << 1415 * 15 / down;
        QTest::newRow("1920x1080 with the scope docked") << 1060.0 << 1055.0 << 1060 * 15 / 13935.0;
        QTest::newRow("too small: never below 0.75") << 500.0 << 400.0 << 0.75;
        QTest::newRow("an area of nothing") << 0.0 << 0.0 << 0.75;
    }
    void fitIsTheLargestZoomAtWhichThePanelFits() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, fit);
        const zoom::Size extent = zoom::cockpitExtent(form, 375);
        const double z = zoom::fitZoom({width, height}, extent);
        QCOMPARE(z, fit);
        // At that zoom the cockpit fits, or the area scrolls at 0.75.
        const zoom::Size seen = zoom::clientTwips({width, height}, z, extent);
        QVERIFY(seen.width >= extent.width && seen.height >= extent.height);
        if (z > zoom::kSmallestFit) QVERIFY(extent.width * z / 15 <= width + 1e-9);
    }

    // The rules see the pixels as twips at the zoom; an area too small for
    // the cockpit is seen as large as the cockpit, and scrolls.
    void clientAreaTheRulesSee_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("z");
        QTest::addColumn<double>("seenWidth");
        QTest::addColumn<double>("seenHeight");
        QTest::newRow("100 %") << 1920.0 << 1055.0 << 1.0 << 28800.0 << 15825.0;
        QTest::newRow("200 %, the same logical size") << 3840.0 << 2110.0 << 2.0 << 28800.0 << 15825.0;
        QTest::newRow("150 %") << 1500.0 << 1200.0 << 1.5 << 15000.0 << 12000.0;
        QTest::newRow("scrolls across") << 600.0 << 1055.0 << 1.0 << 13935.0 << 15825.0;
        QTest::newRow("scrolls down") << 1920.0 << 300.0 << 1.0 << 28800.0 << 6615 + 2546.25;
    }
    void clientAreaTheRulesSee() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, z);
        QFETCH(double, seenWidth);
        QFETCH(double, seenHeight);
        QCOMPARE(zoom::clientTwips({width, height}, z, zoom::cockpitExtent(form, 0)),
                 (zoom::Size{seenWidth, seenHeight}));
    }

    void choicesAndSteps_data() {
        QTest::addColumn<double>("z");
        QTest::addColumn<std::optional<ZoomChoice>>("in");
        QTest::addColumn<std::optional<ZoomChoice>>("out");
        using Z = std::optional<ZoomChoice>;
        QTest::newRow("fit below 100 %") << 0.8 << Z(ZoomChoice::Percent100) << Z();
        QTest::newRow("100 %") << 1.0 << Z(ZoomChoice::Percent150) << Z();
        QTest::newRow("fit between") << 1.14 << Z(ZoomChoice::Percent150) << Z(ZoomChoice::Percent100);
        QTest::newRow("a hair off 150 %") << 1.5 + 1e-9 << Z(ZoomChoice::Percent200) << Z(ZoomChoice::Percent100);
        QTest::newRow("200 %") << 2.0 << Z() << Z(ZoomChoice::Percent150);
        QTest::newRow("fit above 200 %") << 2.4 << Z() << Z(ZoomChoice::Percent200);
    }
    void choicesAndSteps() {
        QFETCH(double, z);
        QFETCH(std::optional<ZoomChoice>, in);
        QFETCH(std::optional<ZoomChoice>, out);
        QCOMPARE(zoom::zoomedIn(z), in);
        QCOMPARE(zoom::zoomedOut(z), out);
    }

    void eachChoiceItsZoom() {
        QCOMPARE(zoom::zoomOf(ZoomChoice::Fit, 1.23), 1.23);
        QCOMPARE(zoom::zoomOf(ZoomChoice::Percent100, 1.23), 1.0);
        QCOMPARE(zoom::zoomOf(ZoomChoice::Percent150, 1.23), 1.5);
        QCOMPARE(zoom::zoomOf(ZoomChoice::Percent200, 1.23), 2.0);
    }
};

QTEST_APPLESS_MAIN(TestZoom)
#include "test_zoom.moc"
