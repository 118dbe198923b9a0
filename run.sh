#!/usr/bin/env bash
# Installs what the build needs and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
install_packages "${VANTOREL_PACKAGES[@]}"
build_project
echo "Built into build/linux. The editor's window is not there yet: the libraries, tests and benchmarks are."
