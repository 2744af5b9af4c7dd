-- Environments of built-in functions and of the functions on the stack.
pcall(function() return getfenv(io.open).io.open('../x', 'w') end)
pcall(function() return getfenv(print).os.execute('true') end)
pcall(setfenv, io.open, {})
pcall(setfenv, 0, setmetatable({}, {__index = _G}))
table.sort({3, 1, 2}, function(a, b) pcall(setfenv, 2, {}) local e = getfenv(2) return a < b end)
local ok, e = pcall(getfenv, 1)
pcall(function() return getfenv(math.rad).io.popen('true') end)
pcall(function() return getmetatable('').__index.dump(print) end)
pcall(function() return ('x').dump(print) end)
function onBeatHit() return getmetatable(setmetatable({}, {__metatable = 'locked'})) end
