-- Floods of output by every way to the console: print, io.write, the standard handles,
-- the default output turned to standard error, and debugPrint.
function onCreate() for i = 1, 100000 do print(('x'):rep(1000), i) end end
function onUpdate()
  for i = 1, 100000 do io.write(('y'):rep(1000), i, '\n') end
  io.stdout:write('a'):write('b'):setvbuf('no')
  for i = 1, 10000 do io.stderr:write(('e'):rep(1000)) end
end
function onBeatHit()
  io.output(io.stderr)
  while true do io.write('z') end
end
function onUpdatePost() for i = 1, 100000 do pcall(debugPrint, ('d'):rep(1000)) end end
