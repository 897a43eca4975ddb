# make run: install what is missing, build, start KORVA.
# make test: install what is missing, build, run every test: the developer build, the program used
# through the accessibility bus with a print spooler, the program used with Orca and the keyboard
# only, the Release build the package ships (checked and packaged), every test under the sanitizers, the threaded tests under ThreadSanitizer, a
# bounded fuzz run.
# make tidy: clang-tidy over every source with .clang-tidy (a few minutes on 2 cores).
# make package: the Debian package from the Release build, in build-release/.
# make check: the fast first checks, before anything is built: every include points down the
# layers, the code is formatted as .clang-format says, and clang-tidy finds nothing in the sources
# changed since .tidy-base (the last commit at which make tidy was clean over every source).
.PHONY: check tidy setup build release run test test-plain test-e2e test-orca test-release test-sanitize test-tsan test-fuzz bench package clean

FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

setup:
	@bash scripts/setup.sh

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	@bash scripts/run.sh

test: check test-plain test-e2e test-orca test-release test-sanitize test-tsan test-fuzz

# Runs before any build, so a wrong include fails in a second, not after the compile.
check: setup
	@bash scripts/check-layers.sh
	@bash scripts/check-format.sh
	@bash scripts/check-tidy.sh build --since $$(cat .tidy-base)

tidy: setup
	cmake --preset default
	@bash scripts/check-tidy.sh build

test-plain: build
	ctest --preset default

# The developer build used as a screen reader user uses it, through the accessibility bus only,
# with its reports printed through a private CUPS spooler: one program start, about half a
# minute (tests/e2e/accessibility_stage.sh starts and ends every service it needs).
test-e2e: build
	@bash tests/e2e/accessibility_stage.sh build/src/korva

# The program used with Orca and the keyboard only, judged by what Orca says: about a minute and a
# half (tests/e2e/orca_stage.sh installs Orca and speech-dispatcher when they are missing; as
# root).
test-orca: build
	@bash tests/e2e/orca_stage.sh build/src/korva

release: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# The plain build runs every test; the Release build is checked as it is shipped.
test-release: release
	@bash scripts/check-release.sh build-release

# The sanitizer options (and the leak suppressions for system libraries) come from the preset.
# intercept_tls_get_addr=0: the leak checker's tracking of the dynamic TLS of loaded libraries
# (Qt's plugins) goes wrong with this glibc and crashes the checker after a test has passed;
# static TLS and every stack are still searched for pointers.
test-sanitize: setup
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize

# Only the programs whose tests run threads: the engine, side by side, Run All and the windows.
# The options and suppressions (tests/support/tsan.supp) come from the preset; die_after_fork=0
# because Qt starts helper programs (pdfinfo in the tests) with a vfork-style clone that shares the
# test's memory, so the sanitizer takes the test itself for a forked child and would stop it at its
# next new thread. ThreadSanitizer cannot map its shadow memory under some kernels' address
# randomisation, so the tests run without it where the system lets us.
TSAN_NO_ASLR := $(shell setarch -R true >/dev/null 2>&1 && echo setarch -R)
test-tsan: setup
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	$(TSAN_NO_ASLR) ctest --preset tsan

test-fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@bash scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS)

bench: build
	cmake --build --preset default -j $(JOBS) --target korva_benchmarks
	@for b in build/bench/korva_bench_core build/bench/korva_bench_qt; do \
	    [ -x $$b ] && QT_QPA_PLATFORM=offscreen $$b; done; true
	@# Whole processes: korva-cli against the NumPy version of the model, the first window
	@# against a blank Qt window and each other window's first opening (docs/performance.md).
	bench/peer/compare-with-numpy.sh build 10000 15
	bench/peer/compare-with-numpy.sh build 1000000 15
	bench/first_window/first_window.sh build 21

package: release
	cd build-release && cpack -G DEB

clean:
	rm -rf build build-release build-sanitize build-tsan build-fuzz
