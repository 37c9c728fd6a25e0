#!/bin/bash
# Stands in for the renderer and shutdown in shell scripts: appends $0 and the
# arguments to $STUB_LOG, each followed by a NUL, the call closed by a 0x1E byte.
{ printf '%s\0' "$0" "$@"; printf '\036'; } >>"$STUB_LOG"
