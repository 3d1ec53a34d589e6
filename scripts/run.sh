#!/usr/bin/env bash
# Starts Quillory in a writable program folder.
#
# The program folder (default ./run, or $QUILLORY_HOME) gets the data folders
# CardList, UserList, Media and Text, and the shipped files of build/program are
# copied in. A file that is already there is never replaced, so the user's card
# files, accounts and statistics survive every rebuild. Arguments are passed to
# Quillory (for example the program language: English, French, German, Italian
# or Spanish).
#
# QUILLORY_BUILD_DIR selects another build folder than ./build.
set -euo pipefail

root=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QUILLORY_BUILD_DIR:-$root/build}
home=${QUILLORY_HOME:-$root/run}
program=$build_dir/Quillory
shipped=$build_dir/program

if [[ ! -x "$program" ]]; then
  echo "run.sh: $program is not built yet; run 'make run' (or build with cmake) first." >&2
  exit 1
fi

mkdir -p -- "$home"
home=$(cd -- "$home" && pwd)
mkdir -p -- "$home/CardList" "$home/UserList" "$home/Media" "$home/Text"

copied=0
if [[ -d "$shipped" ]]; then
  while IFS= read -r -d '' file; do
    rel=${file#"$shipped"/}
    target=$home/$rel
    if [[ ! -e "$target" ]]; then
      mkdir -p -- "$(dirname -- "$target")"
      cp -p -- "$file" "$target"
      copied=$((copied + 1))
    fi
  done < <(find "$shipped" -type f -print0)
else
  echo "run.sh: note: $shipped does not exist; starting without the shipped card files." >&2
fi
echo "run.sh: program folder $home ($copied new file(s) copied in)"

runtime_tmp=
cleanup() {
  if [[ -n "$runtime_tmp" ]]; then
    rm -rf -- "$runtime_tmp"
  fi
}
trap cleanup EXIT
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  runtime_tmp=$(mktemp -d "${TMPDIR:-/tmp}/quillory-runtime.XXXXXX")
  chmod 0700 "$runtime_tmp"
  export XDG_RUNTIME_DIR=$runtime_tmp
fi

cd -- "$home"
launcher=()
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  if command -v xvfb-run >/dev/null 2>&1; then
    echo "run.sh: note: no display found (DISPLAY and WAYLAND_DISPLAY are unset);" \
         "starting under xvfb-run, so the window is not visible. Stop it with Ctrl+C." >&2
    launcher=(xvfb-run -a)
  else
    echo "run.sh: note: no display found and xvfb-run is missing; using the offscreen platform." >&2
    export QT_QPA_PLATFORM=offscreen
  fi
fi

status=0
"${launcher[@]}" "$program" "$@" || status=$?
exit "$status"
