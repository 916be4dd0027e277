// Every caption and label of the layout, set in the stand-in fonts at scale 1
// the way the window sets it, keeps all its ink inside the box that clips it:
// a label one line high shows its text on one line, a wrapped caption keeps
// its last line, a readout holds the widest number it is made for.

#include "support/fake_services.h"
#include "ui/captions.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

namespace {

// Draws the text as set, but uncut, and tells which ink falls where the
// window cuts it off: outside the clip, and outside the box unless the text
// may run over it.
QString inkOutside(const CaptionSetting& set, const QString& text) {
    const QRect shown = set.flags & Qt::TextDontClip ? set.clip : set.clip & set.box;
    const int margin = 4 * set.font.pixelSize();
    QImage canvas(set.clip.size() + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.translate(margin - set.clip.left(), margin - set.clip.top());
        painter.setFont(set.font);
        painter.setPen(Qt::black);
        painter.drawText(set.box, set.flags | Qt::TextDontClip, text);
    }
    const QRect inside = shown.translated(margin - set.clip.left(), margin - set.clip.top());
    QRect outside;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (!inside.contains(x, y) && qGray(canvas.pixel(x, y)) < 160)
                outside |= QRect(x, y, 1, 1);
    if (outside.isEmpty()) return QString();
    outside.translate(set.clip.left() - margin, set.clip.top() - margin);
    return QString("ink from %1,%2 to %3,%4 outside %5,%6 to %7,%8")
        .arg(outside.left())
        .arg(outside.top())
        .arg(outside.right())
        .arg(outside.bottom())
        .arg(shown.left())
        .arg(shown.top())
        .arg(shown.right())
        .arg(shown.bottom());
}

}  // namespace

class TestTextFit : public QObject {
    Q_OBJECT

    FakeServices services;
    MainWindow* window = nullptr;

private slots:
    void initTestCase() {
        QApplication::setStyle("Fusion");  // as the program does
        window = new MainWindow(&services);
    }
    void cleanupTestCase() { delete window; }

    void captionsFitTheirBoxes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        const MainForm form;
        for (const tk::Item* item : form.all()) {
            if (item->caption().isEmpty() || item->kind() == tk::Kind::MenuEntry ||
                item->kind() == tk::Kind::Window)
                continue;
            // The status labels are never shown.
            if (item->kind() == tk::Kind::Label && !item->visible()) continue;
            QTest::newRow(qPrintable(item->name())) << item->name() << item->caption();
        }
        // Readouts, with the widest numbers they are made to show.
        QTest::newRow("thrust readout") << "dispThrust"
                                        << "800";
        QTest::newRow("wing-angle readout") << "dispAngle"
                                            << "-44.99";
        QTest::newRow("x readout") << "Label5"
                                   << "-123.45";
        QTest::newRow("y readout") << "Label6"
                                   << "12.34";
        QTest::newRow("speed readout") << "Label7"
                                       << "1234.56";
        QTest::newRow("time readout") << "dispTime"
                                      << "999.99";
        QTest::newRow("message") << "InfoBox"
                                 << "Target Plane # 3 was distroyed";
    }
    void captionsFitTheirBoxes() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        const tk::Item* item = window->cockpit().sim.f.find(name);
        QVERIFY(item);
        CaptionSetting set;
        switch (item->kind()) {
        case tk::Kind::Label: set = labelCaption(*item); break;
        case tk::Kind::Frame: set = frameTitle(*item); break;
        case tk::Kind::Button:
            if (item->look.graphical) {
                set = graphicalButtonCaption(*item);
            } else {
                // The style draws a plain button's caption, on one line,
                // within the button's contents.
                auto* button = window->findChild<QPushButton*>(name);
                QVERIFY(button);
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = text;
                const QRect contents =
                    button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
                set = {button->font(), contents, contents, Qt::AlignCenter | Qt::TextShowMnemonic};
            }
            break;
        default: QFAIL("no caption of this kind");
        }
        QVERIFY(!set.clip.isEmpty());
        const QString outside = inkOutside(set, text);
        QVERIFY2(outside.isEmpty(), qPrintable(QString("\"%1\": %2").arg(text, outside)));
    }
};

QTEST_MAIN(TestTextFit)
#include "test_text_fit.moc"
