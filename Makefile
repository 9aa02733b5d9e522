# make run: install what is missing, build, start the main job.
# make test: install what is missing, build, run every test.
BUILD_DIR ?= build
SAN_BUILD_DIR ?= build-san
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run run-fit bench sanitize windows screenshots clean

all: build

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory windows

# The two libraries as 32- and 64-bit Windows DLLs; linking checks their export
# and import tables. The library test harness of each bitness runs under Wine
# against that bitness's DLLs.
WINDOWS_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELVOR_BUILD_GUI=OFF -DQUELVOR_BUILD_TESTS=ON
WINDOWS_TARGETS = QuelvorEES QuelvorEqns quelvor_libraries_tests
windows: deps
	cmake -S . -B build-win-i686 $(WINDOWS_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
	cmake --build build-win-i686 -j $(JOBS) --target $(WINDOWS_TARGETS)
	cmake -S . -B build-win-x86_64 $(WINDOWS_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
	cmake --build build-win-x86_64 -j $(JOBS) --target $(WINDOWS_TARGETS)
	cd build-win-i686 && ctest --output-on-failure
	cd build-win-x86_64 && ctest --output-on-failure

# Every gallery page as a PNG picture: $(BUILD_DIR)/screenshots/*.png, and at a
# larger font in $(BUILD_DIR)/screenshots/large/.
screenshots: build
	cmake --build $(BUILD_DIR) --target screenshots

run: build
	./scripts/run-main

# The data-fit program QuelvorFit.
run-fit: build
	./scripts/run-fit

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELVOR_BUILD_BENCH=ON -DQUELVOR_BUILD_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	./scripts/run-bench build-bench

sanitize: deps
	cmake -S . -B $(SAN_BUILD_DIR) -G Ninja -DQUELVOR_SANITIZE=ON
	cmake --build $(SAN_BUILD_DIR) -j $(JOBS)
	cd $(SAN_BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(SAN_BUILD_DIR) build-bench build-win-i686 build-win-x86_64
