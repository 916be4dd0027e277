/*
 * Builds the window's whole item tree once, in the constructor: each layOut method places one part
 * of the window, sets its look and adopts children into their containers. Small local helpers each
 * set the box, caption and look fields one kind of item needs and hand the item back for chaining.
 * No listener is installed here, so every setter called during layout tells nobody. The tree has
 * two kinds of root, the window item and the menu-bar entries; all() walks both depth first, and
 * find() searches that walk by name.
 */
#include "toolkit/main_form.h"

#include <functional>

using tk::Fill;
using tk::Font;
using tk::FontFace;
using tk::Item;
using tk::Picture;
using tk::ShapeForm;

namespace {

// Colours used by several items; kGrey is both the lamps' off colour and the wing gauge's
// background.
constexpr std::uint32_t kBlack = 0x000000, kRed = 0xFF0000, kGrey = 0xC0C0C0;

// Gives an item its box and caption; like every helper here it returns the item, so a caller can
// set one more look field on the result, as Label24 does below.
Item& label(Item& item, const QString& caption, double l, double t, double w, double h) {
    return item.place(l, t, w, h).withCaption(caption);
}

// A bordered box with an empty caption; since no text names it, callers give most readouts a title
// through titled().
Item& readout(Item& item, double l, double t, double w, double h) {
    item.place(l, t, w, h);
    item.look.bordered = true;
    return item;
}

// Titles are trimmed, so the caption "Thrust Control Gain " becomes the title "Thrust Control
// Gain" while the caption keeps its trailing space.
Item& titled(Item& item, const QString& title) {
    item.look.title = title.trimmed();
    return item;
}

Item& button(Item& item, const QString& caption, double l, double t, double w, double h) {
    return item.place(l, t, w, h).withCaption(caption);
}

// Starts from a plain button, then marks it graphical with the given face colour and a bold
// caption.
Item& graphicalButton(Item& item, const QString& caption, std::uint32_t back, double l, double t,
                      double w, double h) {
    button(item, caption, l, t, w, h);
    item.look.graphical = true;
    item.look.back = back;
    item.look.font.bold = true;
    return item;
}

// Every arrow button is 495 x 375 twips with no caption and the system face (kNoColor); only the
// picture shows what it does, so the tooltip also serves as its title.
Item& arrowButton(Item& item, Picture picture, const QString& tooltip, double l, double t) {
    graphicalButton(item, QString(), tk::kNoColor, l, t, 495, 375);
    item.look.picture = picture;
    item.look.tooltip = tooltip;
    return titled(item, tooltip);
}

Item& image(Item& item, Picture picture, double l, double t, double w, double h) {
    item.place(l, t, w, h);
    item.look.picture = picture;
    return item;
}

// The border stays kWindowText unless the caller sets it, as rocket_rad does.
Item& circle(Item& item, std::uint32_t fill, double l, double t, double w, double h) {
    item.place(l, t, w, h);
    item.look.form = ShapeForm::Circle;
    item.look.fill = Fill::Solid;
    item.look.fillColor = fill;
    return item;
}

// Lines are set by their two ends, so left, top, width and height stay 0.
Item& line(Item& item, std::uint32_t colour, double x1, double y1, double x2, double y2) {
    item.ends(x1, y1, x2, y2);
    item.look.fore = colour;
    return item;
}

// bordered with a caption gives the titled border; Frame1 sets bordered without a caption for an
// untitled one.
Item& frame(Item& item, const QString& title, double l, double t, double w, double h) {
    item.place(l, t, w, h).withCaption(title);
    item.look.bordered = true;
    return item;
}

// Menu entries get no geometry; the shortcut is empty unless given.
Item& entry(Item& item, const QString& caption, const QString& shortcut = QString()) {
    item.withCaption(caption);
    item.look.shortcut = shortcut;
    return item;
}

// Bold and underline keep Font's defaults (false).
Font font(FontFace face, double points, bool italic = false) {
    Font f;
    f.face = face;
    f.points = points;
    f.italic = italic;
    return f;
}

}  // namespace

