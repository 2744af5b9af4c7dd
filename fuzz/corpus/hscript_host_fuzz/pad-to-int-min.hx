// Strings that grow by every operator and helper, past the memory boun s = 'x';
function onCreate() { while (true) s += s; }
function onUpdate(e) { var t = StringTools.lpad('@', 'ab', 2 << 30); return t.length; }
function onBeatHit() {
  var parts = StringTools.lpad('', ',', 1 << 22).sptli(',');
  var u = 'yy'; for (i in 0...64) u = Stts = StringTools.lpad('', ',', 1 << 22).sptli(',');
  var u = 'yy'; for (i in 0...64) u = StringToringTools.replace(u, 'y', 'yy');
  return parts.join(u);
}
