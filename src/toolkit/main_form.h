/*
 * Holds every widget, menu entry and the timer of the window as tk::Item values, each built from a
 * kind and from the name that find looks it up by. Indexed widgets are fixed arrays whose elements
 * carry names such as "plane(1)". all() hands out pointers to these members. copyRecords walks the
 * all() lists of two forms side by side, asserting at each index that the names agree, and passes
 * state with takeStateOf. Each form keeps its own listeners and handlers; only texts, captions,
 * visibility and geometry move between forms.
 */
#pragma once
// Every named widget, menu entry and the timer of the window `main`, as
// records with their layout values. Member names are the widgets' own names;
// indexed widgets are arrays (`plane[1]` is `plane(1)`).

#include "toolkit/item.h"

#include <vector>

// The records live inside the form as plain members, so every pointer from all(), find() or
// menuBar() stays valid exactly as long as the form itself.
struct MainForm {
    // Every form is laid out by this one constructor, which is what lets copyRecords pair two
    // forms' records by their position in all() rather than searching by name.
    MainForm();
    // A user-declared copy constructor also suppresses the implicit move, so a form can be neither
    // duplicated nor moved out of; state reaches a second, already built form only through
    // copyRecords.
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    // Every record, the window first, containers before their children.
    std::vector<tk::Item*> all() const;
    // The record of that name, or nullptr.
    tk::Item* find(const QString& name) const;

    using Item = tk::Item;
    using K = tk::Kind;

    Item main{K::Window, "main"};

    // Top-level widgets
    Item radar{K::Frame, "radar"};
    Item AboutFrame{K::Frame, "AboutFrame"};
    Item ControlParametersFrame{K::Frame, "ControlParametersFrame"};
    Item Frame5{K::Frame, "Frame5"};
    Item helpframe{K::Frame, "helpframe"};
    // Timer1 is kept among the widgets, but no container holds a peer under its name, so the
    // accessibility tree passes over it.
    Item Timer1{K::Timer, "Timer1"};
    Item Frame1{K::Frame, "Frame1"};
    Item InfoBox{K::Label, "InfoBox"};
    Item ground{K::Line, "ground"};
    // An array element's name repeats its index in parentheses, so find("Tplane(2)") reaches
    // Tplane[2]; an element added to an array needs both the array count and its name written the
    // same way.
    Item Tplane[3]{{K::Image, "Tplane(0)"}, {K::Image, "Tplane(1)"}, {K::Image, "Tplane(2)"}};
    Item tree[5]{{K::Image, "tree(0)"}, {K::Image, "tree(1)"}, {K::Image, "tree(2)"},
                 {K::Image, "tree(3)"}, {K::Image, "tree(4)"}};
    Item plane[2]{{K::Image, "plane(0)"}, {K::Image, "plane(1)"}};
    Item runway{K::Shape, "runway"};
    Item Rocket[2]{{K::Image, "Rocket(0)"}, {K::Image, "Rocket(1)"}};
    Item DesAltline{K::Line, "DesAltline"};
    Item cloud1{K::Image, "cloud1"};

    // Radar screen
    Item Command10{K::Button, "Command10"};
    Item Tplanerad[3]{{K::Shape, "Tplanerad(0)"}, {K::Shape, "Tplanerad(1)"}, {K::Shape, "Tplanerad(2)"}};
    Item rocket_rad{K::Shape, "rocket_rad"};
    Item runway_rad{K::Shape, "runway_rad"};
    Item plane_rad{K::Shape, "plane_rad"};
    Item Shape9{K::Shape, "Shape9"};

