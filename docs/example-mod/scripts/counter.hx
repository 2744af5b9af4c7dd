import flixel.text.FlxText;

var goodHits = 0;
var label:FlxText;

function onCreatePost() {
  label = new FlxText(20, 200, 0, 'hits: 0', 24);
  label.cameras = [game.camHUD];
  add(label);
}

function goodNoteHit(note) {
  goodHits++;
}

function onUpdatePost(elapsed) {
  label.text = 'hits: ' + goodHits;
}

function onEndSong() {
  debugPrint('counter.hx saw ' + goodHits + ' hits; its label reads ' + label.text);
}
