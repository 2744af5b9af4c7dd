// Floods of output: trace and Sys's prints, far past what a script may print.
function onCreate() { for (i in 0...100000) trace(StringTools.lpad('', 'x', 1000), i); }
function onUpdate(e) { while (true) Sys.println(StringTools.lpad('', 'y', 4096)); }
function onBeatHit() { for (i in 0...100000) Sys.print(i); Sys.print(null); Sys.println(); }
