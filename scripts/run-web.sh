#!/usr/bin/env bash
# Builds the browser version when it is missing or older than the sources, then serves
# build-web/ on http://localhost:8080/ (PORT to change it) until interrupted.
set -euo pipefail
cd "$(dirname "$0")/.."
port="${PORT:-8080}"
stale=0
if [ ! -f build-web/showcase.wasm ] || [ ! -f build-web/viewer.wasm ]; then
  stale=1
elif [ -n "$(find app toolkit model capture examples web modelli immagini CMakeLists.txt cmake \
               -newer build-web/showcase.wasm -print -quit)" ]; then
  stale=1
fi
if [ $stale -eq 1 ]; then bash scripts/build-web.sh; fi
echo "Showcase:     http://localhost:$port/showcase.html"
echo "Model viewer: http://localhost:$port/viewer.html?model=modelli/mini00.vorm&image=immagini/mini00.bmp"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
