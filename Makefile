# make        build everything (the program is build/tagset)
# make run    build, then start the program in the folder data/
# make test   build, then run every test
# make deb    build, then the Debian package (build/tagset_<version>_<arch>.deb)
# make fuzz   build the fuzz harnesses with clang (in build-fuzz), run each for a minute
#
# run, test and deb first install the packages that are missing (tools/install-deps).
# Jobs: JOBS=n when given; else a -j given to make (make -j6), whose job slots the build
# shares; else every core.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

NPROC := $(shell nproc 2>/dev/null || echo 1)
# Read in recipes, where MAKEFLAGS holds the -j of make's command line.
make_jobs = $(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS)))
jobs = $(or $(JOBS),$(make_jobs),$(NPROC))
# With make's own jobserver the build takes its slots (the recipe is marked with "+").
build_jobs = $(if $(JOBS),-j $(JOBS),$(if $(findstring jobserver,$(MAKEFLAGS)),,-j $(NPROC)))

.PHONY: all configure deps run test deb fuzz clean

all: configure
	+cmake --build $(BUILD) $(build_jobs)

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

deps:
	@tools/install-deps

# The packages come before anything is configured.
ifneq ($(filter run test deb,$(MAKECMDGOALS)),)
configure: deps
endif

run: all
	mkdir -p data
	cd data && ../$(BUILD)/tagset

test: all
	cd $(BUILD) && ctest --output-on-failure --timeout 300 -j $(jobs)

deb: all
	cd $(BUILD) && cpack -G DEB

fuzz:
	@test -f $(FUZZ_BUILD)/CMakeCache.txt || cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DTAGSET_FUZZ=ON
	+cmake --build $(FUZZ_BUILD) $(build_jobs)
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
