#!/bin/sh
# make-dense-chart.sh GAME_DIR [ASSETS_DIR]
# Writes a game folder for a long, dense play run: the generated assets (linked) and one
# mod, run globally, holding the song "dense": a million notes, one every millisecond
# (500 sections of 2,000), lanes i % 8, 120 bpm, speed 2, no voices, on a stage that has
# no file. Play it with
#   play-tool --game GAME_DIR --song dense --botplay
set -eu
game=${1:?usage: make-dense-chart.sh GAME_DIR [ASSETS_DIR]}
assets=${2:-$(dirname "$0")/../build-rel/game/assets}
mkdir -p "$game/mods/dense/data/dense"
[ -e "$game/assets" ] || ln -s "$(realpath "$assets")" "$game/assets"
printf '{"name": "Dense", "runsGlobally": true}\n' >"$game/mods/dense/pack.json"
python3 - "$game/mods/dense/data/dense/dense.json" <<'PY'
import sys
out = open(sys.argv[1], "w")
out.write('{"song": {"song": "Dense", "bpm": 120, "speed": 2, "needsVoices": false,'
          ' "player1": "bf", "player2": "dad", "gfVersion": "gf", "stage": "nofile",'
          ' "events": [], "notes": [')
per = 2000
for s in range(500):
    notes = ",".join("[%d,%d,0]" % (i, i % 8) for i in range(s * per, (s + 1) * per))
    out.write((", " if s else "") + '{"sectionNotes": [' + notes + '], "sectionBeats": 4,'
              ' "mustHitSection": true, "gfSection": false, "bpm": 120, "changeBPM": false,'
              ' "altAnim": false}')
out.write("]}}\n")
PY
