var hits = 0;

function goodNoteHit(note) {
  hits++;
}

function onEndSong() {
  debugPrint('counter.hx saw ' + hits + ' hits');
}
