# Shared by run.sh, test.sh and package.sh: installs the Debian packages the build needs
# when any is missing (one apt-get update first), then configures and builds into build/.
set -euo pipefail

VANTOREL_PACKAGES=(cmake g++ make libgtest-dev libbenchmark-dev qt6-base-dev rapidjson-dev nlohmann-json3-dev fonts-wqy-zenhei)
# The Windows programs: cross-compiled, and tested under Wine in a virtual display.
VANTOREL_CROSS_PACKAGES=(g++-mingw-w64-x86-64)
VANTOREL_WINDOWS_PACKAGES=("${VANTOREL_CROSS_PACKAGES[@]}" wine wine64 xvfb locales)
# The players' packages: the Debian one declares its libraries through dpkg-shlibdeps;
# their checks read the zip and look for the window of the zip's program.
VANTOREL_PACKAGING_PACKAGES=(dpkg-dev)
VANTOREL_PACKAGE_TEST_PACKAGES=(unzip x11-utils)

missing_packages() {
    local missing=()
    for package in "$@"; do
        [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" = "install ok installed" ] || missing+=("$package")
    done
    echo "${missing[@]:-}"
}

# Runs a command with a time limit, once more if it fails (mirrors can hiccup).
retry_with_timeout() {
    local limit=$1
    shift
    timeout "$limit" "$@" || { echo "retrying: $*" >&2; sleep 5; timeout "$limit" "$@"; }
}

install_packages() {
    local missing
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "installing: $missing"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    retry_with_timeout 600 $sudo apt-get update -q ||
        { echo "error: apt-get update failed; the packages $missing cannot be installed" >&2; exit 1; }
    # shellcheck disable=SC2086
    retry_with_timeout 1800 $sudo apt-get install -y -q --no-install-recommends $missing ||
        { echo "error: could not install $missing" >&2; exit 1; }
}

build_project() {
    cmake --preset linux
    cmake --build --preset linux -j "$(nproc)"
}

# The save tests (the walk, the party, the writer) built with the address and undefined
# behaviour sanitizers into build/asan; a fault stops the test that meets it.
run_sanitized_save_tests() {
    cmake --preset asan
    cmake --build --preset asan -j "$(nproc)" --target save_tests
    ctest --preset asan -L '^save_tests$' --timeout 600
}

# The benchmarks alone, with the tests off, built afresh into build/bench-only: they need
# no more of the tests than the support they share with them.
build_benchmarks_alone() {
    rm -rf build/bench-only
    cmake -S . -B build/bench-only -DVANTOREL_TESTS=OFF -DVANTOREL_BENCH=ON -DVANTOREL_QT=OFF
    cmake --build build/bench-only -j "$(nproc)" --target save_bench catalog_bench window_bench
}

build_windows() {
    cmake --preset windows
    cmake --build --preset windows -j "$(nproc)"
}
