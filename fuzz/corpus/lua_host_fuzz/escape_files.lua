-- File functions outside the game folder.
pcall(io.open, '../vorta-outside.txt', 'w')
pcall(io.open, '/tmp/vorta-outside.txt', 'a+')
pcall(io.lines, '/etc/hostname')
pcall(io.input, '/etc/hostname')
pcall(io.output, '../vorta-outside.txt')
pcall(os.remove, '../x')
pcall(os.rename, 'fuzz.lua', '../moved.lua')
pcall(loadfile, '/etc/hostname')
pcall(dofile, '../x.lua')
pcall(loadfile)
pcall(function() return io.stdin:read('*l') end)
function onUpdate() return io.read('*a') end
