#!/bin/sh
# The firmware resolves no imports: an image that has one links, and then jumps to nowhere.
if x86_64-w64-mingw32-objdump -p "$1" | grep 'DLL Name'; then
  echo "$1 has imports: platform/runtime must supply what it needs" >&2
  rm -f "$1"
  exit 1
fi
