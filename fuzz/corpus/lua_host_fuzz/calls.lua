local t = {1, 2, {x = 3}, [0] = 4}
t.self = t
setVar('t', t)
function onUpdate(e)
  local ok = pcall(getProperty, 'boyfriend.x')
  pcall(setProperty, 'a[1].b', t)
  pcall(callOnLuas, 'onBeatHit', t)
  local co = coroutine.wrap(function() close() end)
  pcall(co)
  return t
end
function onBeatHit() return io.open('x.txt', 'w') end
