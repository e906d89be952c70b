# Thin front door: every goal installs what is missing first (scripts/bootstrap).
JOBS    ?= $(shell nproc)
CMAKE   := cmake -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(if $(CI),-DSUITE_WERROR=ON)
CTEST   := ctest --output-on-failure -j $(JOBS)

.PHONY: all bootstrap build build-programs run run-chapterview test test-plain test-sanitize test-windows test-windows-programs windows test-fuzz bench format

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	$(CMAKE) -S . -B build
	cmake --build build -j $(JOBS)

# Running needs only the programs, their modules and the shipped content: a
# build folder of its own without tests, tools or packages, and the run set
# of packages.
build-programs:
	@scripts/bootstrap run
	$(CMAKE) -S . -B build-run -DBUILD_TESTING=OFF -DSUITE_PACKAGING=OFF
	cmake --build build-run -j $(JOBS) --target programs

run: build-programs
	dist/Keyloft/Keyloft

run-chapterview: build-programs
	dist/Chapterview/Chapterview

# Every test, headless: the plain build, then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of its
# own, then what builds for Windows, cross-built and run under wine.
test: bootstrap test-plain test-sanitize test-windows test-windows-programs test-fuzz

test-plain: build
	$(CTEST) --test-dir build

test-sanitize: bootstrap
	$(CMAKE) -S . -B build-sanitize -DSUITE_SANITIZE=ON -DSUITE_DIST=OFF
	cmake --build build-sanitize -j $(JOBS)
	$(CTEST) --test-dir build-sanitize

# The Qt-free libraries, their tests and the three authors' tools built for
# Windows with mingw-w64, warnings as errors; the tests run under wine in a
# prefix of the build folder's own (build-windows/wine), the tools are laid
# out in dist-windows/tools/. Tests of what only Linux has are not built.
test-windows: bootstrap
	cmake -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_WERROR=ON \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -S . -B build-windows
	cmake --build build-windows -j $(JOBS)
	$(CTEST) --test-dir build-windows -LE linux

# Keyloft.exe and Chapterview.exe under wine on a private X server, from the
# folders scripts/windows lays out; said not run, and passed, while there is
# no Qt for Windows in the cache (make windows builds it, once).
test-windows-programs: bootstrap
	scripts/windows test

# The Windows folders dist-windows/Keyloft and dist-windows/Chapterview and
# their zips; the first run cross-builds Qt 6.4.2 into a cache outside the
# checkout (about 12 minutes on 8 cores).
windows: bootstrap
	scripts/windows

# Each fuzz target for a short run from fixed seeds (fuzz/README.md runs them longer).
test-fuzz: bootstrap
	$(CMAKE) -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DSUITE_FUZZ=ON -DSUITE_DIST=OFF
	cmake --build build-fuzz -j $(JOBS)
	$(CTEST) --test-dir build-fuzz -L fuzz

# Benchmarks, never part of test: an optimised build of their own, then every
# figure against its floor, into build-bench/bench/results.md. The plain build
# comes first because it lays out the data of the programs measured (dist/).
bench: build
	cmake -G Ninja -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSUITE_BENCH=ON \
	  -DSUITE_DIST=OFF -DBUILD_TESTING=OFF
	cmake --build build-bench -j $(JOBS)
	bench/run build-bench

format: bootstrap
	scripts/format
