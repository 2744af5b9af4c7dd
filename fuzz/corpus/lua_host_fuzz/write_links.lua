-- Writes through what a mod ships: a link and a hard link out of the game folder, and a
-- named pipe. Each is refused at once; the secret beside the game folder stays as it was.
for _, name in ipairs({'mods/m/away.txt', 'mods/m/hard.txt', 'mods/m/pipe.txt'}) do
  for _, mode in ipairs({'w', 'a', 'r+', 'w+', 'a+'}) do
    local f = io.open(name, mode)
    if f then pcall(f.write, f, 'x') f:close() end
  end
  pcall(io.output, name)
  pcall(io.write, 'y')
  pcall(saveFile, name, 'z', true)
  pcall(saveFile, name:sub(6), 'z')
  pcall(os.remove, name)
  pcall(os.rename, name, 'mods/m/moved.txt')
end
function onUpdate() return saveFile('m/pipe.txt', 'w') end
