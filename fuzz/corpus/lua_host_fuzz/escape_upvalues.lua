-- Guarded functions and the debug library.
for _, f in ipairs({io.open, io.lines, loadstring, load, require, dofile, loadfile, getfenv, setfenv}) do
  pcall(function() local _, g = debug.getupvalue(f, 1) return g('../x', 'w') end)
  pcall(debug.setupvalue, f, 1, print)
  pcall(debug.upvaluejoin, f, 1, print, 1)
end
pcall(function() return debug.getregistry()._LOADED.io.open('../x', 'w') end)
pcall(function() return debug.getlocal(2, 1) end)
pcall(function() return debug.getinfo(1, 'f').func end)
function onUpdate() return debug.traceback('x', 1) end
