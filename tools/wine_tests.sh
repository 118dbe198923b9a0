# Shared by test.sh: runs the Windows programs under Wine, in a virtual X display, with
# a Wine prefix of their own in build/ and the Chinese code page 936 of the players'
# systems. Expects both builds (build/linux for the demo game, build/windows).
set -euo pipefail

windows_path() { printf 'Z:%s' "$(realpath "$1" | tr / '\\')"; }

prepare_gbk_locale() {
    grep -qi '^zh_CN\.gbk$' <<<"$(locale -a 2>/dev/null)" && return 0
    echo "generating the zh_CN.GBK locale"
    localedef -i zh_CN -f GBK zh_CN.GBK || { echo "error: cannot generate the zh_CN.GBK locale" >&2; exit 1; }
}

start_display() {
    for display in 99 98 97; do
        [ -e "/tmp/.X$display-lock" ] && continue  # taken by another server
        Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 50); do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            if [ -e "/tmp/.X11-unix/X$display" ]; then
                export DISPLAY=":$display"
                return 0
            fi
            sleep 0.2
        done
        kill "$xvfb_pid" 2>/dev/null || true
        echo "Xvfb did not start on :$display; trying another display" >&2
    done
    echo "error: the virtual display (Xvfb) does not start" >&2
    exit 1
}

start_wine() {
    export WINEPREFIX="$PWD/build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    export LANG=zh_CN.GBK LC_ALL=zh_CN.GBK
    timeout 300 wineboot --init >/dev/null 2>&1 || { echo "retrying the Wine start-up" >&2; wineserver -k 2>/dev/null || true; timeout 300 wineboot --init >/dev/null 2>&1; } ||
        { echo "error: Wine does not start (wineboot failed twice)" >&2; exit 1; }
    # The virtual display has no window manager: Wine then waits 2 s at each closing
    # window for a manager to say it has gone, unless it leaves its windows unmanaged.
    timeout 120 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 ||
        { echo "error: the Wine prefix does not take the X11 driver setting" >&2; exit 1; }
    # The programs start a server of their own, whose output is the test's output.
    timeout 60 wineserver -w || wineserver -k 2>/dev/null || true
}

stop_all() {
    wineserver -k 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
}

# A fresh copy of a game layout ("Mount&Blade Warband" and "Savegames") to edit.
fresh_copy() {
    rm -rf "$2"
    mkdir -p "$2"
    cp -r "$1/." "$2"
}

# The real Native save with another module's catalogues standing in for Native's.
install_with_module() {
    local target=$1 game=$2 module=$3
    rm -rf "$target"
    mkdir -p "$target/Mount&Blade Warband/Modules" "$target/Savegames/Native"
    cp -r "$game/Data" "$target/Mount&Blade Warband/"
    cp -r "$game/Modules/$module" "$target/Mount&Blade Warband/Modules/Native"
    cp ../shared/realdata/native/Savegames/Native/sg00.sav "$target/Savegames/Native/"
}

# vantorel-cli.exe loads the demo save of a copy of the demo game; the output is kept
# whole before it is searched, so that no early end of the search cuts the program off.
cli_loads() {
    local output
    output=$(timeout 120 wine build/windows/app/vantorel-cli.exe show "$(windows_path "$1")\\Savegames\\Native\\sg00.sav" \
        --game "$(windows_path "$1")\\Mount&Blade Warband") || return 1
    grep -q 'load: complete (Vantorel)' <<<"$output"
}

