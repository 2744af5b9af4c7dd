-- Reads through what a mod ships: a link and a hard link out of the game folder, and a
-- named pipe named like a text file. Each is refused at once.
for _, name in ipairs({'mods/m/away.txt', 'mods/m/hard.txt', 'mods/m/pipe.txt'}) do
  pcall(io.open, name)
  pcall(io.lines, name)
  pcall(loadfile, name)
  pcall(dofile, name)
  pcall(getTextFromFile, name)
end
function onUpdate() return getTextFromFile('m/pipe.txt') end
