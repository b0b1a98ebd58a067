#!/usr/bin/env bash
# Builds the Debian package of the build folder $1 with cpack and checks it as a packager and a
# user would:
#   - what it declares (dependencies, recommendations, maintainer, description), and lintian's
#     verdict: no error, warning or information tag (overridden tags are explained in the
#     package); a build configured without QUILLORA_DPKG_BUILDFLAGS may only lack hardening;
#   - where it puts things (programs in /usr/bin, data in /usr/share/quillora, nothing in
#     /usr/lib), the desktop entry and the AppStream data validated, the manual pages readable
#     with man and naming every option the programs' --help lists;
#   - the unpacked programs, read-only as an installed copy is for a normal user, started in a
#     virtual X server with a temporary HOME: a plain start reaches the main menu and makes the
#     settings in HOME; a start with a worksheet file shows that worksheet in the editor (saved
#     again from there under a bare name with a dot, it lands in the user's worksheets folder,
#     where the save dialog starts, ends in ".rtf" and holds the same text); a start with a file
#     that is no worksheet gives the editor's message, then the main menu. Nothing is written
#     into the package's folders. The tool, run by the same user, follows the settings the
#     program made there (its clip-art line) and writes nothing into the user's data folder.
# Usage: bash deb_package.sh path/to/build
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
smoke="$here/../smoke"

fail() {
  echo "$*" >&2
  exit 1
}

