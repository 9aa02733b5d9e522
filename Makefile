# make run: install what is missing, build, start the main job.
# make test: install what is missing, build, run every test.
BUILD_DIR ?= build
SAN_BUILD_DIR ?= build-san
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run bench sanitize clean

all: build

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

run: build
	./scripts/run-main

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELVOR_BUILD_BENCH=ON -DQUELVOR_BUILD_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	./scripts/run-bench build-bench

sanitize: deps
	cmake -S . -B $(SAN_BUILD_DIR) -G Ninja -DQUELVOR_SANITIZE=ON
	cmake --build $(SAN_BUILD_DIR) -j $(JOBS)
	cd $(SAN_BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(SAN_BUILD_DIR) build-bench