// Within layOutPanel and layOutControlParameters the titles copy captions set earlier in the same
// method, so in each of them the captions must be set before the titles.
MainForm::MainForm() {
    layOutWindow();
    layOutRadar();
    layOutPanel();
    layOutControlParameters();
    layOutAbout();
    layOutWelcome();
    layOutHelp();
    layOutMenus();
}

void MainForm::layOutWindow() {
    // Restored, the client area is 10110 x 8310 twips; start-up maximises it.
    main.place(165, 450, 10110, 8310).withCaption("Main");
    main.look.back = tk::kWindowBackground;
    // Upper ones first: the radar and the four hidden dialog frames lie over the panel and the
    // scenery, and cloud1, listed last, lies under everything.
    main.adopt({&radar, &AboutFrame, &ControlParametersFrame, &Frame5, &helpframe, &Timer1, &Frame1,
                &InfoBox, &ground, &Tplane[2], &Tplane[1], &tree[4], &tree[3], &tree[2], &tree[1],
                &tree[0], &plane[1], &plane[0], &runway, &Tplane[0], &Rocket[0], &Rocket[1],
                &DesAltline, &cloud1});

    // 2055 x 2415, the same box Shape9 fills inside it in layOutRadar.
    radar.place(0, 4200, 2055, 2415);
    radar.look.back = 0xC0FFC0;
    frame(AboutFrame, "About", 2520, 3000, 5055, 2895).hidden();
    frame(ControlParametersFrame, "Control Parameters", 3120, 3360, 3495, 2415).hidden();
    ControlParametersFrame.look.back = 0x00C0C0;
    frame(Frame5, "Welcome", 2280, 2760, 5775, 5415).hidden();
    frame(helpframe, "Help", 1560, 2880, 7455, 5175).hidden();
    // Top 9000 and width 13935 both go past the restored 10110 x 8310 client area, so the panel
    // shows whole only once the window is enlarged, as start-up does.
    Frame1.place(0, 9000, 13935, 1455);
    Frame1.look.bordered = true;  // a border without a title

    // No caption at start and no background; the title "Message" names it for readers while it is
    // empty.
    label(InfoBox, QString(), 0, 0, 2895, 495);
    InfoBox.look.transparent = true;
    InfoBox.look.fore = kRed;
    InfoBox.look.font = font(FontFace::Arial, 9.75);
    titled(InfoBox, "Message");

    // The chain returns the item, so the 3-twip width lands on ground; it runs from x 0 to 15240
    // at height 8640.
    line(ground, tk::kWindowText, 0, 8640, 15240, 8640).look.lineWidth = 3;
    image(Tplane[2], Picture::PlaneRight, 6600, 960, 1650, 540).hidden();
    image(Tplane[1], Picture::PlaneRight, 5880, 240, 1650, 540).hidden();
    // Five trees in one row at top 8280, from left 10680 to 14400, all past the restored client
    // width of 10110.
    const double treeLefts[5] = {10680, 11520, 12480, 13320, 14400};
    for (int i = 0; i < 5; ++i) image(tree[i], Picture::Tree, treeLefts[i], 8280, 510, 525);
    image(plane[1], Picture::PlaneLeft, 4320, 2040, 2250, 540).hidden();
    image(plane[0], Picture::PlaneRight, 3600, 2040, 2250, 540);
    runway.place(120, 8520, 10215, 135);
    runway.look.fill = Fill::Solid;
    runway.look.fillColor = kBlack;
    image(Tplane[0], Picture::PlaneRight, 3720, 360, 1650, 540).hidden();
    image(Rocket[0], Picture::RocketRight, 3600, 2400, 735, 255);
    image(Rocket[1], Picture::RocketLeft, 5400, 2400, 855, 255).hidden();
    line(DesAltline, 0xC0FFFF, 0, 480, 9240, 480).look.dashed = true;
    // Top -600 with height 1005 leaves 405 twips of the cloud inside the window when it shows.
    image(cloud1, Picture::Cloud, 4560, -600, 1935, 1005).hidden();
}

