# Entry points for people and CI. Every target installs what it needs first.
#   make run    build and start the window
#   make test   build and run the whole test suite, then the sanitizer build, the fuzzer and lint
#   make lint   clang-tidy on every C++ folder, ESLint on the JavaScript, clang-format's check
#   make package  build the Debian package, build/quenlor_<version>_<arch>.deb
#   make web    the engine in WebAssembly, the npm package and the page, in build-web/
#   make differential  quenlor-cli check beside an older revision's on a million generated lines
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

# The engine and its tests again under AddressSanitizer and UndefinedBehaviorSanitizer, built with
# clang where the main build uses gcc, so that both compilers' warnings stop the build; any report
# stops the test that made it. _GLIBCXX_ASSERTIONS bounds-checks string_view and array indexing,
# which ASan cannot see inside a string's own buffer.
ASAN_BUILD ?= build-asan
SANITIZE := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
export ASAN_OPTIONS ?= detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS ?= print_stacktrace=1
# The libFuzzer targets, built with clang; `make fuzz-long` runs each for an hour.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
CHECK_FUZZ_SECONDS ?= 30
LONG_FUZZ_SECONDS ?= 3600
# The engine in WebAssembly, the npm package build-web/quenlor-<version>.tgz and the page
# build-web/page/, built with emscripten, whose emcc finds Debian's acorn through NODE_PATH. Their
# tests compare with the native build's quenlor-cli.
WEB_BUILD ?= build-web
WEB_ENV := NODE_PATH=$(if $(NODE_PATH),$(NODE_PATH):)/usr/share/nodejs

.PHONY: all setup setup-web configure build test run package format clean
.PHONY: sanitize fuzz fuzz-long lint tidy eslint format-check bench differential
.PHONY: web web-test web-bench web-screenshot python-bench

all: build

setup:
	@tools/setup.sh

setup-web:
	@tools/setup.sh web

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory web-test sanitize fuzz lint

web: setup-web
	$(WEB_ENV) emcmake cmake -S web -B $(WEB_BUILD) -G Ninja \
	  -DQUENLOR_NATIVE_CLI=$(abspath $(BUILD))/cli/quenlor-cli
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The package against quenlor-cli, its tarball installed into an empty folder, and the page in
# headless chromium. npm installs the tests' packages from web/tests/package-lock.json.
web-test: build web
	ctest --test-dir $(WEB_BUILD) --output-on-failure -j $(JOBS)

# The package's speed in Node beside other npm libraries (installed from web/bench's own
# package-lock.json into build-web/bench-deps, never into the package); never part of pass or fail.
# Each figure is the median of BENCH_PROCESSES separate Node processes.
BENCH_PROCESSES ?= 5
web-bench: web
	cmake -DSOURCE=web/bench -DDEST=$(abspath $(WEB_BUILD))/bench-deps -DNPM=npm -P web/npm_ci.cmake
	node web/bench/bench.mjs $(WEB_BUILD)/package $(WEB_BUILD)/bench-deps $(BENCH_PROCESSES)
	node web/bench/result_shapes.mjs

