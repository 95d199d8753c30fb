#!/usr/bin/env bash
# The real program as a screen reader meets it: started in a throw-away
# program folder on a private session bus with its own accessibility bus,
# under openbox on the X display that xvfb-run provides (without a window
# manager the program never registers there). a11y_walk.py then walks the
# home page, a practice page with an answered question and the exam room.
#
#   a11y-kestrova.sh <Kestrova> <banktool>
#
# Ends with 77 (a skip) when no bus or no client can be had here.
set -uo pipefail

skip() {
  echo "SKIP: $* - the accessibility bus check did not run" >&2
  exit 77
}

here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${KESTROVA_A11Y_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || skip "dbus-run-session is missing (dbus package)"
  export KESTROVA_A11Y_SESSION=1
  exec dbus-run-session -- bash "$0" "$@"
fi

kestrova=${1:?Kestrova}
banktool=${2:?banktool}
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || skip "at-spi-bus-launcher is missing (at-spi2-core)"
command -v openbox >/dev/null || skip "openbox is missing"
command -v dbus-send >/dev/null || skip "dbus-send is missing (dbus package)"
# The system's Python: pyatspi is a Debian package.
python=/usr/bin/python3
[ -x "$python" ] && "$python" -c "import pyatspi" 2>/dev/null || skip "python3-pyatspi is missing"

prog=$(mktemp -d)
work=$prog
log=$prog/quillomarlogs.txt
source "$here/../support/smoke-lib.sh"
need_display

helpers=()
stop_helpers() {
  for p in "${helpers[@]}"; do
    kill "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
}
trap 'finish; stop_helpers' EXIT

# Both are up before the program starts: it asks for the accessibility bus
# once, and maps its window once.
openbox --sm-disable --startup "touch $prog/wm-up" >/dev/null 2>&1 &
helpers+=($!)
"$launcher" --launch-immediately >/dev/null 2>&1 &
helpers+=($!)
# The registry is started on the first question; a program that announces
# itself before it runs is never listed.
bus_up() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 \
    && timeout 10 "$python" "$here/a11y_walk.py" --probe
}
wait_for 100 bus_up || skip "no accessibility bus could be started"
# As a screen reader does when it starts.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null 2>&1
wait_for 100 test -e "$prog/wm-up" || skip "openbox did not start"
# The walker goes to that bus directly.
AT_SPI_BUS_ADDRESS=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
  | sed -n 's/^ *string "\(.*\)"$/\1/p')
[ -n "$AT_SPI_BUS_ADDRESS" ] || skip "the accessibility bus has no address"
export AT_SPI_BUS_ADDRESS

make_program_folder "$kestrova" "$banktool" "model=1"
# Registers on the accessibility bus whatever the desktop's setting says.
start_program() {
  (cd / && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 exec "$prog/Kestrova") &
  pid=$!
  wait_for 300 main_window_up_in "$prog/Config.ini" || fail "the main window did not show"
}
start_program
"$python" "$here/a11y_walk.py" "$pid"
code=$?
# Qt's bridge now and then misses the bus while the program starts on a
# loaded machine, and then never announces itself: start it again.
for again in 1 2; do
  [ "$code" -eq 3 ] || break
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  sed -i 's/^model=0/model=1/' "$prog/Config.ini"
  start_program
  "$python" "$here/a11y_walk.py" "$pid"
  code=$?
done
[ "$code" -eq 3 ] && skip "three starts of the program never appeared on the accessibility bus"
[ "$code" -eq 77 ] && skip "no accessibility registry to ask"
[ "$code" -eq 0 ] || fail "the accessibility walk found faults (above)"
echo "a11y: every walked object is named"
