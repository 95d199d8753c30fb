#!/usr/bin/env bash
# The real program as a screen reader meets it: started in a throw-away
# program folder on a private session bus with its own accessibility bus,
# under openbox on the X display that xvfb-run provides (without a window
# manager the program never registers there). a11y_walk.py then walks the
# home page, a practice page with an answered question and the exam room.
#
#   a11y-kestrova.sh <Kestrova> <banktool> [<kestrova-server>]
#
# With the records server, the program synchronises against one of its own
# on loopback, which asks it to log in (用户登录).
#
# Ends with 77 (a skip) when no bus or no client can be had here; a
# program that never shows on a bus that is there is a failure.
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
command -v xprop >/dev/null || skip "xprop is missing (x11-utils)"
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

# Xvfb resets itself, root window properties and all, whenever its last
# client leaves: the window manager comes first and stays connected.
openbox --sm-disable --startup "touch $prog/wm-up" >/dev/null 2>&1 &
helpers+=($!)
wait_for 600 test -e "$prog/wm-up" || skip "openbox did not start"
"$launcher" --launch-immediately >/dev/null 2>&1 &
helpers+=($!)
# Asked only once the launcher holds its name: an earlier question would
# have the session bus start a second one beside it.
owns_bus_name() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"
}
wait_for 300 owns_bus_name || skip "no accessibility bus launcher could be started"
# The registry is started on the first question; a program that announces
# itself before it runs is never listed.
bus_up() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 \
    && timeout 20 "$python" "$here/a11y_walk.py" --probe
}
wait_for 600 bus_up || skip "no accessibility bus could be started"
# As a screen reader does when it starts.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null 2>&1
AT_SPI_BUS_ADDRESS=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
  | sed -n 's/^ *string "\(.*\)"$/\1/p')
[ -n "$AT_SPI_BUS_ADDRESS" ] || skip "the accessibility bus has no address"
# Qt 5's bridge joins the bus at once only through the root window's
# AT_SPI_BUS; found by the session bus alone it connects but never
# announces the program. The launcher sets it; set again in case it went.
xprop -root -f AT_SPI_BUS 8s -set AT_SPI_BUS "$AT_SPI_BUS_ADDRESS" \
  || fail "the root window's AT_SPI_BUS could not be set"
[ "$(xprop -root AT_SPI_BUS)" = "AT_SPI_BUS(STRING) = \"$AT_SPI_BUS_ADDRESS\"" ] \
  || fail "the root window's AT_SPI_BUS is not the bus: $(xprop -root AT_SPI_BUS)"

# As installed: the updater beside the program. A subject opened inside
# the running program must not hand over to it (the walk would lose the
# program, and with it what the download says).
make_program_folder "$kestrova" "$banktool" "model=1" "$(dirname "$kestrova")/UpdateTarnel"
server=${3:-}
if [ -n "$server" ] && [ -x "$server" ]; then
  port=$("$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  mkdir -p "$prog/server-data"
  # One subject in the catalogue, for 在线下载科目: the sample bank again.
  "$server" --data "$prog/server-data" subject add --code LIUXIANG --category 医师资格 --sub 临床类别 \
    --name 六项测试 --bank "$prog/data/MedicalDB.db" --images "$prog/data/images" --bank-config "$prog/Config.ini" \
    >"$prog/publish.log" 2>&1 || fail "the subject was not published: $(cat "$prog/publish.log")"
  "$server" --data "$prog/server-data" --listen "127.0.0.1:$port" >"$prog/server.log" 2>&1 &
  helpers+=($!)
  answers() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }
  wait_for 600 answers || fail "kestrova-server did not start: $(cat "$prog/server.log")"
  sed -i -e "s|^RecordUrl=.*|RecordUrl=http://127.0.0.1:$port|" -e "s|^ApiUrl=.*|ApiUrl=http://127.0.0.1:$port|" \
    -e "s|^PackageUrl=.*|PackageUrl=http://127.0.0.1:$port|" "$prog/Config.ini"
  export KESTROVA_A11Y_RECORDS=1 KESTROVA_A11Y_CATALOGUE=1
fi
(cd / && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 exec "$prog/Kestrova") &
pid=$!
# Slow under the sanitizers and on a loaded machine.
wait_for 1200 main_window_up_in "$prog/Config.ini" || fail "the main window did not show"
keys_without_repeat
# The walker goes to that bus directly.
AT_SPI_BUS_ADDRESS=$AT_SPI_BUS_ADDRESS "$python" "$here/a11y_walk.py" "$pid"
code=$?
[ "$code" -eq 77 ] && skip "no accessibility registry to ask"
[ "$code" -eq 3 ] && fail "the program never appeared on the accessibility bus"
[ "$code" -eq 0 ] || fail "the accessibility walk found faults (above)"
echo "a11y: every walked object is named"
