# Entry points for newcomers and CI.
#
#   make run     install what is missing, build, start Quillory (ARGS="Spanish" ...)
#   make test    install what is missing, build, run every test
#   make fuzz    build and run the fuzzers (scripts/fuzz.sh)
#   make bench   build and run the benchmarks
#   make clean   remove the build folders (the ./run program folder is kept)
#
# BUILD_DIR selects another build folder than the default preset's ./build;
# JOBS the number of parallel compile jobs.

BUILD_DIR ?= build
JOBS ?= 2
ARGS ?=

ifeq ($(BUILD_DIR),build)
  CONFIGURE := cmake --preset default
  BUILD := cmake --build --preset default -j$(JOBS)
  CTEST := ctest --preset default
else
  CONFIGURE := cmake --preset default -B $(BUILD_DIR)
  BUILD := cmake --build $(BUILD_DIR) -j$(JOBS)
  CTEST := QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) --output-on-failure
endif

.PHONY: all deps configure build run test fuzz bench clean

all: build

deps:
	bash scripts/install-deps.sh

configure: deps
	$(CONFIGURE)

build: configure
	$(BUILD)

run: build
	QUILLORY_BUILD_DIR="$(abspath $(BUILD_DIR))" bash scripts/run.sh $(ARGS)

test: build
	$(CTEST)

fuzz: deps
	bash scripts/fuzz.sh

bench: build
	@found=0; \
	for b in $(BUILD_DIR)/bench/*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then \
	    found=1; echo "== $$b"; "$$b" || exit $$?; \
	  fi; \
	done; \
	if [ $$found -eq 0 ]; then echo "No benchmarks were built (is libbenchmark-dev installed?)."; \
	else bash bench/conjugate_cli.sh $(BUILD_DIR); fi

clean:
	rm -rf -- "$(BUILD_DIR)" build-debug build-fuzz
