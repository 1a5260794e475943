#!/bin/sh
# Works the widget page with the real X pointer and keyboard: the game's window shows it, xdotool clicks, drags,
# types and scrolls, and the window's log says what each did. Run under xvfb-run, as CTest does; without xdotool it
# says so and exits with 77, which CTest counts as skipped.
#   tests/xvfb/widget_page.sh APP_TESTS RUN_FOLDER
set -eu
tests=$1
run=$2
if ! command -v xdotool >/dev/null; then
    echo "skipped: the widget page needs xdotool to work the pointer and keyboard (apt-get install xdotool)"
    exit 77
fi
rm -rf "$run"
mkdir -p "$run"
log=$run/changes.log

SITEWORK_WIDGET_PAGE_RUN=$run "$tests" --gtest_filter=WidgetPageTest.ShowsThePageUntilToldToStop >"$run/game.txt" 2>&1 &
game=$!
stop() {
    touch "$run/stop"
    wait "$game"
}
fail() {
    echo "widget page: $1" >&2
    echo "--- the window's log:" >&2
    cat "$log" >&2 || true
    touch "$run/stop"
    wait "$game" || true
    cat "$run/game.txt" >&2
    exit 1
}

# Waits up to 10 s for a line of the log that matches.
await() {
    tries=0
    until grep -q -- "$1" "$log" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -le 100 ] || fail "no '$1' in the log"
        kill -0 "$game" 2>/dev/null || fail "the game ended before '$1'"
        sleep 0.1
    done
}

# The last place of a widget in the window: its centre and size in pixels from the top left, once it has had a moment
# to finish coming in.
place() {
    await "^at $1 [0-9]"
    sleep 0.3
    grep "^at $1 " "$log" | tail -n 1 | sed "s|^at $1 ||"
}

await '^ready$'
window=$(xdotool search --sync --onlyvisible --name '^Sitework$' | head -n 1)
[ -n "$window" ] || fail "no window named Sitework"

click() {
    set -- $(place "$1")
    xdotool mousemove --window "$window" "$1" "$2" sleep 0.2 click 1 sleep 0.2
}

click Controls/Start
await '^clicked Start$'

click Controls/Music
await '^toggled Music on$'

# The slider's handle from its left end to near its right end, in small steps as a hand moves.
set -- $(place Controls/Slider)
x=$(($1 - $3 * 2 / 5))
xdotool mousemove --window "$window" "$x" "$2" sleep 0.2 mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$window" $((x + $3 * 3 * step / 40)) "$2" sleep 0.05
done
xdotool sleep 0.2 mouseup 1 sleep 0.2
await '^slid Slider'

click Choices/Machine
click "Option 2"
await '^picked Machine 2$'

click Choices/Company
xdotool type --delay 60 "Kiesel"
await '^typed Company Kiesel$'

# Four notches of the wheel down, over the list.
set -- $(place Choices/Jobs)
xdotool mousemove --window "$window" "$1" "$2" sleep 0.2 click --repeat 4 --delay 100 5
await '^scrolled Jobs'

stop || fail "the window's run failed"
[ -s "$run/page.png" ] || fail "no picture of the page at $run/page.png"
echo "widget page: every widget took the real pointer and keyboard; the page as left: $run/page.png"
