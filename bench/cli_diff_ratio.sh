#!/usr/bin/env bash
# The command line's diff against its show, each a whole process, run in turn PAIRS times:
#
# 1. a generated campaign: `vantorel-cli diff` (table and --json) of two saves of one
#    campaign a few days of play apart (build/linux/bench/make_campaign_pair: about
#    5,000 changes, the parties' records moved by stacks gained and lost) against
#    `show --json` of the later one, with the demo game's catalogues;
# 2. with the real game data: the same with Native's catalogues, and `diff --json` of the
#    real Native save and a copy that the command line edited (the player's gold, a
#    companion's relation and carried slot, a pair of faction relations) against
#    `show --json` of the save.
#
# Prints the median of the pair ratios (goal: at most 2) and the medians of the times.
# With PAIRS "instructions" it runs each command once under valgrind's callgrind and
# prints the ratio of the instructions they execute instead: a figure that does not
# depend on what else the machine runs.
#
#     bench/cli_diff_ratio.sh [CLI] [PAIRS|instructions]    (default: build/linux/app/vantorel-cli, 41 pairs)
set -euo pipefail
cd "$(dirname "$0")/.."

cli=$(realpath "${1:-build/linux/app/vantorel-cli}")
pairs=${2:-41}
build=$(dirname "$(dirname "$cli")")
real_data=../shared/realdata/native
goal=2.0

[ -x "$cli" ] || { echo "error: $cli not found; build the project first" >&2; exit 1; }
[ -x "$build/bench/make_campaign_pair" ] || { echo "error: $build/bench/make_campaign_pair not found; build the project first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The instructions that the command (a command line of measure's, which starts with the
# program) executes, as callgrind counts them.
instructions() {
    eval "valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file=\"\$work/callgrind.log\" $1"
    awk '/Collected :/ { print $NF }' "$work/callgrind.log"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure NAME DIFF SHOW: runs the two commands in turn PAIRS times; the clock is read
# from EPOCHREALTIME directly, so that only the two processes lie in the spans. Fails
# when the median ratio is above the goal.
measure() {
    local name=$1 diff=$2 show=$3
    eval "$diff"
    if [ "$pairs" = instructions ]; then
        local d s
        d=$(instructions "$diff")
        s=$(instructions "$show")
        printf '%s: instructions ratio %s (goal at most %s); diff %s, show --json %s\n' "$name" \
            "$(awk -v d="$d" -v s="$s" 'BEGIN { printf "%.2f", d / s }')" "$goal" "$d" "$s"
        return
    fi
    local ratios=() diff_times=() show_times=() t0 t1 t2
    for _ in $(seq "$pairs"); do
        t0=${EPOCHREALTIME/[.,]/}
        eval "$diff"
        t1=${EPOCHREALTIME/[.,]/}
        eval "$show"
        t2=${EPOCHREALTIME/[.,]/}
        diff_times+=($((t1 - t0)))
        show_times+=($((t2 - t1)))
        ratios+=("$(awk -v d=$((t1 - t0)) -v s=$((t2 - t1)) 'BEGIN { printf "%.4f", d / s }')")
    done
    local ratio
    ratio=$(printf '%s\n' "${ratios[@]}" | median)
    printf '%s: median ratio %.2f (goal at most %s) over %s pairs; diff %s ms, show --json %s ms\n' "$name" "$ratio" "$goal" \
        "$pairs" "$(printf '%s\n' "${diff_times[@]}" | median | awk '{ printf "%.1f", $1 / 1000 }')" \
        "$(printf '%s\n' "${show_times[@]}" | median | awk '{ printf "%.1f", $1 / 1000 }')"
    awk -v r="$ratio" -v g="$goal" 'BEGIN { exit !(r <= g) }' || { echo "error: the diff takes more than $goal times show --json" >&2; failed=1; }
}
failed=0

# The generated campaign, in a folder named as the demo's module.
demo_game="$build/demo/Mount&Blade Warband"
mkdir -p "$work/campaign/Native"
"$build/bench/make_campaign_pair" "$work/campaign/Native"
first="$work/campaign/Native/sg01.sav" later="$work/campaign/Native/sg02.sav"
changes=$("$cli" diff "$first" "$later" --game "$demo_game" --json |
    python3 -c 'import json, sys; d = json.load(sys.stdin); print(len(d["changes"]), d["unexplained_bytes"])') || true
echo "generated campaign: $(stat -L -c %s "$later") bytes, changes and unexplained bytes: $changes"
measure "generated campaign, table" '"$cli" diff "$first" "$later" --game "$demo_game" >/dev/null || [ $? -eq 1 ]' \
    '"$cli" show --json "$later" --game "$demo_game" >/dev/null'
measure "generated campaign, --json" '"$cli" diff "$first" "$later" --game "$demo_game" --json >/dev/null || [ $? -eq 1 ]' \
    '"$cli" show --json "$later" --game "$demo_game" >/dev/null'

if [ ! -d "$real_data" ]; then
    echo "skipped the real save: real game data not found ($real_data)"
    exit "$failed"
fi
game="$real_data/Mount&Blade Warband"
measure "generated campaign with Native's catalogues, table" '"$cli" diff "$first" "$later" --game "$game" >/dev/null || [ $? -eq 1 ]' \
    '"$cli" show --json "$later" --game "$game" >/dev/null'
measure "generated campaign with Native's catalogues, --json" \
    '"$cli" diff "$first" "$later" --game "$game" --json >/dev/null || [ $? -eq 1 ]' '"$cli" show --json "$later" --game "$game" >/dev/null'
mkdir -p "$work/Native"
save="$work/Native/sg00.sav"
cp "$real_data/Savegames/Native/sg00.sav" "$save"
chmod u+w "$save"
"$cli" edit "$save" --game "$game" --set gold=4321 --faction-relation 15:19=55 --hero trp_npc5 --set relation=33 \
    --carry 2=itm_arrows >/dev/null || { echo "error: vantorel-cli does not edit the real save" >&2; exit 1; }
measure "the real save and its edit, --json" '"$cli" diff "$save.bak" "$save" --game "$game" --json >/dev/null || [ $? -eq 1 ]' \
    '"$cli" show --json "$save" --game "$game" >/dev/null'
exit "$failed"
