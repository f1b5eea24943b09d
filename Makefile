# The two entry points: `make demo` runs the main job, `make test` runs the
# whole suite. Both install what a fresh Debian machine lacks first.
JOBS      ?= $(shell nproc)
BUILD     ?= build
FUZZBUILD ?= build-fuzz
TSANBUILD ?= build-tsan
# What the thread-sanitized run needs: the runtime, the toolkit and the TV manager.
TSAN_PARTS = platform/binder;serviceclient;tvmanager/libtvmanager;tests/binderfixture;tests/binder;tests/tvmanager;playerimpl/libplayerimpl;tests/playerimpl
TSAN_TARGETS = binder_unit_tests binder_process_tests serviceclient_test tvmanager_statics_race_test binderd servicemanager service playerimpl_race_test
FUZZ_SECONDS ?= 20

.PHONY: all setup build demo test unit fuzz tsan bench install clean

all: build

setup:
	@./scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The demo builds only the programs it runs.
DEMO_TARGETS = binderd servicemanager tvsim atagent atctl securesimd teectl
demo: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target $(DEMO_TARGETS)
	./scripts/demo.sh $(BUILD)

unit: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300

$(FUZZBUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_FUZZERS=ON

fuzz: setup $(FUZZBUILD)/CMakeCache.txt
	cmake --build $(FUZZBUILD) -j $(JOBS)
	cd $(FUZZBUILD) && FUZZ_SECONDS=$(FUZZ_SECONDS) ctest -j $(JOBS) --output-on-failure -L fuzz

$(TSANBUILD)/CMakeCache.txt:
	cmake -S . -B $(TSANBUILD) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=thread "-DKORAL_ONLY=$(TSAN_PARTS)"

tsan: setup $(TSANBUILD)/CMakeCache.txt
	cmake --build $(TSANBUILD) -j $(JOBS) --target $(TSAN_TARGETS)
	cd $(TSANBUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300 -L tsan

test: unit fuzz tsan

bench: build
	./scripts/bench.sh $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf $(BUILD) $(FUZZBUILD) $(TSANBUILD)
