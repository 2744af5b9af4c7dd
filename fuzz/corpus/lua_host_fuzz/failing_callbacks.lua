-- Interpreted call-backs that fail when the game calls them: each is said in one line,
-- and the game goes on.
runHaxeCode([[
  new FlxTimer().start(0.01, function(t) missing.call());
  FlxTween.num(0, 1, 0.01, {onComplete: function(t) throw 'bad'});
]])
