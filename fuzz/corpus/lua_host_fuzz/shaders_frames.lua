-- Shaders and frame lists that lead out of the game folder or are a named pipe.
for _, name in ipairs({'away', 'hard', 'pipe', '../m/away', '../../../x'}) do
  pcall(initLuaShader, name)
  pcall(makeAnimatedLuaSprite, name, name, 0, 0)
  pcall(runHaxeCode, "Paths.getSparrowAtlas('" .. name .. "'); Paths.getPackerAtlas('" .. name .. "');")
end
function onUpdate() return initLuaShader('pipe') end
