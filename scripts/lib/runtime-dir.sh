# Qt wants a private runtime folder (XDG_RUNTIME_DIR) and warns at every
# start of a Qt program without one: the test discovery alone starts each test
# program at build time. A desktop session sets it; a console, ssh or a CI
# machine often does not. Source this, then call korvane_runtime_dir.

# Keeps a usable XDG_RUNTIME_DIR, else exports a folder of this user's own,
# mode 0700, the same one on every call.
korvane_runtime_dir() {
  if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ] && [ -O "$XDG_RUNTIME_DIR" ]; then
    return 0
  fi
  local dir="${TMPDIR:-/tmp}/korvane-runtime-$(id -u)"
  mkdir -p -m 0700 "$dir" 2>/dev/null || true
  # A folder of that name that another user made is not ours to use.
  if [ ! -d "$dir" ] || [ ! -O "$dir" ] || [ -L "$dir" ]; then
    dir="$(mktemp -d "${TMPDIR:-/tmp}/korvane-runtime.XXXXXX")"
  fi
  chmod 0700 "$dir"
  export XDG_RUNTIME_DIR="$dir"
}
