# make run: install what is missing, build, start KORVA.
# make test: install what is missing, build, run every test: the developer build, the Release build
# the package ships (checked and packaged), every test under the sanitizers, a bounded fuzz run.
# make package: the Debian package from the Release build, in build-release/.
.PHONY: setup build release run test test-plain test-release test-sanitize test-fuzz bench package clean

FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

setup:
	@bash scripts/setup.sh

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	@bash scripts/run.sh

test: test-plain test-release test-sanitize test-fuzz

test-plain: build
	ctest --preset default

release: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# The plain build runs every test; the Release build is checked as it is shipped.
test-release: release
	@bash scripts/check-release.sh build-release

# The sanitizer options (and the leak suppressions for system libraries) come from the preset.
test-sanitize: setup
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize

test-fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@bash scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS)

bench: build
	@for b in build/bench/korva_bench_core build/bench/korva_bench_qt; do \
	    [ -x $$b ] && QT_QPA_PLATFORM=offscreen $$b; done; true

package: release
	cd build-release && cpack -G DEB

clean:
	rm -rf build build-release build-sanitize build-fuzz
