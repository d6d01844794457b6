#!/usr/bin/env bash
# The pixel proof: the same frames and selections rendered by a program on the system's OpenGL
# and by the same program on the portable GL layer (the showcase's, then the image-button
# example's), then compared (compare_frames prints the table of differing pixels and fails
# beyond the tolerance or on any different hit record).
# pixel_proof.sh SOURCE_DIR SYSTEM_RENDER LAYER_RENDER COMPARE WORK_DIR
set -euo pipefail
source_dir=$1 system_render=$2 layer_render=$3 compare=$4 work=$5
rm -rf "$work"
mkdir -p "$work/system" "$work/layer"
cd "$source_dir"
for mode in "" --image-buttons; do
  SDL_VIDEODRIVER=offscreen "$system_render" "$work/system" $mode
  SDL_VIDEODRIVER=offscreen "$layer_render" "$work/layer" $mode
done
"$compare" "$work/system" "$work/layer" | tee "$work/report.txt"
