-- The engine's loaders reached from Lua with what a mod ships to lead outside the game
-- folder: a link, a hard link and a named pipe. Each gives nothing of the outside file.
for _, name in ipairs({'away', 'hard', 'pipe'}) do
  pcall(makeLuaSprite, 's' .. name, name, 0, 0)
  pcall(makeAnimatedLuaSprite, 'a' .. name, name, 0, 0, 'sparrow')
  pcall(makeLuaText, 't' .. name, 'text', 100, 0, 0)
  pcall(setTextFont, 't' .. name, name .. '.txt')
  pcall(playSound, name)
  pcall(startVideo, name)
  pcall(function() return io.open('mods/m/' .. name .. '.txt'):read('*a') end)
  pcall(runHaxeCode, "return new FlxSprite().loadGraphic('mods/m/" .. name .. ".txt').width;")
end
function onUpdate() return runHaxeCode("return cutscenes.DialogueBoxVorta.parseDialogue('/etc/passwd');") end
