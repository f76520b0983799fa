#!/usr/bin/env bash
# Sets up, builds and runs the client: the dev/test variant against the dev
# chat server on 127.0.0.1. Without a display it runs under Xvfb with a
# window manager, saves a screenshot and prints its path.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
cmake --preset linux-dev
cmake --build --preset linux-dev -j 2 --target orvel

certs=build/linux-dev/dev-certs
client=build/linux-dev/platform/linux/orvel
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

python3 tools/devserver/devserver.py --port 47443 --certs "$certs" &
pids+=($!)

if [ -n "${DISPLAY:-}" ]; then
  "$client"
  exit $?
fi

# No display: a virtual one, with openbox for the frame and placement.
# Xvfb picks a free display number and writes it to the pipe.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp 5>"$fifo" >/dev/null 2>&1 &
pids+=($!)
read -r display_number <"$fifo"
rm -f "$fifo"
export DISPLAY=":$display_number"
openbox >/dev/null 2>&1 &
pids+=($!)

data=$(mktemp -d)
XDG_DATA_HOME="$data/data" XDG_CACHE_HOME="$data/cache" "$client" &
client_pid=$!
pids+=("$client_pid")
python3 tools/devserver/wait_for.py load --certs "$certs" --timeout 60 >/dev/null
sleep 1  # let the first frame reach the screen
mkdir -p build/screenshots
shot="$PWD/build/screenshots/orvel-$(date +%Y%m%d-%H%M%S).png"
window=$(xdotool search --onlyvisible --pid "$client_pid" --name '^Orvel$' | head -n 1)
import -frame -window "$window" "$shot"
kill -TERM "$client_pid"
wait "$client_pid" || true
rm -rf "$data"
echo "screenshot: $shot"
