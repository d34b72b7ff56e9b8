# Shared by the scripts that run the real window against live telemetry
# (measure-cpu, soak): a temporary copy of the package with a saved
# controller, a private virtual display, korvane started on it with the
# output server's journal and ports of its own, and korvane-sim streaming.
# Source it after setting `root`; call live_window_prepare first.

# A UDP port nothing on this machine uses now (checked against /proc).
free_udp_port() {
  local port
  while true; do
    port=$((20000 + RANDOM % 40000))
    if ! grep -qi ":$(printf '%04X' "$port") " /proc/net/udp /proc/net/udp6 2>/dev/null; then
      echo "$port"
      return
    fi
  done
}

# Sets work, app, package, the three ports and the cleanup trap; builds.
live_window_prepare() {
  package="$root/build/package"
  local build_log
  build_log="$(mktemp /tmp/korvane-live-build.XXXXXX)"
  "$root/scripts/setup"
  # Only the three programs the run needs and the package's files.
  BUILD_TARGETS="korvane Ondrel korvane-sim korvane_resources korvane_config_presets" "$root/scripts/build" >"$build_log" 2>&1 ||
    { cat "$build_log" >&2; exit 1; }
  work="$(mktemp -d /tmp/korvane-live.XXXXXX)"
  pids=()
  trap live_window_cleanup EXIT
  input_port="$(free_udp_port)"
  event_port="$(free_udp_port)"
  status_port="$(free_udp_port)"
  app="$work/package"
  journal="$work/journal.jsonl"
}

live_window_cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}

# The package copy, its settings listening on input_port for GAME, with the
# HUD windows named in HUDS (comma-separated) shown.
#   live_window_package GAME HUDS RPM_STYLE
live_window_package() {
  local game="$1" hud_list="$2" rpm_style="$3" hud_items="" hud
  mkdir -p "$app/runtime" "$app/user_data" "$work/xdg"
  chmod 0700 "$work/xdg"
  cp "$package/korvane" "$app/"
  cp "$package/runtime/Ondrel" "$app/runtime/"
  cp -r "$package/Resource" "$package/config_presets" "$app/"
  IFS=',' read -r -a huds <<<"$hud_list"
  for hud in "${huds[@]}"; do
    [ -n "$hud" ] && hud_items="$hud_items${hud_items:+, }\"$hud\": {\"enabled\": true}"
  done
  cat > "$app/user_data/korvane_settings.json" <<JSON
{"schema": 1, "udp_port": $input_port, "game_mode": "$game",
 "dualsense_device": {"selected_device": "DualSense Wireless Controller"},
 "hud": {"rpm_style": "$rpm_style", "items": {$hud_items}}}
JSON
}

# Starts Xvfb and korvane on it; sets korvane and xvfb (their pids). Extra
# environment for korvane (and the output server it starts) comes as
# NAME=VALUE words.
live_window_start() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb=$!
  pids+=("$xvfb")
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  local display=":$(head -n1 "$work/display")"
  env DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/xdg" ONDREL_JOURNAL="$journal" \
    KORVANE_OUTPUT_EVENT_PORT="$event_port" KORVANE_DUALSENSE_INPUT_PORT="$status_port" "$@" \
    "$app/korvane" >"$work/korvane.log" 2>&1 &
  korvane=$!
  pids+=("$korvane")
}

# korvane-sim sends SCENARIO for GAME at 60 Hz, again and again, until this
# background job is stopped.
#   live_window_stream GAME SCENARIO &
live_window_stream() {
  local game="$1" scenario="$2" sim=""
  trap '[ -n "$sim" ] && kill "$sim" 2>/dev/null; exit 0' TERM
  while true; do
    "$package/korvane-sim" --game "$game" --scenario "$scenario" --rate 60 --send "127.0.0.1:$input_port" >/dev/null &
    sim=$!
    wait "$sim" || exit 1
  done
}

# Waits up to ten seconds for the output server to listen for events.
live_window_wait_for_server() {
  for _ in $(seq 100); do
    live_window_server_log out | grep -q "listening for events" && return 0
    sleep 0.1
  done
  return 1
}

live_window_journal_lines() { [ -f "$journal" ] && wc -l <"$journal" || echo 0; }

# The output server's standard output and error, wherever korvane keeps them.
live_window_server_log() { find "$app" -name "haptic_server_latest.$1.log" -exec cat {} + 2>/dev/null || true; }
