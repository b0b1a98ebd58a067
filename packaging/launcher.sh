#!/bin/sh
# Starts the program of the same name from Quillora's application folder, which holds the
# program beside its data files (lib/quillora under the install prefix).
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/quillora/$(basename "$0")" "$@"