void MainForm::layOutRadar() {
    // Upper ones first: the close button lies on top and Shape9, listed last, is the cross-hatched
    // backdrop under all the markers.
    radar.adopt({&Command10, &Tplanerad[2], &Tplanerad[1], &rocket_rad, &runway_rad, &plane_rad,
                 &Tplanerad[0], &Shape9});
    titled(radar, "Radar Screen");
    // Left 1800 plus width 255 reaches 2055, the radar's own width, so the button sits in its top
    // right corner.
    titled(button(Command10, "X", 1800, 0, 255, 195), "Hide Radar Screen");
    circle(Tplanerad[2], 0xFFC0C0, 1560, 960, 135, 135).hidden();
    circle(Tplanerad[1], 0xFF0000, 1440, 720, 135, 135).hidden();
    // The rocket marker's border matches its blue fill.
    circle(rocket_rad, 0x0000FF, 840, 1200, 135, 135).look.border = 0x0000FF;
    runway_rad.place(840, 1320, 255, 15);
    runway_rad.look.lineWidth = 2;
    // An unfilled square (Fill::None by default) at the same 840, 1200 as the rocket marker.
    plane_rad.place(840, 1200, 135, 135);
    plane_rad.look.form = ShapeForm::Square;
    circle(Tplanerad[0], 0x800000, 1080, 1080, 135, 135).hidden();
    Shape9.place(0, 0, 2055, 2415);
    Shape9.look.fill = Fill::CrossHatch;
    Shape9.look.fillColor = kGrey;
}

