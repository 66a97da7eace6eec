#!/usr/bin/env bash
# The difficulty curve of the campaign: plays SEEDS seeds of every level with each scripted player
# (basic, random, idle, and basic without its powers on the levels that offer one), JOBS battles
# at a time, and prints one table. Each battle starts from a progress where every level is open.
#
#   scripts/balance.sh [--seeds N] [--jobs J] [--levels L,...] [--sim PROGRAM] [--content DIR] [--keep DIR]
#
# Columns: wins over the seeds; the castle's lowest energy in a battle, averaged over the seeds,
# and the lowest of all; the mean battle length in game seconds; the mean gold left unspent at
# the end. `--levels` plays only the levels listed (say `--levels 11,12`); `--keep DIR` leaves
# the JSON report of every battle in DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seeds=20
jobs=4
sim="$root/build/release/sim/gatewarden-sim"
content=""
keep=""
levels=$(seq -s, -1 12)
while [[ $# -gt 0 ]]; do
    case "$1" in
    --seeds) seeds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --sim) sim=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --content) content=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "usage: $0 [--seeds N] [--jobs J] [--levels L,...] [--sim PROGRAM] [--content DIR] [--keep DIR]" >&2; exit 2 ;;
    esac
done
[[ -x "$sim" ]] || { echo "$0: no runner at $sim (build the release first: scripts/play.sh)" >&2; exit 2; }
[[ "$seeds" =~ ^[1-9][0-9]*$ && "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "$0: --seeds and --jobs take a whole number from 1" >&2; exit 2; }
played=()
for level in ${levels//,/ }; do
    [[ "$level" =~ ^-?[0-9]+$ && $level -ge -1 && $level -le 12 ]] || { echo "$0: --levels takes levels from -1 to 12, such as 11,12" >&2; exit 2; }
    played+=("$level")
done
[[ ${#played[@]} -gt 0 ]] || { echo "$0: --levels names no level" >&2; exit 2; }

out=${keep:-$(mktemp -d)}
mkdir -p "$out"
[[ -n "$keep" ]] || trap 'rm -rf "$out"' EXIT

# One line per battle: level, player column name, runner flags, seed.
powerLevels=" 0 2 4 6 8 10 12 "
battles() {
    for level in "${played[@]}"; do
        for seed in $(seq "$seeds"); do
            for player in basic random idle; do echo "$level $player --player=$player $seed"; done
            [[ "$powerLevels" == *" $level "* ]] && echo "$level basic-nopowers --player=basic,--no-powers $seed"
        done
    done
}
export sim content out
play() {
    local level=$1 name=$2 flags=${3//,/ } seed=$4
    # shellcheck disable=SC2086
    "$sim" --level "$level" --seed "$seed" --unlock-all --report json ${flags//=/ } \
        ${content:+--content "$content"} >"$out/$level.$name.$seed.json" 2>/dev/null ||
        echo "{\"result\":\"Failed\"}" >"$out/$level.$name.$seed.json"
}
export -f play
battles | xargs -P "$jobs" -L 1 bash -c 'play "$@"' _

# The reports are one JSON object a line; the few numbers needed are read out of them.
printf '%-6s %-15s %6s %10s %9s %10s %10s\n' level player wins "mean min" lowest seconds "gold left"
for level in "${played[@]}"; do
    for name in basic basic-nopowers random idle; do
        files=("$out/$level.$name".*.json)
        [[ -e "${files[0]}" ]] || continue
        cat "${files[@]}" | awk -v level="$level" -v name="$name" '
            function field(key,    m) {
                if (match($0, "\"" key "\":\"?[-0-9.a-zA-Z]+")) {
                    m = substr($0, RSTART, RLENGTH); sub(/^"[^"]+":"?/, "", m); return m
                }
                return ""
            }
            {
                n++
                if (field("result") == "Win") wins++
                if (field("result") == "Failed") failed++
                e = field("castleEnergyMin") + 0; sumMin += e; if (n == 1 || e < lowest) lowest = e
                seconds += field("gameSeconds"); gold += field("goldLeft")
            }
            END {
                printf "%-6s %-15s %3d/%-2d %10.0f %9.0f %10.1f %10.0f%s\n", level, name, wins, n, sumMin / n, lowest,
                       seconds / n, gold / n, failed ? "  (" failed " runs failed)" : ""
            }'
    done
done
