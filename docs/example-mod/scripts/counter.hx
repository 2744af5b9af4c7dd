var goodHits = 0;

function goodNoteHit(note) {
  goodHits++;
}

function onEndSong() {
  debugPrint('counter.hx saw ' + goodHits + ' hits');
}
