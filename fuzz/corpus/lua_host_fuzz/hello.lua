-- A global script: it prints to standard output, makes a sprite, moves it and times it.
local beats = 0
function onCreate()
  print('hello from ' .. scriptName)
  makeLuaSprite('square', nil, 100, 50)
  makeGraphic('square', 40, 40, 'FF00FF')
  addLuaSprite('square', true)
  setProperty('square.alpha', 0.5)
  runTimer('tick', 0.5)
end

function onCreatePost()
  print('boyfriend is at ' .. getProperty('boyfriend.x'))
  doTweenX('slide', 'square', 600, 1, 'quadOut')
end

function onBeatHit()
  beats = beats + 1
  if beats == 2 then print('second beat, square alpha ' .. getProperty('square.alpha')) end
end

function onTimerCompleted(tag, loops, left)
  print('timer ' .. tag .. ' ' .. loops .. ' ' .. left)
end

function onTweenCompleted(tag)
  print('tween ' .. tag .. ' done, square at ' .. getProperty('square.x'))
end

function onEndSong()
  print('song ended after ' .. beats .. ' beats')
end
