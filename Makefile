# make run: install what is missing, build the program, open Aerovane.
# make test: install what is missing, build the program and the tests, run
# the whole suite headless.
# make python: build the Python module into $(BUILD)/python (PYTHONPATH=$(BUILD)/python).
# make bench: build, run the benchmarks (three rounds of BENCH_SECONDS of window
# flight beside a bare reference window, with the calibrated step or
# BENCH_STEP seconds).
# make test-long: the long runs (a ten-million-tick monkey), left out of make test.
# make install: build the program, install it under PREFIX (and DESTDIR).
# make package: build the program, make a Debian package of it in $(BUILD).
# make check-deps: build everything, prove the set-up names every package used.
# CMAKE_FLAGS go to every configure (CI: -DAEROVANE_WERROR=ON).
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
BENCH_SECONDS ?= 10
BENCH_STEP ?= 0
PREFIX ?= /usr/local
CMAKE_FLAGS ?=

.PHONY: all deps configure program build run python test test-long test-sanitize fuzz bench \
	install package check-deps clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

program: configure
	@cmake --build $(BUILD) -j $(JOBS) --target aerovane

# Everything: the program, the tests and the benchmarks.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: program
	./$(BUILD)/aerovane

python: configure
	@cmake --build $(BUILD) -j $(JOBS) --target python

# Tests labelled long (the ten-million-tick monkey) run only with test-long.
# The tests' target builds the Python module too: its tests run in the suite.
test: configure
	@cmake --build $(BUILD) -j $(JOBS) --target aerovane tests
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE long

test-long: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tests
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -L long

# The whole suite once more under ASan, UBSan and LSan; the monkey there
# makes a shorter run, ten times slower per tick.
# Line tables (-g1) are all the sanitizers' stack traces need, and build
# faster than full debug information.
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
	  -DAEROVANE_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target tests
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  AEROVANE_MONKEY_TICKS=20000 AEROVANE_MONKEY_COMMANDS=4000 \
	  ctest --output-on-failure -j $(JOBS) -LE long

# Each fuzz target for FUZZ_SECONDS, side by side; a finding fails the run and
# leaves its input in $(FUZZ_BUILD)/findings.
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DAEROVANE_FUZZ=ON -DBUILD_TESTING=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_number_text fuzz_typed_text fuzz_flight_file fuzz_lesson_file
	@scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) fuzz_number_text fuzz_typed_text fuzz_flight_file fuzz_lesson_file

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	$(BUILD)/bench/tick_bench
	bench/on-xvfb.sh $(BUILD)/bench/repaint_bench
	BUILD=$(BUILD) bench/run-window-budgets.sh $(BENCH_SECONDS) $(BENCH_STEP)
	$(BUILD)/bench/bench_sampler
	BUILD=$(BUILD) bench/run-pace-bench.sh
	$(BUILD)/bench/gain_map_bench
	$(BUILD)/bench/recorder_bench
	$(BUILD)/bench/logbook_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/logbook_panel_bench
	$(BUILD)/bench/flight_file_bench
	$(BUILD)/bench/lessons_bench
	/usr/bin/python3 bench/python_bench.py $(BUILD)

install: program python
	cmake --install $(BUILD) --prefix $(PREFIX)

package: program python
	cd $(BUILD) && cpack -G DEB

check-deps: build
	scripts/check-deps.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
