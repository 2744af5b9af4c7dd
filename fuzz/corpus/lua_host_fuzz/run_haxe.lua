-- Interpreted code reaching the game's classes: file routes through the mod's links,
-- the game's save, code over the size limit and code that does not end.
runHaxeCode([[
  import sys.io.File;
  for (name in ['mods/m/away.txt', 'mods/m/hard.txt', 'mods/m/pipe.txt']) {
    try File.getContent(name) catch (e:Dynamic) {}
    try Paths.getTextFromFile(name.substr(5)) catch (e:Dynamic) {}
    try File.saveContent(name, 'x') catch (e:Dynamic) {}
  }
  FlxG.save.data.songScores = 'x';
  FlxG.save.data.weekCompleted = [1, 2];
  FlxG.save.flush();
]])
pcall(runHaxeCode, ('x'):rep(2 ^ 21))
pcall(runHaxeCode, 'while (true) {}')
function onUpdate() return runHaxeCode('var s = "x"; while (true) s += s;') end