void MainForm::layOutPanel() {
    // Upper ones first, so each lamp's grey circle (Shape5, Shape13, Shape7, Shape10) comes ahead
    // of the red one it covers.
    Frame1.adopt({&Label2, &Command4, &dispThrust, &Command5, &Frame2, &Label14, &Command3,
                  &dispAngle, &Command2, &dispEngine, &dispAuto, &dispWarn, &Line4, &Command14,
                  &Shape13, &Shape12, &Command15, &Command6, &Line1, &Command1, &Command13, &Line3,
                  &Label1, &Label10, &Label5, &Label11, &Label6, &Label4, &Label7, &Label3, &Label8,
                  &Label9, &Label24, &dispTime, &Line2, &Command7, &Shape5, &Shape6, &Label12,
                  &Text3, &Label13, &Text4, &Line5, &Label25, &dispTargX, &dispTargY, &Command9,
                  &Shape7, &Shape8, &Command11, &TargetIndex, &Shape10, &Shape11, &Command12,
                  &Line7, &limitWarning});

    // thrust
    label(Label2, "Thrust", 120, 0, 615, 375);
    // The thrust and angle columns match: arrow up, readout, arrow down, 360 twips apart;
    // kTitleBarText (0xFFFFFF) gives the readouts a white background.
    arrowButton(Command4, Picture::TriangleUp, "Thrust UP", 120, 240);
    readout(dispThrust, 120, 600, 495, 375).look.back = tk::kTitleBarText;
    arrowButton(Command5, Picture::TriangleDown, "Thrust DOWN", 120, 960);

    // wing-angle gauge
    frame(Frame2, "Wing Angle", 840, 120, 1335, 1215).look.back = kGrey;
    // Shape2, listed after the wing line, lies under it as a pale green panel whose border is its
    // own fill colour, so no outline shows.
    Frame2.adopt({&wing, &Shape2});
    // The wing starts level: from x 960 to x 360 at y 720, 600 twips long, its first end on the
    // right.
    line(wing, 0x0000FF, 960, 720, 360, 720).look.lineWidth = 2;
    Shape2.place(120, 240, 1095, 855);
    Shape2.look.fill = Fill::Solid;
    Shape2.look.fillColor = 0xC0FFC0;
    Shape2.look.border = 0xC0FFC0;

    // angle
    label(Label14, "Angle", 2280, 0, 495, 255);
    arrowButton(Command3, Picture::TriangleUp, "Wing UP", 2160, 240);
    readout(dispAngle, 2160, 600, 495, 375).look.back = tk::kTitleBarText;
    arrowButton(Command2, Picture::TriangleDown, "Wing DOWN", 2160, 960);

    // status labels: written, never shown
    for (Item* status : {&dispEngine, &dispAuto}) {
        // dispEngine goes at top 120 and dispAuto at 480, both hidden.
        readout(*status, 2880, status == &dispEngine ? 120 : 480, 135, 375).hidden();
        status->look.back = 0xFFFFC0;
        status->look.font = font(FontFace::Arial, 11.25);
    }
    // hidden() returns the item too, so the background lands on dispWarn.
    readout(dispWarn, 2880, 840, 135, 495).hidden().look.back = 0xFFFFC0;
    // A divider drawn in the window background colour.
    line(Line4, tk::kWindowBackground, 2880, 120, 2880, 1440);

    // engine
    graphicalButton(Command14, "Breaks", 0xFFC0C0, 3120, 240, 735, 255);
    graphicalButton(Command15, "Turn Off Engin", 0xC0FFC0, 3120, 600, 855, 495);
    graphicalButton(Command6, "Exit", 0xFFFFC0, 3120, 1080, 855, 255);
    line(Line1, 0xE0E0E0, 4200, 120, 4200, 1440);
    graphicalButton(Command1, "Reset", 0xFFFFC0, 4320, 240, 855, 255);
    graphicalButton(Command13, "Reverse", 0xFFE0C0, 4320, 600, 855, 495);
    line(Line3, tk::kWindowBackground, 5280, 120, 5280, 1440);

    // readouts
    label(Label1, "Coordinates (Km)", 5520, 120, 1335, 255);
    label(Label10, "X", 5640, 360, 135, 255);
    readout(Label5, 5760, 360, 975, 255);
    label(Label11, "Y", 5640, 600, 135, 255);
    readout(Label6, 5760, 600, 975, 255);
    label(Label4, "Speed (Km/h)", 5400, 840, 1095, 255);
    readout(Label7, 5400, 1080, 975, 255);
    label(Label3, "Screen", 6840, 120, 615, 255);
    readout(Label8, 6840, 360, 495, 255);
    readout(Label9, 6840, 600, 495, 255);
    label(Label24, "Time (min)", 6480, 840, 735, 255).look.transparent = true;
    readout(dispTime, 6360, 1080, 975, 255);
    line(Line2, 0xE0E0E0, 7440, 120, 7440, 1440);

    // autopilot
    graphicalButton(Command7, "Auto-Pilot", 0xFFFFC0, 7560, 240, 1095, 255);
    label(Label12, "Desired Speed", 7560, 600, 1215, 255);
    Text3.place(8760, 600, 495, 285);
    label(Label13, "Desired Altitude", 7560, 960, 1455, 255);
    Text4.place(8760, 960, 495, 285);
    line(Line5, 0xE0E0E0, 9480, 120, 9480, 1560);

    // targets
    label(Label25, "Taregt Planes", 9960, 0, 1215, 255);
    readout(dispTargX, 9840, 240, 615, 255);
    readout(dispTargY, 10560, 240, 615, 255);
    graphicalButton(Command9, "Show Target Planes", 0xFFFFC0, 9600, 600, 2055, 255);
    // The auto-lock button starts disabled.
    graphicalButton(Command11, "AutoLock Target #", 0xFFC0C0, 9600, 840, 1815, 255).disabled();
    TargetIndex.place(11400, 840, 255, 285);
    // A real setText, so number() already reads 1 and textChanges() counts 1, though no listener
    // hears it.
    TargetIndex.setText("1");
    graphicalButton(Command12, "Shoot", 0xC0FFC0, 9600, 1080, 2055, 255);
    line(Line7, 0xE0E0E0, 12120, 120, 12120, 1440);
    // In the panel's free right end, where it covers nothing.
    readout(limitWarning, 12240, 240, 1575, 735).hidden();
    // Left 12240 plus width 1575 ends at 13815, inside the panel's 13935.
    limitWarning.look.back = 0xFFFFC0;
    limitWarning.look.fore = 0xC00000;
    limitWarning.look.font.bold = true;

    // Readouts and text boxes are called by the labels that title them.
    titled(Frame1, "Control Panel");
    titled(dispThrust, Label2.caption());
    titled(dispAngle, Label14.caption());
    // Two-part titles join the group label and the axis label: Label5 reads "Coordinates (Km) X".
    titled(Label5, Label1.caption() + " " + Label10.caption());
    titled(Label6, Label1.caption() + " " + Label11.caption());
    titled(Label7, Label4.caption());
    // Label8 becomes "Screen column" and Label9 "Screen row".
    titled(Label8, Label3.caption() + " column");
    titled(Label9, Label3.caption() + " row");
    titled(dispTime, Label24.caption());
    titled(Text3, Label12.caption());
    titled(Text4, Label13.caption());
    titled(dispTargX, "Target X");
    titled(dispTargY, "Target Y");
    titled(TargetIndex, "Target number");

    // Lamps: a grey circle above a red one at the same place; grey showing
    // means off.
    struct Lamp { Item* grey; Item* red; double l, t, w, h; bool redShown; };
    // Each lamp's two circles share one box; the second and third reds start visible, but lie
    // under their grey circles while the grey shows.
    const Lamp lamps[] = {
        {&Shape5, &Shape6, 9000, 240, 255, 255, false},
        {&Shape7, &Shape8, 11760, 600, 135, 255, true},
        {&Shape10, &Shape11, 11760, 840, 135, 255, true},
        {&Shape13, &Shape12, 3960, 240, 135, 255, false},
    };
    for (const Lamp& lamp : lamps) {
        circle(*lamp.grey, kGrey, lamp.l, lamp.t, lamp.w, lamp.h);
        circle(*lamp.red, kRed, lamp.l, lamp.t, lamp.w, lamp.h);
        // The first and fourth lamps start with their red hidden as well.
        if (!lamp.redShown) lamp.red->hidden();
    }
}

