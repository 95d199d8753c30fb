#!/usr/bin/env bash
# The installed program: `cmake --install` of the build tree into a
# throw-away root (DESTDIR), then the program started from there with a
# fresh HOME.
#
#   install-smoke.sh <build folder> installed
#   install-smoke.sh <build folder> portable
#
# installed: on the X display xvfb-run provides, the program lays out
#            $HOME/.local/share/kestrova from the installed defaults, shows
#            its window on the sample bank, and an answer given on the
#            practice page is stored in the bank there; nothing under the
#            install root changes.
# portable:  a Config.ini and a bank beside the installed executable make
#            that folder the program folder: the program writes there and
#            makes no folder of the user's.
set -uo pipefail

build=${1:?build folder}
variant=${2:?installed or portable}

work=$(mktemp -d)
log=""
source "$(dirname "$0")/../support/smoke-lib.sh"

root=$work/root
home=$work/home
user=$home/.local/share/kestrova
program=$root/usr/lib/kestrova

# Every file and folder under the install root with its size, time and mode.
snapshot() {
  (cd "$root" && find . -printf '%p %y %s %T@ %m\n' | LC_ALL=C sort)
}

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install failed"
[ -x "$root/usr/bin/kestrova" ] || fail "no launcher in usr/bin"
[ -f "$root/usr/share/kestrova/Config.ini" ] || fail "no installed Config.ini"
[ -f "$root/usr/share/kestrova/data/MedicalDB.db" ] || fail "no installed sample bank"
mkdir -p "$home"

# A fresh user: nothing of the caller's environment points elsewhere.
start() {
  (cd / && exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$home" "$root/usr/bin/kestrova") &
  pid=$!
}

if [ "$variant" = portable ]; then
  cat > "$program/Config.ini" <<EOF2
[AppModel]
model=1

[Data]
DBPath=
DBKey=SmokeKeySmokeKeySmokeKeySmo
ScrambleKey=SmokeScrambleKy1
EOF2
  # From a folder of its own: the installed tool carries the sample's scripts.
  (cd "$work" && "$root/usr/bin/kestrova-banktool" create-sample "$program/data" --config "$program" >/dev/null) \
    || fail "sample bank not built"
  (cd "$work" && "$root/usr/bin/kestrova-banktool" generate "$work/generated.db" --questions 20 --plain >/dev/null) \
    || fail "no bank generated"
  before=$(snapshot)
  log=$program/quillomarlogs.txt
  start
  wait_for 300 grep -q "^model=0" "$program/Config.ini" || fail "the program did not open its bank beside the executable"
  [ -s "$log" ] || fail "no log beside the executable"
  [ ! -e "$user" ] || fail "a user's folder was made in portable use"
  kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
  echo "install smoke: portable ok"
  exit 0
fi

need_display
before=$(snapshot)
log=$user/quillomarlogs.txt
start

wait_for 300 main_window_up_in "$user/Config.ini" || fail "the main window did not show on the user's folder"
keys_without_repeat
[ "$(stat -c %a "$user/Config.ini")" = 600 ] || fail "Config.ini mode $(stat -c %a "$user/Config.ini")"
[ "$(stat -c %a "$user")" = 700 ] || fail "user folder mode $(stat -c %a "$user")"
[ -s "$log" ] || fail "no log in the user's folder"

answers() {
  "$root/usr/bin/kestrova-banktool" sql "$user/data/MedicalDB.db" \
    "select count(*) from tQue where coalesce(userAnswer, '') <> ''" --config "$user" 2>/dev/null | tail -n 1
}
[ "$(answers)" = 0 ] || fail "the sample bank has answers before any was given: $(answers)"

window=$(xdotool search --onlyvisible --name '^Kestrova$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$X
top=$Y
click_at() { xdotool mousemove $((left + $1)) $((top + $2)) click 1; sleep 1.5; }
sleep 1.5
click_at 114 120    # sidebar: 考试题库
click_at 833 126    # first section: 开始学习
click_at 322 352    # option C
answer_stored() { [ "$(answers)" = 1 ]; }
wait_for 100 answer_stored || fail "no answer stored in the user's bank (count: $(answers))"

# Esc asks for confirmation; its OK button ends the program.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key Escape
wait_for 100 bash -c "xdotool search --onlyvisible --name '^提示$' >/dev/null 2>&1" || fail "no exit confirmation"
dialog=$(xdotool search --onlyvisible --name '^提示$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + 150)) $((Y + 165)) click 1
wait_for 150 bash -c "! kill -0 $pid 2>/dev/null" || fail "the program did not quit after the confirmation"
wait "$pid"
code=$?
pid=""
[ "$code" -eq 0 ] || fail "exit code $code"

after=$(snapshot)
[ "$before" = "$after" ] || fail "the install root changed: $(diff <(echo "$before") <(echo "$after"))"
for f in Config.ini data/MedicalDB.db quillomarlogs.txt; do
  [ -f "$user/$f" ] || fail "$f missing from the user's folder"
done
echo "install smoke: installed ok"
