// The window as assistive tools see it: the accessibility tree from the
// window down, the names it gives every control, readout and menu entry, and
// the way Tab walks the controls.

#include "support/automation.h"
#include "support/fake_services.h"
#include "ui/accessible_tree.h"
#include "ui/main_window.h"
#include "ui/replay/replay_bar.h"

#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// Opens the real window on fake services at 1:1 zoom with Timer1 stopped, then walks the
// accessibility tree from the window's interface to check roles, names, values, screen rectangles
// and the Tab order. init() and cleanup() build and delete a fresh window around every slot, so
// what one slot shows or presses does not carry into the next. Readings change only when a slot
// calls tick(). The Role metatype declared here lets QFETCH carry a role through a data column.
Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

// Every lookup below goes through this one walk, so an object that exists but is not linked into
// the tree is not found.
QList<QAccessibleInterface*> tree(QAccessibleInterface* root) { return accessibleTree(root); }

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    FakeServices services;
    MainWindow* window = nullptr;

    QObject* named(const QString& name) { return automation::named(window, name); }
    // The interface of the named object, as found by walking the tree.
    QAccessibleInterface* reached(const QString& name) {
        // Searches the whole tree on every call and takes the first match; nodes with no object
        // are skipped.
        for (QAccessibleInterface* node : tree(QAccessible::queryAccessibleInterface(window)))
            if (node->object() && node->object()->objectName() == name) return node;
        // Null means the walk never reached the object, which hiddenLabelsAreNotInTheTree relies
        // on.
        return nullptr;
    }
    void tick() { automation::tick(window); }

