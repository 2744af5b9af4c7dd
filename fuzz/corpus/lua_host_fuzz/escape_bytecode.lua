-- Binary chunks through every loader.
local b = '\27LJ\2\10\0\4\0\1\0\2\0\0\3'
pcall(loadstring, b) pcall(load, b) pcall(load, b, 'x', 'b') pcall(loadstring, '#!x\n' .. b)
local i = 0 pcall(load, function() i = i + 1 if i == 1 then return b:sub(1, 1) elseif i == 2 then return b:sub(2) end end)
local f = io.open('bc.lua', 'wb') if f then f:write(b) f:close() end
pcall(loadfile, 'bc.lua') pcall(dofile, 'bc.lua') pcall(require, 'bc')
pcall(function() return string.dump(print) end)
function onUpdate() return loadstring('return 1')() end