void MainForm::layOutControlParameters() {
    // The labels share the frame's 0x00C0C0 background; the titled() calls below trim their
    // captions' trailing spaces.
    ControlParametersFrame.adopt(
        {&Command19, &Command18, &ThrustGainTxtBox, &AngleGainTxtBox, &Label35, &Label34});
    button(Command19, "Cancel", 2040, 1800, 975, 375);
    button(Command18, "Apply", 840, 1800, 855, 375);
    ThrustGainTxtBox.place(2040, 1200, 975, 285);
    AngleGainTxtBox.place(2040, 720, 975, 285);
    label(Label35, "Thrust Control Gain ", 120, 1200, 1575, 375).look.back = 0x00C0C0;
    label(Label34, "Wing Angle Control Gain ", 120, 720, 1935, 255).look.back = 0x00C0C0;
    titled(ThrustGainTxtBox, Label35.caption());
    titled(AngleGainTxtBox, Label34.caption());
}

void MainForm::layOutAbout() {
    AboutFrame.adopt({&Command8, &Label23, &Label20, &Label19, &Label18, &Label17, &Label16,
                      &Label15});
    // The OK button is the About frame's only control; the rest is fixed coloured text.
    button(Command8, "OK", 3840, 2040, 855, 615);
    label(Label23, "Vesrion 1.2", 1800, 1200, 855, 255);
    label(Label20, "and everyone who flew it.", 1200, 2400, 1935, 255).look.fore = 0x0000FF;
    Label20.look.font.underline = true;
    label(Label19, "The Aerovane developers", 1320, 2160, 1935, 255).look.fore = 0x0000FF;
    label(Label18, "Designed by:", 1680, 1800, 1095, 255).look.fore = 0xC000C0;
    Label18.look.font.underline = true;
    label(Label17, "Made by the Aerovane team", 960, 1440, 2535, 255).look.fore = 0x008000;
    label(Label16, "Airplane Dynamics Simulation and Control.", 720, 960, 3135, 375).look.fore =
        0x0000FF;
    label(Label15, "Aerovane", 1560, 360, 1455, 375).look.fore = kRed;
    Label15.look.font.points = 13.5;
}

