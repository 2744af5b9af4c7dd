var n = 0;
function onCreate() { n = 1; }
function onUpdate(elapsed) { for (i in 0...10) n += i; return n; }
function onBeatHit() { var a = [for (i in 0...5) i * 2]; return a.join(","); }