# Sourced by the web tools' scripts: serve_page DIR serves a staged page (tools/web/serve.py) on a free
# port of 127.0.0.1 until the script exits, and sets `served_port` once the page answers.
serve_page() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  served_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  python3 "$here/serve.py" "$1" "$served_port" >/dev/null 2>&1 &
  served_pids+=("$!")
  trap 'kill "${served_pids[@]}" 2>/dev/null' EXIT
  for _ in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$served_port/index.html')" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "no page served from $1" >&2
  return 1
}
served_pids=()