void MainForm::layOutWelcome() {
    // The two headings and numbered steps are fixed text; the About and OK buttons sit one above
    // the other at left 4200.
    Frame5.adopt({&Command20, &Command17, &Label36, &Label33, &Label32, &Label31, &Label30,
                  &Label29, &Label28, &Label27, &Label26, &Label22});
    button(Command20, "About", 4200, 4320, 1095, 375).look.font.points = 12;
    button(Command17, "OK", 4200, 4800, 1095, 375).look.font.points = 12;
    label(Label36, "Aerovane", 2280, 720, 1815, 495).look.fore = 0x0000C0;
    Label36.look.font = font(FontFace::TimesNewRoman, 18, true);
    label(Label33, "Automatic Control", 360, 3720, 3375, 375).look.font.points = 18;
    label(Label32, "Manual Control", 360, 2520, 2655, 375).look.font.points = 18;
    label(Label31, "2. Show a Target Plane and then click on AutoLock Target.", 600, 4680, 3615, 495);
    label(Label30,
          "2. Show Target Planes and try to follow one of them. The planes are shown in the Radar "
          "Screen.",
          600, 3240, 4215, 375);
    label(Label29, "1. Manually, try to reach a desired speed=500m/s and altitude=3Km.", 600, 3000,
          4815, 255);
    // The chained .look.font sets this label's font alone.
    label(Label28, "Use the following to move the airplane. ", 360, 1320, 5175, 375).look.font =
        font(FontFace::TimesNewRoman, 14.25);
    label(Label27, "1. Set the desired speed and altitude and then press Auto Pilot.", 600, 4200,
          3495, 495);
    label(Label26,
          "Ctrl+a: Thrust Up || Ctrl+z: Thrust Down  Ctrl+k: Angel Up  || Ctrl+m: Angel Down   OR "
          "use the arrow buttons.",
          960, 1800, 3495, 855)
        .look.fore = 0xC00000;
    Label26.look.font = font(FontFace::TimesNewRoman, 9.75);
    label(Label22, "Welcome To", 2040, 240, 2415, 615).look.font =
        font(FontFace::TimesNewRoman, 18);
}

void MainForm::layOutHelp() {
    helpframe.adopt({&Command16, &hlp3, &hlp2, &hlp1});
    button(Command16, "OK", 6120, 4680, 1095, 375);
    // The three help labels start with empty captions, stacked at tops 480, 2160 and 3360.
    label(hlp3, QString(), 360, 3360, 6735, 1215);
    label(hlp2, QString(), 360, 2160, 6735, 1215);
    label(hlp1, QString(), 360, 480, 6375, 1815);
}