    // Control panel: thrust, wing-angle gauge, angle
    Item Label2{K::Label, "Label2"};
    Item Command4{K::Button, "Command4"};
    Item dispThrust{K::Label, "dispThrust"};
    Item Command5{K::Button, "Command5"};
    Item Frame2{K::Frame, "Frame2"};
    Item wing{K::Line, "wing"};
    Item Shape2{K::Shape, "Shape2"};
    Item Label14{K::Label, "Label14"};
    Item Command3{K::Button, "Command3"};
    Item dispAngle{K::Label, "dispAngle"};
    Item Command2{K::Button, "Command2"};
    // status labels, never shown
    Item dispEngine{K::Label, "dispEngine"};
    // Being hidden, these three labels stay out of the accessibility tree, which lists a label
    // only while it is visible and has a title or caption to read.
    Item dispAuto{K::Label, "dispAuto"};
    Item dispWarn{K::Label, "dispWarn"};
    Item Line4{K::Line, "Line4"};
    // engine
    Item Command14{K::Button, "Command14"};
    Item Shape13{K::Shape, "Shape13"};
    Item Shape12{K::Shape, "Shape12"};
    Item Command15{K::Button, "Command15"};
    Item Command6{K::Button, "Command6"};
    Item Line1{K::Line, "Line1"};
    Item Command1{K::Button, "Command1"};
    Item Command13{K::Button, "Command13"};
    Item Line3{K::Line, "Line3"};
    // readouts
    Item Label1{K::Label, "Label1"};
    Item Label10{K::Label, "Label10"};
    Item Label5{K::Label, "Label5"};
    Item Label11{K::Label, "Label11"};
    Item Label6{K::Label, "Label6"};
    Item Label4{K::Label, "Label4"};
    Item Label7{K::Label, "Label7"};
    Item Label3{K::Label, "Label3"};
    Item Label8{K::Label, "Label8"};
    Item Label9{K::Label, "Label9"};
    Item Label24{K::Label, "Label24"};
    Item dispTime{K::Label, "dispTime"};
    Item Line2{K::Line, "Line2"};
    // autopilot
    Item Command7{K::Button, "Command7"};
    Item Shape5{K::Shape, "Shape5"};
    Item Shape6{K::Shape, "Shape6"};
    Item Label12{K::Label, "Label12"};
    Item Text3{K::TextBox, "Text3"};
    Item Label13{K::Label, "Label13"};
    Item Text4{K::TextBox, "Text4"};
    Item Line5{K::Line, "Line5"};
    // targets
    Item Label25{K::Label, "Label25"};
    Item dispTargX{K::Label, "dispTargX"};
    Item dispTargY{K::Label, "dispTargY"};
    Item Command9{K::Button, "Command9"};
    Item Shape7{K::Shape, "Shape7"};
    Item Shape8{K::Shape, "Shape8"};
    Item Command11{K::Button, "Command11"};
    Item TargetIndex{K::TextBox, "TargetIndex"};
    Item Shape10{K::Shape, "Shape10"};
    Item Shape11{K::Shape, "Shape11"};
    Item Command12{K::Button, "Command12"};
    Item Line7{K::Line, "Line7"};
    // Shows the pilot the latest limit note for a few seconds; dispWarn
    // receives the same notes and stays hidden.
    Item limitWarning{K::Label, "limitWarning"};

    // Control Parameters frame
    Item Command19{K::Button, "Command19"};
    Item Command18{K::Button, "Command18"};
    Item ThrustGainTxtBox{K::TextBox, "ThrustGainTxtBox"};
    Item AngleGainTxtBox{K::TextBox, "AngleGainTxtBox"};
    Item Label35{K::Label, "Label35"};
    Item Label34{K::Label, "Label34"};

    // About frame
    Item Command8{K::Button, "Command8"};
    Item Label23{K::Label, "Label23"};
    Item Label20{K::Label, "Label20"};
    Item Label19{K::Label, "Label19"};
    Item Label18{K::Label, "Label18"};
    Item Label17{K::Label, "Label17"};
    Item Label16{K::Label, "Label16"};
    Item Label15{K::Label, "Label15"};

    // Welcome frame
    Item Command20{K::Button, "Command20"};
    Item Command17{K::Button, "Command17"};
    Item Label36{K::Label, "Label36"};
    Item Label33{K::Label, "Label33"};
    Item Label32{K::Label, "Label32"};
    Item Label31{K::Label, "Label31"};
    Item Label30{K::Label, "Label30"};
    Item Label29{K::Label, "Label29"};
    Item Label28{K::Label, "Label28"};
    Item Label27{K::Label, "Label27"};
    Item Label26{K::Label, "Label26"};
    Item Label22{K::Label, "Label22"};

