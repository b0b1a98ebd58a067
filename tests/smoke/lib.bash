# Helpers shared by the smoke scripts (sourced, not run by ctest: it has no main part).
# Every wait has a deadline, so a hung program fails the test instead of hanging it.

# Lays out a temporary copy of the application folder that holds the program $1, so the
# run never changes the build tree's settings file. Prints the copy's program path.
copy_app_folder() {
  local program appdir copy
  program=$(readlink -f "$1")
  appdir=$(dirname "$program")
  copy=$(mktemp -d "${TMPDIR:-/tmp}/quillora-smoke.XXXXXX")
  cp -a "$appdir"/. "$copy"/
  cp "$(dirname "${BASH_SOURCE[0]}")/../../data/qldata.dat" "$copy/qldata.dat"
  rm -rf "$copy/worksheets"
  echo "$copy/$(basename "$program")"
}

# wait_for_window NAME_REGEX SECONDS: prints the id of the first visible window whose name
# matches, or fails after SECONDS.
wait_for_window() {
  local pattern=$1 deadline=$((SECONDS + $2)) id
  while ((SECONDS < deadline)); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1 || true)
    if [[ -n "$id" ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  echo "no window named '$pattern' within $2 s" >&2
  return 1
}

# window_visible NAME_REGEX: true when such a window is on screen now.
window_visible() {
  [[ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)" ]]
}

# press WINDOW KEYS...: gives the window the keyboard focus and types the keys.
press() {
  local id=$1
  shift
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  sleep 0.2
  xdotool key --clearmodifiers "$@"
}

# wait_for_exit PID SECONDS: waits for the program to end; prints its exit status.
wait_for_exit() {
  local pid=$1 deadline=$((SECONDS + $2))
  while ((SECONDS < deadline)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      local status=0
      wait "$pid" || status=$?
      echo "$status"
      return 0
    fi
    sleep 0.2
  done
  echo "the program did not end within $2 s" >&2
  kill "$pid" 2>/dev/null || true
  return 1
}
