# Shared by test.sh: checks the players' packages that package.sh put into build/packages:
# the Windows zip's files and guides, its programs under Wine in a virtual display, and
# the Debian package unpacked into a scratch root. Expects the Linux build's demo game.
set -euo pipefail
source tools/wine_tests.sh

package_failure() { echo "error: $*" >&2; exit 1; }

# The project's version, as CMake sets it.
project_version() { sed -n 's/^project(Vantorel VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt; }

# Fails when a text on standard input has a line that does not end in CRLF.
require_crlf() { ! LC_ALL=C grep -qv $'\r$'; }

# A file of the zip, whole.
zip_member() { LC_ALL=C.UTF-8 timeout 60 unzip -p "$1" "$2"; }

check_zip_files() {
    local zip=$1 version=$2
    local expected listed
    expected=$(printf '%s\n' README.txt vantorel-cli.exe vantorel.exe 使用说明.txt | LC_ALL=C sort)
    listed=$(LC_ALL=C.UTF-8 timeout 60 unzip -Z1 "$zip" | LC_ALL=C sort) || package_failure "unzip cannot list $zip"
    [ "$listed" = "$expected" ] || package_failure "$zip holds"$'\n'"$listed"$'\n'"instead of"$'\n'"$expected"
    # In the C locale unzip spells a name marked as UTF-8 by its code points; Windows
    # shows a name without the mark in the system's code page, garbled.
    local raw
    raw=$(LC_ALL=C timeout 60 unzip -Z1 "$zip") || package_failure "unzip cannot list $zip"
    grep -qxF '#U4f7f#U7528#U8bf4#U660e.txt' <<<"$raw" ||
        package_failure "the name 使用说明.txt in $zip is not marked as UTF-8"
    local guide readme
    guide=$(zip_member "$zip" 使用说明.txt) && readme=$(zip_member "$zip" README.txt) ||
        package_failure "unzip cannot read the guides in $zip"
    local decoded
    decoded=$(iconv -f GBK -t UTF-8 <<<"$guide") || package_failure "使用说明.txt in $zip does not decode as GBK"
    grep -q "Vantorel $version 使用说明" <<<"$decoded" && grep -q 载入存档 <<<"$decoded" ||
        package_failure "使用说明.txt in $zip is not the Chinese guide of version $version"
    require_crlf <<<"$guide" || package_failure "使用说明.txt in $zip has lines without CRLF"
    require_crlf <<<"$readme" || package_failure "README.txt in $zip has lines without CRLF"
    grep -q "Vantorel $version" <<<"$readme" || package_failure "README.txt in $zip is not the guide of version $version"
    echo "the zip holds the two programs and the guides (使用说明.txt in GBK, CRLF)"
}

# The window of the program, by its caption, within 30 seconds of its start.
wait_for_window() {
    local caption=$1 pid=$2
    for _ in $(seq 60); do
        kill -0 "$pid" 2>/dev/null || return 1
        local windows
        windows=$(timeout 10 xwininfo -root -tree 2>/dev/null) && grep -qF "\"$caption\"" <<<"$windows" && return 0
        sleep 0.5
    done
    return 1
}

# The zip unpacked into a copy of the demo game, as a player does: vantorel-cli.exe
# loads the demo save from its own folder, and vantorel.exe opens its window.
check_zip_under_wine() {
    local zip=$1 version=$2
    local work=build/packages-run
    fresh_copy build/linux/demo "$work"
    local game="$work/Mount&Blade Warband"
    LC_ALL=C.UTF-8 timeout 60 unzip -q -o "$zip" -d "$game" || package_failure "cannot unpack $zip"
    prepare_gbk_locale
    trap stop_all EXIT
    start_display
    start_wine
    local output
    output=$(timeout 120 wine "$game/vantorel-cli.exe" --version) && grep -q "vantorel-cli $version" <<<"$output" ||
        package_failure "vantorel-cli.exe from the zip does not print the version $version"
    output=$(timeout 120 wine "$game/vantorel-cli.exe" show "$(windows_path "$work")\\Savegames\\Native\\sg00.sav") &&
        grep -q 'load: complete (Vantorel)' <<<"$output" || package_failure "vantorel-cli.exe from the zip did not load the demo"
    echo "vantorel-cli.exe from the zip loaded the demo from its own folder"
    timeout 120 wine "$game/vantorel.exe" >/dev/null 2>&1 &
    local pid=$!
    wait_for_window Form1 "$pid" || package_failure "vantorel.exe from the zip did not open its window under Wine"
    sleep 2
    kill -0 "$pid" 2>/dev/null || package_failure "vantorel.exe from the zip ended after opening its window"
    echo "vantorel.exe from the zip opened its window under Wine"
    stop_all
    trap - EXIT
}

# What vantorel says on standard error when started as the menu starts it (no arguments,
# no VANTOREL_GAME) with the given home, offscreen; it runs on, and is stopped after 5 s.
menu_start_says() {
    local program=$1 home=$2 status=0
    env -u VANTOREL_GAME HOME="$home" QT_QPA_PLATFORM=offscreen timeout 5 "$program" 2>&1 >/dev/null || status=$?
    [ "$status" -eq 124 ] || package_failure "$program ended with status $status instead of running"
}

# The package's vantorel, started from the menu: it finds the demo game as a Steam
# library's game, where vantorel-cli loads the demo save, and with an empty home it says
# where it looked.
check_deb_finds_game() {
    local root=$1 demo=$2
    local home="$PWD/build/packages-home"
    local steamGame="$home/.local/share/Steam/steamapps/common/MountBlade Warband"
    fresh_copy "$demo/Mount&Blade Warband" "$steamGame"
    local said game
    said=$(menu_start_says "$root/usr/bin/vantorel" "$home")
    game=$(sed -n 's/^vantorel: the game folder: //p' <<<"$said")
    [ "$game" = "$steamGame/" ] || package_failure "vantorel from the package did not find the Steam library's game: $said"
    local output
    output=$(timeout 120 "$root/usr/bin/vantorel-cli" show "$demo/Savegames/Native/sg00.sav" --game "$game") &&
        grep -q 'load: complete (Vantorel)' <<<"$output" || package_failure "the demo save does not load from $game"
    rm -rf "$home"
    mkdir -p "$home"
    said=$(menu_start_says "$root/usr/bin/vantorel" "$home")
    grep -q 'The game was not found' <<<"$said" && grep -qxF "  $steamGame" <<<"$said" &&
        grep -q 'vantorel --game DIR' <<<"$said" && grep -q 未找到游戏 <<<"$said" ||
        package_failure "vantorel from the package with an empty home did not say where it looked: $said"
    rm -rf "$home"
    echo "vantorel from the package found the demo game in a Steam library, and said where it looked in an empty home"
}

# The Debian package in a scratch root: its files, its declared libraries, and its
# programs run from there.
check_deb() {
    local deb=$1 version=$2
    local root=build/packages-root
    rm -rf "$root"
    timeout 120 dpkg-deb -x "$deb" "$root" || package_failure "dpkg-deb cannot unpack $deb"
    local programs
    programs=$(cd "$root/usr/bin" && ls)
    [ "$programs" = $'vantorel\nvantorel-cli' ] || package_failure "$deb puts into /usr/bin: $programs"
    grep -qx 'Exec=vantorel' "$root/usr/share/applications/vantorel.desktop" 2>/dev/null ||
        package_failure "$deb has no menu entry for vantorel"
    local output
    output=$(timeout 60 dpkg-deb -f "$deb" Depends) && grep -q libqt6widgets6 <<<"$output" ||
        package_failure "$deb does not declare the Qt 6 libraries"
    output=$(timeout 60 "$root/usr/bin/vantorel-cli" --version) && grep -q "vantorel-cli $version" <<<"$output" ||
        package_failure "vantorel-cli from $deb does not print the version $version"
    local demo=build/linux/demo
    output=$(timeout 120 "$root/usr/bin/vantorel-cli" show "$demo/Savegames/Native/sg00.sav" --game "$demo/Mount&Blade Warband") &&
        grep -q 'load: complete (Vantorel)' <<<"$output" || package_failure "vantorel-cli from $deb did not load the demo"
    # The window program, without a display: it runs on with the demo's folder given (and
    # is stopped), and refuses a folder that does not exist.
    local status=0
    QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/vantorel" --game "$demo/Mount&Blade Warband" 2>/dev/null || status=$?
    [ "$status" -eq 124 ] || package_failure "vantorel from $deb ended with status $status instead of running"
    status=0
    QT_QPA_PLATFORM=offscreen timeout 60 "$root/usr/bin/vantorel" --game "$root/no game here" 2>/dev/null || status=$?
    [ "$status" -eq 2 ] || package_failure "vantorel from $deb gave status $status, not 2, for a missing game folder"
    check_deb_finds_game "$root" "$demo"
    rm -rf "$root"
    echo "the Debian package holds vantorel, vantorel-cli and the menu entry; its vantorel-cli prints $version"
}

run_package_tests() {
    local version packages=build/packages
    version=$(project_version)
    [ -n "$version" ] || package_failure "no version in CMakeLists.txt"
    local zip="$packages/vantorel-$version-windows.zip" deb="$packages/vantorel_${version}_$(dpkg --print-architecture).deb"
    [ -f "$zip" ] && [ -f "$deb" ] || package_failure "$zip or $deb is missing: run ./package.sh first"
    echo "checking the packages of version $version"
    (
        export LANG=C.UTF-8 LC_ALL=C.UTF-8  # not the Wine tests' GBK
        check_zip_files "$zip" "$version"
        check_deb "$deb" "$version"
    )
    check_zip_under_wine "$zip" "$version"
}
