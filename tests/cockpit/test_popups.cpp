/*
 * Checks the cockpit's About, Welcome and Help frames and the controls inside them. Each test
 * builds a bare MainForm, or a StartedCockpit that holds one as c.f, finds items by name, presses
 * buttons and then compares visibility, layout, captions and fonts against fixed tables.
 * shownFrames reports visible frames in kFrames order, so every expected list is written in that
 * order. Data-driven slots pair a _data method that fills QTest rows with a slot that fetches
 * them. The last test checks that these buttons leave the timer, the messages and the flight state
 * as they are in an untouched cockpit.
 */
#include "support/cockpit_fixture.h"
#include "support/item_recorder.h"
#include "cockpit/popups.h"

#include <QTest>

namespace {

using Face = tk::FontFace;

// The exact texts the Help entry must write into hlp1, hlp2 and hlp3; the comparison is character
// for character, so even one changed space fails instructionsFillTheTextsThenShow.
const QString kHelp1 = QStringLiteral(
    "This program simulates the dynamics and control of a fixed-wing airplane. It allows the "
    "control using both wing angle and thrust force. These quantities can be adapted manually "
    "from the control panel. When AutoPilot is used, the computer will take control of the "
    "aircraft to reach the Desired Altitude and Speed specified in the control panel. You can "
    "change these parameters even while the Auto Pilot is ON. A new modified version of the "
    "State Feedback is used for the controller, which results in more accurate tracking. In "
    "this model.");
const QString kHelp2 = QStringLiteral(
    "You can also show a target and track it manually. Otherwise, you can activate the tareget "
    "LOCK system and the auto-pilot will track and LOCK to the target. At this time, you can "
    "shoot the target. Your airplane, the run-way, the target, and the rocket are all shown in "
    "the RADAR screen. The airplane is always shown centered in the radar screen.");
const QString kHelp3 = QStringLiteral(
    " You can Also use the keyboard to control the airplane as follows: Cntl+A=Thrust UP, "
    "Cntl+Z=Thrust DOWN, Cntl+K=Angle UP, Cntl+M=Angle DOWN. When REVERSE bottun is pressed, the "
    "airplane reverses its direction (So that you can goback to the Runway if needed). The RESET "
    "button resets the aircraft to its original position on the runway.");

// The order matters: shownFrames lists visible frames in this order, so expectations such as
// {frame, "radar"} hold only because radar comes last, and okHidesItsOwnFrameOnly builds its full
// list from these five entries by index.
const char* const kFrames[] = {"AboutFrame", "Frame5", "helpframe", "ControlParametersFrame", "radar"};

// Each name must resolve through find, because its result is dereferenced without a check; the
// result keeps kFrames order, not stacking order.
QStringList shownFrames(const MainForm& f) {
    QStringList shown;
    for (const char* name : kFrames)
        if (f.find(name)->visible()) shown << name;
    return shown;
}

}  // namespace

class TestPopups : public QObject {
    Q_OBJECT
private slots:
    // A freshly started cockpit shows only the radar, so every pop-up frame must start hidden.
    void framesStartHidden() {
        StartedCockpit c;
        QCOMPARE(shownFrames(c.f), QStringList{"radar"});
    }