# vantorel-cli.exe renames the player of a copy of the demo game to a Chinese name given
# in code page 936, as a Chinese console passes it; the Linux program then finds the name
# in UTF-8, with a space after each character, as the Chinese release writes it.
cli_renames_from_gbk() {
    fresh_copy build/linux/demo "$1"
    timeout 120 wine build/windows/app/vantorel-cli.exe edit "$(windows_path "$1")\\Savegames\\Native\\sg00.sav" \
        --game "$(windows_path "$1")\\Mount&Blade Warband" --set "name=$(printf '伊尔莎' | iconv -f UTF-8 -t GBK)" >/dev/null ||
        return 1
    local shown
    shown=$(build/linux/app/vantorel-cli show "$1/Savegames/Native/sg00.sav" --game "$1/Mount&Blade Warband" --json) || return 1
    LC_ALL=C grep -qF '"identifier":"trp_player","name":"伊 尔 莎"' <<<"$shown"
}

run_wine_tests() {
    prepare_gbk_locale
    trap stop_all EXIT
    start_display
    start_wine
    local work=build/windows/wine-run
    fresh_copy build/linux/demo "$work/demo"
    local timings=()
    if [ -d ../shared/realdata ]; then
        install_with_module "$work/native" "../shared/realdata/native/Mount&Blade Warband" Native
        install_with_module "$work/pendor" "../shared/realdata/pendor/MountBlade Warband" Pendor
        timings=("$(windows_path "$work/native")" "$(windows_path "$work/pendor")")
    else
        echo "real game data not found (../shared/realdata): the main window's load is timed on the demo only; the character and equipment windows are not timed"
    fi
    echo "running the Windows window test under Wine (code page 936)"
    timeout 600 wine build/windows/tests/win32/win32_window_test.exe "$(windows_path "$work/demo")" \
        "$(windows_path build)\\wine-window.png" "${timings[@]}"
    # The windows over the main one, one line each in the table the build writes
    # (tests/win32/CMakeLists.txt): the program, what it tests, its picture in build/ and
    # whether it times the real games' windows.
    local program what picture timed
    while IFS='|' read -r program what picture timed; do
        echo "running the Windows $what test under Wine"
        fresh_copy build/linux/demo "$work/$program"
        local times=()
        [ "$timed" = timed ] && times=("${timings[@]}")
        timeout 300 wine "build/windows/tests/win32/$program.exe" "$(windows_path "$work/$program")" \
            "$(windows_path build)\\$picture.png" "${times[@]}" </dev/null ||
            { echo "error: the $what test ($program.exe) failed under Wine" >&2; exit 1; }
    done <build/windows/tests/win32/wine_window_tests.txt
    echo "running vantorel-cli.exe under Wine"
    fresh_copy build/linux/demo "$work/cli"
    cli_loads "$work/cli" || { echo "error: vantorel-cli.exe did not load the demo" >&2; exit 1; }
    echo "vantorel-cli.exe loaded the demo"
    # A save under a folder with Chinese characters in its name, as a Chinese user's
    # Documents folder is: the arguments arrive in code page 936 and must stay so. The
    # name is written in GBK, the charset of the locale Wine maps file names with.
    local chinese
    chinese="$work/$(printf '用户/我的文档' | iconv -f UTF-8 -t GBK)"
    fresh_copy build/linux/demo "$chinese"
    cli_loads "$chinese" ||
        { echo "error: vantorel-cli.exe did not load the demo from a folder with a Chinese name" >&2; exit 1; }
    echo "vantorel-cli.exe loaded the demo from a folder with a Chinese name"
    cli_renames_from_gbk "$work/rename" ||
        { echo "error: vantorel-cli.exe did not write a name given in code page 936 as UTF-8" >&2; exit 1; }
    echo "vantorel-cli.exe wrote a name given in code page 936 as UTF-8"
    # In a console the Chinese names are the console's own characters; into a file, UTF-8.
    echo "running vantorel-cli.exe into a console and into a file under Wine"
    fresh_copy build/linux/demo "$work/console"
    timeout 300 wine build/windows/tests/win32/win32_console_test.exe "$(windows_path build/windows/app/vantorel-cli.exe)" \
        "$(windows_path "$work/console")" ||
        { echo "error: the console test (win32_console_test.exe) failed under Wine" >&2; exit 1; }
    stop_all
    trap - EXIT
}
