#!/usr/bin/env bash
# Plays COUNT autoplay seeds from FIRST, three rounds each, headless, JOBS at a time, with the
# game binary given (the sanitizer build's finds the most). Each run must end with status 0,
# play every round, and find the title the same after each restart (objects, timers, tweens,
# playing clips), with no ad subscription left. Prints one line per failing seed and a summary; the status is
# the number of failing seeds (at most 100).
# Usage: tools/soak/autoplay_seeds.sh GAME_BINARY [FIRST [COUNT [JOBS]]]
set -uo pipefail
game=${1:?usage: $0 GAME_BINARY [FIRST [COUNT [JOBS]]]}
first=${2:-1}
count=${3:-12}
jobs=${4:-$(( $(nproc) > 2 ? $(nproc) / 2 : 1 ))}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

one() {
  local seed=$1 log="$out/$1.log"
  if ! timeout 600 "$game" --headless --autoplay "$seed" --rounds 3 >"$log" 2>&1; then
    echo "seed $seed: exit status $? ($(grep -m1 -E 'ERROR|stuck|runtime error' "$log" || tail -1 "$log"))"
    return
  fi
  grep -q 'autoplay: round 3 done' "$log" || { echo "seed $seed: did not play three rounds"; return; }
  local titles
  titles=$(grep -o 'at the title after [1-9][0-9]* restarts: .*' "$log" | sed 's/.*restarts: //' | sort -u)
  [[ $(wc -l <<<"$titles") == 1 ]] ||
    { echo "seed $seed: the title differs after restarts: $(tr '\n' ';' <<<"$titles")"; return; }
  grep -q ' 0 ad subscriptions' <<<"$titles" || echo "seed $seed: ad subscriptions left: $titles"
}
export -f one
export game out

seq "$first" $((first + count - 1)) | xargs -P "$jobs" -I{} bash -c 'one {}' | tee "$out/failures"
failed=$(wc -l <"$out/failures")
echo "autoplay: $count seeds from $first, $failed failing"
exit $(( failed > 100 ? 100 : failed ))
