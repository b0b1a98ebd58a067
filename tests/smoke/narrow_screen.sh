#!/usr/bin/env bash
# On a 640x480 screen (9600 twips wide) the program first warns, in a box titled "9600",
# before any splash; after OK the start-up goes on to the main menu, and Quit ends it.
# Usage: bash narrow_screen.sh path/to/quillora
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [[ "${1:-}" != "--inside" ]]; then
  [[ -x "${1:-}" ]] || { echo "usage: $0 path/to/quillora" >&2; exit 2; }
  source "$here/lib.bash"
  program=$(copy_app_folder "$1")
  trap 'rm -rf "$(dirname "$program")"' EXIT
  # No first-run welcome in this run.
  printf 'Quillora\r\n1.01\r\n*****\r\nnopic\r\n' > "$(dirname "$program")/qldata.dat"
  timeout 120 xvfb-run -a -s "-screen 0 640x480x24" bash "$0" --inside "$program"
  exit $?
fi

source "$here/lib.bash"
program=$2
unset QT_QPA_PLATFORM
"$program" &
pid=$!

warning=$(wait_for_window '^9600$' 20)
echo "warning up: $warning"
if window_visible '^Quillora splash$'; then
  echo "the splash came before the warning" >&2
  exit 1
fi
sleep 0.5
! window_visible '^Quillora splash$' || { echo "the splash shows while the warning is up" >&2; exit 1; }
press "$warning" Return

splash=$(wait_for_window '^Quillora splash$' 10)
xdotool mousemove --window "$splash" 20 20 click 1
menu=$(wait_for_window '^Quillora$' 10)
press "$menu" ctrl+q
status=$(wait_for_exit "$pid" 15)
echo "exit status: $status"
[[ "$status" == 0 ]]
