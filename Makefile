# The two entry points: `make demo` runs the main job, `make test` runs the
# whole suite. Both install what a fresh Debian machine lacks first.
JOBS      ?= $(shell nproc)
BUILD     ?= build
FUZZBUILD ?= build-fuzz
TSANBUILD ?= build-tsan
ARMBUILD  ?= build-armhf
# What the thread-sanitized run needs: the runtime, the toolkit and the TV manager.
TSAN_PARTS = platform/binder;serviceclient;tvmanager/libtvmanager;tests/binderfixture;tests/binder;tests/tvmanager;playerimpl/libplayerimpl;tests/playerimpl
TSAN_TARGETS = binder_unit_tests binder_process_tests serviceclient_test tvmanager_statics_race_test binderd servicemanager service playerimpl_race_test
FUZZ_SECONDS ?= 20
# JUnit files of the ctest runs, one per part, for CI.
JUNIT = $(abspath $(BUILD))/junit
ARMJUNIT = $(abspath $(ARMBUILD))/junit

.PHONY: all setup setup-armhf build demo test unit fuzz tsan bench install armhf armhf-unit test-armhf clean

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
	@mkdir -p $(JUNIT) && rm -f $(JUNIT)/unit.xml
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300 --output-junit $(JUNIT)/unit.xml

$(FUZZBUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_FUZZERS=ON

fuzz: setup $(FUZZBUILD)/CMakeCache.txt
	@mkdir -p $(JUNIT) && rm -f $(JUNIT)/fuzz.xml
	cmake --build $(FUZZBUILD) -j $(JOBS)
	cd $(FUZZBUILD) && FUZZ_SECONDS=$(FUZZ_SECONDS) ctest -j $(JOBS) --output-on-failure -L fuzz --output-junit $(JUNIT)/fuzz.xml

$(TSANBUILD)/CMakeCache.txt:
	cmake -S . -B $(TSANBUILD) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=thread "-DKORAL_ONLY=$(TSAN_PARTS)"

tsan: setup $(TSANBUILD)/CMakeCache.txt
	@mkdir -p $(JUNIT) && rm -f $(JUNIT)/tsan.xml
	cmake --build $(TSANBUILD) -j $(JOBS) --target $(TSAN_TARGETS)
	cd $(TSANBUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300 -L tsan --output-junit $(JUNIT)/tsan.xml

# All three parts run, even after one failed, so that the closing line counts
# every test; it fails when any part did. WITH_ARMHF=1 (CI) adds the whole
# suite on the TV's processor as a fourth part, after the other three.
test:
	@status=0; \
	$(MAKE) --no-print-directory -k unit fuzz tsan $(if $(WITH_ARMHF),armhf-unit) || status=1; \
	./scripts/test-summary.sh unit=$(JUNIT)/unit.xml fuzz=$(JUNIT)/fuzz.xml tsan=$(JUNIT)/tsan.xml \
	    $(if $(WITH_ARMHF),armhf=$(ARMJUNIT)/unit.xml) || status=1; \
	exit $$status

bench: build
	./scripts/bench.sh $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

# The TV's processor: cross-built, installed into $(ARMBUILD)/prefix, and
# tested on this machine under qemu-user.
setup-armhf:
	@./scripts/setup-armhf.sh

$(ARMBUILD)/CMakeCache.txt:
	cmake -S . -B $(ARMBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/toolchains/armhf.cmake)

armhf: setup setup-armhf $(ARMBUILD)/CMakeCache.txt
	cmake --build $(ARMBUILD) -j $(JOBS)
	cmake --install $(ARMBUILD) --prefix $(abspath $(ARMBUILD))/prefix

# The whole suite under qemu-user, with the JUnit file $(ARMBUILD)/junit/unit.xml.
# A test that fails runs once more: qemu-user (7.2) now and then deadlocks on
# a lock of its own in the child when a process with threads forks, which a
# TV's kernel never does (docs/tv-build.md).
armhf-unit: armhf
	@mkdir -p $(ARMJUNIT) && rm -f $(ARMJUNIT)/unit.xml
	cd $(ARMBUILD) && ctest -j $(JOBS) --output-on-failure --timeout 600 --repeat until-pass:2 \
	    --output-junit $(ARMJUNIT)/unit.xml

test-armhf:
	@status=0; \
	$(MAKE) --no-print-directory armhf-unit || status=1; \
	./scripts/test-summary.sh armhf=$(ARMJUNIT)/unit.xml || status=1; \
	exit $$status

clean:
	rm -rf $(BUILD) $(FUZZBUILD) $(TSANBUILD) $(ARMBUILD)
