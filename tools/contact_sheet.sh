#!/usr/bin/env bash
# Contact sheets: every window of the game (menu, board at levels 1 and 1199, settings, languages, missions,
# skip, video, interstitial, rate, share, link notice, save notice, today's daily challenge and its result)
# at six screen shapes from 9:21 to 16:9, one picture per language, for looking rather than reading.
# Renders with the offscreen screenshot of the built game (the default preset's, or DUOVEX=path) and puts
# the sheets in build/contact-sheets/.
#
#   tools/contact_sheet.sh [LANGUAGE...]       (default: English Arabic Japanese Tamil; "all" for all 34)
#   CELL=320 JOBS=6 tools/contact_sheet.sh German
#
# Needs ImageMagick's montage. Windows that no press reaches from a fresh start (the skip window, the
# notices) are brought up by the script action "show".
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
duovex=${DUOVEX:-$root/build/default/src/app/duovex}
out=$root/build/contact-sheets
cell=${CELL:-300}
jobs=${JOBS:-6}
[ -x "$duovex" ] || { echo "no game at $duovex: build the default preset first" >&2; exit 1; }
command -v montage >/dev/null || { echo "montage (ImageMagick) is needed" >&2; exit 1; }

languages=("$@")
[ ${#languages[@]} -gt 0 ] || languages=(English Arabic Japanese Tamil)
if [ "${languages[0]}" = all ]; then
  languages=(English French Spanish Italian German Korean Chinese Japanese Russian Portuguese Polish Bengali
    Bosnian Catalan Czech Welsh Danish Finnish Hindi Croatian Hungarian Indonesian Dutch Slovak Albanian
    Serbian Swedish Swahili Tamil Thai Turkish Vietnamese Arabic ChineseTW)
fi
sizes=(390x844 360x800 412x915 360x840 768x1024 1280x720)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The interstitial as a player meets it: from level 11 on, failed boards offer one (every third offer,
# when the seeded coin agrees), so quick taps fail the board again and again until it comes; taps on it
# after that land on its card, which takes them, and by the picture its close control is lit.
failTaps="1 play"
for ((f = 120; f < 1100; f += 6)); do failTaps+=";$f tap"; done

# name|frames|saved level|script lines (';' between lines). The save notice's view follows its service
# every frame: shown at the last frame, it stays for the picture.
windows=(
  "menu|100||"
  "board 1|200||1 play"
  "board 1199|200|1199|1 play"
  "settings|220||1 play;150 press GameUI/BtnSetting"
  "languages|150||80 press MainUI/BtnLanguage"
  "missions|220||1 play;150 press GameUI/BtnMission"
  "skip|220||1 play;150 show Canvas/UnlockUI/Backdrop"
  "video|260||1 play;150 show Canvas/UnlockUI/Backdrop;200 press UnlockUI/BtnWatch"
  "interstitial|1200|11|$failTaps"
  "rate|110||80 show Canvas/RateUI/Backdrop;80 show Canvas/RateUI/Backdrop/Window/BtnNever"
  "share|150||80 press MainUI/BtnInvite"
  "link notice|110||80 show Canvas/LinkUI/Backdrop"
  "save notice|110||110 show Canvas/SaveNoticeWatcher/SaveNotice"
  "daily|200||1 daily"
  "daily result|110||80 show Canvas/DailyResult/Backdrop"
)

# One render per line of the job list: language, size, window index.
jobsFile=$work/jobs
: >"$jobsFile"
for language in "${languages[@]}"; do
  for size in "${sizes[@]}"; do
    for i in "${!windows[@]}"; do echo "$language $size $i" >>"$jobsFile"; done
  done
done

render() {
  local language=$1 size=$2 i=$3
  IFS='|' read -r name frames level script <<<"${windows[$i]}"
  local dir=$work/$language-$size-$i
  mkdir -p "$dir"
  "$duovex" --data-dir "$dir/data" prefs set --text userlanguage "$language" >/dev/null
  if [ -n "$level" ]; then
    "$duovex" --data-dir "$dir/data" prefs set LEVEL "$level" >/dev/null
    "$duovex" --data-dir "$dir/data" prefs set LEVEL_PLAYED "$level" >/dev/null
  fi
  tr ';' '\n' <<<"$script" >"$dir/script.txt"
  if ! "$duovex" --data-dir "$dir/data" --screenshot "$dir/shot.png" --size "$size" --frames "$frames" \
    --script "$dir/script.txt" --log "$dir/log.txt" >/dev/null 2>"$dir/err.txt"; then
    echo "$language $size $name: the render failed (see below)" >&2
    cat "$dir/err.txt" >&2
  fi
  grep -h 'script line' "$dir/err.txt" >&2 || true
  # Every cell the same height: a wide screen's picture comes out wider, not smaller.
  convert "$dir/shot.png" -resize "x$cell" "$dir/cell.png"
}
export -f render
export duovex work cell
export WINDOWS_LIST
WINDOWS_LIST=$(printf '%s\n' "${windows[@]}")
# Functions see the windows through the environment (arrays do not export).
render_job() {
  mapfile -t windows <<<"$WINDOWS_LIST"
  render "$@"
}
export -f render_job
xargs -P "$jobs" -L 1 bash -c 'render_job "$@"' _ <"$jobsFile"

mkdir -p "$out"
for language in "${languages[@]}"; do
  cells=()
  for size in "${sizes[@]}"; do
    for i in "${!windows[@]}"; do
      IFS='|' read -r name _ <<<"${windows[$i]}"
      cells+=(-label "$name  $size" "$work/$language-$size-$i/cell.png")
    done
  done
  montage "${cells[@]}" -tile "${#windows[@]}x" -geometry +6+6 -pointsize 14 -background '#202432' \
    -fill '#f3f5fa' -title "$language" "$out/$language.png"
  echo "$out/$language.png"
done
