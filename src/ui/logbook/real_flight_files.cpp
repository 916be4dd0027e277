// Apart from the panel: only what uses the real flight files links them.

#include "recorder/flight_file.h"
#include "ui/logbook/flight_files.h"

FlightFiles realFlightFiles() { return {rec::writeFlightFile, rec::readFlightFile}; }
