# SPDX-License-Identifier: Apache-2.0
# The two entry points of README.md: `make demo` and `make test`.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Warnings as errors, for every target: build/ has one configuration, so
# `make demo` after `make test` (or the other way round) rebuilds nothing.
WERROR ?= ON

.PHONY: bootstrap build build-asan build-tsan tsan test test-fast demo demo-service bench package fuzz clean

bootstrap:
	@scripts/bootstrap

# The normal build takes the benchmarks along, so that `make test` keeps
# them compiling; a plain cmake build leaves them out (ZPCHJ_BENCH).
# Builds are quiet: one line when they succeed, the whole log of cmake and
# ninja when they fail (scripts/build; the logs stay in build*/*.log).
build: bootstrap
	@scripts/build build $(JOBS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZPCHJ_BENCH=ON -DZPCHJ_WERROR=$(WERROR) $(CMAKE_FLAGS)

build-asan: bootstrap
	@scripts/build build-asan $(JOBS) -DCMAKE_BUILD_TYPE=Debug -DZPCHJ_SANITIZE=ON -DZPCHJ_WERROR=$(WERROR) $(CMAKE_FLAGS)

# ThreadSanitizer on the tests that start threads: the per-thread document
# store and error record, a release from another thread through the C
# interface, concurrent settings writers, the per-thread print outcome. Run
# apart from `make test`, as `make fuzz` is: Qt itself is not built with the
# sanitizer, so the widget tests stay out.
TSAN_TARGETS ?= zpchj_automation_tests zpchj_c_api_test settings_test settings_stress_test zpchj_dialogs_tests
TSAN_TESTS ?= DocumentStore|zpchj_c_api_test|SettingsTest|PrintOutcome
build-tsan: bootstrap
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZPCHJ_TSAN=ON -DZPCHJ_WERROR=$(WERROR) $(CMAKE_FLAGS)
	@cmake --build build-tsan -j $(JOBS) --target $(TSAN_TARGETS)

tsan: build-tsan
	ctest --test-dir build-tsan --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

# Every test, then every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer; a sanitizer report fails the run.
test: build build-asan
	ctest --test-dir build --output-on-failure -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

test-fast: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo

# The print service for pages in the browser: the example page in headless
# Chromium prints both documents through zpchj-service (scripts/demo-service).
demo-service: build
	@scripts/demo-service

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

# The benchmarks, then the sales-list job as a whole process, and against
# reportlab drawing the same pages (scripts/bench).
bench: build
	@scripts/bench

# The Debian packages libzpchj0, libzpchj-dev, zpchj-tools and python3-zpchj from build/,
# into build/packages/ (cmake/package.cmake).
package: build
	@scripts/package build

# Every build folder (build, build-asan, build-fuzz, ...) and the demo's output.
clean:
	rm -rf build build-* out