void MainForm::layOutMenus() {
    // Menu entries form their own roots, not adopted by main; '&' marks the access-key letter in
    // Qt's convention, and adopt lists each submenu in its order.
    entry(simul_m, "&Simulator")
        .adopt({&Engine_ON_M, &showradar_m, &sampletime_m, &exitting, &pause_m, &step_m, &pace_m,
                 &zoom_m, &logbook_m});
    entry(Engine_ON_M, "Res&et", "F8");
    entry(showradar_m, "Show &radar Screen", "F9");
    entry(sampletime_m, "Change Sample Time");
    entry(exitting, "E&xit");
    entry(pause_m, "&Pause", "F7");
    // Single-stepping starts disabled.
    entry(step_m, "Step &One Tick", "Shift+F7").disabled();
    entry(pace_m, "Pa&ce").adopt({&pace_full, &pace_x100, &pace_x10, &pace_x1, &pace_x025, &pace_x01});
    // Each group here starts with one checked entry: Full Speed for pace, Fit Window for zoom and
    // Level 1 for difficulty.
    entry(pace_full, "&Full Speed").setChecked(true);
    entry(pace_x100, "10&0\u00D7 Real Time");
    entry(pace_x10, "&10\u00D7 Real Time");
    entry(pace_x1, "&Real Time");
    entry(pace_x025, "&Quarter Real Time");
    entry(pace_x01, "One &Tenth Real Time");
    entry(zoom_m, "&Zoom").adopt(
        {&zoom_fit, &zoom_100, &zoom_150, &zoom_200, &zoom_in, &zoom_out, &zoom_reset});
    entry(zoom_fit, "&Fit Window", "Ctrl+0").setChecked(true);
    entry(zoom_100, "&100 %");
    entry(zoom_150, "1&50 %");
    entry(zoom_200, "&200 %");
    entry(zoom_in, "Zoom &In", "Ctrl++");
    entry(zoom_out, "Zoom &Out", "Ctrl+-");
    entry(zoom_reset, "Reset &View");
    entry(logbook_m, "&Logbook…", "Ctrl+L");

    entry(controls_m, "&Controls")
        .adopt({&thrustup_m, &thrustdown_m, &angleup_m, &angledown_m, &reverse_m});
    entry(thrustup_m, "Thrust UP", "Ctrl+A");
    entry(thrustdown_m, "Thrust DOWN", "Ctrl+Z");
    entry(angleup_m, "Angle UP", "Ctrl+K");
    entry(angledown_m, "Angle DOWN", "Ctrl+M");
    entry(reverse_m, "Re&verse", "Ctrl+R");

    entry(auto_pilot_m, "&Auto Pilot").adopt({&contparam, &AutoActivate_m, &scope_m, &gainmap_m});
    entry(contparam, "Control Parameters");
    entry(AutoActivate_m, "Activate", "F3");
    entry(scope_m, "Telemetry Scope", "F6");
    entry(gainmap_m, "Gain &Map");

    entry(target_m, "&Target").adopt({&show_m, &lock_m, &shoot_m, &difflevel});
    entry(show_m, "Sho&w", "F4");
    entry(lock_m, "&Lock", "F5");
    entry(shoot_m, "Sh&oot", "Ctrl+S");
    entry(difflevel, "Difficulty Level").adopt({&Level1, &level2, &level3});
    entry(Level1, "Level 1").setChecked(true);
    entry(level2, "Level 2");
    entry(level3, "Level 3");

    entry(help_m, "&Help").adopt({&about_m, &instruc_m, &lessons_m});
    entry(about_m, "A&bout");
    entry(instruc_m, "&Instructions");
    entry(lessons_m, "&Lessons…");

    // A menu-bar root with no children.
    entry(welc, "Welcome Message");
}

std::vector<tk::Item*> MainForm::menuBar() const {
    // The items are members of this form, so the const method casts constness away to hand out
    // mutable pointers; all() walks the roots in this order.
    auto* self = const_cast<MainForm*>(this);
    return {&self->simul_m, &self->controls_m, &self->auto_pilot_m, &self->target_m,
            &self->help_m, &self->welc};
}

std::vector<tk::Item*> MainForm::all() const {
    std::vector<Item*> out;
    // Depth first, each parent before its children and children upper ones first; an item adopted
    // by no container in these trees is not listed.
    std::function<void(Item*)> walk = [&](Item* item) {
        out.push_back(item);
        for (Item* child : item->children()) walk(child);
    };
    walk(const_cast<Item*>(&main));
    for (Item* entry : menuBar()) walk(entry);
    return out;
}

tk::Item* MainForm::find(const QString& name) const {
    // Rebuilds the whole list on each call and returns the first item in walk order with that
    // name, or nullptr when none matches.
    for (Item* item : all())
        if (item->name() == name) return item;
    return nullptr;
}
