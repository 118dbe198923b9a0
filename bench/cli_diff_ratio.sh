#!/usr/bin/env bash
# The command line's diff against its show: `vantorel-cli diff` of the real Native save and
# a copy that the command line edited (the player's gold, a companion's relation and
# carried slot, a pair of faction relations), and `vantorel-cli show --json` of the save,
# run in turn PAIRS times with Native's catalogues. Prints the median of the pair ratios
# (goal: at most 2) and the two medians.
#
#     bench/cli_diff_ratio.sh [CLI] [PAIRS]    (default: build/linux/app/vantorel-cli, 41 pairs)
set -euo pipefail
cd "$(dirname "$0")/.."

cli=$(realpath "${1:-build/linux/app/vantorel-cli}")
pairs=${2:-41}
real_data=../shared/realdata/native
goal=2.0

if [ ! -d "$real_data" ]; then
    echo "skipped: real game data not found ($real_data)"
    exit 0
fi
[ -x "$cli" ] || { echo "error: $cli not found; build the project first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game="$real_data/Mount&Blade Warband"
mkdir -p "$work/Native"
save="$work/Native/sg00.sav"
cp "$real_data/Savegames/Native/sg00.sav" "$save"
chmod u+w "$save"
"$cli" edit "$save" --game "$game" --set gold=4321 --faction-relation 15:19=55 --hero trp_npc5 --set relation=33 \
    --carry 2=itm_arrows >/dev/null || { echo "error: vantorel-cli does not edit the real save" >&2; exit 1; }

run_diff() { "$cli" diff "$save.bak" "$save" --game "$game" --json >/dev/null || [ $? -eq 1 ]; }
run_show() { "$cli" show --json "$save" --game "$game" >/dev/null; }

# Microseconds since the epoch, without starting a process.
now_us() { echo "${EPOCHREALTIME/[.,]/}"; }

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

run_diff
ratios=() diff_times=() show_times=()
for _ in $(seq "$pairs"); do
    t0=$(now_us); run_diff; t1=$(now_us)
    run_show; t2=$(now_us)
    diff_times+=($((t1 - t0)))
    show_times+=($((t2 - t1)))
    ratios+=("$(awk -v d=$((t1 - t0)) -v s=$((t2 - t1)) 'BEGIN { printf "%.4f", d / s }')")
done
ratio=$(printf '%s\n' "${ratios[@]}" | median)
diff_ms=$(printf '%s\n' "${diff_times[@]}" | median | awk '{ printf "%.1f", $1 / 1000 }')
show_ms=$(printf '%s\n' "${show_times[@]}" | median | awk '{ printf "%.1f", $1 / 1000 }')
printf 'diff against show --json: median ratio %.2f (goal at most %s) over %s pairs; diff %s ms, show --json %s ms (%s bytes)\n' \
    "$ratio" "$goal" "$pairs" "$diff_ms" "$show_ms" "$(stat -L -c %s "$save")"
awk -v r="$ratio" -v g="$goal" 'BEGIN { exit !(r <= g) }' || { echo "error: the diff takes more than $goal times show --json" >&2; exit 1; }
