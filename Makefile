# Thin wrapper over CMake.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build test test-clang format-check demo bench install sanitize fuzz fuzz-run soak clean

all: build

# The release build links tripex statically: it starts sooner and needs
# about half the memory (TRIPEX_LINK=dynamic links the shared libraries).
TRIPEX_LINK ?= static

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTRIPEX_TESTS=OFF -DTRIPEX_LINK=$(TRIPEX_LINK) >/dev/null
	cmake --build build -j $(JOBS)

# The tests run on the test build and then, the whole-program and smoke tests
# again, on the release build that make and make install ship (build/).
test: build
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTRIPEX_WERROR=ON -DTRIPEX_TESTS=ON \
	  -DTRIPEX_SHIPPED_DIR=$(CURDIR)/build >/dev/null
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

# The same suite built by clang, warnings as errors: CI runs both compilers.
test-clang:
	cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DTRIPEX_WERROR=ON -DTRIPEX_TESTS=ON >/dev/null
	cmake --build build-clang -j $(JOBS)
	cd build-clang && ctest --output-on-failure -j $(JOBS)

# Every source as .clang-format has it; CI fails on one that is not.
format-check:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

sanitize:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTRIPEX_WERROR=ON -DTRIPEX_TESTS=ON \
	  -DTRIPEX_SANITIZE=address,undefined >/dev/null
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# Fuzz targets need clang's libFuzzer; they get a build folder of their own.
SECONDS ?= 60
fuzz:
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DTRIPEX_TESTS=OFF -DTRIPEX_FUZZ=ON -DTRIPEX_SANITIZE=address,undefined >/dev/null
	cmake --build build-fuzz -j $(JOBS)

fuzz-run: fuzz
	fuzz/run_fuzzers.sh build-fuzz $(SECONDS)

# The random-key soak, under the sanitizers; not part of make test.
KEYS ?= 1000000
SEED ?= 1
soak:
	cmake -S . -B build-soak -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIPEX_TESTS=OFF -DTRIPEX_SOAK=ON \
	  -DTRIPEX_SANITIZE=address,undefined >/dev/null
	cmake --build build-soak -j $(JOBS) --target key_soak
	rm -rf build-soak/soak-folder
	build-soak/key_soak $(KEYS) $(SEED) build-soak/soak-folder

demo: build
	@if [ ! -d demo ]; then cp -r examples demo; fi
	cd demo && ../build/tripex

bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTRIPEX_TESTS=OFF -DTRIPEX_BENCH=ON \
	  -DTRIPEX_LINK=$(TRIPEX_LINK) >/dev/null
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench_*; do echo "== $$b"; $$b; done

# make install PREFIX=/usr DESTDIR=/tmp/stage: the binaries, the man pages and
# the examples under DESTDIR/PREFIX.
install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# A Debian package of the same files under /usr, made by CPack in a build
# folder of its own, so that build/ keeps what make built. It links the
# shared libraries, as Debian's policy asks.
package:
	cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DTRIPEX_TESTS=OFF \
	  -DTRIPEX_LINK=dynamic >/dev/null
	cmake --build build-package -j $(JOBS)
	cd build-package && cpack -G DEB

clean:
	rm -rf build build-test build-clang build-asan build-bench build-fuzz build-soak build-package
