# make test   build everything and run every test: the plain build, the same tests
#             under AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of
#             each fuzz target
# make check  the plain build and its tests only (quicker while working)
# make demo   build and start the suite in this terminal
# make bench  the benchmarks (they print figures; nothing fails on them)

JOBS ?= $(shell nproc)
# Warnings fail the build here, for gcc and clang alike; STRICT= builds in spite of them.
STRICT ?= -DQUILD_WERROR=ON
FUZZ_SECONDS ?= 20

.PHONY: test check sanitize fuzz demo bench deps build clean

test: check sanitize fuzz

deps:
	@tools/deps.sh

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(STRICT)
	cmake --build build -j $(JOBS)

check: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

sanitize: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILD_SANITIZE=ON $(STRICT)
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUILD_FUZZ=ON -DQUILD_TESTS=OFF $(STRICT)
	cmake --build build-fuzz -j $(JOBS)
	tools/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

demo: build
	tools/demo.sh

bench: build
	@for b in bench/*.sh; do echo "== $$b"; bash $$b || exit 1; done

clean:
	rm -rf build build-asan build-fuzz