if [[ "${1:-}" != "--inside" ]]; then
  build=$(readlink -f "${1:?usage: $0 path/to/build}")
  work=$(mktemp -d "${TMPDIR:-/tmp}/quillora-deb.XXXXXX")
  trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

  (cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
  deb=$(ls "$work"/out/quillora_*.deb)
  echo "package: $(basename "$deb")"

  # What the package declares.
  field() { dpkg-deb -f "$deb" "$1"; }
  depends=$(field Depends)
  recommends=$(field Recommends)
  echo "Depends: $depends"
  echo "Recommends: $recommends"
  for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 fonts-liberation; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed"
  done
  for wanted in xdg-utils libreoffice-writer; do
    grep -Eq "(^|, )$wanted( |,|$)" <<<"$recommends" || fail "Recommends lacks $wanted"
  done
  maintainer=$(sed -n 's/^QUILLORA_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
  [[ "$(field Maintainer)" == "$maintainer" ]] || fail "Maintainer is '$(field Maintainer)', not '$maintainer'"
  (($(field Description | wc -l) > 3)) || fail "no extended description"

  # lintian: nothing above pedantic. Without the packaging flags the programs lack hardening,
  # which this build may then show, and nothing else.
  lintian_output=$(lintian --display-info --pedantic "$deb" 2>/dev/null) || true
  echo "lintian:"
  sed 's/^/  /' <<<"$lintian_output"
  allowed='^$'
  if ! grep -q '^QUILLORA_DPKG_BUILDFLAGS:BOOL=ON$' "$build/CMakeCache.txt"; then
    allowed='^I: quillora: hardening-no-(bindnow|fortify-functions) '
    echo "  (built without QUILLORA_DPKG_BUILDFLAGS: hardening is not checked)"
  fi
  if grep -E '^[EWI]: ' <<<"$lintian_output" | grep -Ev "$allowed"; then
    fail "lintian reports the tags above"
  fi

  root="$work/root"
  dpkg-deb -x "$deb" "$root"
  for file in usr/bin/quillora usr/bin/quillora-cli \
              usr/share/quillora/help.rtf usr/share/quillora/help2.rtf usr/share/quillora/qldata.dat \
              usr/share/quillora/compquestions.que usr/share/quillora/images/twsplash.jpg \
              usr/share/applications/quillora.desktop usr/share/icons/hicolor/48x48/apps/quillora.png \
              usr/share/icons/hicolor/256x256/apps/quillora.png usr/share/icons/hicolor/scalable/apps/quillora.svg \
              usr/share/man/man1/quillora.1.gz usr/share/man/man1/quillora-cli.1.gz \
              usr/share/doc/quillora/copyright usr/share/doc/quillora/changelog.gz; do
    [[ -e "$root/$file" ]] || fail "the package lacks /$file"
  done
  ls "$root"/usr/share/quillora/passages/*.rtf >/dev/null || fail "no passages in the package"
  [[ ! -e "$root/usr/lib" ]] || fail "the package has files in /usr/lib: $(cd "$root" && find usr/lib | head -3)"

  # The desktop entry opens a file given to it and offers Quillora for RTF documents.
  entry="$root/usr/share/applications/quillora.desktop"
  desktop-file-validate "$entry"
  grep -q '^Exec=quillora %f$' "$entry" || fail "the desktop entry does not pass the file: $(grep '^Exec=' "$entry")"
  grep -q '^MimeType=.*application/rtf;' "$entry" || fail "the desktop entry does not offer to open RTF"
  metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
  appstreamcli validate --no-net "$metainfo"

  # man finds both pages, and each names every option its program's --help lists.
  for program in quillora quillora-cli; do
    page=$(MANPATH="$root/usr/share/man" MANWIDTH=200 man --nh --nj -P cat "$program" 2>/dev/null) ||
      fail "man $program finds no page"
    grep -q "^NAME" <<<"$page" || fail "man $program shows no NAME section"
    options=$(env -u DISPLAY QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program" --help 2>/dev/null |
              grep -oE '(^|[ ,[])--?[a-z][a-z-]*' | sed -E 's/^[ ,[]//' | sort -u)
    [[ -n "$options" ]] || fail "$program --help lists no options"
    for option in $options; do
      grep -qF -- "$option" <<<"$page" || fail "man $program does not mention $option"
    done
    echo "man $program: $(wc -w <<<"$options") options of --help, all in the page"
  done

  # The installed tool finds the installed data: the general question bank.
  bank=$(echo "The dog ran." | env -u DISPLAY HOME="$work" "$root/usr/bin/quillora-cli" comprehension --list-bank 2>&1)
  first=$(head -n1 "$root/usr/share/quillora/compquestions.que" | tr -d '\r')
  grep -qF "1. $first" <<<"$bank" || fail "quillora-cli does not list the installed question bank: ${bank:0:200}"

  # The package's folders as an installed copy has them: not writable by the user. Root may
  # write anywhere, so as root the program runs as "nobody", as a normal user would.
  chmod -R a-w "$root"
  chmod 755 "$work"
  home="$work/home"
  mkdir -p "$home"
  cp "$root/usr/share/quillora/passages/My Dog Biscuit.rtf" "$home/week 3.rtf"
  echo "Dear parents, the trip is on Friday." >"$home/letter.rtf"
  as_user=()
  if [[ $(id -u) == 0 ]]; then
    chown -R nobody "$home"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  before=$(cd "$root" && find . -type f -exec md5sum {} + | sort | md5sum)
  status=0
  HOME="$home" XDG_DATA_HOME= XDG_CONFIG_HOME= XDG_RUNTIME_DIR= timeout 240 \
    xvfb-run -a -s "-ac -screen 0 1024x768x24" "${as_user[@]}" bash "$0" --inside "$root/usr/bin" || status=$?
  after=$(cd "$root" && find . -type f -exec md5sum {} + | sort | md5sum)
  [[ "$status" == 0 ]] || exit "$status"
  [[ "$before" == "$after" ]] || fail "the program wrote into the package's folders"
  settings=$(find "$home" -name qldata.dat)
  echo "settings file: ${settings#"$home"/}"
  [[ -n "$settings" ]] || { find "$home" >&2; fail "no settings file in HOME"; }
  [[ -d "$(dirname "$settings")/worksheets" ]] || fail "no worksheets folder beside the settings"

  # The installed tool, run by the same user, follows the settings the program keeps in that
  # folder (a picture chosen as the automatic clip-art options would choose it) and writes
  # nothing into the user's data: no settings of its own, no folder of its own.
  sed -i '4s/^[a-z0-9]*/pic1/' "$settings"
  kept=$(md5sum <"$settings")
  shared=$(dirname "$(dirname "$settings")")
  listed=$(cd "$shared" && find . | sort)
  sheet="$home/tool sheet"
  echo "The dog ran to the park with a stick." |
    env -u DISPLAY HOME="$home" XDG_DATA_HOME= XDG_CONFIG_HOME= XDG_RUNTIME_DIR= "${as_user[@]}" \
      "$root/usr/bin/quillora-cli" cloze --blank-long 3 -o "$sheet" || fail "quillora-cli could not make a worksheet"
  grep -q '\\pict' "$sheet.rtf" || fail "quillora-cli did not follow the clip-art choice in ${settings#"$home"/}"
  [[ "$(md5sum <"$settings")" == "$kept" ]] || fail "quillora-cli changed the settings file"
  [[ "$(cd "$shared" && find . | sort)" == "$listed" ]] ||
    fail "quillora-cli wrote into $shared: $(cd "$shared" && find . | sort | diff <(echo "$listed") - || true)"
  echo "quillora-cli follows ${settings#"$home"/} and writes nothing there"
  exit 0
fi

source "$smoke/lib.bash"
bin=$2
unset QT_QPA_PLATFORM

# open_file_menu WINDOW: a click on the editor's "File", the menu bar's first menu.
open_file_menu() {
  xdotool mousemove --window "$1" 16 10 click 1
  sleep 0.5
}

# end_splash: a key press ends the splash at once.
end_splash() {
  local splash
  splash=$(wait_for_window '^Quillora splash$' 30)
  press "$splash" Return
}

# A plain start: the main menu, whose first start greets the user; the settings file is written
# once that box is answered.
"$bin/quillora" &
pid=$!
end_splash
menu=$(wait_for_window '^Quillora$' 30)
echo "main menu up: $menu"
if welcome=$(wait_for_window '^Thank you!$' 10); then
  press "$welcome" Return
  for _ in $(seq 50); do window_visible '^Thank you!$' || break; sleep 0.2; done
fi
for _ in $(seq 50); do [[ -n "$(find "$HOME" -name qldata.dat)" ]] && break; sleep 0.2; done
quit_with_ctrl_q "$menu" "$pid"
echo "exit status: $exit_status"
[[ "$exit_status" == 0 ]]

# A worksheet given on the command line, by a path relative to the current folder: the editor
# shows it. Its File menu's "Save File" writes what it shows to another file: a name typed
# without a folder goes to the folder the dialog starts in, the worksheets folder of the user's
# data folder, and a dot in it does not keep ".rtf" off.
cd "$HOME"
"$bin/quillora" "week 3.rtf" &
pid=$!
end_splash
editor=$(wait_for_window '^Quillora$' 30)
echo "editor up: $editor"
! window_visible '^Open a Saved Worksheet$' || fail "the worksheet was not opened"
for attempt in 1 2 3; do
  open_file_menu "$editor"
  xdotool key --clearmodifiers Down Down Return
  if dialog=$(wait_for_window '^Save Worksheet$' 5); then break; fi
  echo "no save dialog (attempt $attempt)" >&2
  xdotool key --clearmodifiers Escape
done
[[ -n "${dialog:-}" ]] || fail "the editor's Save File did not open its dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool type --delay 30 "Week 3.5 frogs"
xdotool key --clearmodifiers Return
saved="$(dirname "$(find "$HOME" -name qldata.dat | head -n1)")/worksheets/Week 3.5 frogs.rtf"
for _ in $(seq 50); do [[ -s "$saved" ]] && break; sleep 0.2; done
[[ -s "$saved" ]] || { find "$HOME" -name '*frogs*' >&2; fail "the worksheet was not saved as $saved"; }
shown=$("$bin/quillora-cli" text "$saved")
given=$("$bin/quillora-cli" text "$HOME/week 3.rtf")
[[ "$shown" == "$given" ]] || fail "the editor showed other text than the worksheet's: '${shown:0:80}'"
echo "the editor showed the worksheet: '${shown:0:40}...'"
# "Quit", the File menu's last item: nothing is left to save.
for attempt in 1 2 3; do
  open_file_menu "$editor"
  xdotool key --clearmodifiers Up Return
  wait_for_exit "$pid" 5 && break
  echo "still running after Quit (attempt $attempt)" >&2
done
[[ "${exit_status:-}" == 0 ]] || fail "the editor's Quit did not end the program (${exit_status:-running})"

# A file that is no worksheet: the editor's message, then the main menu.
"$bin/quillora" "$HOME/letter.rtf" &
pid=$!
end_splash
message=$(wait_for_window '^Open a Saved Worksheet$' 30)
echo "message up: $message"
press "$message" Return
menu=$(wait_for_window '^Quillora$' 30)
echo "main menu up: $menu"
quit_with_ctrl_q "$menu" "$pid"
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status"
