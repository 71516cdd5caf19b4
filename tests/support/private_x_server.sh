#!/usr/bin/env bash
# Runs a command inside an X server of its own (Xvfb), so that tests needing
# real X events (typing, focus changes, a window manager's close, a lost
# display) can run beside each other without sharing a keyboard focus or a
# pointer. Xvfb picks a free display itself (-displayfd): no race between
# servers started at the same moment.
set -uo pipefail
ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$ready" 2> /dev/null &
server=$!
for _ in $(seq 200); do
  [ -s "$ready" ] && break
  kill -0 "$server" 2> /dev/null || break
  sleep 0.05
done
display=$(tr -d '[:space:]' < "$ready")
rm -f "$ready"
if [ -z "$display" ]; then
  echo "private_x_server.sh: Xvfb did not start" >&2
  kill "$server" 2> /dev/null
  exit 1
fi
DISPLAY=":$display" "$@"
status=$?
kill "$server" 2> /dev/null
wait "$server" 2> /dev/null
exit "$status"
