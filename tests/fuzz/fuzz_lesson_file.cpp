// Any bytes as a lesson file: refused with a message that names the file,
// or read into a lesson that sets a flight up and is judged for a few
// hundred ticks with the flight staying sound.

#include "support/fake_services.h"
#include "support/invariants.h"

#include "cockpit/cockpit.h"
#include "lessons/lesson_reader.h"
#include "lessons/lesson_run.h"
#include "lessons/lesson_setup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const lessons::ReadLesson read = lessons::readLesson(bytes, QStringLiteral("fuzz.json"));
    if (!read.lesson) {
        if (!read.error.startsWith(QStringLiteral("fuzz.json: "))) {
            std::fprintf(stderr, "a refusal that names no file: %s\n", qPrintable(read.error));
            std::abort();
        }
        return 0;
    }
    FakeServices services;
    Cockpit cockpit(services);
    cockpit.sim.f.main.setWidth(15360);
    cockpit.sim.f.main.setHeight(11520);
    cockpit.Form_Load();
    lessons::applySetUp(cockpit.sim, read.lesson->setUp);
    lessons::LessonRun run;
    run.start(cockpit.sim, *read.lesson);
    for (int i = 0; i < 300 && run.state() == lessons::RunState::Running && cockpit.sim.f.Timer1.interval() > 0; ++i)
        cockpit.Timer1_Timer();
    for (int i = 0; i < run.checkCount(); ++i) (void)run.rowText(i);
    const QString broken = brokenInvariant(cockpit.sim, cockpit.sim.f.Timer1.interval() == 0);
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(broken));
        std::abort();
    }
    return 0;
}
