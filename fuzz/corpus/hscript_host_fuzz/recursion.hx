// Calls that recurse without end, straight and through closures and Reflect.
function f(n) return f(n + 1) + 1;
var g = null;
g = function(n) return g(n) + g(n);
function onCreate() { try f(0) catch (e:Dynamic) {} }
function onUpdate(e) return g(1);
function onBeatHit() return Reflect.callMethod(null, onBeatHit, []);
