# make run: install what is missing, build, open Aerovane.
# make test: install what is missing, build, run the whole suite headless.
# make bench: build, run the benchmarks (BENCH_SECONDS of window flight, with
# the calibrated step or BENCH_STEP seconds).
BUILD ?= build
JOBS ?= $(shell nproc)
BENCH_SECONDS ?= 10
BENCH_STEP ?= 0

.PHONY: all deps build run test bench clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/aerovane

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/tick_bench
	bench/on-xvfb.sh $(BUILD)/bench/repaint_bench
	BUILD=$(BUILD) bench/run-window-bench.sh $(BENCH_SECONDS) $(BENCH_STEP)

clean:
	rm -rf $(BUILD)