# The page's screenshots docs/page-*.png, as the page test takes them,
# made smaller by zopflipng (the colours quantised where no pixel shows it).
web-screenshot: build web
	mkdir -p $(WEB_BUILD)/screenshots
	QUENLOR_SCREENSHOTS=$(abspath $(WEB_BUILD))/screenshots \
	  ctest --test-dir $(WEB_BUILD) --output-on-failure -R 'WebTestPackages|Web.page'
	for shot in $(WEB_BUILD)/screenshots/*.png; do \
	  zopflipng -y --lossy_8bit --lossy_transparent $$shot docs/$$(basename $$shot) >/dev/null || exit 1; \
	done

sanitize: setup
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DQUENLOR_WINDOW=OFF -DQUENLOR_PYTHON=OFF \
	  -DQUENLOR_CLI=OFF -DQUENLOR_BENCH=OFF "-DCMAKE_CXX_FLAGS=$(SANITIZE) -D_GLIBCXX_ASSERTIONS"
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Fuzzing writes what it finds to $(FUZZ_BUILD)/corpus and a failing input to $(FUZZ_BUILD)/crash-*;
# fuzz/corpus holds the committed seeds and is only read.
fuzz: setup
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DQUENLOR_FUZZ=ON -DQUENLOR_TESTS=OFF -DQUENLOR_WINDOW=OFF \
	  -DQUENLOR_CLI=OFF -DQUENLOR_BENCH=OFF -DQUENLOR_PYTHON=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target verdict_fuzz check_lines_fuzz
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/check_lines_corpus
	$(FUZZ_BUILD)/fuzz/verdict_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=80 -timeout=10 \
	  -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus fuzz/corpus
	$(FUZZ_BUILD)/fuzz/check_lines_fuzz -max_total_time=$(CHECK_FUZZ_SECONDS) -max_len=2048 \
	  -timeout=10 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/check-lines- \
	  $(FUZZ_BUILD)/check_lines_corpus fuzz/check_lines_corpus

fuzz-long:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(LONG_FUZZ_SECONDS) \
	  CHECK_FUZZ_SECONDS=$(LONG_FUZZ_SECONDS)

lint: tidy eslint format-check

# clang-tidy (.clang-tidy) on every C++ source: engine/, tables/, cli/, window/, tests/, bench/, python/
# through the build's compile_commands.json, so it needs the build and what the build generates.
# web/wasm/, which emscripten compiles, and fuzz/, which only the clang fuzzing build compiles,
# are linted with the native compiler's flags (C++20, the top of the tree and the build's
# generated headers on the include path): they are plain C++ over the engine, and the web build's
# commands would name em++, whose own headers clang-tidy does not know. clang-tidy's own
# tally of suppressed warnings goes to a log, shown only when a check fails.
TIDY_LOG = $(BUILD)/clang-tidy.log
tidy: build
	@: > $(TIDY_LOG)
	git ls-files 'engine/*.cpp' 'tables/*.cpp' 'cli/*.cpp' 'window/*.cpp' 'tests/*.cpp' \
	  'bench/*.cpp' 'python/*.cpp' | xargs -P $(JOBS) -n 1 \
	  clang-tidy -p $(BUILD) --quiet 2>>$(TIDY_LOG) \
	  || { grep -v 'warnings\? generated' $(TIDY_LOG); exit 1; }
	git ls-files 'web/wasm/*.cpp' 'fuzz/*.cpp' | xargs -P $(JOBS) -I '{}' \
	  clang-tidy --quiet '{}' -- -std=c++20 -I. -I$(BUILD)/engine/generated 2>>$(TIDY_LOG) \
	  || { grep -v 'warnings\? generated' $(TIDY_LOG); exit 1; }

# ESLint (eslint.config.mjs) on every JavaScript file, installed by npm into tools/lint/node_modules
# from tools/lint/package-lock.json whenever the lock file changes; needs Node.js and npm.
ESLINT_DEPS = tools/lint/node_modules/.installed
$(ESLINT_DEPS): tools/lint/package.json tools/lint/package-lock.json
	@command -v npm >/dev/null || { echo "make eslint: needs Node.js 20 or later with npm on PATH" >&2; exit 1; }
	cd tools/lint && npm_config_update_notifier=false npm ci --no-audit --no-fund --prefer-offline
	touch $@

eslint: $(ESLINT_DEPS)
	tools/lint/node_modules/.bin/eslint --max-warnings 0 .

format-check:
	clang-format --dry-run --Werror $$(git ls-files '*.h' '*.cpp')

bench: build
	$(BUILD)/bench/engine_bench

# quenlor-cli check of this tree beside that of an older revision, built from git archive in a
# temporary folder, on generated lines under several days, both rule sets, TAB and JSON; any
# difference but the deliberate ones that tools/differential.py lists fails. Never part of
# make test. DIFFERENTIAL_ARGS passes options, e.g. "--lines 5000000 --seed 7".
DIFFERENTIAL_ARGS ?=
differential: build
	BUILD_JOBS=$(JOBS) tools/differential.sh --new $(BUILD)/cli/quenlor-cli $(DIFFERENTIAL_ARGS)

run: build
	$(BUILD)/window/quenlor

package: build
	cmake --build $(BUILD) --target package

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) tools/lint/node_modules

# The Python module's speed beside python-stdnum and quenlor-cli (python/bench/bench.py), each
# figure the median of BENCH_PROCESSES separate processes; never part of pass or fail.
python-bench: build
	PYTHONPATH=$(BUILD)/python /usr/bin/python3 python/bench/bench.py $(BUILD)/cli/quenlor-cli \
	  $(BENCH_PROCESSES)
