# Helpers for end-to-end runs of a real window under Xvfb, to be sourced:
#   source tests/host/window/xvfb.sh
#   xvfb_require [TOOL...]        # exit 77 (skip) unless Xvfb, xdotool (and each TOOL) are there
#   xvfb_start                    # a fresh server on a free display; DISPLAY set, stopped on exit
#   id=$(xvfb_wait_window TITLE)  # the window whose title starts with TITLE, once mapped
#   xvfb_click ID X Y [ZOOM]      # a left click at a control pixel (scaled by the zoom)
#   xvfb_wheel_down ID X Y [ZOOM] # a wheel notch toward the person there
#   xvfb_key ID KEYS              # a key stroke (xdotool names: ctrl+q) to the window
#   xvfb_until SECONDS CMD...     # runs CMD every 0.1 s until it succeeds or time runs out
#   xvfb_quit ID PID              # Ctrl+Q to the window; fails unless PID ends, with status 0, within 10 s
# The server gets a 24-bit screen, so captured pixels are exact.

xvfb_require() {
  local tool
  for tool in Xvfb xdotool "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed (scripts/setup installs it)"
      exit 77
    fi
  done
}

xvfb_stop() {
  if [[ -n "${XVFB_PID:-}" ]]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}

xvfb_start() {
  local fdfile
  fdfile=$(mktemp)
  # -displayfd: the server picks a free display itself and writes its number
  # once it accepts clients. -noreset: an X server resets when its last
  # client goes (the host program's check that the display is there is one),
  # and refuses clients while it does, which on a busy machine is long enough
  # for the program or xdotool to be turned away.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fdfile" 2>/dev/null &
  XVFB_PID=$!
  trap 'xvfb_stop' EXIT
  local i
  for ((i = 0; i < 100; ++i)); do
    if [[ -s "$fdfile" ]]; then
      export DISPLAY=":$(tr -d '\n' <"$fdfile")"
      rm -f "$fdfile"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$fdfile"
  echo "xvfb: the server did not start" >&2
  return 1
}

xvfb_until() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

xvfb_wait_window() {
  local id
  id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1" | head -n 1) || true
  if [[ -z "$id" ]]; then
    echo "xvfb: no window named '$1' appeared" >&2
    return 1
  fi
  echo "$id"
}

xvfb_click() {
  local zoom=${4:-1}
  # The middle of the screen pixels that show the control pixel.
  xdotool mousemove --sync --window "$1" $(($2 * zoom + zoom / 2)) $(($3 * zoom + zoom / 2)) click 1
}

xvfb_wheel_down() {
  local zoom=${4:-1}
  xdotool mousemove --sync --window "$1" $(($2 * zoom + zoom / 2)) $(($3 * zoom + zoom / 2)) click 5
}

xvfb_key() {
  xdotool windowfocus --sync "$1" key --clearmodifiers "$2"
}

xvfb_quit() {
  xvfb_key "$1" ctrl+q
  if ! timeout 10 tail --pid="$2" -f /dev/null; then
    echo "the window did not close on Ctrl+Q" >&2
    kill "$2" 2>/dev/null || true
    return 1
  fi
  wait "$2"
}
