# Sourced by the window benchmarks: a scratch folder in $work and an X server of its own (on
# a display it picks itself) for the game, both gone when the script exits. Sets DISPLAY.
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 2600x1500x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
