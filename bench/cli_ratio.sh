#!/usr/bin/env bash
# The command line as a whole process, against the floor of only reading its input:
# `vantorel-cli show --json` of the real Native save and read_floor (a process that reads
# the same files into memory, ../shared/bench/read_floor.cpp) run in turn, PAIRS times.
# Prints the median of the pair ratios with Native's catalogues and with the Pendor
# module's catalogues standing in for Native's, and the command line's peak memory
# against twice its input bytes plus 16 MB. Then an edit of the first-day save sg01 that
# sets the gold of every one of its heroes in one command, against the edit of the
# player's gold alone (goal: at most 5 times as long).
#
#     bench/cli_ratio.sh [CLI] [PAIRS]    (default: build/linux/app/vantorel-cli, 41 pairs)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
source tools/wine_tests.sh

cli=$(realpath "${1:-build/linux/app/vantorel-cli}")
pairs=${2:-41}
floor_source=../shared/bench/read_floor.cpp
real_data=../shared/realdata

if [ ! -f "$floor_source" ]; then
    echo "skipped: $floor_source not found (the read floor program is not part of the project)"
    exit 0
fi
if [ ! -d "$real_data" ]; then
    echo "skipped: real game data not found ($real_data)"
    exit 0
fi
[ -x "$cli" ] || { echo "error: $cli not found; build the project first" >&2; exit 1; }

install_packages g++ time python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
timeout 300 g++ -O2 -o "$work/read_floor" "$floor_source" ||
    { echo "error: $floor_source does not compile" >&2; exit 1; }

# The files the command line reads for the save in the layout: the save, the three
# identifier files, the three localised name files, the skills when there are any, the
# factions when there are any, the global variables' names when there are any, and the
# map parties' names when the module has them (the save has fiefs).
input_files() {
    local game="$1/Mount&Blade Warband"
    local module="$game/Modules/Native"
    local files=("$1/Savegames/Native/sg00.sav" "$module/item_kinds1.txt" "$module/languages/cns/item_kinds.csv"
        "$game/Data/item_modifiers.txt" "$module/languages/cns/item_modifiers.csv" "$module/troops.txt"
        "$module/languages/cns/troops.csv")
    [ -f "$module/skills.txt" ] && files+=("$module/skills.txt")
    [ -f "$module/skills.txt" ] && [ -f "$module/languages/cns/skills.csv" ] && files+=("$module/languages/cns/skills.csv")
    [ -f "$module/factions.txt" ] && files+=("$module/factions.txt")
    [ -f "$module/variables.txt" ] && files+=("$module/variables.txt")
    [ -f "$module/languages/cns/parties.csv" ] && files+=("$module/languages/cns/parties.csv")
    printf '%s\n' "${files[@]}"
}

run_cli() { "$cli" show --json "$1/Savegames/Native/sg00.sav" --game "$1/Mount&Blade Warband" >/dev/null; }

