#pragma once
// The real boxes, clock and random numbers; the end of the program (a Yes to
// the exit question) is counted instead of ending the test program.

#include "ui/qt_services.h"

class EndCountingServices : public QtServices {
public:
    int ends = 0;

protected:
    void endProgram() override { ++ends; }
};
