#!/usr/bin/env bash
# Installs what the build needs and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
install_packages "${VANTOREL_PACKAGES[@]}"
build_project
demo=build/linux/demo
echo "The demo save, as the editor reads it:"
build/linux/app/vantorel-cli show "$demo/Savegames/Native/sg00.sav" --game "$demo/Mount&Blade Warband"
