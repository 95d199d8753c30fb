# Shared by the shell tests that start the real program under xvfb-run.
# The caller sets `work` (a throw-away folder removed at exit), `pid` (the
# program, once started) and `log` (the program's log, shown on failure).

work=${work:?set work before sourcing smoke-lib.sh}
pid=""
log=${log:-}

finish() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$log" ] && [ -f "$log" ]; then
    echo "--- program log:" >&2
    cat "$log" >&2
  fi
  exit 1
}

# Waits up to $1 tenths of a second for the command that follows.
wait_for() {
  local tries=$1
  shift
  while [ "$tries" -gt 0 ]; do
    if "$@"; then
      return 0
    fi
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

need_display() {
  [ -n "${DISPLAY:-}" ] || fail "no X display (run under xvfb-run)"
  command -v xdotool >/dev/null || fail "xdotool is missing (tools/setup-deps installs it)"
}

# Turns the X server's key repeat off. Called while the program holds the
# display: a server that loses its last client resets it. On a loaded
# machine xdotool's key release can come after the repeat delay, and one
# key pressed becomes several.
keys_without_repeat() {
  python3 - <<'PY' || fail "the X server's key repeat could not be turned off"
import ctypes
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = x11.XOpenDisplay(None)
if not display:
    raise SystemExit(1)
x11.XAutoRepeatOff(ctypes.c_void_p(display))
x11.XCloseDisplay(ctypes.c_void_p(display))
PY
}

# The main window is up once the program has marked its Config.ini ($1) as
# started and shows a window of its title.
main_window_up_in() {
  grep -q "^model=0" "$1" 2>/dev/null \
    && [ -n "$(xdotool search --onlyvisible --name '^Kestrova$' 2>/dev/null)" ]
}

# Lays out the program folder `prog`: the program ($1), a Config.ini with
# test keys whose AppModel holds the line $3 ("model=1": the updater has
# run), and the sample bank made by the bank tool ($2). With $4, the updater
# lies beside the program as it does where the program is installed.
make_program_folder() {
  local program=$1 banktool=$2 model_line=$3 updater=${4:-}
  cp "$program" "$prog/Kestrova"
  if [ -n "$updater" ]; then
    [ -x "$updater" ] || fail "no updater at $updater"
    cp "$updater" "$prog/UpdateTarnel"
  fi
  cat > "$prog/Config.ini" <<CONFIG
[AppModel]
$model_line
IsDataSycnchronization=0

[Data]
DBPath=
DBKey=SmokeKeySmokeKeySmokeKeySmo
ScrambleKey=SmokeScrambleKy1

[Server]
ApiUrl=
PackageUrl=
RecordUrl=
SiteUrl=
PartnerUrl=
AppKey=SmokeAppKeySmoke
StatsKey=SmokeStatsKey
CONFIG
  "$banktool" create-sample "$prog/data" --config "$prog" >/dev/null || fail "sample bank not built"
}
