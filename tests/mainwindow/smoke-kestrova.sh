#!/usr/bin/env bash
# End-to-end start of the real program in a throw-away program folder, on
# the X display that xvfb-run provides.
#
#   smoke-kestrova.sh <Kestrova> <banktool> window|handoff
#   smoke-kestrova.sh <Kestrova> <banktool> screenshots <screenshot tool> <folder> [scale]
#
# window:  AppModel/model = 1 and the sample bank: the main window shows,
#          Esc asks for confirmation, OK ends the program with exit code 0.
# handoff: AppModel/model missing and a stand-in UpdateTarnel: the program
#          starts it with one empty argument and ends without a window.
# twice:   as window, and a second start in the same folder ends at once
#          with exit code 0 without opening the bank; the first goes on.
#          The first removes the work folder a killed repair left; the
#          second leaves the running one's.
# screenshots: the home page, the practice page (one question answered),
#          recent learning (a review page) and the exam room are saved as
#          home.png, practice.png, review.png and exam.png in <folder>; the
#          program is then ended (the exam room stays open). With a scale
#          (2), the program runs with QT_SCALE_FACTOR at it and the files
#          are home@2x.png and so on.
set -uo pipefail

kestrova=${1:?Kestrova}
banktool=${2:?banktool}
variant=${3:?window, twice or handoff}

prog=$(mktemp -d)
work=$prog
log=$prog/quillomarlogs.txt
source "$(dirname "$0")/../support/smoke-lib.sh"

need_display

model_line="model=1"
[ "$variant" = handoff ] && model_line=""
make_program_folder "$kestrova" "$banktool" "$model_line"

if [ "$variant" = handoff ]; then
  cat > "$prog/UpdateTarnel" <<'EOF'
#!/bin/sh
printf '%s:[%s]' "$#" "$1" > "$(dirname "$0")/handed-over.txt"
EOF
  chmod +x "$prog/UpdateTarnel"

  (cd / && exec "$prog/Kestrova") &
  pid=$!
  wait_for 200 test -s "$prog/handed-over.txt" || fail "the updater was not started"
  wait_for 200 bash -c "! kill -0 $pid 2>/dev/null" || fail "the program did not end after the hand-off"
  wait "$pid"
  code=$?
  pid=""
  [ "$code" -eq 0 ] || fail "exit code $code after the hand-off"
  [ "$(cat "$prog/handed-over.txt")" = "1:[]" ] || fail "updater arguments: $(cat "$prog/handed-over.txt")"
  grep -q "UpdateTarnel.exe" "$prog/quillomarlogs.txt" || fail "the hand-off was not logged"
  grep -q "filePath" "$prog/quillomarlogs.txt" && fail "the bank was opened before the hand-off"
  echo "smoke: hand-off ok"
  exit 0
fi

if [ "$variant" = twice ]; then
  # What a repair killed part-way leaves: the start removes it, a link
  # inside as a link.
  mkdir -p "$prog/DataRecovery/package"
  echo kept > "$prog/kept.txt"
  ln -s "$prog/kept.txt" "$prog/DataRecovery/package/link"
fi

scale=1
[ "$variant" = screenshots ] && scale=${6:-1}
if [ "$scale" = 1 ]; then
  (cd / && exec "$prog/Kestrova") &
else
  (cd / && QT_SCALE_FACTOR=$scale exec "$prog/Kestrova") &
fi
pid=$!

wait_for 300 main_window_up_in "$prog/Config.ini" || fail "the main window did not show"
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
keys_without_repeat
window=$(xdotool search --onlyvisible --name '^Kestrova$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -eq $((1024 * scale)) ] && [ "$HEIGHT" -eq $((700 * scale)) ] || fail "main window is ${WIDTH}x${HEIGHT}"

if [ "$variant" = twice ]; then
  [ ! -e "$prog/DataRecovery" ] || fail "the work folder of an interrupted repair was left"
  [ "$(cat "$prog/kept.txt")" = kept ] || fail "a file linked from the repair's work folder was removed"
  # As if the first program's repair were running: the second start leaves it.
  mkdir -p "$prog/DataRecovery" && echo copy > "$prog/DataRecovery/BKMedicalDB.db"
  config_before=$(md5sum < "$prog/Config.ini")
  opened_before=$(grep -c "filePath" "$prog/quillomarlogs.txt")
  (cd / && exec "$prog/Kestrova") &
  second=$!
  wait_for 150 bash -c "! kill -0 $second 2>/dev/null" || { kill "$second"; fail "the second start did not end"; }
  wait "$second"
  code=$?
  [ "$code" -eq 0 ] || fail "the second start ended with exit code $code"
  kill -0 "$pid" 2>/dev/null || fail "the first program ended"
  [ "$(md5sum < "$prog/Config.ini")" = "$config_before" ] || fail "the second start wrote Config.ini"
  [ "$(grep -c "filePath" "$prog/quillomarlogs.txt")" = "$opened_before" ] || fail "the second start opened the bank"
  [ "$(xdotool search --onlyvisible --name '^Kestrova$' | wc -l)" -eq 1 ] || fail "more than one main window"
  [ -f "$prog/DataRecovery/BKMedicalDB.db" ] || fail "the second start removed the running program's repair folder"
fi

if [ "$variant" = screenshots ]; then
  shooter=${4:?screenshot tool}
  shots=${5:?screenshot folder}
  mkdir -p "$shots"
  left=$X
  top=$Y
  suffix=""
  [ "$scale" = 1 ] || suffix="@${scale}x"
  click_at() { xdotool mousemove $((left + $1 * scale)) $((top + $2 * scale)) click 1; sleep 1.5; }
  sleep 1.5
  "$shooter" "$window" "$shots/home$suffix.png" || fail "no picture of the home page"
  click_at 114 120    # sidebar: 考试题库
  click_at 833 126    # first section: 开始学习
  click_at 322 352    # option C
  "$shooter" "$window" "$shots/practice$suffix.png" || fail "no picture of the practice page"
  click_at 114 496    # sidebar: 温故知新, today's answer
  "$shooter" "$window" "$shots/review$suffix.png" || fail "no picture of a review page"
  click_at 114 355    # sidebar: 模拟考场
  click_at 774 591    # 开始考试
  wait_for 100 bash -c "xdotool search --onlyvisible --name '^模拟考场$' >/dev/null 2>&1" || fail "no exam room"
  sleep 2
  room=$(xdotool search --onlyvisible --name '^模拟考场$' | head -n 1)
  "$shooter" "$room" "$shots/exam$suffix.png" || fail "no picture of the exam room"
  echo "smoke: pictures taken"
  exit 0
fi

# Esc asks "确定要退出程序吗？"; the confirmation's OK button ends the program.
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
echo "smoke: main window ok"
