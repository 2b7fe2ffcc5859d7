# Zelvanto: the two commands a newcomer needs are `make run` and `make test`.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
PREFIX  ?= /usr/local

.PHONY: run test bench test-sanitize configure programs configure-programs install uninstall clean

run: programs
	scripts/run-korvel.sh $(BUILD)

# Everything the build defines, so `make install` finds every file it puts in
# place (the programs, the tools, the launcher icons) and never stops halfway.
programs: configure-programs
	cmake --build $(BUILD) -j$(JOBS)

configure-programs:
	scripts/install-deps.sh run
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DZV_TESTS=OFF

# Installs under PREFIX (DESTDIR is honoured, for packagers). Builds first
# what changed since, but configures nothing: run `make programs` (or
# `make run`) once before. CMake lists what it installed in the build's
# install_manifest.txt, which `make uninstall` reads.
install:
	@test -f $(BUILD)/cmake_install.cmake || \
	  { echo "make install: nothing is built in $(BUILD) yet: run make programs first" >&2; exit 1; }
	cmake --build $(BUILD) -j$(JOBS)
	cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	scripts/uninstall.sh $(BUILD)/install_manifest.txt "$(PREFIX)"

test:
	scripts/install-deps.sh test
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DZV_TESTS=ON -DZV_WERROR=ON
	cmake --build $(BUILD) -j$(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS) --timeout 300

bench:
	scripts/install-deps.sh test
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DZV_TESTS=OFF -DZV_BENCH=ON
	cmake --build $(BUILD)-bench -j$(JOBS)
	scripts/run-benchmarks.sh $(BUILD)-bench

# verify_asan_link_order=0: the README pictures run Korvel under faketime,
# whose preloaded library comes before the sanitizer's runtime.
test-sanitize:
	scripts/install-deps.sh test
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DZV_TESTS=ON -DZV_WERROR=ON
	cmake --build $(BUILD)-sanitize -j$(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:verify_asan_link_order=0 UBSAN_OPTIONS=print_stacktrace=1 \
	ctest --test-dir $(BUILD)-sanitize --output-on-failure -j$(JOBS) --timeout 600

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-sanitize

# Fuzzing: a clang build of its own with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer; each target runs FUZZ_SECONDS (add
# FUZZ_TARGETS="bmp jpeg" to run only some). Finds land in $(BUILD)-fuzz/fuzz-artifacts.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
.PHONY: fuzz
fuzz:
	scripts/install-deps.sh test
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_SANITIZE=ON -DZV_FUZZ=ON -DZV_TESTS=OFF
	cmake --build $(BUILD)-fuzz -j$(JOBS) --target fuzz
	fuzz/run-fuzzers.sh $(BUILD)-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)