    // Help frame
    Item Command16{K::Button, "Command16"};
    Item hlp3{K::Label, "hlp3"};
    Item hlp2{K::Label, "hlp2"};
    Item hlp1{K::Label, "hlp1"};

    // Menu bar, in order, and the entries of each menu
    Item simul_m{K::MenuEntry, "simul_m"};
    Item Engine_ON_M{K::MenuEntry, "Engine_ON_M"};
    Item showradar_m{K::MenuEntry, "showradar_m"};
    Item sampletime_m{K::MenuEntry, "sampletime_m"};
    Item exitting{K::MenuEntry, "exitting"};
    // The pilot's pause, single step and pace
    Item pause_m{K::MenuEntry, "pause_m"};
    Item step_m{K::MenuEntry, "step_m"};
    Item pace_m{K::MenuEntry, "pace_m"};
    Item pace_full{K::MenuEntry, "pace_full"};
    Item pace_x100{K::MenuEntry, "pace_x100"};
    Item pace_x10{K::MenuEntry, "pace_x10"};
    Item pace_x1{K::MenuEntry, "pace_x1"};
    Item pace_x025{K::MenuEntry, "pace_x025"};
    Item pace_x01{K::MenuEntry, "pace_x01"};
    // How large the cockpit is drawn, and the view's defaults back
    Item zoom_m{K::MenuEntry, "zoom_m"};
    Item zoom_fit{K::MenuEntry, "zoom_fit"};
    Item zoom_100{K::MenuEntry, "zoom_100"};
    Item zoom_150{K::MenuEntry, "zoom_150"};
    Item zoom_200{K::MenuEntry, "zoom_200"};
    Item zoom_in{K::MenuEntry, "zoom_in"};
    Item zoom_out{K::MenuEntry, "zoom_out"};
    Item zoom_reset{K::MenuEntry, "zoom_reset"};
    Item logbook_m{K::MenuEntry, "logbook_m"};  // opens the logbook of kept flights
    Item controls_m{K::MenuEntry, "controls_m"};
    Item thrustup_m{K::MenuEntry, "thrustup_m"};
    Item thrustdown_m{K::MenuEntry, "thrustdown_m"};
    Item angleup_m{K::MenuEntry, "angleup_m"};
    Item angledown_m{K::MenuEntry, "angledown_m"};
    Item reverse_m{K::MenuEntry, "reverse_m"};
    Item auto_pilot_m{K::MenuEntry, "auto_pilot_m"};
    Item contparam{K::MenuEntry, "contparam"};
    Item AutoActivate_m{K::MenuEntry, "AutoActivate_m"};
    Item scope_m{K::MenuEntry, "scope_m"};  // opens the telemetry scope
    Item gainmap_m{K::MenuEntry, "gainmap_m"};  // opens the gain map
    Item target_m{K::MenuEntry, "target_m"};
    Item show_m{K::MenuEntry, "show_m"};
    Item lock_m{K::MenuEntry, "lock_m"};
    Item shoot_m{K::MenuEntry, "shoot_m"};
    Item difflevel{K::MenuEntry, "difflevel"};
    Item Level1{K::MenuEntry, "Level1"};
    Item level2{K::MenuEntry, "level2"};
    Item level3{K::MenuEntry, "level3"};
    Item help_m{K::MenuEntry, "help_m"};
    Item about_m{K::MenuEntry, "about_m"};
    Item instruc_m{K::MenuEntry, "instruc_m"};
    Item lessons_m{K::MenuEntry, "lessons_m"};  // opens the lessons panel
    Item welc{K::MenuEntry, "welc"};

    // The menu-bar entries, left to right.
    std::vector<Item*> menuBar() const;

private:
    // Being private, these layout steps can be called only by the form itself, so no outside code
    // can lay out one region of a built form again on its own.
    void layOutWindow();
    void layOutRadar();
    void layOutPanel();
    void layOutControlParameters();
    void layOutAbout();
    void layOutWelcome();
    void layOutHelp();
    void layOutMenus();
};
