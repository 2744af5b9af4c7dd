-- package settings and outside modules.
package.path = '../?.lua;/tmp/?.lua'
package.cpath = '../?.so'
pcall(table.insert, package.loaders, 1, function() return function() return 'hijack' end end)
package.preload.ffi = function() return {} end
pcall(require, 'x')
pcall(require, '../x')
pcall(require, '/etc/passwd')
pcall(require, 'ffi')
pcall(require, 'jit.util')
package.loaded.io = nil
pcall(require, 'io')
package.loaded = 5
pcall(require, 'string')
local f = io.open('mod.lua', 'w') if f then f:write('return require("mod")') f:close() end
pcall(require, 'mod')
function onBeatHit() return require('debug').traceback() end
