#!/usr/bin/env bash
# Installs what the build needs, builds everything into build/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
install_packages "${VANTOREL_PACKAGES[@]}"
build_project
ctest --preset linux --timeout 300
