# Quick start on a fresh Debian machine:  make demo   |   make test
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
# a ~ that the shell left as it was (PREFIX=~/.local in sh) stands for the home directory
INSTALL_PREFIX = $(patsubst ~%,$(HOME)%,$(PREFIX))

.PHONY: all setup configure build demo test test-sanitize bench fuzz soak clean install uninstall deb docs-pictures

all: build

setup:
	@./scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the three programs are built (the tests wait for make test); the sample art is then built up
# at 9600 bits per second (/S9600), as a modem line brought it.
demo: configure
	@cmake --build $(BUILD) -j $(JOBS) --target zarpoq zarposs zarpol
	@$(BUILD)/programs/quick/zarpoq examples/zarpo.ans examples/tune.ans /S9600

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The unit tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZARPO_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target zarpo_tests
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 $(SANITIZE_BUILD)/tests/zarpo_tests

bench: setup
	@./bench/run

fuzz: setup
	@./fuzz/run

# The list viewer in a real terminal over a directory that keeps changing, for SOAK_SECONDS (1800).
SOAK_SECONDS ?= 1800
soak: build
	@SOAK_SECONDS=$(SOAK_SECONDS) python3 tests/soak/soak_list_viewer.py $(BUILD)/programs/list/zarpol

# The programs, their manual pages and the sample art, copied under $(DESTDIR)$(PREFIX). Build as
# yourself first (make build): `sudo make install` then only copies. The manifest that cmake leaves
# is removed, so that a root-owned file never stands in the way of the next build or install.
install:
	@test -x $(BUILD)/programs/quick/zarpoq || $(MAKE) --no-print-directory build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(INSTALL_PREFIX)"
	@rm -f $(BUILD)/install_manifest.txt

# Removes what install put under $(DESTDIR)$(PREFIX), by the list of installed files that the build keeps.
uninstall:
	@./scripts/uninstall $(BUILD)/install_files.txt "$(DESTDIR)$(INSTALL_PREFIX)"

# The Debian package of what was last built: $(BUILD)/zarpo_VERSION_ARCH.deb.
deb: build
	@cd $(BUILD) && cpack -G DEB >cpack_output.txt || { cat cpack_output.txt; exit 1; }
	@sed -n 's/^CPack: - package: \(.*\) generated\.$$/\1/p' $(BUILD)/cpack_output.txt

# The README's pictures in docs/, drawn again by the programs' own code (the same pixels while the
# programs draw the same).
docs-pictures: build
	@./scripts/docs-pictures $(BUILD) docs

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) build-bench build-fuzz