# The clock is read as ${EPOCHREALTIME/[.,]/} (microseconds since the epoch) in place, not
# through a function called as $(...): each command substitution forks a subshell inside
# the timed span, and only the two processes measured may be in it.

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() {
    local name=$1 layout=$2 goal=$3
    local files=()
    mapfile -t files < <(input_files "$layout")
    run_cli "$layout" || { echo "error: vantorel-cli does not load the save with $name's catalogues" >&2; exit 1; }
    local ratios=() cli_times=() floor_times=()
    for _ in $(seq "$pairs"); do
        local t0 t1 t2
        t0=${EPOCHREALTIME/[.,]/}; run_cli "$layout"; t1=${EPOCHREALTIME/[.,]/}
        "$work/read_floor" "${files[@]}"; t2=${EPOCHREALTIME/[.,]/}
        cli_times+=($((t1 - t0)))
        floor_times+=($((t2 - t1)))
        ratios+=("$(awk -v c=$((t1 - t0)) -v f=$((t2 - t1)) 'BEGIN { printf "%.4f", c / f }')")
    done
    local ratio cli_ms floor_ms
    ratio=$(printf '%s\n' "${ratios[@]}" | median)
    cli_ms=$(printf '%s\n' "${cli_times[@]}" | median | awk '{ printf "%.1f", $1 / 1000 }')
    floor_ms=$(printf '%s\n' "${floor_times[@]}" | median | awk '{ printf "%.1f", $1 / 1000 }')
    local peak_kb=0 input_bytes limit_kb
    for _ in 1 2 3; do
        local kb
        kb=$( { /usr/bin/time -f '%M' "$cli" show --json "$layout/Savegames/Native/sg00.sav" \
            --game "$layout/Mount&Blade Warband" >/dev/null; } 2>&1 | tail -n 1)
        [ "$kb" -gt "$peak_kb" ] && peak_kb=$kb
    done
    input_bytes=$(stat -L -c %s "${files[@]}" | awk '{ s += $1 } END { print s }')
    limit_kb=$(((2 * input_bytes + 16 * 1024 * 1024) / 1024))
    printf '%s catalogues: median ratio %.2f (goal at most %s) over %s pairs; vantorel-cli %s ms, read_floor %s ms (%s files)\n' \
        "$name" "$ratio" "$goal" "$pairs" "$cli_ms" "$floor_ms" "${#files[@]}"
    printf '%s catalogues: peak memory %.1f MB (limit %.1f MB: twice the %.1f MB read, plus 16 MB)\n' "$name" \
        "$(awk -v k="$peak_kb" 'BEGIN { print k / 1024 }')" "$(awk -v k="$limit_kb" 'BEGIN { print k / 1024 }')" \
        "$(awk -v b="$input_bytes" 'BEGIN { print b / 1048576 }')"
}

measure Native "$real_data/native" 2.0
install_with_module "$work/pendor" "$real_data/pendor/MountBlade Warband" Pendor
measure Pendor "$work/pendor" 2.5

# The edits write a copy of sg01, made anew before each run.
measure_all_heroes() {
    local game="$real_data/native/Mount&Blade Warband" copy="$work/edit/Native/sg01.sav"
    mkdir -p "$(dirname "$copy")"
    local fresh="cp $real_data/native/Savegames/Native/sg01.sav $copy && chmod u+w $copy"
    eval "$fresh"
    local args=()
    mapfile -t args < <("$cli" show --json "$copy" --game "$game" | python3 -c '
import json, sys
for hero in json.load(sys.stdin)["heroes"]:
    print("--hero"); print(hero["troop"]); print("--set"); print("gold=%d" % (1000 + hero["troop"]))')
    local ratios=() all_times=() one_times=()
    for _ in $(seq "$pairs"); do
        local t0 t1 t2
        eval "$fresh"; t0=${EPOCHREALTIME/[.,]/}; "$cli" edit "$copy" --game "$game" "${args[@]}" >/dev/null; t1=${EPOCHREALTIME/[.,]/}
        eval "$fresh"; t2=${EPOCHREALTIME/[.,]/}; "$cli" edit "$copy" --game "$game" --set gold=1000 >/dev/null
        local t3=${EPOCHREALTIME/[.,]/}
        all_times+=($((t1 - t0)))
        one_times+=($((t3 - t2)))
        ratios+=("$(awk -v a=$((t1 - t0)) -v o=$((t3 - t2)) 'BEGIN { printf "%.4f", a / o }')")
    done
    printf 'sg01, the gold of all %s heroes in one edit against the player'"'"'s alone: median ratio %.2f (goal at most 5) over %s pairs; %s ms, %s ms\n' \
        "$((${#args[@]} / 4))" "$(printf '%s\n' "${ratios[@]}" | median)" "$pairs" \
        "$(printf '%s\n' "${all_times[@]}" | median | awk '{ printf "%.1f", $1 / 1000 }')" \
        "$(printf '%s\n' "${one_times[@]}" | median | awk '{ printf "%.1f", $1 / 1000 }')"
}

measure_all_heroes
