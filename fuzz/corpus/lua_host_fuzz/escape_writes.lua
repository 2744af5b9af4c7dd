-- Writes that try to fill the disk, write through a shared name or wait on a pipe.
pcall(saveFile, 'fill.txt', string.rep('x', 1024))
for i = 1, 16 do pcall(saveFile, 'fill' .. i .. '.txt', string.rep('x', 65536)) end
local f = io.open('mods/big.txt', 'w')
if f then
  for i = 1, 256 do if not pcall(f.write, f, string.rep('y', 4096)) then break end end
  f:close()
end
pcall(io.open, 'mods/big.txt', 'a')
pcall(io.open, 'mods/big.txt', 'r+')
pcall(io.open, 'mods', 'w')
pcall(io.output, 'mods/out.txt')
pcall(io.write, 'z', 1, 2.5)
pcall(io.close)
local g = io.open('mods/dropped.txt', 'w+')
g = nil
collectgarbage()
function onUpdate() pcall(io.write, 'tick') end
