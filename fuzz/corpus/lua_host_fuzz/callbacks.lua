-- Timers and tweens whose call-backs spin, from Lua (which needs a song) and from the
-- interpreted code the game runs for the script.
pcall(runTimer, 'spin', 0.01, 0)
function onTimerCompleted() while true do end end
pcall(doTweenX, 'spin', 'dad', 10, 0.01)
function onTweenCompleted() while true do end end
runHaxeCode([[
  new FlxTimer().start(0.01, function(t) { while (true) {} }, 0);
  FlxTween.num(0, 1, 0.01, {onComplete: function(t) { while (true) {} }, onUpdate: function(t) { var s = "x"; while (true) s += s; }});
  new FlxTimer().start(0.01, function(t) { parentLua.call('onTimerCompleted', []); });
]])
