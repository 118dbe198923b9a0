#!/usr/bin/env bash
# Builds the players' packages: installs what the builds need, builds the Linux and the
# Windows programs into build/, and makes with CPack the Windows zip (from build/windows)
# and the Debian package (from build/linux), both put into build/packages/.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
install_packages "${VANTOREL_PACKAGES[@]}" "${VANTOREL_CROSS_PACKAGES[@]}" "${VANTOREL_PACKAGING_PACKAGES[@]}"
build_project
build_windows
packages=build/packages
rm -rf "$packages"
# CPack stores the guide's Chinese file name as UTF-8, marked so for Windows, only from a
# UTF-8 locale (from a GBK one it leaves the mark off, from the C locale it fails).
for build in build/windows build/linux; do
    LC_ALL=C.UTF-8 timeout 900 cpack --config "$build/CPackConfig.cmake" -B "$packages" ||
        { echo "error: CPack could not make the package of $build" >&2; exit 1; }
done
rm -rf "$packages/_CPack_Packages"  # CPack's staging trees
echo "the packages, in $packages:"
ls -l "$packages"
