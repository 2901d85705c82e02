# The two entry points of README.md: `make demo` and `make test`.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Warnings as errors: on for `make test` (and so for CI), off for a plain
# `make build` unless asked for (WERROR=ON).
WERROR ?= OFF

.PHONY: bootstrap build build-asan test test-fast demo bench fuzz clean

bootstrap:
	@scripts/bootstrap

# The normal build takes the benchmarks along, so that `make test` keeps
# them compiling; a plain cmake build leaves them out (ZPCHJ_BENCH).
build: bootstrap
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZPCHJ_BENCH=ON -DZPCHJ_WERROR=$(WERROR) $(CMAKE_FLAGS)
	@cmake --build build -j $(JOBS)

build-asan: bootstrap
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZPCHJ_SANITIZE=ON -DZPCHJ_WERROR=$(WERROR) $(CMAKE_FLAGS)
	@cmake --build build-asan -j $(JOBS)

# Every test, then every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer; a sanitizer report fails the run. Both builds
# treat warnings as errors.
test: WERROR = ON
test: build build-asan
	ctest --test-dir build --output-on-failure -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

test-fast: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo

# The libFuzzer targets of fuzz/, built with clang in build-fuzz/, each run
# for FUZZ_SECONDS (default 60); prints each target's executions. See
# scripts/fuzz for the other settings.
FUZZ_TARGETS ?= $(notdir $(wildcard fuzz/corpus/*))
fuzz:
	@scripts/bootstrap fuzz
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DZPCHJ_FUZZ=ON -DZPCHJ_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $(addsuffix _fuzzer,$(FUZZ_TARGETS))
	@FUZZ_TARGETS="$(FUZZ_TARGETS)" scripts/fuzz

# The sales-list job runs as a whole process on the PDF printer, 10 000
# goods lines (385 pages) in full and in overlay print, into a temporary
# folder that is removed afterwards; then against reportlab drawing the same
# pages, at 10 000 and 50 000 lines, and the deflate levels.
bench: build
	@for b in build/bin/bench_*; do "$$b"; done
	@out=$$(mktemp -d) && trap 'rm -rf "$$out"' EXIT && \
	  build/bin/zpchj-bench-saleslist --lines 10000 --out "$$out/full.pdf" && \
	  build/bin/zpchj-bench-saleslist --lines 10000 --out "$$out/overlay.pdf" --overlay
	@bench/saleslist_vs_reportlab.sh build 10000 50000

# Every build folder (build, build-asan, build-fuzz, ...) and the demo's output.
clean:
	rm -rf build build-* out
