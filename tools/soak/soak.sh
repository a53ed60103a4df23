#!/usr/bin/env bash
# Long runs against the sanitizer build (address and undefined behaviour), the ones ./test
# runs a few seconds of: the level monkey for millions of random events, then the autoplayer
# for hundreds of seeds. Builds build-sanitize first if needed. Stops by itself (about five
# minutes with the defaults on eight cores); the status is 0 only when nothing was found, and
# every fault names the seed that replays it.
# Usage: tools/soak/soak.sh [MONKEY_EVENTS_PER_SEED [MONKEY_SEEDS [AUTOPLAY_SEEDS]]]
#   defaults: 1000000 events for each of 16 monkey seeds; 400 autoplay seeds of three rounds.
# Replay one monkey seed:
#   SS_MONKEY_EVENTS=N SS_MONKEY_FIRST_SEED=S SS_MONKEY_SEEDS=1 \
#     build-sanitize/tests/makeover/level_tests --gtest_filter='LevelMonkey*'
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
events=${1:-1000000}
monkeys=${2:-16}
seeds=${3:-400}
jobs=$(( $(nproc) > 2 ? $(nproc) / 2 : 1 ))
build=$root/build-sanitize

if [[ ! -x $build/tests/makeover/level_tests || ! -x $build/src/app/starlight-salon ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSS_SANITIZE=ON -DSS_BUILD_BENCH=OFF &&
    cmake --build "$build" -j"$jobs" --target level_tests starlight-salon || exit 2
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

logs=$(mktemp -d)
echo "monkey: $monkeys seeds of $events events, $jobs at a time (logs of failures in $logs)"
export build logs events
seq 1 "$monkeys" | xargs -P "$jobs" -I{} bash -c '
  if SS_MONKEY_EVENTS=$events SS_MONKEY_FIRST_SEED={} SS_MONKEY_SEEDS=1 \
       "$build/tests/makeover/level_tests" --gtest_filter="LevelMonkey*" >"$logs/monkey-{}.log" 2>&1
  then rm -f "$logs/monkey-{}.log"; else echo "monkey seed {}: FAILED, see $logs/monkey-{}.log"; fi'
monkeyFailed=$(ls "$logs" | wc -l)
echo "monkey: $((monkeys * events)) events, $monkeyFailed seeds failing"

"$root/tools/soak/autoplay_seeds.sh" "$build/src/app/starlight-salon" 1 "$seeds" "$jobs"
autoplayFailed=$?
[[ $monkeyFailed == 0 ]] && rmdir "$logs"
exit $(( monkeyFailed + autoplayFailed > 0 ? 1 : 0 ))