    void frames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<QStringList>("children");
        // Boxes are left, top, width and height; children are given in the order frame->children()
        // returns them.
        QTest::newRow("About") << "AboutFrame" << "About" << QRectF(2520, 3000, 5055, 2895)
            << QStringList{"Command8", "Label23", "Label20", "Label19", "Label18", "Label17",
                           "Label16", "Label15"};
        QTest::newRow("Welcome") << "Frame5" << "Welcome" << QRectF(2280, 2760, 5775, 5415)
            << QStringList{"Command20", "Command17", "Label36", "Label33", "Label32", "Label31",
                           "Label30", "Label29", "Label28", "Label27", "Label26", "Label22"};
        QTest::newRow("Help") << "helpframe" << "Help" << QRectF(1560, 2880, 7455, 5175)
            << QStringList{"Command16", "hlp3", "hlp2", "hlp1"};
    }
    void frames() {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QRectF, box);
        QFETCH(QStringList, children);
        // A bare form is enough here, because caption, box, hidden state and child order are
        // checked as the form is built, without starting a cockpit.
        MainForm f;
        const tk::Item* frame = f.find(name);
        QVERIFY(frame);
        QCOMPARE(frame->caption(), title);
        QCOMPARE(QRectF(frame->left(), frame->top(), frame->width(), frame->height()), box);
        QVERIFY(!frame->visible());
        QStringList names;  // upper ones first
        for (const tk::Item* child : frame->children()) names << child->name();
        QCOMPARE(names, children);
    }

    // Every text, place, colour and font of the three frames, character for
    // character: closing spaces, doubled spaces and odd spellings included.
    void widgets_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<uint>("fore");
        QTest::addColumn<int>("face");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        // A marker, not a caption: a row carrying kCredit only requires widgets() to find some
        // non-blank caption there.
        const QString kCredit = QStringLiteral("<credit>");
        const uint kText = tk::kWindowText;
        // Keeps each row on one line; the face is stored as int because that column is declared
        // int.
        auto row = [](const char* name, const QString& text, double l, double t, double w,
                      double h, uint fore, Face face, double points, bool italic, bool underline) {
            QTest::newRow(name) << QString(name) << text << QRectF(l, t, w, h) << fore
                                << int(face) << points << italic << underline;
        };
        // Each row gives name, caption, left, top, width, height, foreground colour as a packed
        // uint, face, point size, italic and underline.
        row("Command8", QString("OK"), 3840, 2040, 855, 615, kText, Face::SansSerif, 8.25, false, false);
        row("Label23", QString("Vesrion 1.2"), 1800, 1200, 855, 255, kText, Face::SansSerif, 8.25, false, false);
        row("Label20", kCredit, 1200, 2400, 1935, 255, 0x0000FF, Face::SansSerif, 8.25, false, true);
        row("Label19", kCredit, 1320, 2160, 1935, 255, 0x0000FF, Face::SansSerif, 8.25, false, false);
        row("Label18", QString("Designed by:"), 1680, 1800, 1095, 255, 0xC000C0, Face::SansSerif, 8.25, false, true);
        row("Label17", kCredit, 960, 1440, 2535, 255, 0x008000, Face::SansSerif, 8.25, false, false);
        row("Label16", QString("Airplane Dynamics Simulation and Control."), 720, 960, 3135, 375, 0x0000FF, Face::SansSerif, 8.25, false, false);
        row("Label15", QString("Aerovane"), 1560, 360, 1455, 375, 0xFF0000, Face::SansSerif, 13.5, false, false);
        row("Command20", QString("About"), 4200, 4320, 1095, 375, kText, Face::SansSerif, 12, false, false);
        row("Command17", QString("OK"), 4200, 4800, 1095, 375, kText, Face::SansSerif, 12, false, false);
        row("Label36", QString("Aerovane"), 2280, 720, 1815, 495, 0x0000C0, Face::TimesNewRoman, 18, true, false);
        row("Label33", QString("Automatic Control"), 360, 3720, 3375, 375, kText, Face::SansSerif, 18, false, false);
        row("Label32", QString("Manual Control"), 360, 2520, 2655, 375, kText, Face::SansSerif, 18, false, false);
        row("Label31", QString("2. Show a Target Plane and then click on AutoLock Target."), 600, 4680, 3615, 495, kText, Face::SansSerif, 8.25, false, false);
        row("Label30", QString("2. Show Target Planes and try to follow one of them. The planes are shown in the Radar Screen."), 600, 3240, 4215, 375, kText, Face::SansSerif, 8.25, false, false);
        row("Label29", QString("1. Manually, try to reach a desired speed=500m/s and altitude=3Km."), 600, 3000, 4815, 255, kText, Face::SansSerif, 8.25, false, false);
        row("Label28", QString("Use the following to move the airplane. "), 360, 1320, 5175, 375, kText, Face::TimesNewRoman, 14.25, false, false);
        row("Label27", QString("1. Set the desired speed and altitude and then press Auto Pilot."), 600, 4200, 3495, 495, kText, Face::SansSerif, 8.25, false, false);
        row("Label26", QString("Ctrl+a: Thrust Up || Ctrl+z: Thrust Down  Ctrl+k: Angel Up  || Ctrl+m: Angel Down   OR use the arrow buttons."), 960, 1800, 3495, 855, 0xC00000, Face::TimesNewRoman, 9.75, false, false);
        row("Label22", QString("Welcome To"), 2040, 240, 2415, 615, 0x000000, Face::TimesNewRoman, 18, false, false);
        row("Command16", QString("OK"), 6120, 4680, 1095, 375, kText, Face::SansSerif, 8.25, false, false);
        // The help labels are laid out empty; their texts arrive only when the Help entry is
        // pressed.
        row("hlp3", QString(), 360, 3360, 6735, 1215, kText, Face::SansSerif, 8.25, false, false);
        row("hlp2", QString(), 360, 2160, 6735, 1215, kText, Face::SansSerif, 8.25, false, false);
        row("hlp1", QString(), 360, 480, 6375, 1815, kText, Face::SansSerif, 8.25, false, false);
    }
    void widgets() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRectF, box);
        QFETCH(uint, fore);
        QFETCH(int, face);
        QFETCH(double, points);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        MainForm f;
        const tk::Item* item = f.find(name);
        QVERIFY(item);
        if (text == QLatin1String("<credit>")) {
            // Our own credit lines: any text, as long as there is one.
            QVERIFY(!item->caption().trimmed().isEmpty());
        } else {
            QCOMPARE(item->caption(), text);
        }
        QCOMPARE(QRectF(item->left(), item->top(), item->width(), item->height()), box);
        // Colour and face are compared as plain integers to match the uint and int columns.
        QCOMPARE(uint(item->look.fore), fore);
        QCOMPARE(int(item->look.font.face), face);
        QCOMPARE(item->look.font.points, points);
        QCOMPARE(item->look.font.italic, italic);
        QCOMPARE(item->look.font.underline, underline);
        // No widget in these frames is bold, so bold is checked against false on every row instead
        // of being a column.
        QCOMPARE(item->look.font.bold, false);
        QCOMPARE(item->look.graphical, false);  // plain buttons
    }

    // The credit rows accept any text, so this test requires at least that the three credit
    // captions, joined with spaces, mention Aerovane; the joined text is printed on failure.
    void creditLinesNameTheAerovaneDevelopers() {
        MainForm f;
        const QString credits =
            f.Label17.caption() + ' ' + f.Label19.caption() + ' ' + f.Label20.caption();
        QVERIFY2(credits.contains("Aerovane"), qPrintable(credits));
    }

    void showAndHide_data() {
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("ok");
        // Two rows reach the About frame through different buttons, and both must end with
        // Command8 hiding it.
        QTest::newRow("About from the menu") << "about_m" << "AboutFrame" << "Command8";
        QTest::newRow("About from the Welcome frame") << "Command20" << "AboutFrame" << "Command8";
        QTest::newRow("Welcome") << "welc" << "Frame5" << "Command17";
        QTest::newRow("Help") << "instruc_m" << "helpframe" << "Command16";
    }
    // The entry is pressed twice to show that showing an already visible frame is idempotent; OK
    // then leaves only the radar.
    void showAndHide() {
        QFETCH(QString, show);
        QFETCH(QString, frame);
        QFETCH(QString, ok);
        StartedCockpit c;
        c.f.find(show)->press();
        QCOMPARE(shownFrames(c.f), (QStringList{frame, "radar"}));
        c.f.find(show)->press();  // showing a shown frame changes nothing
        QCOMPARE(shownFrames(c.f), (QStringList{frame, "radar"}));
        c.f.find(ok)->press();
        QCOMPARE(shownFrames(c.f), QStringList{"radar"});
    }

    void okHidesItsOwnFrameOnly_data() {
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("frame");
        QTest::newRow("About") << "Command8" << "AboutFrame";
        QTest::newRow("Welcome") << "Command17" << "Frame5";
        QTest::newRow("Help") << "Command16" << "helpframe";
        QTest::newRow("Control Parameters") << "Command19" << "ControlParametersFrame";
    }
    // All four entries are pressed first, so every frame in kFrames is visible; one OK press must
    // then remove exactly its own frame and leave the others, radar included.
    void okHidesItsOwnFrameOnly() {
        QFETCH(QString, ok);
        QFETCH(QString, frame);
        StartedCockpit c;
        for (const char* entry : {"about_m", "welc", "instruc_m", "contparam"}) c.f.find(entry)->press();
        QStringList expected{kFrames[0], kFrames[1], kFrames[2], kFrames[3], kFrames[4]};
        QCOMPARE(shownFrames(c.f), expected);
        c.f.find(ok)->press();
        expected.removeOne(frame);
        QCOMPARE(shownFrames(c.f), expected);
    }

    // AboutFrame is listed before Frame5 because of kFrames order, not stacking; closing About
    // must leave Welcome open until its own OK is pressed.
    void aboutAboveWelcome() {
        StartedCockpit c;
        c.f.welc.press();
        c.f.Command20.press();
        QCOMPARE(shownFrames(c.f), (QStringList{"AboutFrame", "Frame5", "radar"}));
        c.f.Command8.press();  // uncovers the Welcome frame, which stays
        QCOMPARE(shownFrames(c.f), (QStringList{"Frame5", "radar"}));
        c.f.Command17.press();
        QCOMPARE(shownFrames(c.f), QStringList{"radar"});
    }

    // The recorder must see the captions of hlp1, hlp2 and hlp3 set in that order and only then
    // the frame shown, so the texts are in place before the frame becomes visible.
    void instructionsFillTheTextsThenShow() {
        StartedCockpit c;
        ItemRecorder recorder;
        recorder.listenTo({&c.f.hlp1, &c.f.hlp2, &c.f.hlp3, &c.f.helpframe});
        c.f.instruc_m.press();
        QCOMPARE(recorder.events,
                 (QStringList{"hlp1:Caption=" + kHelp1, "hlp2:Caption=" + kHelp2,
                              "hlp3:Caption=" + kHelp3, "helpframe:shown"}));
        QCOMPARE(c.f.hlp1.caption(), kHelp1);
        QCOMPARE(c.f.hlp2.caption(), kHelp2);
        QCOMPARE(c.f.hlp3.caption(), kHelp3);
    }

    // A second press rewrites all three texts, even one scribbled over and one cleared, and leaves
    // the Help frame shown only once.
    void instructionsAgainSetTheSameTexts() {
        StartedCockpit c;
        c.f.instruc_m.press();
        c.f.hlp1.setCaption("scribbled");
        c.f.hlp3.setCaption(QString());
        c.f.instruc_m.press();
        QCOMPARE(c.f.hlp1.caption(), kHelp1);
        QCOMPARE(c.f.hlp2.caption(), kHelp2);
        QCOMPARE(c.f.hlp3.caption(), kHelp3);
        QCOMPARE(shownFrames(c.f), (QStringList{"helpframe", "radar"}));
    }

    // Both cockpits get the same thrust, altitude, speed and five ticks, so any difference after
    // five more ticks can only come from the pop-up presses. Timer1 still at 1 and an empty
    // message list show that the presses neither stopped the timer nor raised a message.
    void framesLeaveTheFlightAlone() {
        StartedCockpit c, untouched;
        for (StartedCockpit* k : {&c, &untouched}) {
            k->s.thrust = 300;
            k->s.altitude = 1500;
            k->s.speedX = 80;
            k->ticks(5);
        }
        for (const char* name : {"welc", "Command20", "about_m", "instruc_m", "Command8",
                                 "Command17", "Command16"})
            c.f.find(name)->press();
        QCOMPARE(c.f.Timer1.interval(), 1);
        QVERIFY(c.services.messages.isEmpty());
        c.ticks(5);
        untouched.ticks(5);
        QCOMPARE(c.s.planeX, untouched.s.planeX);
        QCOMPARE(c.s.altitude, untouched.s.altitude);
        QCOMPARE(c.s.speedX, untouched.s.speedX);
        QCOMPARE(c.s.speedY, untouched.s.speedY);
        QCOMPARE(c.s.thrust, untouched.s.thrust);
        QCOMPARE(c.s.wingAngle, untouched.s.wingAngle);
        QCOMPARE(c.s.autoPilotOn, untouched.s.autoPilotOn);
    }
};

// Runs without a QApplication; the tests drive the form only through the toolkit's items.
QTEST_APPLESS_MAIN(TestPopups)
#include "test_popups.moc"
