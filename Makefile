# make run: install what is missing, build, start KORVA.
# make test: install what is missing, build, run every test (plain, sanitizer and a bounded fuzz run).
.PHONY: setup build run test test-plain test-sanitize test-fuzz bench package clean

FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

setup:
	@bash scripts/setup.sh

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	@bash scripts/run.sh

test: test-plain test-sanitize test-fuzz

test-plain: build
	ctest --preset default

test-sanitize: setup
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset sanitize

test-fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@bash scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS)

bench: build
	@for b in build/bench/korva_bench_core build/bench/korva_bench_qt; do \
	    [ -x $$b ] && QT_QPA_PLATFORM=offscreen $$b; done; true

package: build
	cd build && cpack

clean:
	rm -rf build build-sanitize build-fuzz
