#!/usr/bin/env bash
# Installs what the build needs, builds everything into build/ and opens the editor
# in the bundled demo game (or, without a display, prints what it reads there).
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
install_packages "${VANTOREL_PACKAGES[@]}"
build_project
demo=build/linux/demo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Opening the editor in the demo game; load the save in $demo/Savegames/Native/"
    exec "$demo/Mount&Blade Warband/vantorel"
fi
echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the editor's window cannot open."
echo "This is what it reads from the demo save, through vantorel-cli:"
echo
build/linux/app/vantorel-cli show "$demo/Savegames/Native/sg00.sav" --game "$demo/Mount&Blade Warband"
