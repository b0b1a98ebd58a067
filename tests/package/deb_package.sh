#!/usr/bin/env bash
# Builds the Debian package of the build folder $1 with cpack, unpacks it into a temporary
# root (read-only, as an installed copy is for a normal user), checks what it declares and
# where it puts things, then starts the unpacked program in a virtual X server with a
# temporary HOME until the main menu shows: the settings file must be made in that HOME and
# nothing written into the package's folders.
# Usage: bash deb_package.sh path/to/build
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
smoke="$here/../smoke"

if [[ "${1:-}" != "--inside" ]]; then
  build=$(readlink -f "${1:?usage: $0 path/to/build}")
  work=$(mktemp -d "${TMPDIR:-/tmp}/quillora-deb.XXXXXX")
  trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

  (cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
  deb=$(ls "$work"/out/quillora_*.deb)
  echo "package: $(basename "$deb")"

  info=$(dpkg-deb -I "$deb")
  depends=$(sed -n 's/^ Depends: //p' <<<"$info")
  recommends=$(sed -n 's/^ Recommends: //p' <<<"$info")
  echo "Depends: $depends"
  echo "Recommends: $recommends"
  for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 fonts-liberation; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || { echo "Depends lacks $needed" >&2; exit 1; }
  done
  grep -q 'libreoffice' <<<"$recommends" || { echo "LibreOffice is not recommended" >&2; exit 1; }

  root="$work/root"
  dpkg-deb -x "$deb" "$root"
  for file in usr/bin/quillora usr/bin/quillora-cli usr/lib/quillora/quillora usr/lib/quillora/quillora-cli \
              usr/lib/quillora/help.rtf usr/lib/quillora/qldata.dat usr/lib/quillora/compquestions.que \
              usr/share/applications/quillora.desktop usr/share/icons/hicolor/48x48/apps/quillora.png \
              usr/share/icons/hicolor/256x256/apps/quillora.png; do
    [[ -e "$root/$file" ]] || { echo "the package lacks /$file" >&2; exit 1; }
  done
  ls "$root"/usr/lib/quillora/passages/*.rtf >/dev/null || { echo "no passages in the package" >&2; exit 1; }
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/quillora.desktop"
  fi

  # The package's folders as an installed copy has them: not writable by the user. Root may
  # write anywhere, so as root the program runs as "nobody", as a normal user would.
  chmod -R a-w "$root"
  chmod 755 "$work"
  home="$work/home"
  mkdir -p "$home"
  as_user=()
  if [[ $(id -u) == 0 ]]; then
    chown nobody "$home"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  before=$(cd "$root" && find . -type f -exec md5sum {} + | sort | md5sum)
  status=0
  HOME="$home" XDG_DATA_HOME= XDG_CONFIG_HOME= XDG_RUNTIME_DIR= timeout 120 \
    xvfb-run -a -s "-ac -screen 0 1024x768x24" "${as_user[@]}" bash "$0" --inside "$root/usr/bin/quillora" || status=$?
  after=$(cd "$root" && find . -type f -exec md5sum {} + | sort | md5sum)
  [[ "$status" == 0 ]] || exit "$status"
  [[ "$before" == "$after" ]] || { echo "the program wrote into the package's folders" >&2; exit 1; }
  settings=$(find "$home" -name qldata.dat)
  echo "settings file: ${settings#$home/}"
  [[ -n "$settings" ]] || { echo "no settings file in HOME" >&2; find "$home" >&2; exit 1; }
  [[ -d "$(dirname "$settings")/worksheets" ]] || { echo "no worksheets folder beside the settings" >&2; exit 1; }
  exit 0
fi

source "$smoke/lib.bash"
program=$2
unset QT_QPA_PLATFORM
"$program" &
pid=$!
menu=$(wait_for_window '^Quillora$' 30)
echo "main menu up: $menu"
# A first start greets the user; the settings file is written once that box is answered.
if welcome=$(wait_for_window '^Thank you!$' 10); then
  press "$welcome" Return
  for _ in $(seq 50); do window_visible '^Thank you!$' || break; sleep 0.2; done
fi
for _ in $(seq 50); do [[ -n "$(find "$HOME" -name qldata.dat)" ]] && break; sleep 0.2; done
quit_with_ctrl_q "$menu" "$pid"
echo "exit status: $exit_status"
[[ "$exit_status" == 0 ]]
