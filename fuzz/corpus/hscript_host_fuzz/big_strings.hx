// Strings that grow by every operator and helper, past the memory bound of one call.
var s = 'x';
function onCreate() { while (true) s += s; }
function onUpdate(e) { var t = StringTools.lpad('', 'ab', 1 << 30); return t.length; }
function onBeatHit() {
  var parts = StringTools.lpad('', ',', 1 << 22).split(',');
  var u = 'yy'; for (i in 0...64) u = StringTools.replace(u, 'y', 'yy');
  return parts.join(u);
}