private slots:
    void init() {
        window = new MainWindow(&services);
        // Where readers find things is checked at 1:1; the zoom's own tests
        // check the places through the zoom.
        automation::press(window, "zoom_100");
        window->start();
        qobject_cast<QTimer*>(named("Timer1"))->stop();  // the test ticks by hand
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup() {
        delete window;
        window = nullptr;
    }

    void everyControlReadoutAndEntryHasAName() {
        tick();
        // This local list hides the member named() for the rest of the slot: here the name means
        // the roles that are counted, not the lookup.
        const QList<QAccessible::Role> named = {QAccessible::PushButton, QAccessible::EditableText,
                                                QAccessible::StaticText, QAccessible::MenuItem};
        QMap<QAccessible::Role, int> counts;
        QStringList nameless;
        for (QAccessibleInterface* node : tree(QAccessible::queryAccessibleInterface(window))) {
            if (!named.contains(node->role())) continue;
            ++counts[node->role()];
            // A name made only of whitespace counts as none. A nameless node with no object is
            // reported as "?".
            if (node->text(QAccessible::Name).trimmed().isEmpty())
                nameless << (node->object() ? node->object()->objectName() : QString("?"));
        }
        QVERIFY2(nameless.isEmpty(), qPrintable("without a name: " + nameless.join(", ")));
        // The tree holds them all: every button and text box of the layout
        // and the replay bar's buttons, the menus' entries, and the labels.
        int buttons = 0, boxes = 0, entries = 0;
        // Each bool comparison adds 0 or 1, so every record counts once under its kind. Menu
        // entries with children count too, because menus are MenuItem nodes as well.
        for (const tk::Item* item : window->cockpit().sim.f.all()) {
            buttons += item->kind() == tk::Kind::Button;
            boxes += item->kind() == tk::Kind::TextBox;
            entries += item->kind() == tk::Kind::MenuEntry;
        }
        // The replay bar's push buttons are not records of the layout, so they are added on top.
        buttons += int(window->replayBar()->findChildren<QPushButton*>().size());
        QCOMPARE(counts[QAccessible::PushButton], buttons);
        QCOMPARE(counts[QAccessible::EditableText], boxes);
        QCOMPARE(counts[QAccessible::MenuItem], entries);
        // Static texts only get a floor of 30, not an exact count.
        QVERIFY(counts[QAccessible::StaticText] >= 30);
    }

    // Each row gives an object name, the role its node must have, and its exact accessible name.
    // The row titles only label failures.
    void namesSayWhatThingsAre_data() {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        const auto button = QAccessible::PushButton, box = QAccessible::EditableText,
                   text = QAccessible::StaticText, entry = QAccessible::MenuItem;
        QTest::newRow("thrust up") << "Command4" << button << "Thrust UP";
        QTest::newRow("thrust down") << "Command5" << button << "Thrust DOWN";
        QTest::newRow("wing up") << "Command3" << button << "Wing UP";
        QTest::newRow("wing down") << "Command2" << button << "Wing DOWN";
        QTest::newRow("captioned button") << "Command9" << button << "Show Target Planes";
        QTest::newRow("radar's X") << "Command10" << button << "Hide Radar Screen";
        QTest::newRow("desired speed") << "Text3" << box << "Desired Speed";
        QTest::newRow("desired altitude") << "Text4" << box << "Desired Altitude";
        QTest::newRow("target number") << "TargetIndex" << box << "Target number";
        QTest::newRow("thrust gain") << "ThrustGainTxtBox" << box << "Thrust Control Gain";
        QTest::newRow("angle gain") << "AngleGainTxtBox" << box << "Wing Angle Control Gain";
        QTest::newRow("thrust readout") << "dispThrust" << text << "Thrust";
        QTest::newRow("angle readout") << "dispAngle" << text << "Angle";
        QTest::newRow("x readout") << "Label5" << text << "Coordinates (Km) X";
        QTest::newRow("y readout") << "Label6" << text << "Coordinates (Km) Y";
        QTest::newRow("speed readout") << "Label7" << text << "Speed (Km/h)";
        QTest::newRow("time readout") << "dispTime" << text << "Time (min)";
        QTest::newRow("plain label") << "Label12" << text << "Desired Speed";
        QTest::newRow("menu") << "simul_m" << entry << "Simulator";
        QTest::newRow("reset entry") << "Engine_ON_M" << entry << "Reset";
        QTest::newRow("radar entry") << "showradar_m" << entry << "Show radar Screen";
        QTest::newRow("submenu entry") << "level2" << entry << "Level 2";
        QTest::newRow("menu-bar entry") << "welc" << entry << "Welcome Message";
    }
    void namesSayWhatThingsAre() {
        QFETCH(QString, object);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QAccessibleInterface* node = reached(object);
        QVERIFY2(node, "not in the tree");
        // A menu is named by the entry that opens it, its parent.
        if (node->role() == QAccessible::PopupMenu) node = node->parent();
        QCOMPARE(node->role(), role);
        QCOMPARE(node->text(QAccessible::Name), name);
        // The tree's links go both ways.
        QAccessibleInterface* parent = node->parent();
        QVERIFY(parent);
        // Asking the parent for the node's index and then for the child at that index must give
        // back the same interface pointer. This fails if the parent does not list the node.
        QCOMPARE(parent->child(parent->indexOfChild(node)), node);
    }

    // After one tick from the starting state, the Y readout's accessible value equals its Caption
    // property and reads 0.54.
    void readoutsGiveTheirReadingWhereTheyStand() {
        tick();
        QAccessibleInterface* node = reached("Label6");
        QVERIFY(node);
        QCOMPARE(node->text(QAccessible::Value), named("Label6")->property("Caption").toString());
        QCOMPARE(node->text(QAccessible::Value), QString("0.54"));
        // Its place on the screen is its record's, inside the panel.
        auto pixels = [this](const char* name, const char* property) {
            // Record geometry is in twips. Dividing by 15 and rounding gives pixels at the 1:1
            // zoom that init() sets.
            return qRound(named(name)->property(property).toDouble() / 15);
        };
        // The panel's record offset is mapped to global coordinates through the central widget.
        // Label6's own offset is then added, because its record is relative to the panel.
        const QPoint panel = window->centralWidget()->mapToGlobal(
            QPoint(pixels("Frame1", "Left"), pixels("Frame1", "Top")));
        QCOMPARE(node->rect(),
                 QRect(panel + QPoint(pixels("Label6", "Left"), pixels("Label6", "Top")),
                       QSize(pixels("Label6", "Width"), pixels("Label6", "Height"))));
    }

    // Hiding the label through its Visible property takes it out of the tree at once, without a
    // tick.
    void hiddenLabelsAreNotInTheTree() {
        QVERIFY(!reached("dispWarn"));  // a status label, never shown
        QVERIFY(reached("Label7"));
        QVERIFY(named("Label7")->setProperty("Visible", false));
        QVERIFY(!reached("Label7"));
    }

    // Each row gives objects to show, buttons to press, and the exact focus order that Tab must
    // follow from the first entry.
    void tabWalksTheControlsInPanelOrder_data() {
        QTest::addColumn<QStringList>("show");   // objects made visible first
        QTest::addColumn<QStringList>("press");  // buttons pressed first
        QTest::addColumn<QStringList>("order");
        const QStringList panelStart = {
            "Command4", "Command5",  "Command3", "Command2", "Command14", "Command15", "Command6",
            "Command1", "Command13", "Command7", "Text3",    "Text4",     "Command9"};
        // With nothing pressed, Command11 is left out of the walk entirely.
        QTest::newRow("at start: the lock button is disabled")
            << QStringList() << QStringList()
            << panelStart + QStringList{"TargetIndex", "Command12", "Command10"};
        // Pressing Command9 puts Command11 between Command9 and TargetIndex.
        QTest::newRow("targets shown: the lock button joins")
            << QStringList() << QStringList{"Command9"}
            << panelStart + QStringList{"Command11", "TargetIndex", "Command12", "Command10"};
        // Showing the frame adds its four controls after Command10, without changing the order
        // before them.
        QTest::newRow("control parameters shown: its controls follow, top to bottom")
            << QStringList{"ControlParametersFrame"} << QStringList()
            << panelStart + QStringList{"TargetIndex",     "Command12",        "Command10",
                                        "AngleGainTxtBox", "ThrustGainTxtBox", "Command18",
                                        "Command19"};
    }
    void tabWalksTheControlsInPanelOrder() {
        QFETCH(QStringList, show);
        QFETCH(QStringList, press);
        QFETCH(QStringList, order);
        for (const QString& name : show) QVERIFY(named(name)->setProperty("Visible", true));
        for (const QString& name : press) QVERIFY(named(name)->setProperty("Value", true));
        // Keyboard focus needs an active window, so the slot waits for activation before it sets
        // focus.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* first = qobject_cast<QWidget*>(named(order.front()));
        first->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), first);
        QStringList walked = {first->objectName()};
        // Once round, and back to the first.
        for (qsizetype i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(walked, order + QStringList{order.front()});
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs every private slot in turn.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
