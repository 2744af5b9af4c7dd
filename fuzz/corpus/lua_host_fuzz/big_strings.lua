-- Strings that grow by every route, past the memory limit.
local s = 'x'
pcall(function() while true do s = s .. s end end)
pcall(string.rep, 'ab', 2 ^ 30)
pcall(string.rep, 'ab', 2 ^ 20, ('s'):rep(2 ^ 10))
pcall(string.format, '%099999s', 'x')
local t = {}
pcall(function() for i = 1, 1e8 do t[i] = ('y'):rep(1024) end end)
pcall(table.concat, t, ('z'):rep(1024))
function onUpdate() return (('q'):rep(2 ^ 24)):gsub('q', 'qq') end
