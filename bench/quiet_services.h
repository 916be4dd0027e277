#pragma once
// The program's real clock and random source, with the modal boxes answered
// at once instead of shown: a crash's "You Crashed" box would otherwise stop
// an unattended run until someone clicks it.

#include "ui/qt_services.h"

namespace bench {

class QuietServices : public QtServices {
public:
    int boxes = 0;  // message boxes that would have been shown

    tk::Answer message(const QString&, tk::Buttons buttons, tk::Icon) override {
        ++boxes;
        return buttons == tk::Buttons::YesNo ? tk::Answer::No : tk::Answer::Ok;
    }
    QString input(const QString&) override { return QString(); }
    void quit() override {}
};

}  // namespace bench
