// What a running lesson adds to a tick: the whole tick with the autopilot
// flying the step-response lesson's flight, with and without its evaluator
// attached (five checks over step figures, judged every tick). The flight
// is set up afresh (untimed) every 800 ticks, its time limit.

#include "support/fake_services.h"

#include "cockpit/cockpit.h"
#include "lessons/lesson_reader.h"
#include "lessons/lesson_run.h"
#include "lessons/lesson_setup.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct LessonCockpit {
    FakeServices services;
    Cockpit cockpit{services};
    lessons::LessonRun run;

    LessonCockpit(const lessons::Lesson& lesson, bool judged) {
        cockpit.sim.f.main.setWidth(1920 * 15);
        cockpit.sim.f.main.setHeight(1080 * 15);
        cockpit.Form_Load();
        lessons::applySetUp(cockpit.sim, lesson.setUp);
        if (judged) run.start(cockpit.sim, lesson);
    }
};

void BM_TickWithLesson(benchmark::State& state) {
    const bool judged = state.range(0) != 0;
    const lessons::Lesson lesson = *lessons::readLessonFile(QStringLiteral(":/lessons/02-step-response.json")).lesson;
    auto flight = std::make_unique<LessonCockpit>(lesson, judged);
    int ticks = 0;
    for (auto _ : state) {
        flight->cockpit.Timer1_Timer();
        if (++ticks == 799) {
            state.PauseTiming();
            flight = std::make_unique<LessonCockpit>(lesson, judged);
            ticks = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TickWithLesson)->ArgName("lesson")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
