#!/usr/bin/env bash
# Installs what the builds need, builds the Linux and the Windows programs into build/
# (and the benchmarks once more, without the tests) and runs every test: the Windows
# ones under Wine, the players' packages (made by package.sh), the save tests under the
# sanitizers, then the rest with CTest.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
source tools/wine_tests.sh
source tools/package_tests.sh
install_packages "${VANTOREL_PACKAGES[@]}" "${VANTOREL_WINDOWS_PACKAGES[@]}" \
    "${VANTOREL_PACKAGING_PACKAGES[@]}" "${VANTOREL_PACKAGE_TEST_PACKAGES[@]}"
build_project
build_benchmarks_alone
build_windows
run_wine_tests
./package.sh
run_package_tests
run_sanitized_save_tests
ctest --preset linux --timeout 300
