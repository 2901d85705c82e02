# The two entry points of README.md: `make demo` and `make test`.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: bootstrap build build-asan test test-fast demo bench fuzz clean

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: bootstrap
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZPCHJ_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-asan -j $(JOBS)

# Every test, then every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer; a sanitizer report fails the run.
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

bench: build
	@for b in build/bin/bench_*; do "$$b"; done

clean:
	rm -rf build build-asan build-fuzz out
