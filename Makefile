# The two entry points of README.md: `make demo` and `make test`.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: bootstrap build build-asan test test-fast demo bench clean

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

bench: build
	@for b in build/bin/bench_*; do "$$b"; done

clean:
	rm -rf build build-asan out
