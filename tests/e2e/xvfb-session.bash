# A private X server and the program's window in it, for the end-to-end
# tests and the window benchmarks.  Source it with the program's path
# (relative paths work) and the tools the caller needs:
#   . xvfb-session.bash PIXORRA [TOOL...]
# It sets a trap that cleans up on exit, and offers:
#   start_xvfb                  Xvfb on a display it finds free -> DISPLAY
#   start_pixorra DIR ARGS...   runs the window in DIR -> PIXORRA_PID, PIXORRA_WINDOW, with
#                               the user's settings under $PIXORRA_CONFIG, not the real ones
#   window_origin               -> WINDOW_X, WINDOW_Y (the client area on the root)
#   pixel_at X Y FILE           "R G B" of a screenshot pixel
#   wait_exit SECONDS           waits for the program -> PIXORRA_STATUS (124: still running)
#   close_window                asks the window to close, as a window manager does
#                               (the time it did in SESSION_DIR/closed_at)
#   pixtool ARGS...             tests/scenario/pixtool.py (pix OUT W H PATTERN PALETTE writes a picture)
#   shoot                       a screenshot of the whole screen -> SHOT
#   window_colour X Y           "R G B" of window pixel (X, Y) in SHOT
#   wait_for_colour X Y C WHAT  screenshots until window pixel (X, Y) shows C, else fails naming WHAT
#   RED GREEN BLUE WHITE BLACK  the colours as window_colour gives them

XVFB_PID=""
PIXORRA_PID=""
SESSION_DIR="$(mktemp -d)"
PIXORRA_CONFIG="$SESSION_DIR/config"
SHOT="$SESSION_DIR/shot.png"
E2E_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
RED="255 0 0" GREEN="0 255 0" BLUE="0 0 255" WHITE="255 255 255" BLACK="0 0 0"
if [ $# -gt 0 ]; then
  PIXORRA="$(realpath "$1")"
  shift
fi

session_cleanup() {
  if [ -n "$PIXORRA_PID" ] && kill -0 "$PIXORRA_PID" 2>/dev/null; then
    kill "$PIXORRA_PID" 2>/dev/null
    sleep 0.5
    kill -9 "$PIXORRA_PID" 2>/dev/null
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  rm -rf "$SESSION_DIR"
}
trap session_cleanup EXIT
trap 'exit 130' INT TERM

die() {
  echo "FAIL: $*" >&2
  if [ -s "$SESSION_DIR/pixorra.err" ]; then
    echo "--- pixorra's standard error:" >&2
    cat "$SESSION_DIR/pixorra.err" >&2
  fi
  exit 1
}

require_tools() {
  local missing=""
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
  done
  if [ -n "$missing" ]; then
    echo "FAIL: needs$missing (apt-get install -y xvfb xdotool x11-utils x11-xkb-utils imagemagick)" >&2
    exit 1
  fi
}

# The server picks a free display itself and says which (-displayfd), so
# that sessions started at the same moment never share one.
start_xvfb() {
  local i n=""
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$SESSION_DIR/display" \
    >"$SESSION_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for i in $(seq 1 100); do
    n="$(head -1 "$SESSION_DIR/display" 2>/dev/null)"
    if [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
      export DISPLAY=":$n"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
  die "no X server could be started"
}

start_pixorra() {
  local dir="$1"
  shift
  (cd "$dir" && exec env SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$PIXORRA_CONFIG" \
      XDG_STATE_HOME="$SESSION_DIR/state" \
     "$PIXORRA" "$@" >"$SESSION_DIR/pixorra.out" 2>"$SESSION_DIR/pixorra.err") &
  PIXORRA_PID=$!
  # Mapped, not only created: focus cannot go to a window not yet shown.
  PIXORRA_WINDOW="$(timeout 20 xdotool search --sync --onlyvisible --name '^Pixorra$' 2>/dev/null | head -1)"
  [ -n "$PIXORRA_WINDOW" ] || die "the window did not appear"
  # No window manager runs: give the window the keyboard focus (until the
  # server says it has it, as a loaded machine maps late) and the pointer.
  local i
  for i in $(seq 1 50); do
    xdotool windowfocus "$PIXORRA_WINDOW" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$PIXORRA_WINDOW" ] && break
    sleep 0.1
  done
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$PIXORRA_WINDOW" ] || die "the window did not take the keyboard focus"
  xdotool mousemove --window "$PIXORRA_WINDOW" 1 1
}

window_origin() {
  local info
  info="$(xwininfo -id "$PIXORRA_WINDOW")"
  WINDOW_X="$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')"
  WINDOW_Y="$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')"
}

pixel_at() {
  convert "$3" -crop "1x1+$1+$2" -depth 8 rgb:- | od -An -tu1 | awk '{print $1, $2, $3}'
}

wait_exit() {
  local i
  for i in $(seq 1 $(($1 * 10))); do
    if ! kill -0 "$PIXORRA_PID" 2>/dev/null; then
      wait "$PIXORRA_PID"
      PIXORRA_STATUS=$?
      PIXORRA_PID=""
      return 0
    fi
    sleep 0.1
  done
  PIXORRA_STATUS=124
}

pixtool() { /usr/bin/python3 "$E2E_DIR/../scenario/pixtool.py" "$@" || die "pixtool.py $*"; }

shoot() { import -window root "$SHOT" || die "no screenshot"; }

window_colour() { pixel_at $((WINDOW_X + $1)) $((WINDOW_Y + $2)) "$SHOT"; }

wait_for_colour() {
  local i
  for i in $(seq 1 50); do
    shoot
    [ "$(window_colour "$1" "$2")" = "$3" ] && return 0
    sleep 0.2
  done
  die "$4: window pixel ($1, $2) is $(window_colour "$1" "$2"), not $3"
}

# WM_DELETE_WINDOW in a client message, through libX11.
close_window() {
  /usr/bin/python3 - "$PIXORRA_WINDOW" "$SESSION_DIR/closed_at" <<'EOF'
import ctypes, ctypes.util, sys
x = ctypes.CDLL(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

d = x.XOpenDisplay(None)
window = int(sys.argv[1])
e = ClientMessage()
e.type = 33  # ClientMessage
e.window = window
e.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.format = 32
e.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, window, 0, 0, ctypes.byref(e))
x.XFlush(d)
x.XCloseDisplay(d)
import time
open(sys.argv[2], "w").write("%.6f\n" % time.time())
EOF
}

if [ $# -gt 0 ]; then require_tools "$@"; fi
