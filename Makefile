# Zelvanto: the two commands a newcomer needs are `make run` and `make test`.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: run test bench test-sanitize configure programs clean

run: programs
	scripts/run-korvel.sh $(BUILD)

programs:
	scripts/install-deps.sh run
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DZV_TESTS=OFF
	cmake --build $(BUILD) -j$(JOBS) --target korvel brimsel zv-samplemaker zv-screenshot

test:
	scripts/install-deps.sh test
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DZV_TESTS=ON
	cmake --build $(BUILD) -j$(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS) --timeout 300

bench:
	scripts/install-deps.sh test
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DZV_TESTS=OFF -DZV_BENCH=ON
	cmake --build $(BUILD)-bench -j$(JOBS)
	scripts/run-benchmarks.sh $(BUILD)-bench

test-sanitize:
	scripts/install-deps.sh test
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DZV_TESTS=ON
	cmake --build $(BUILD)-sanitize -j$(JOBS)
	ctest --test-dir $(BUILD)-sanitize --output-on-failure -j$(JOBS) --timeout 600

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-sanitize
