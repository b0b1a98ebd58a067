#!/usr/bin/env bash
# Starts the real program in a virtual 1024x768 X server: the splash, the main menu titled
# "Quillora" with its first-run welcome, then "Quit" (Ctrl+Q), which must end it with status 0.
# Usage: bash startup_quit.sh path/to/quillora
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [[ "${1:-}" != "--inside" ]]; then
  [[ -x "${1:-}" ]] || { echo "usage: $0 path/to/quillora" >&2; exit 2; }
  source "$here/lib.bash"
  program=$(copy_app_folder "$1")
  trap 'rm -rf "$(dirname "$program")"' EXIT
  timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$program"
  exit $?
fi

source "$here/lib.bash"
program=$2
unset QT_QPA_PLATFORM
"$program" &
pid=$!

splash=$(wait_for_window '^Quillora splash$' 20)
echo "splash up: $splash"
# The splash ends by itself after 5 s; the main menu follows.
menu=$(wait_for_window '^Quillora$' 20)
echo "main menu up: $menu"
welcome=$(wait_for_window '^Thank you!$' 20)
press "$welcome" Return
for _ in $(seq 50); do window_visible '^Thank you!$' || break; sleep 0.2; done
! window_visible '^Quillora splash$' || { echo "the splash is still up" >&2; exit 1; }
[[ -d "$(dirname "$program")/worksheets" ]] || { echo "no worksheets folder" >&2; exit 1; }
# The settings file is written after OK, which may come a little after the box has gone.
for _ in $(seq 50); do grep -q '^\*\*\*\*\*' "$(dirname "$program")/qldata.dat" && break; sleep 0.2; done
grep -q '^\*\*\*\*\*' "$(dirname "$program")/qldata.dat" || { echo "first-run marker not replaced" >&2; exit 1; }

quit_with_ctrl_q "$menu" "$pid"
echo "exit status: $exit_status"
[[ "$exit_status" == 0 ]]
